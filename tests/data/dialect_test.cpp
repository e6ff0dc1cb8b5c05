/*
 * Checks how T-SQL text is made to run on SQLite, first as pure text and then against a live
 * in-memory database. The rewriting cases compare the produced statements word for word and also
 * require that SQL Server gets its text back unchanged. The placeholder cases turn named values
 * into question marks and collect the names in binding order. The last group runs the SQL
 * functions that SQLite lacks. Rewritten text calls some of these by name, such as TURKISH_UPPER
 * and REMOVE_CHARS, so the rewriter and the registered functions have to be changed together.
 */
#include "data/dialect.h"
#include "data/sqliterunner.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using Data::Backend;
using Data::Dialect;

struct DialectCase
{
    // Used as the test's name suffix, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char *name;
    // Read as UTF-8, which matters for the cases with Turkish letters.
    const char *tsql;
    // One entry for each statement to run, in order and without the separating semicolons.
    QStringList sqlite;
};

class DialectRewrite : public ::testing::TestWithParam<DialectCase>
{};

// Each case is checked for both backends. For SQL Server the answer is a single entry with the
// same text, even where it holds several statements or comments.
TEST_P(DialectRewrite, SqliteGetsRunnableStatements)
{
    const DialectCase &c = GetParam();
    EXPECT_EQ(Dialect::statements(QString::fromUtf8(c.tsql), Backend::Sqlite), c.sqlite);
    EXPECT_EQ(Dialect::statements(QString::fromUtf8(c.tsql), Backend::SqlServer),
              QStringList{QString::fromUtf8(c.tsql)});
}

