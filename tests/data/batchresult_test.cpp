// How the results of a batch become what a dataset shows, and how a driver error on the way is
// never taken for the end of the rows.

#include "data/batchresult.h"
#include "data/procedurecall.h"
#include "support/statementresults.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Data::BatchResults;
using Data::ProcedureCall;
using Data::ResultSet;
using Data::StatementResult;

namespace {

using TestResults::count;
using TestResults::rows;

// What reading back a procedure's outputs looks like: @RETURN_VALUE, @RETURNID.
ProcedureCall orderHeader()
{
    // Declares one output besides the return value, so the read-back select must carry both
    // RETURN_VALUE and RETURNID. CARIID is input only and is not expected among the read-back
    // columns.
    return ProcedureCall(u"MB_SIPARIS_INSERT_MT;1"_s)
        .in(u"CARIID"_s, 7)
        .out(u"RETURNID"_s, QMetaType::Int)
        .withReturnValue();
}

// --- statements ---------------------------------------------------------------------------------

struct StatementCase
{
    // Becomes the test's name suffix through the lambda at the end of the instantiation, so it
    // must be unique in the suite and hold only letters, digits and underscores.
    const char *name;
    BatchResults results;
    // Empty when the batch gave no rows at all. A select that found nothing still has its column
    // names here, which is how the two are told apart.
    QStringList fields;
    int rowCount;
    // The number of rows when a result with rows was chosen, otherwise the first usable count, or
    // -1 when the batch held neither.
    int rowsAffected;
};

class StatementSplit : public ::testing::TestWithParam<StatementCase>
{};

// Results with rows win over counts wherever they stand in the batch. Only when no result has rows
// does the first count of zero or more decide.
TEST_P(StatementSplit, GivesTheFirstRowsOrElseTheFirstCount)
{
    const StatementCase &c = GetParam();
    const ResultSet r = Data::statementResult(c.results);
    EXPECT_EQ(r.fields, c.fields);
    EXPECT_EQ(r.rowCount(), c.rowCount);
    EXPECT_EQ(r.rowsAffected, c.rowsAffected);
}

// Values given to rows() are laid out row by row under the field names. In
// empty_select_is_rows_not_a_count the select comes first with no rows, so rowsAffected is 0 and
// the later count of 5 is ignored. In insert_then_new_key the count comes first, yet the ID row is
// still what the caller sees. A count of -1 is passed over, so {-1, 2} gives 2, while a count of 0
// is a real answer and is kept.
INSTANTIATE_TEST_SUITE_P(
    Batches,
    StatementSplit,
    ::testing::Values(
        StatementCase{"update_gives_its_count", {count(3)}, {}, 0, 3},
        StatementCase{"update_that_changed_nothing_gives_zero", {count(0)}, {}, 0, 0},
        StatementCase{"insert_then_new_key", {count(1), rows({u"ID"_s}, {41})}, {u"ID"_s}, 1, 1},
        StatementCase{"empty_select_is_rows_not_a_count",
                      {rows({u"ID"_s}, {}), count(5)},
                      {u"ID"_s},
                      0,
                      0},
        StatementCase{"first_of_two_selects",
                      {rows({u"A"_s}, {1, 2}), rows({u"B"_s}, {3})},
                      {u"A"_s},
                      2,
                      2},
        StatementCase{"count_the_server_does_not_give_is_skipped", {count(-1), count(2)}, {}, 0, 2},
        StatementCase{"nothing_at_all", {}, {}, 0, -1}),
    [](const auto &info) { return std::string(info.param.name); });

// --- counted writes -----------------------------------------------------------------------------

struct OwnCountCase
{
    const char *name;
    BatchResults results;
    bool ok;
    // Compared only when ok is true; the refused cases carry 0 as a filler.
    int count;
};

class OwnCount : public ::testing::TestWithParam<OwnCountCase>
{};

// A write is decided by the count it asked for about itself, never by the first count the batch
// happens to carry.
TEST_P(OwnCount, IsTheTrailingSelectsCountWhateverCameBefore)
{
    const OwnCountCase &c = GetParam();
    // No case expects -2, so a call that reports success without setting the count is caught.
    int count = -2;
    Common::Error error;
    ASSERT_EQ(Data::ownRowCount(c.results, count, error), c.ok) << error.text.toStdString();
    if (c.ok)
        EXPECT_EQ(count, c.count);
    else
        EXPECT_FALSE(error.text.isEmpty());
}

// Built from the constant the data code itself uses, so the cases follow if the column is renamed.
const QStringList OwnCountColumn{QString::fromLatin1(Data::OwnRowCountColumn)};

// The last result must be a single row under the agreed column name. With {7, 0, own 0} the answer
// is 0, although the trigger's 7 came first. another_select_last also ends in one row holding 1,
// but its column is ID, so it is refused rather than read as a count. Two rows under the right
// name are refused as well.
INSTANTIATE_TEST_SUITE_P(
    Batches,
    OwnCount,
    ::testing::Values(
        OwnCountCase{"statement_count_then_own", {count(1), rows(OwnCountColumn, {1})}, true, 1},
        // SET NOCOUNT ON: the server reports no count at all.
        OwnCountCase{"no_count_under_nocount", {rows(OwnCountColumn, {1})}, true, 1},
        // A trigger's count arrives before the statement's own.
        OwnCountCase{"trigger_count_first", {count(7), count(0), rows(OwnCountColumn, {0})}, true, 0},
        OwnCountCase{"two_counts", {count(2), count(3), rows(OwnCountColumn, {3})}, true, 3},
        OwnCountCase{"no_trailing_select", {count(1)}, false, 0},
        OwnCountCase{"another_select_last", {count(1), rows({u"ID"_s}, {1})}, false, 0},
        OwnCountCase{"two_rows", {rows(OwnCountColumn, {1, 2})}, false, 0},
        OwnCountCase{"nothing_at_all", {}, false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// --- procedures ---------------------------------------------------------------------------------

struct ProcedureCase
{
    const char *name;
    ProcedureCall call;
    BatchResults results;
    bool ok;
    // Stays an invalid QVariant for a call that does not declare a return value.
    QVariant returnValue;
    QVariant output; // RETURNID, when the call declares it
    // The trailing select with the outputs is not counted here, because it is taken out before the
    // remaining results are split.
    int rowCount;    // rows the caller sees
    int rowsAffected;
};

class ProcedureSplit : public ::testing::TestWithParam<ProcedureCase>
{};

// A call that declares outputs needs a well-formed trailing select, or the whole result is an
// error. A call that declares none skips that step, and its last select stays ordinary rows.
TEST_P(ProcedureSplit, ReadsOutputsOnlyFromTheTrailingSelect)
{
    const ProcedureCase &c = GetParam();
    ResultSet r;
    Common::Error error;
    ASSERT_EQ(Data::procedureResult(c.call, c.results, r, error), c.ok) << error.text.toStdString();
    if (!c.ok) {
        EXPECT_FALSE(error.text.isEmpty());
        // A failed read must not leave some outputs filled in, since a caller could take a
        // half-read key for a real one.
        EXPECT_TRUE(r.outputs.isEmpty());
        return;
    }
    EXPECT_EQ(r.returnValue, c.returnValue);
    // The lookup uses the declared spelling even when the server's column is spelled ReturnId. For
    // a call without this output, value() gives an invalid QVariant, which matches the case's
    // empty one.
    EXPECT_EQ(r.outputs.value(u"RETURNID"_s), c.output);
    EXPECT_EQ(r.rowCount(), c.rowCount);
    EXPECT_EQ(r.rowsAffected, c.rowsAffected);
}

// The order matches the values in the cases: {0, 512} means a return value of 0 and a RETURNID of
// 512.
const QStringList ReadBack{u"RETURN_VALUE"_s, u"RETURNID"_s};

// In rows_then_outputs four values under two columns make two rows, and they stay visible after
// the read-back row is removed, so rowCount and rowsAffected are both 2. With nothing but the
// read-back row, as in output_column_names_in_other_case, no result is left for the caller and
// rowsAffected is -1. outputs_with_two_rows has the right columns but is refused, because it is
// not clear which row would hold the outputs.
INSTANTIATE_TEST_SUITE_P(
    Batches,
    ProcedureSplit,
    ::testing::Values(
        ProcedureCase{"insert_count_then_outputs",
                      orderHeader(),
                      {count(1), rows(ReadBack, {0, 512})},
                      true,
                      0,
                      512,
                      0,
                      1},
        ProcedureCase{"rows_then_outputs",
                      orderHeader(),
                      {rows({u"ID"_s, u"KOD"_s}, {1, u"A"_s, 2, u"B"_s}), rows(ReadBack, {0, 9})},
                      true,
                      0,
                      9,
                      2,
                      2},
        ProcedureCase{"output_column_names_in_other_case",
                      orderHeader(),
                      {rows({u"return_value"_s, u"ReturnId"_s}, {0, 3})},
                      true,
                      0,
                      3,
                      0,
                      -1},
        ProcedureCase{"plain_call_keeps_its_last_rows_as_rows",
                      ProcedureCall(u"stoksearch;1"_s).in(u"SFIELD"_s, u"x"_s),
                      {rows({u"ID"_s}, {1, 2, 3})},
                      true,
                      QVariant(),
                      QVariant(),
                      3,
                      3},
        ProcedureCase{"plain_call_without_results",
                      ProcedureCall(u"TVK_B2BUSER_INSUPD;1"_s).in(u"INSUPD"_s, 1),
                      {},
                      true,
                      QVariant(),
                      QVariant(),
                      0,
                      -1},
        // The batch stopped before the SELECT that reads the outputs back.
        ProcedureCase{"outputs_missing", orderHeader(), {count(1)}, false, {}, {}, 0, 0},
        ProcedureCase{"no_result_at_all", orderHeader(), {}, false, {}, {}, 0, 0},
        // The procedure's own rows are not its outputs.
        ProcedureCase{"procedure_rows_last",
                      orderHeader(),
                      {rows({u"ID"_s, u"KOD"_s}, {1, u"A"_s})},
                      false,
                      {},
                      {},
                      0,
                      0},
        ProcedureCase{"outputs_without_a_row",
                      orderHeader(),
                      {count(1), rows(ReadBack, {})},
                      false,
                      {},
                      {},
                      0,
                      0},
        ProcedureCase{"outputs_with_two_rows",
                      orderHeader(),
                      {rows(ReadBack, {0, 1, 0, 2})},
                      false,
                      {},
                      {},
                      0,
                      0},
        ProcedureCase{"outputs_with_a_column_missing",
                      orderHeader(),
                      {rows({u"RETURN_VALUE"_s}, {0})},
                      false,
                      {},
                      {},
                      0,
                      0}),
    [](const auto &info) { return std::string(info.param.name); });

// --- reading from a driver ----------------------------------------------------------------------

// A database reached through a Qt SQL driver, as SQL Server is, with rows that fail to compute
// part-way: the driver reports it while stepping rows, after the first ones were read.
class DriverBatch : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running. The database and query handles are
    // locals, so none of them outlives this method and only the connection name is carried on.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        db.setDatabaseName(m_dir.filePath(u"batch.sqlite"_s));
        ASSERT_TRUE(db.open());
        QSqlQuery setup(db);
        ASSERT_TRUE(setup.exec(u"CREATE TABLE T (N INTEGER)"_s));
        // The recursive select counts from 1 to 50, one row per number, so the tests can name a
        // row by its value of N.
        ASSERT_TRUE(setup.exec(
            u"WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < 50) "
            "INSERT INTO T SELECT N FROM S"_s));
    }
    // Runs before m_dir is destroyed, so the connection is gone when the directory with its file
    // is deleted. Qt wants no query or database handle alive at this point; read() keeps its own
    // local for that reason.
    void TearDown() override { QSqlDatabase::removeDatabase(m_name); }

    // Runs the statement on the fixture's connection and hands the active query to readBatch. A
    // statement refused at once gives the fixed text "exec", so a test can tell that from an error
    // met while stepping rows.
    bool read(const QString &sql, BatchResults &results, Common::Error &error)
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        // Must be set before exec. The rows are then fetched one after another and not cached for
        // moving back.
        query.setForwardOnly(true);
        if (!query.exec(sql)) {
            error.text = u"exec"_s;
            return false;
        }
        return Data::readBatch(query, results, error);
    }

    QTemporaryDir m_dir;
    // A fresh name for each test, because Qt keeps connections in one table for the whole process
    // and a reused name would replace the earlier connection.
    const QString m_name = QUuid::createUuid().toString();
};

TEST_F(DriverBatch, AllRowsOfAGoodResultAreRead)
{
    BatchResults results;
    Common::Error error;
    ASSERT_TRUE(read(u"SELECT N FROM T ORDER BY N"_s, results, error)) << error.text.toStdString();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.at(0).rows.rowCount(), 50);
}

