// The one conversion between SQLite values and Qt values, the statements it refuses to run
// half-bound or with a second statement hidden behind the first, and the prepared statements a
// connection keeps for the next use of the same text.

#include "data/sqliterunner.h"
#include "data/sqlitestatement.h"
#include "data/sqlitestatementcache.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using Data::FieldType;
using Data::SqliteRunner;
using Data::SqliteStatement;

namespace {

// Gives each test a database of its own in memory, which is gone when the handle closes, so every
// test can create its own table T.
class InMemoryDb : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK); }
    // sqlite3_close() does nothing for a null handle, so a test that closes the database itself
    // sets m_db to null and still passes through here.
    void TearDown() override { sqlite3_close(m_db); }

    // A failure is recorded but does not end the test: gtest's ASSERT macros cannot be used in a
    // function that returns a value. Callers that depend on the rows check rowCount() before they
    // read a cell.
    Data::ResultSet query(const QString &sql, const QVariantList &binds = {})
    {
        Common::Error error;
        Data::ResultSet result;
        EXPECT_TRUE(SqliteRunner::run(m_db, sql, binds, result, &error))
            << error.text.toStdString();
        return result;
    }

    sqlite3 *m_db = nullptr;
};

// --- values -------------------------------------------------------------------------------------

struct ValueCase
{
    const char *name;
    const char *declared; // the column's declared type
    // Its Qt type decides the form in which it is stored; a QDate and a QTime, for example, both
    // end up as text.
    QVariant bound;
    QVariant read;      // what the data module gives back
    const char *stored; // what the file holds, as SQLite's typeof()
};

class ValueRoundTrip : public InMemoryDb, public ::testing::WithParamInterface<ValueCase>
{};

TEST_P(ValueRoundTrip, ReadsBackWhatWasBoundWithTheColumnsQtType)
{
    const ValueCase &c = GetParam();
    // The type is declared in a real table because it steers the reading: 42 in an INTEGER column
    // comes back as a number, while 7 in a VARCHAR(5) column comes back as the text "7".
    ASSERT_TRUE(
        SqliteStatement::exec(m_db,
                              u"CREATE TABLE T (V %1)"_s.arg(QString::fromLatin1(c.declared))));
    QString failure;
    ASSERT_TRUE(SqliteStatement::exec(m_db, u"INSERT INTO T (V) VALUES (?)"_s, {c.bound}, &failure))
        << failure.toStdString();

    // typeof(V) is read beside the value, so a wrong stored form cannot hide behind a conversion
    // that puts it right again on reading.
    const Data::ResultSet r = query(u"SELECT V, typeof(V) FROM T"_s);
    ASSERT_EQ(r.rowCount(), 1);
    const QVariant v = r.at(0, 0);
    // Compared on its own because QVariant's == converts between number types: an int 42 and a
    // qlonglong 42 are equal to it.
    EXPECT_EQ(v.typeId(), c.read.typeId()) << v.typeName();
    EXPECT_EQ(v.isNull(), c.read.isNull());
    // A null has no value to compare; its type and its being null are already checked.
    if (!c.read.isNull()) {
        EXPECT_EQ(v, c.read) << v.toString().toStdString();
    }
    EXPECT_EQ(r.at(0, 1).toString(), QString::fromLatin1(c.stored));
}

// Whole seconds, so the stored text form, which has no fraction, loses nothing on the way back.
const QDateTime Moment(QDate(2026, 3, 1), QTime(10, 20, 30));

