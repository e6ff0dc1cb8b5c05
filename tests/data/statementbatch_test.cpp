// Statements sent together: the request SQL Server gets, its results split back into each step's
// own outcome, and the same steps run one by one on SQLite, with the round trips they cost.

#include "data/sqliterunner.h"
#include "data/statementbatch.h"
#include "data/tdm.h"
#include "data/transaction.h"
#include "support/statementresults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using Data::BatchResults;
using Data::ProcedureCall;
using Data::ResultSet;
using Data::StatementBatch;
using Data::StatementResult;

namespace {

using TestResults::count;
using TestResults::rows;

// Builds the one-cell result that the closing SELECT of a step gives. splitResults() finds the
// border between two steps by it.
StatementResult marker(int step)
{
    return rows({QString::fromLatin1(Data::StepEndColumn)}, {step});
}

// Column in which a counted step sends its own @@ROWCOUNT, so that the number can be told from
// counts sent by a procedure or a trigger.
const QString OwnCount = QString::fromLatin1(Data::OwnRowCountColumn);

// Four values by position, one output and the return value. The 20 and the null are the same for
// each line, so a batch can bind them once.
ProcedureCall lineCall(int line, int product)
{
    ProcedureCall call(u"MB_SIPARIS_INSUPD_DT;1"_s);
    call.withReturnValue().arg(line).arg(20).arg(product).arg(
        QVariant(QMetaType(QMetaType::QString)));
    call.out(u"RETURNID"_s, QMetaType::Int);
    return call;
}

// A line call, a check and a counted delete per line: what an order sends for its lines.
StatementBatch orderLines(int lines)
{
    StatementBatch batch;
    for (int line = 1; line <= lines; ++line) {
        // Product numbers start at 1001 and basket numbers at 5001, so the two stay apart in the
        // bind list even for 500 lines.
        batch.addProcedure(lineCall(line, 1000 + line));
        batch.add(u"SELECT BIRIMID FROM STK_BIRIM WHERE STOKID=:S AND SIRANO=0"_s,
                  {{u"S"_s, 1000 + line}});
        batch.addCounted(u"DELETE FROM TVK_BASKET WHERE ID=:ID AND CARIID=:C"_s,
                         {{u"ID"_s, 5000 + line}, {u"C"_s, 77}});
    }
    return batch;
}

} // namespace

// --- the request SQL Server gets ------------------------------------------------------------------

TEST(SqlServerBatch, EachValueIsBoundOnceAndEveryStepEndsInItsMarker)
{
    const QList<StatementBatch::SqlServerRequest> requests = orderLines(2).sqlServerRequests();
    ASSERT_EQ(requests.size(), 1);
    const StatementBatch::SqlServerRequest &r = requests.constFirst();
    // first is the index in the batch of the request's first step, count the number of its steps:
    // here two lines of three steps.
    EXPECT_EQ(r.first, 0);
    EXPECT_EQ(r.count, 6);
    // The line type, the NULL and the customer bound once for both lines; the base-unit check
    // reads the product's value of the call before it.
    EXPECT_EQ(r.binds,
              (QVariantList{
                  1, 20, 1001, QVariant(QMetaType(QMetaType::QString)), 5001, 77, 2, 1002, 5002}));
    EXPECT_EQ(
        r.sql,
        u"DECLARE @B2B_V0 int = ?, @B2B_V1 int = ?, @B2B_V2 int = ?, @B2B_V3 nvarchar(4000) = ?, "
        "@B2B_V4 int = ?, @B2B_V5 int = ?, @B2B_V6 int = ?, @B2B_V7 int = ?, @B2B_V8 int = ?;\n"
        "DECLARE @B2B_S0_RETURN_VALUE int, @B2B_S0_RETURNID int;\n"
        "EXEC @B2B_S0_RETURN_VALUE = MB_SIPARIS_INSUPD_DT;1 @B2B_V0, @B2B_V1, @B2B_V2, @B2B_V3, "
        "@RETURNID=@B2B_S0_RETURNID OUTPUT;\n"
        "SELECT @B2B_S0_RETURN_VALUE AS RETURN_VALUE, @B2B_S0_RETURNID AS RETURNID;\n"
        "SELECT 0 AS B2B_STEP_END;\n"
        "SELECT BIRIMID FROM STK_BIRIM WHERE STOKID=@B2B_V2 AND SIRANO=0;\n"
        "SELECT 1 AS B2B_STEP_END;\n"
        "DELETE FROM TVK_BASKET WHERE ID=@B2B_V4 AND CARIID=@B2B_V5;\n"
        "SELECT @@ROWCOUNT AS B2B_ROWS_CHANGED;\n"
        "SELECT 2 AS B2B_STEP_END;\n"
        "DECLARE @B2B_S3_RETURN_VALUE int, @B2B_S3_RETURNID int;\n"
        "EXEC @B2B_S3_RETURN_VALUE = MB_SIPARIS_INSUPD_DT;1 @B2B_V6, @B2B_V1, @B2B_V7, @B2B_V3, "
        "@RETURNID=@B2B_S3_RETURNID OUTPUT;\n"
        "SELECT @B2B_S3_RETURN_VALUE AS RETURN_VALUE, @B2B_S3_RETURNID AS RETURNID;\n"
        "SELECT 3 AS B2B_STEP_END;\n"
        "SELECT BIRIMID FROM STK_BIRIM WHERE STOKID=@B2B_V7 AND SIRANO=0;\n"
        "SELECT 4 AS B2B_STEP_END;\n"
        "DELETE FROM TVK_BASKET WHERE ID=@B2B_V8 AND CARIID=@B2B_V5;\n"
        "SELECT @@ROWCOUNT AS B2B_ROWS_CHANGED;\n"
        "SELECT 5 AS B2B_STEP_END"_s);
}