// The smallest 64-bit integer has no positive counterpart, so SQLite's abs() raises an integer
// overflow on it. It is written as a subtraction because 9223372036854775808 does not fit a signed
// 64-bit literal.
TEST_F(DriverBatch, AnErrorOnALaterRowFailsTheReadWithTheDriversMessage)
{
    BatchResults results;
    Common::Error error;
    // Row 40 overflows; 39 rows come first.
    EXPECT_FALSE(
        read(u"SELECT CASE WHEN N = 40 THEN abs(-9223372036854775807 - 1) ELSE N END AS V FROM T"_s,
             results,
             error));
    // The 39 rows already read are dropped too, so a caller can't mistake them for the full
    // result.
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(error.text.contains(u"overflow"_s, Qt::CaseInsensitive))
        << error.text.toStdString();
}

// SQLite counts the rows an UPDATE matched, even when the new value equals the old one, so N = 1
// to 7 gives 7.
TEST_F(DriverBatch, AStatementWithoutRowsGivesItsCount)
{
    BatchResults results;
    Common::Error error;
    ASSERT_TRUE(read(u"UPDATE T SET N = N WHERE N <= 7"_s, results, error))
        << error.text.toStdString();
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results.at(0).hasRows);
    EXPECT_EQ(results.at(0).rowsAffected, 7);
}

} // namespace