INSTANTIATE_TEST_SUITE_P(
    Statements,
    DialectRewrite,
    ::testing::Values(
        DialectCase{"top_becomes_limit",
                    "SELECT TOP 500 * FROM STOK WHERE ID>:ID ORDER BY ID",
                    {u"SELECT * FROM STOK WHERE ID>:ID ORDER BY ID LIMIT 500"_s}},
        DialectCase{"distinct_top_with_parentheses",
                    "select distinct top (10) KOD from STOK",
                    {u"select distinct KOD from STOK LIMIT 10"_s}},
        DialectCase{
            "top_in_subquery_limits_the_subquery",
            "UPDATE B2B_SEARCHLOG SET SONUC=1 WHERE ID=(SELECT TOP 1 ID FROM B2B_SEARCHLOG WHERE "
            "CARIID=:C ORDER BY ID DESC)",
            {u"UPDATE B2B_SEARCHLOG SET SONUC=1 WHERE ID=(SELECT ID FROM B2B_SEARCHLOG WHERE CARIID=:C ORDER BY ID DESC LIMIT 1)"_s}},
        DialectCase{"top_outside_and_inside",
                    "SELECT TOP 5 A FROM T WHERE B IN (SELECT TOP (2) B FROM U) ORDER BY A",
                    {u"SELECT A FROM T WHERE B IN (SELECT B FROM U LIMIT 2) ORDER BY A LIMIT 5"_s}},
        DialectCase{"top_inside_text_untouched",
                    "SELECT 'SELECT TOP 1' AS X",
                    {u"SELECT 'SELECT TOP 1' AS X"_s}},
        DialectCase{"scope_identity_batch_splits",
                    "INSERT INTO T (A) VALUES (:A); SELECT SCOPE_IDENTITY()",
                    {u"INSERT INTO T (A) VALUES (:A)"_s, u"SELECT SCOPE_IDENTITY()"_s}},
        DialectCase{"semicolon_inside_text_kept",
                    "UPDATE T SET A='x;y' WHERE B=1",
                    {u"UPDATE T SET A='x;y' WHERE B=1"_s}},
        DialectCase{"nolock_hint_dropped",
                    "SELECT * FROM CARI WITH (NOLOCK) WHERE ID=1",
                    {u"SELECT * FROM CARI WHERE ID=1"_s}},
        DialectCase{"lock_hints_dropped",
                    "SELECT ID FROM CARI_FIS_BRD WITH (UPDLOCK, HOLDLOCK) WHERE FISNO = :F",
                    {u"SELECT ID FROM CARI_FIS_BRD WHERE FISNO = :F"_s}},
        DialectCase{"isnull_becomes_ifnull",
                    "SELECT ISNULL(ISKONTO,0) FROM CARI",
                    {u"SELECT IFNULL(ISKONTO,0) FROM CARI"_s}},
        DialectCase{"unicode_text_loses_its_prefix",
                    "SELECT REPLACE(KOD,N'ş',N'Ş') FROM T WHERE A=n'x' AND B='IN''N'",
                    {u"SELECT REPLACE(KOD,'ş','Ş') FROM T WHERE A='x' AND B='IN''N'"_s}},
        DialectCase{
            "upper_under_the_turkish_collation_becomes_turkish_upper",
            "SELECT REPLACE(UPPER(REPLACE(KOD,' ','') COLLATE Turkish_CI_AS),N'İ',N'I') FROM T",
            {u"SELECT REPLACE(TURKISH_UPPER(REPLACE(KOD,' ','')),'İ','I') FROM T"_s}},
        DialectCase{"chain_of_character_removals_becomes_one_call",
                    "SELECT REPLACE(REPLACE(REPLACE(REPLACE(S.KOD,' ',''),'.',''),'-',''),'/','') "
                    "FROM STOK S",
                    {u"SELECT REMOVE_CHARS(S.KOD,' .-/') FROM STOK S"_s}},
        DialectCase{
            "removal_chain_under_turkish_upper",
            "SELECT 1 FROM STOK S WHERE REPLACE(UPPER(REPLACE(REPLACE(S.BARKOD,' ',''),'-','') "
            "COLLATE Turkish_CI_AS),N'İ',N'I') IN (:K0)",
            {u"SELECT 1 FROM STOK S WHERE REPLACE(TURKISH_UPPER(REMOVE_CHARS(S.BARKOD,' -')),'İ','I') IN (:K0)"_s}},
        DialectCase{"replace_by_text_is_kept",
                    "SELECT REPLACE(REPLACE(A,'x',''),'y','z') FROM T",
                    {u"SELECT REPLACE(REPLACE(A,'x',''),'y','z') FROM T"_s}},
        DialectCase{"turkish_upper_nested",
                    "SELECT upper( upper(A collate turkish_ci_as) COLLATE Turkish_CI_AS )",
                    {u"SELECT TURKISH_UPPER( TURKISH_UPPER(A))"_s}},
        DialectCase{
            "turkish_collation_outside_upper_untouched",
            "SELECT 'UPPER(A COLLATE Turkish_CI_AS)' FROM T WHERE A=B COLLATE Turkish_CI_AS AND "
            "SUPPER(C COLLATE Turkish_CI_AS)=1",
            {u"SELECT 'UPPER(A COLLATE Turkish_CI_AS)' FROM T WHERE A=B COLLATE Turkish_CI_AS AND SUPPER(C COLLATE Turkish_CI_AS)=1"_s}},
        DialectCase{"getdate_unchanged", "UPDATE T SET D=GETDATE()", {u"UPDATE T SET D=GETDATE()"_s}},
        DialectCase{"semicolon_in_line_comment_splits_nothing",
                    "UPDATE T SET A=1 -- then; DELETE FROM T\nWHERE B=2",
                    {u"UPDATE T SET A=1  \nWHERE B=2"_s}},
        DialectCase{"semicolon_in_nested_block_comment_splits_nothing",
                    "SELECT 1 /* a /* b */ ; DELETE FROM T */; SELECT 2",
                    {u"SELECT 1"_s, u"SELECT 2"_s}},
        DialectCase{"comment_after_the_last_statement_is_no_statement",
                    "SELECT 1; -- done",
                    {u"SELECT 1"_s}},
        DialectCase{"top_in_comment_untouched",
                    "SELECT A FROM T /* SELECT TOP 1 */ ORDER BY A",
                    {u"SELECT A FROM T   ORDER BY A"_s}},
        DialectCase{"isnull_in_text_untouched",
                    "SELECT 'ISNULL(' AS X, ISNULL(A,0) FROM T",
                    {u"SELECT 'ISNULL(' AS X, IFNULL(A,0) FROM T"_s}},
        DialectCase{"nolock_in_text_untouched",
                    "SELECT ' WITH (NOLOCK)' FROM T WITH (NOLOCK)",
                    {u"SELECT ' WITH (NOLOCK)' FROM T"_s}},
        DialectCase{"semicolon_in_bracketed_name", "SELECT [a;b] FROM T", {u"SELECT [a;b] FROM T"_s}},
        DialectCase{"doubled_bracket_stays_in_the_name",
                    "SELECT [a]];b] FROM T; SELECT 2",
                    {u"SELECT [a]];b] FROM T"_s, u"SELECT 2"_s}},
        DialectCase{"doubled_quote_stays_in_the_text",
                    "UPDATE T SET A='it''s; -- fine'; SELECT 2",
                    {u"UPDATE T SET A='it''s; -- fine'"_s, u"SELECT 2"_s}},
        DialectCase{"dash_dash_in_text_is_no_comment",
                    "SELECT '--' AS A; SELECT 2",
                    {u"SELECT '--' AS A"_s, u"SELECT 2"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

// A repeated name is listed again for each place it stands in, because positional binding needs
// one value per question mark. Here CAR appears first and third, so its value is bound twice.
TEST(Dialect, NamedPlaceholdersBecomePositionalOutsideQuotes)
{
    QStringList names;
    const QString sql = Dialect::positionalPlaceholders(
        u"SELECT ':X', [a:b] FROM T WHERE A=:CAR AND B=:SR AND C=:CAR"_s, &names);
    EXPECT_EQ(sql, u"SELECT ':X', [a:b] FROM T WHERE A=? AND B=? AND C=?"_s);
    EXPECT_EQ(names, (QStringList{u"CAR"_s, u"SR"_s, u"CAR"_s}));
}

struct PlaceholderCase
{
    const char *name;
    const char *sql;
    // Comments stay in the text here, unlike in the statements made for SQLite; only the
    // placeholders in code change.
    const char *positional;
    // Has as many entries as there are question marks to bind, in the order they stand in the
    // text.
    QStringList names;
};

class Placeholders : public ::testing::TestWithParam<PlaceholderCase>
{};

TEST_P(Placeholders, OnlyNamesInCodeBecomePositional)
{
    const PlaceholderCase &c = GetParam();
    QStringList names;
    // Converted to std::string so that the comparison is by content and not by pointer, and a
    // mismatch prints as readable text.
    EXPECT_EQ(Dialect::positionalPlaceholders(QString::fromUtf8(c.sql), &names).toStdString(),
              c.positional);
    EXPECT_EQ(names, c.names);
}

// In in_a_line_comment the :C is skipped, but the comment ends at the line break, so :D after it
// is replaced and the names are B and D. A bare question mark adds a null name to keep later names
// in step with their positions. One inside quoted text adds nothing, and a double colon leaves
// both the text and the list as they were.
INSTANTIATE_TEST_SUITE_P(
    Statements,
    Placeholders,
    ::testing::Values(PlaceholderCase{"in_a_line_comment",
                                      "SELECT A FROM T WHERE B=:B -- or :C\n AND D=:D",
                                      "SELECT A FROM T WHERE B=? -- or :C\n AND D=?",
                                      {u"B"_s, u"D"_s}},
                      PlaceholderCase{"in_a_block_comment",
                                      "SELECT /* :X */ A FROM T WHERE B=:B",
                                      "SELECT /* :X */ A FROM T WHERE B=?",
                                      {u"B"_s}},
                      PlaceholderCase{"in_a_bracketed_name",
                                      "SELECT [:X] FROM T WHERE B=:B",
                                      "SELECT [:X] FROM T WHERE B=?",
                                      {u"B"_s}},
                      PlaceholderCase{"bare_question_mark_is_an_unnamed_value",
                                      "SELECT A FROM T WHERE B=?",
                                      "SELECT A FROM T WHERE B=?",
                                      {QString()}},
                      PlaceholderCase{"question_mark_in_text",
                                      "SELECT '?' FROM T WHERE B=:B",
                                      "SELECT '?' FROM T WHERE B=?",
                                      {u"B"_s}},
                      PlaceholderCase{"double_colon_is_no_placeholder",
                                      "SELECT A::B FROM T",
                                      "SELECT A::B FROM T",
                                      {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Works on the raw SQLite handle with a new in-memory database for each test, so no table or key
// is carried from one test to the next.
class SqliteFunctions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        // SQLite keeps added functions per connection, so this has to follow every open and come
        // before the first query that uses them.
        Dialect::registerSqliteFunctions(m_db);
    }
    void TearDown() override { sqlite3_close(m_db); }
    // Starts as null because TearDown runs even when SetUp fails; closing a null handle does
    // nothing in SQLite.
    sqlite3 *m_db = nullptr;
};

// The text must match the pattern exactly, since fromString gives an invalid date otherwise.
TEST_F(SqliteFunctions, GetDateGivesTheLocalTimeAsADateTimeText)
{
    // One second of slack, so that a clock tick between the two readings does not matter.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const Data::ResultSet r = Data::SqliteRunner::query(m_db, u"SELECT GETDATE() AS NOW"_s);
    ASSERT_EQ(r.rowCount(), 1);
    const QDateTime now = QDateTime::fromString(r.at(0, 0).toString(), u"yyyy-MM-dd HH:mm:ss"_s);
    ASSERT_TRUE(now.isValid());
    // GETDATE() gives whole seconds, so the milliseconds are cut from the lower bound first:
    // 12:00:04.700 is compared as 12:00:04.000.
    EXPECT_GE(now, before.addMSecs(-before.time().msec()));
}

// The keys start at 1 in the new table, so the second insert gets 2. Both inserts and the query
// use the same connection, which is where SQLite keeps the last key.
TEST_F(SqliteFunctions, ScopeIdentityReadsTheKeyOfTheLastInsert)
{
    Data::SqliteRunner::exec(m_db,
                             u"CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, A TEXT)"_s);
    Data::SqliteRunner::exec(m_db, u"INSERT INTO T (A) VALUES ('x')"_s);
    Data::SqliteRunner::exec(m_db, u"INSERT INTO T (A) VALUES ('y')"_s);
    const Data::ResultSet r = Data::SqliteRunner::query(m_db, u"SELECT SCOPE_IDENTITY()"_s);
    EXPECT_EQ(r.at(0, 0), QVariant(2));
}

// The statement goes through toSqlite first, because SQLite has no Turkish_CI_AS collation and
// would refuse it as written. The rewritten call maps i to İ and ı to I, and leaves digits and the
// hyphen alone.
TEST_F(SqliteFunctions, UpperUnderTheTurkishCollationKnowsBothIs)
{
    const Data::ResultSet r = Data::SqliteRunner::query(
        m_db,
        Dialect::toSqlite(
            u"SELECT UPPER('ışık iğne çöp-12' COLLATE Turkish_CI_AS), "
            "UPPER('filtre' COLLATE Turkish_CI_AS), UPPER(NULL COLLATE Turkish_CI_AS), "
            "UPPER(12 COLLATE Turkish_CI_AS), UPPER('' COLLATE Turkish_CI_AS)"_s));
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.at(0, 0).toString(), u"IŞIK İĞNE ÇÖP-12"_s);
    EXPECT_EQ(r.at(0, 1).toString(), u"FİLTRE"_s);
    // NULL comes back as NULL and not as an empty text, while the number 12 below is turned into
    // text.
    EXPECT_TRUE(r.at(0, 2).isNull());
    EXPECT_EQ(r.at(0, 3).toString(), u"12"_s);
    EXPECT_EQ(r.at(0, 4), QVariant(QString()));
}

// The second argument is a set of single characters, not a piece of text to search for: ' .-/'
// takes out each of the four wherever it stands.
TEST_F(SqliteFunctions, RemovedCharactersLeaveEveryOtherLetter)
{
    const Data::ResultSet r = Data::SqliteRunner::query(
        m_db,
        u"SELECT REMOVE_CHARS('A B.C-D/E', ' .-/'), REMOVE_CHARS('ış ık-12', ' -'), "
        "REMOVE_CHARS('ışık', 'ı'), REMOVE_CHARS(NULL, ' '), REMOVE_CHARS(8200314431, '.')"_s);
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.at(0, 0).toString(), u"ABCDE"_s);
    EXPECT_EQ(r.at(0, 1).toString(), u"ışık12"_s);
    // The dotless ı takes two bytes in UTF-8, so the removal has to go by character; both are gone
    // and the ş next to them is whole.
    EXPECT_EQ(r.at(0, 2).toString(), u"şk"_s);
    EXPECT_TRUE(r.at(0, 3).isNull());
    // This number is above the 32-bit range, so it shows that a large numeric code keeps all its
    // digits when it becomes text.
    EXPECT_EQ(r.at(0, 4).toString(), u"8200314431"_s);
}

// Goes through toSqlite because SQLite has no ISNULL function with two arguments. Zero and an
// empty text are values, so they are kept, and only the real NULL gives way to 5.
TEST_F(SqliteFunctions, RewrittenIsNullTakesTheSecondValueOnlyForNull)
{
    const Data::ResultSet r = Data::SqliteRunner::query(
        m_db, Dialect::toSqlite(u"SELECT ISNULL(NULL, 5), ISNULL(0, 5), ISNULL('', 'x')"_s));
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.at(0, 0), QVariant(5));
    EXPECT_EQ(r.at(0, 1), QVariant(0));
    EXPECT_EQ(r.at(0, 2), QVariant(QString()));
}