// SQLite's column affinity explains several cases. VARCHAR has text affinity, so 7 is stored as
// '7'. INT prefers integers but keeps 5.5 as a real, since turning it whole would lose the
// fraction. DATETIME has numeric affinity, which leaves text that is no number as it is.
// 5,000,000,000 is beyond the int limit of 2,147,483,647 and so reads as a qlonglong. A bool comes
// back as the int 1, because SQLite has no boolean storage. A null keeps the Qt type of its
// column.
INSTANTIATE_TEST_SUITE_P(
    Conversion,
    ValueRoundTrip,
    ::testing::Values(
        ValueCase{"int", "INTEGER", 42, 42, "integer"},
        ValueCase{"int_beyond_32_bits_stays_whole",
                  "INTEGER",
                  qlonglong(5'000'000'000),
                  qlonglong(5'000'000'000),
                  "integer"},
        ValueCase{"fraction_in_an_integer_column_is_kept", "INT", 5.5, 5.5, "real"},
        ValueCase{"money", "MONEY", 1234.56, 1234.56, "real"},
        ValueCase{"bool_as_bit", "BIT", true, 1, "integer"},
        ValueCase{"turkish_text", "VARCHAR(50)", u"ÖZ ŞAFAK İĞNE"_s, u"ÖZ ŞAFAK İĞNE"_s, "text"},
        ValueCase{"empty_text_is_not_null", "VARCHAR(5)", QString(u""_s), QString(u""_s), "text"},
        ValueCase{"null_text_is_null",
                  "VARCHAR(5)",
                  QString(),
                  QVariant(QMetaType(QMetaType::QString)),
                  "null"},
        ValueCase{"number_in_a_text_column_reads_as_text", "VARCHAR(5)", 7, u"7"_s, "text"},
        ValueCase{"date_time", "DATETIME", Moment, Moment, "text"},
        ValueCase{"date_is_its_midnight",
                  "DATETIME",
                  QDate(2026, 3, 1),
                  QDate(2026, 3, 1).startOfDay(),
                  "text"},
        ValueCase{"time_is_on_the_first_day",
                  "DATETIME",
                  QTime(9, 5),
                  QDateTime(QDate(1900, 1, 1), QTime(9, 5)),
                  "text"},
        ValueCase{"invalid_date_time_is_null",
                  "DATETIME",
                  QDateTime(),
                  QVariant(QMetaType(QMetaType::QDateTime)),
                  "null"},
        ValueCase{"bytes", "IMAGE", QByteArray("\x89PNG\0x", 6), QByteArray("\x89PNG\0x", 6), "blob"},
        ValueCase{"no_value_is_a_typed_null",
                  "INTEGER",
                  QVariant(),
                  QVariant(QMetaType(QMetaType::Int)),
                  "null"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(InMemoryDb, DateTimesAreStoredInTheOneTextForm)
{
    ASSERT_TRUE(SqliteStatement::exec(m_db, u"CREATE TABLE T (V DATETIME)"_s));
    ASSERT_TRUE(SqliteStatement::exec(m_db, u"INSERT INTO T (V) VALUES (?)"_s, {Moment}));
    // The CAST makes this a computed column without a declared type, so the stored text itself
    // comes back and not a QDateTime made from it.
    EXPECT_EQ(query(u"SELECT CAST(V AS TEXT) AS V FROM T"_s).at(0, 0),
              QVariant(u"2026-03-01 10:20:30"_s));
    // Ties the stored form to DateTimeFormat, so that neither can change alone.
    EXPECT_EQ(SqliteStatement::dateTimeText(Moment), Moment.toString(Data::DateTimeFormat));
}

TEST_F(InMemoryDb, AComputedColumnReadsByWhatWasStored)
{
    // With no declared type to go by, the storage class of each value decides. NULL then has no
    // type to carry and comes back as an invalid QVariant, unlike the typed null of a table
    // column.
    const Data::ResultSet r = query(u"SELECT COUNT(*), 2.5, 'x', NULL"_s);
    EXPECT_EQ(r.at(0, 0), QVariant(1));
    EXPECT_EQ(r.at(0, 1), QVariant(2.5));
    EXPECT_EQ(r.at(0, 2), QVariant(u"x"_s));
    EXPECT_FALSE(r.at(0, 3).isValid());
}

// --- statements that must not run ---------------------------------------------------------------

struct RefusalCase
{
    const char *name;
    const char *sql;
    QVariantList binds;
    // When false, the run must fail and T must still hold the one row from SetUp().
    bool runs;
};

class StatementRefusal : public InMemoryDb, public ::testing::WithParamInterface<RefusalCase>
{
protected:
    void SetUp() override
    {
        // The base opens the database, so it has to come before the statements that fill it.
        InMemoryDb::SetUp();
        ASSERT_TRUE(SqliteStatement::exec(m_db, u"CREATE TABLE T (A INTEGER, B VARCHAR(10))"_s));
        ASSERT_TRUE(SqliteStatement::exec(m_db, u"INSERT INTO T VALUES (1, 'bir')"_s));
    }
};

TEST_P(StatementRefusal, FailsWithAMessageAndChangesNothing)
{
    const RefusalCase &c = GetParam();
    Data::ResultSet result;
    Common::Error error;
    const bool ran = SqliteRunner::run(m_db, QString::fromUtf8(c.sql), c.binds, result, &error);
    EXPECT_EQ(ran, c.runs) << error.text.toStdString();
    if (!c.runs) {
        EXPECT_FALSE(error.text.isEmpty());
        EXPECT_EQ(result.rowCount(), 0); // no half-read rows
        // Reads the table afresh, which shows whether a refused UPDATE, or a DELETE behind the
        // semicolon, took effect after all.
        const Data::ResultSet rows = query(u"SELECT A, B FROM T"_s);
        ASSERT_EQ(rows.rowCount(), 1) << "the table was changed";
        EXPECT_EQ(rows.at(0, 1), QVariant(u"bir"_s));
    }
}

// The error_on_a_later_row case gives a good first row and fails on the second:
// -9223372036854775807 - 1 is the smallest 64-bit integer, and abs() of it overflows, which SQLite
// reports as an error. The row already read must not stay in the result. A QVariant() in the list
// counts as a value, namely NULL, while a missing entry does not. Comments may follow the first
// statement; another statement may not.
INSTANTIATE_TEST_SUITE_P(
    Statements,
    StatementRefusal,
    ::testing::Values(
        RefusalCase{"placeholder_without_value", "UPDATE T SET B = ?", {}, false},
        RefusalCase{"fewer_values_than_placeholders", "UPDATE T SET A = ?, B = ?", {2}, false},
        RefusalCase{"more_values_than_placeholders", "UPDATE T SET B = ?", {u"iki"_s, 3}, false},
        RefusalCase{"second_statement_after_the_first", "SELECT A FROM T; DELETE FROM T", {}, false},
        RefusalCase{"second_statement_after_a_comment",
                    "SELECT A FROM T; -- x\nDELETE FROM T",
                    {},
                    false},
        RefusalCase{"error_on_a_later_row",
                    "SELECT CASE WHEN A = 2 THEN abs(-9223372036854775807 - 1) ELSE A END "
                    "FROM (SELECT 1 AS A UNION ALL SELECT 2)",
                    {},
                    false},
        RefusalCase{"comment_after_the_statement_runs", "SELECT A FROM T -- the key\n", {}, true},
        RefusalCase{"block_comment_after_the_semicolon_runs",
                    "SELECT A FROM T; /* done */",
                    {},
                    true},
        RefusalCase{"explicit_null_runs", "SELECT A FROM T WHERE B IS NOT ?", {QVariant()}, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(InMemoryDb, AStatementBoundByIndexRunsOnlyWhenEveryPlaceholderHasAValue)
{
    ASSERT_TRUE(SqliteStatement::exec(m_db, u"CREATE TABLE T (A INTEGER, B INTEGER)"_s));
    SqliteStatement insert(m_db, u"INSERT INTO T VALUES (?, ?)"_s);
    // bindInt() counts placeholders from 1, so the second '?' stays without a value. SQLite alone
    // would take it as NULL and insert the row; SqliteStatement refuses to run instead.
    insert.bindInt(1, 1);
    EXPECT_FALSE(insert.execute());
    EXPECT_FALSE(insert.errorText().isEmpty());
    EXPECT_EQ(query(u"SELECT COUNT(*) FROM T"_s).at(0, 0), QVariant(0));

    SqliteStatement complete(m_db, u"INSERT INTO T VALUES (?, ?)"_s);
    complete.bindInt(1, 1);
    // A null bound on purpose counts as a value, so this statement is complete.
    complete.bindNull(2);
    EXPECT_TRUE(complete.execute()) << complete.errorText().toStdString();
    // Reused after reset: the values stay bound.
    complete.bindInt(1, 2);
    // Inserts (2, NULL): the first value was replaced and the null from before is still bound. The
    // statement has to be reset by the time of the new bind, since SQLite refuses to bind to one
    // that was stepped and not reset.
    EXPECT_TRUE(complete.execute());
    EXPECT_EQ(query(u"SELECT COUNT(*) FROM T"_s).at(0, 0), QVariant(2));
}

// --- kept statements ------------------------------------------------------------------------------

class KeptStatements : public InMemoryDb
{
protected:
    void SetUp() override
    {
        InMemoryDb::SetUp();
        ASSERT_TRUE(SqliteStatement::exec(m_db, u"CREATE TABLE T (A INTEGER, B TEXT)"_s));
        ASSERT_TRUE(
            SqliteStatement::exec(m_db,
                                  u"INSERT INTO T VALUES (1, 'bir'), (2, 'iki'), (3, 'üç')"_s));
        // Enabled after the table is filled, so the statements above are not among the kept ones
        // that the tests count.
        Data::SqliteStatementCache::enable(m_db);
    }
    void TearDown() override
    {
        // Must come before the base closes the handle: sqlite3_close() returns SQLITE_BUSY and
        // leaves the database open while a prepared statement remains.
        Data::SqliteStatementCache::release(m_db);
        InMemoryDb::TearDown();
    }

    // Asks SQLite for all prepared statements of this handle, in use or idle, whereas idleCount()
    // gives those the cache holds ready.
    int preparedCount() const
    {
        int count = 0;
        for (sqlite3_stmt *s = sqlite3_next_stmt(m_db, nullptr); s; s = sqlite3_next_stmt(m_db, s))
            ++count;
        return count;
    }
};

TEST_F(KeptStatements, TheSameTextIsPreparedOnceAndComesBackWithoutItsValues)
{
    const QString sql = u"SELECT B FROM T WHERE A = ?"_s;
    for (int a = 1; a <= 3; ++a) {
        // Destroyed at the end of each turn, which hands the prepared statement back to the cache
        // for the next turn to take. Three runs therefore leave one statement.
        SqliteStatement select(m_db, sql);
        select.bindInt(1, a);
        ASSERT_TRUE(select.next()) << select.errorText().toStdString();
        EXPECT_EQ(select.textValue(0), QStringList({u"bir"_s, u"iki"_s, u"üç"_s}).at(a - 1));
    }
    EXPECT_EQ(preparedCount(), 1);
    EXPECT_EQ(Data::SqliteStatementCache::idleCount(m_db), 1);

    // A kept statement never runs with the values of its last use.
    SqliteStatement unbound(m_db, sql);
    // The last use of this text was bound to 3; had that value stayed, this would find the third
    // row instead of failing.
    EXPECT_FALSE(unbound.next());
    EXPECT_FALSE(unbound.errorText().isEmpty());

    // Two open at once are two statements; both are kept.
    {
        SqliteStatement outer(m_db, sql);
        SqliteStatement inner(m_db, sql);
        outer.bindInt(1, 1);
        inner.bindInt(1, 2);
        ASSERT_TRUE(outer.next());
        ASSERT_TRUE(inner.next());
        // Each still reads its own row after the other has stepped, so the two cannot share one
        // prepared statement.
        EXPECT_EQ(outer.textValue(0), u"bir"_s);
        EXPECT_EQ(inner.textValue(0), u"iki"_s);
    }
    EXPECT_EQ(Data::SqliteStatementCache::idleCount(m_db), 2);
}

TEST_F(KeptStatements, AStatementLeftMidwayHoldsNoLockAndTheHandleClosesOnceReleased)
{
    {
        SqliteStatement select(m_db, u"SELECT A FROM T ORDER BY A"_s);
        ASSERT_TRUE(select.next()); // one row of three read, then left
    }
    // A pending read would make SQLite refuse to drop the table it reads.
    EXPECT_TRUE(SqliteStatement::exec(m_db, u"DROP TABLE T"_s));
    EXPECT_TRUE(SqliteStatement::exec(m_db, u"CREATE TABLE T (A INTEGER)"_s));
    ASSERT_TRUE(SqliteStatement::exec(m_db, u"INSERT INTO T VALUES (7)"_s));
    {
        // The kept statement is prepared again for the new table, not run on the old one.
        SqliteStatement select(m_db, u"SELECT A FROM T ORDER BY A"_s);
        ASSERT_TRUE(select.next()) << select.errorText().toStdString();
        // 7 is the row of the new table; the old one held 1, 2 and 3.
        EXPECT_EQ(select.intValue(0), 7);
        EXPECT_FALSE(select.next());
    }

    ASSERT_GT(preparedCount(), 0);
    // A close refused as busy leaves the handle open and usable, so it can still be released and
    // closed below.
    EXPECT_EQ(sqlite3_close(m_db), SQLITE_BUSY); // kept statements keep the handle open…
    Data::SqliteStatementCache::release(m_db);
    EXPECT_EQ(preparedCount(), 0);
    EXPECT_EQ(sqlite3_close(m_db), SQLITE_OK); // …until released
    // Keeps TearDown() from closing the same handle a second time.
    m_db = nullptr;
}

TEST_F(KeptStatements, AFailedTextIsNeverKeptAndAHandleNotEnabledKeepsNothing)
{
    {
        SqliteStatement twoStatements(m_db, u"SELECT A FROM T; DELETE FROM T"_s);
        // The text is refused when the statement is built, before any step, so the table keeps its
        // three rows.
        EXPECT_FALSE(twoStatements.isValid());
    }
    EXPECT_EQ(Data::SqliteStatementCache::idleCount(m_db), 0);
    EXPECT_EQ(query(u"SELECT COUNT(*) FROM T"_s).at(0, 0), QVariant(3));

    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &other), SQLITE_OK);
    EXPECT_TRUE(SqliteStatement::exec(other, u"SELECT 1"_s));
    EXPECT_EQ(Data::SqliteStatementCache::idleCount(other), 0);
    // Closes without a release() before it, which shows that no prepared statement was left on
    // this handle.
    EXPECT_EQ(sqlite3_close(other), SQLITE_OK);
}

} // namespace