TEST(SqlServerBatch, ValuesAlikeOnlyInTextAreBoundApart)
{
    StatementBatch batch;
    // Two values may share a variable when type and exact value agree. The int 1, the double 1.0
    // and the text "1" look alike but differ in type. 0.1 + 0.2 is 0.30000000000000004 as a
    // double, so a comparison of shortened text would wrongly merge :D with :E.
    batch.add(u"SELECT :A, :B, :C, :D, :E"_s,
              {{u"A"_s, 1}, {u"B"_s, 1.0}, {u"C"_s, u"1"_s}, {u"D"_s, 0.1 + 0.2}, {u"E"_s, 0.3}});
    const QList<StatementBatch::SqlServerRequest> requests = batch.sqlServerRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.constFirst().binds.size(), 5);
}

TEST(SqlServerBatch, StepsAreSplitAcrossRequestsAtTheParameterLimitNeverInsideOne)
{
    // Three new values per line: 500 lines need 1,500 values, and a request takes 400.
    const StatementBatch batch = orderLines(500);
    // Variables live in one request, so the shared 20, null and 77 are bound again in each. That
    // leaves room for about 132 lines per request (3 + 3 × 132 = 399), and 500 lines need four
    // requests.
    const QList<StatementBatch::SqlServerRequest> requests = batch.sqlServerRequests(400);
    qsizetype next = 0;
    for (const StatementBatch::SqlServerRequest &r : requests) {
        // Each request starts at the step after the last one of the request before, with no gap
        // and no overlap.
        EXPECT_EQ(r.first, next);
        EXPECT_LE(r.binds.size(), 400);
        // One '?' more or less than there are binds would shift the values or make the server
        // refuse the request.
        EXPECT_EQ(r.sql.count(u'?'), r.binds.size());
        // Ending in the marker of its last step shows that no step was cut in two. The step
        // numbers run on through the whole batch and do not start again with each request.
        EXPECT_TRUE(r.sql.endsWith(u"SELECT %1 AS B2B_STEP_END"_s.arg(r.first + r.count - 1)));
        next += r.count;
    }
    EXPECT_EQ(next, batch.size());
    EXPECT_EQ(requests.size(), 4);
    // Bound together, the lines need some 1,500 values, fewer than the 2,100 parameters SQL Server
    // takes in one request.
    EXPECT_EQ(batch.sqlServerRequests().size(), 1);
}

// --- its results, split back into the steps ----------------------------------------------------------

struct SplitCase
{
    const char *name;
    BatchResults results;
    bool ok;
    // The RETURNID of the procedure step. The cases that fail leave it empty, as nothing after ok
    // is compared for them.
    QVariant firstReturnId;
    int baseUnitRows;
    // The number the DELETE step reports about itself, not one of the plain counts that arrive
    // around it.
    int deleted;
};

// gtest finds this function by the argument's type and prints the case by name in a failure,
// instead of the bytes of the struct.
void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

class SqlServerResults : public ::testing::TestWithParam<SplitCase>
{};

TEST_P(SqlServerResults, GiveEachStepItsOwnOutcome)
{
    const SplitCase &c = GetParam();
    // One line makes three steps: the call, the SELECT and the counted DELETE. The results of each
    // case are listed in that order.
    const StatementBatch batch = orderLines(1);
    // Copied into a value, because the list it comes from is a temporary that ends with this
    // statement.
    const StatementBatch::SqlServerRequest request = batch.sqlServerRequests().constFirst();
    QList<ResultSet> outcomes;
    Common::Error error;
    ASSERT_EQ(batch.splitResults(request, c.results, outcomes, error), c.ok)
        << error.text.toStdString();
    if (!c.ok) {
        EXPECT_FALSE(error.text.isEmpty());
        return;
    }
    ASSERT_EQ(outcomes.size(), 3);
    EXPECT_EQ(outcomes.at(0).outputs.value(u"RETURNID"_s), c.firstReturnId);
    EXPECT_EQ(outcomes.at(1).rowCount(), c.baseUnitRows);
    // In extra_counts the plain counts 2 and 0 arrive first and the step's own row says 0; that
    // last one is what must be reported.
    EXPECT_EQ(outcomes.at(2).rowsAffected, c.deleted);
}

