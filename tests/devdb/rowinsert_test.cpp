// The demo generator's inserts by column name: a value goes to the column that names it, and a
// row that names a column wrongly, or leaves one out, fails instead of shifting the others.

#include <devdb/rowinsert.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using DevDb::Row;
using DevDb::RowInsert;
using DevDb::SqlStatement;

namespace {

// A new fixture is built for each test, with its own directory, database file and empty PARCA. Ids
// therefore start at 1 and counts at 0, which the tests rely on when they name row 3 or expect no
// rows.
class PartTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(sqlite3_open(m_dir.filePath(u"erp.sqlite"_s).toUtf8().constData(), &m_db),
                  SQLITE_OK);
        // KOD is the only column besides the key that refuses null, and the last fault case
        // depends on that.
        ASSERT_TRUE(SqlStatement::exec(
            m_db,
            u"CREATE TABLE PARCA (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "KOD VARCHAR(20) NOT NULL, ADI VARCHAR(40), FIYAT FLOAT, DEPOID INTEGER)"_s));
    }
    // Runs even when SetUp stops early; closing a null handle does nothing in SQLite.
    void TearDown() override { sqlite3_close(m_db); }

    QString rowText(qint64 id) const
    {
        // A null ADI shows as a dash. The other columns have no such cover, and in SQL one null
        // operand turns the whole joined text into null.
        return SqlStatement::scalar(
                   m_db,
                   u"SELECT KOD || '|' || IFNULL(ADI, '-') || '|' || FIYAT || '|' || DEPOID "
                   "FROM PARCA WHERE ID = ?"_s,
                   {id},
                   Data::FieldType::Text)
            .toString();
    }
    int rowCount() const
    {
        return SqlStatement::scalar(m_db, u"SELECT COUNT(*) FROM PARCA"_s, {}, Data::FieldType::Int)
            .toInt();
    }

    // Outlives TearDown, so the database is closed before its directory is deleted.
    QTemporaryDir m_dir;
    sqlite3 *m_db = nullptr;
};

TEST_F(PartTable, ValuesGoToTheColumnsThatNameThemInAnyOrder)
{
    QString error;
    const qint64 id = RowInsert::insert(m_db,
                                        u"PARCA"_s,
                                        {{u"DEPOID"_s, 3},
                                         {u"FIYAT"_s, 12.5},
                                         {u"KOD"_s, u"FR-100"_s},
                                         {u"ADI"_s, u"FREN BALATASI"_s}},
                                        &error);
    ASSERT_GT(id, 0) << error.toStdString();
    EXPECT_EQ(rowText(id), u"FR-100|FREN BALATASI|12.5|3"_s);

    // Only the named columns may change: the price becomes 14.0 and the name null, while KOD and
    // DEPOID keep what the insert gave them.
    ASSERT_TRUE(
        RowInsert::update(m_db, u"PARCA"_s, id, {{u"FIYAT"_s, 14.0}, {u"ADI"_s, QVariant()}}, &error))
        << error.toStdString();
    EXPECT_EQ(rowText(id), u"FR-100|-|14.0|3"_s);
}

TEST_F(PartTable, AColumnSetOnceStaysForTheFollowingRows)
{
    // One statement object serves all three rows. DEPOID and ADI are set before the loop, so
    // execute must keep their values; the third row then reads P-3, no name, 30.0 and depot 1.
    RowInsert insert(m_db, u"PARCA"_s, {u"KOD"_s, u"ADI"_s, u"FIYAT"_s, u"DEPOID"_s});
    insert.set(u"DEPOID"_s, 1);
    insert.set(u"ADI"_s, QVariant());
    for (int n = 1; n <= 3; ++n) {
        insert.set(u"FIYAT"_s, n * 10.0);
        insert.set(u"KOD"_s, u"P-%1"_s.arg(n));
        ASSERT_TRUE(insert.execute()) << insert.errorText().toStdString();
    }
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(rowText(3), u"P-3|-|30.0|1"_s);
}

struct FaultCase
{
    const char *name;
    QStringList columns;
    Row values;
    const char *errorPart; // what the error names
};

class PartTableFault : public PartTable, public ::testing::WithParamInterface<FaultCase>
{};

TEST_P(PartTableFault, FailsAndWritesNothing)
{
    const FaultCase &c = GetParam();
    RowInsert insert(m_db, u"PARCA"_s, c.columns);
    for (const auto &[column, value] : c.values)
        insert.set(column, value);
    // A wrong name given to set shows up only here. In the first case a correct FIYAT follows the
    // misspelt FIYT, so a later good value must not clear the earlier error.
    EXPECT_FALSE(insert.execute());
    EXPECT_TRUE(insert.errorText().contains(QString::fromUtf8(c.errorPart)))
        << insert.errorText().toStdString();
    EXPECT_EQ(rowCount(), 0);
}

// The first two rows fail on the columns given to the statement, the last two on what PARCA itself
// allows.
INSTANTIATE_TEST_SUITE_P(
    RowInsert,
    PartTableFault,
    ::testing::Values(FaultCase{"a column the statement does not have",
                                {u"KOD"_s, u"FIYAT"_s},
                                {{u"KOD"_s, u"P-1"_s}, {u"FIYT"_s, 1.0}, {u"FIYAT"_s, 1.0}},
                                "FIYT"},
                      FaultCase{"a column left without a value",
                                {u"KOD"_s, u"ADI"_s, u"FIYAT"_s},
                                {{u"KOD"_s, u"P-1"_s}, {u"FIYAT"_s, 1.0}},
                                "ADI"},
                      FaultCase{"a column the table does not have",
                                {u"KOD"_s, u"RENK"_s},
                                {{u"KOD"_s, u"P-1"_s}, {u"RENK"_s, u"KIRMIZI"_s}},
                                "RENK"},
                      FaultCase{"the database refuses the row",
                                {u"KOD"_s, u"FIYAT"_s},
                                {{u"KOD"_s, QVariant()}, {u"FIYAT"_s, 1.0}},
                                "KOD"}),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // spaces are replaced.
        std::string name = info.param.name;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