const QStringList ReadBack{u"RETURN_VALUE"_s, u"RETURNID"_s};

// In the plain case {0, 41} gives RETURNID 41, the single BIRIMID row gives 1 and the own count
// gives 1. The failing cases each break the order in another way: marker 0 comes without the
// read-back before it, the results end after step 0 of three, or marker 1 stands where marker 0 is
// due.
INSTANTIATE_TEST_SUITE_P(
    Batches,
    SqlServerResults,
    ::testing::Values(
        SplitCase{"plain",
                  {rows(ReadBack, {0, 41}),
                   marker(0),
                   rows({u"BIRIMID"_s}, {7}),
                   marker(1),
                   count(1),
                   rows({OwnCount}, {1}),
                   marker(2)},
                  true,
                  41,
                  1,
                  1},
        // The procedure's own counts and a trigger's stay with their step.
        SplitCase{"extra_counts",
                  {count(1),
                   count(3),
                   rows(ReadBack, {0, 42}),
                   marker(0),
                   rows({u"BIRIMID"_s}, {}),
                   marker(1),
                   count(2),
                   count(0),
                   rows({OwnCount}, {0}),
                   marker(2)},
                  true,
                  42,
                  0,
                  0},
        // A procedure that stopped before its read-back is a failed step, not the next one's rows.
        SplitCase{"procedure_cut_short",
                  {count(1),
                   marker(0),
                   rows({u"BIRIMID"_s}, {7}),
                   marker(1),
                   rows({OwnCount}, {1}),
                   marker(2)},
                  false,
                  {},
                  0,
                  0},
        SplitCase{"batch_cut_short", {rows(ReadBack, {0, 41}), marker(0)}, false, {}, 0, 0},
        SplitCase{"marker_out_of_order", {rows(ReadBack, {0, 41}), marker(1)}, false, {}, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// --- the same steps on SQLite ---------------------------------------------------------------------------

class BatchOnSqlite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A file and not ":memory:", because one connection fills the database and m_dm opens it
        // with another; a memory database would vanish with the first.
        const QString file = m_dir.filePath(u"erp.sqlite"_s);
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        // The CHECK on MIKTAR lets a test make a step fail on purpose by sending a quantity of -1.
        for (const char *sql :
             {"CREATE TABLE SATIR (ID INTEGER PRIMARY KEY AUTOINCREMENT, STOKID INTEGER, "
              "MIKTAR FLOAT CHECK (MIKTAR > 0))",
              "CREATE TABLE SEPET (ID INTEGER PRIMARY KEY, CARIID INTEGER)",
              "INSERT INTO SEPET VALUES (1, 77), (2, 77), (3, 78)"})
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
        m_dm.setSqliteConnection(u"Provider=SQLOLEDB.1;Data Source="_s + file + u";"_s);
        ASSERT_TRUE(m_dm.open());
        // SQLite has no stored procedures, so a function registered under the procedure's name
        // does the work. It fills result.outputs itself, and by returning false it makes the step
        // fail with the text that exec() left in error.
        m_dm.standIns().add(
            u"SATIR_EKLE;1"_s,
            [](sqlite3 *db, const ProcedureCall &call, ResultSet &result, Common::Error &error) {
                // A negative result means failure; 0 would just mean that no row changed.
                if (Data::SqliteRunner::exec(db,
                                             u"INSERT INTO SATIR (STOKID, MIKTAR) VALUES (?, ?)"_s,
                                             {call.value(u"STOKID"_s), call.value(u"MIKTAR"_s)},
                                             &error)
                    < 0)
                    return false;
                // SQLite keeps the last row ID per connection, so it has to be read from the same
                // handle and before another insert.
                result.outputs.insert(u"RETURNID"_s, int(sqlite3_last_insert_rowid(db)));
                return true;
            });
    }

    static ProcedureCall addLine(int product, double quantity)
    {
        ProcedureCall call(u"SATIR_EKLE;1"_s);
        call.in(u"STOKID"_s, product).in(u"MIKTAR"_s, quantity).out(u"RETURNID"_s, QMetaType::Int);
        return call;
    }

    int lines()
    {
        return Data::SqliteRunner::query(m_dm.sqliteHandle(), u"SELECT COUNT(*) FROM SATIR"_s)
            .at(0, 0)
            .toInt();
    }

    // Declared before m_dm and so destroyed after it: the database is closed before its directory
    // is removed.
    QTemporaryDir m_dir;
    Data::TDM m_dm;
};

TEST_F(BatchOnSqlite, EachStepHasTheOutcomeItWouldHaveAloneAndTheBatchCostsOneRoundTrip)
{
    StatementBatch batch;
    batch.addProcedure(addLine(11, 2));
    batch.addProcedure(addLine(12, 1.5));
    batch.add(u"SELECT STOKID, MIKTAR FROM SATIR WHERE ID >= :FIRST ORDER BY ID"_s,
              {{u"FIRST"_s, 1}});
    batch.addCounted(u"DELETE FROM SEPET WHERE CARIID=:C"_s, {{u"C"_s, 77}});
    batch.addCounted(u"DELETE FROM SEPET WHERE ID=:ID"_s, {{u"ID"_s, 1}});
    // The counter has been running since before the test, so only the difference is compared.
    const quint64 before = m_dm.roundTrips();
    QList<ResultSet> outcomes;
    Common::Error error;
    ASSERT_TRUE(m_dm.run(batch, outcomes, error)) << error.text.toStdString();
    EXPECT_EQ(m_dm.roundTrips() - before, 1u);
    ASSERT_EQ(outcomes.size(), 5);
    EXPECT_EQ(outcomes.at(0).outputs.value(u"RETURNID"_s), QVariant(1));
    EXPECT_EQ(outcomes.at(1).outputs.value(u"RETURNID"_s), QVariant(2));
    // The SELECT sees the rows of both calls before it, because the steps run in order.
    ASSERT_EQ(outcomes.at(2).rowCount(), 2);
    EXPECT_EQ(outcomes.at(2).at(1, 0).toInt(), 12);
    // Rows 1 and 2 of SEPET belong to 77, and both go here.
    EXPECT_EQ(outcomes.at(3).rowsAffected, 2);
    EXPECT_EQ(outcomes.at(4).rowsAffected, 0); // gone with the one before
}

TEST_F(BatchOnSqlite, AFailingStepStopsTheBatchAndATransactionTakesBackTheStepsBeforeIt)
{
    StatementBatch batch;
    batch.addProcedure(addLine(11, 2));
    batch.addProcedure(addLine(12, -1)); // refused by the table
    batch.addProcedure(addLine(13, 1));
    Common::Error error;
    {
        // Never committed, so it rolls back at the end of the block: lines() gives 1 inside and 0
        // after it.
        Data::Transaction transaction(m_dm, error);
        QList<ResultSet> outcomes;
        EXPECT_FALSE(m_dm.run(batch, outcomes, error));
        EXPECT_FALSE(error.text.isEmpty());
        // Holds the outcomes of the steps that succeeded before the failure, here just the first.
        EXPECT_EQ(outcomes.size(), 1);
        EXPECT_EQ(lines(), 1) << "the step after the failure did not run";
    }
    EXPECT_EQ(lines(), 0);

    StatementBatch misnamed;
    // The text asks for :ID and the list offers IDX, so the placeholder has no value.
    misnamed.add(u"SELECT * FROM SATIR WHERE ID=:ID"_s, {{u"IDX"_s, 1}});
    QList<ResultSet> outcomes;
    const quint64 before = m_dm.roundTrips();
    EXPECT_FALSE(m_dm.run(misnamed, outcomes, error));
    EXPECT_EQ(m_dm.roundTrips(), before) << "refused before anything is sent";
}

// Every request counts once: statements, procedures, and the transaction's begin and end.
TEST_F(BatchOnSqlite, RoundTripsCountEveryRequest)
{
    const quint64 start = m_dm.roundTrips();
    ResultSet result;
    Common::Error error;
    int changed = 0;
    ASSERT_TRUE(m_dm.run(u"SELECT * FROM SEPET"_s, {}, result, error));
    ASSERT_TRUE(m_dm.callProcedure(addLine(1, 1), result, error));
    {
        Data::Transaction transaction(m_dm, error);
        ASSERT_TRUE(
            m_dm.runCounted(u"DELETE FROM SEPET WHERE ID=:ID"_s, {{u"ID"_s, 3}}, changed, error));
        // Once committed, the transaction must not count a rollback when it is destroyed. Select
        // and procedure make two requests, begin, delete and commit bring five, and the begin and
        // rollback of the next block bring seven.
        ASSERT_TRUE(transaction.commit(error));
    }
    {
        Data::Transaction transaction(m_dm, error);
        // rolled back when it goes
    }
    // select, procedure, begin, delete, commit, begin, rollback
    EXPECT_EQ(m_dm.roundTrips() - start, 7u);
}
