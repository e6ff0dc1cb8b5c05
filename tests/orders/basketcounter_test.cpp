/*
 * Runs the basket counter against a temporary SQLite file that is open twice: through a raw
 * sqlite3 handle and through m_dm. The raw handle creates and fills the tables before m_dm opens
 * the file. Each test then chooses the customer by reopening the Cari dataset, or leaves it
 * closed, and compares the count with the rows it put in. Reported errors are read from the
 * scripted dialogs.
 */
#include "orders/basketcounter.h"

#include "data/tdm.h"
#include "support/scripteddialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Customer 7 is the one logged in; customer 8's rows must never count for him.
class BasketOfCustomer7 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString file = m_dir.filePath(u"erp.sqlite"_s);
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &m_db), SQLITE_OK);
        exec("CREATE TABLE CARI (ID INTEGER PRIMARY KEY, KOD VARCHAR(25), ADI VARCHAR(100))");
        exec("INSERT INTO CARI VALUES (7, '120.01.001', 'ÖZ ŞAFAK OTO'), (8, '120.01.002', 'YILDIZ "
             "OTO')");
        exec("CREATE TABLE TVK_BASKET (ID INTEGER PRIMARY KEY AUTOINCREMENT, CARIID INTEGER, "
             "STOKID INTEGER, MIKTAR FLOAT)");
        exec("INSERT INTO TVK_BASKET (CARIID, STOKID, MIKTAR) VALUES (8, 1, 1), (8, 2, 4)");
        m_dm.setSqliteConnection(u"Provider=SQLOLEDB.1;Data Source="_s + file + u";"_s);
        ASSERT_TRUE(m_dm.open()) << m_dm.lastError().text.toStdString();
    }

    void TearDown() override { sqlite3_close(m_db); }

    void exec(const char *sql)
    {
        // A failed assertion returns from exec only, so the calling test carries on after it.
        ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    void logIn(int customerId)
    {
        m_dm.Cari->close();
        m_dm.Cari->setSql(u"SELECT * FROM CARI WHERE ID=:ID"_s);
        m_dm.Cari->setParam(u"ID"_s, customerId);
        ASSERT_TRUE(m_dm.Cari->open());
    }

    // Declared first and so destroyed last: the directory goes away only after m_dm, which has the
    // file open.
    QTemporaryDir m_dir;
    sqlite3 *m_db = nullptr;
    Data::TDM m_dm;
    ScriptedDialogs m_dialogs;
    Orders::BasketCounter m_counter{m_dialogs, m_dm};
};

} // namespace

TEST_F(BasketOfCustomer7, AnEmptyBasketCountsZeroAndCaptionsSepetimZero)
{
    logIn(7);
    EXPECT_EQ(m_counter.count(), 0); // the other customer's two rows are not his
    EXPECT_EQ(Orders::BasketCounter::caption(0), u"Sepetim(0)"_s);
}

TEST_F(BasketOfCustomer7, CountsOnlyTheCurrentCustomersRows)
{
    // The quantities add up to 15, but the expected count is 3: rows are counted, not pieces.
    exec("INSERT INTO TVK_BASKET (CARIID, STOKID, MIKTAR) VALUES (7, 1, 2), (7, 3, 1), (7, 9, 12)");
    logIn(7);
    EXPECT_EQ(m_counter.count(), 3);
    logIn(8);
    EXPECT_EQ(m_counter.count(), 2);
    EXPECT_EQ(Orders::BasketCounter::caption(3), u"Sepetim(3)"_s);
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

TEST_F(BasketOfCustomer7, WithoutACustomerNothingIsCounted)
{
    // No logIn here, so Cari was never opened. The result is an empty optional, which differs from
    // the 0 of an empty basket.
    EXPECT_FALSE(m_counter.count().has_value());
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

TEST_F(BasketOfCustomer7, AFailingCountIsReportedAndGivesNoValue)
{
    logIn(7);
    exec("DROP TABLE TVK_BASKET");
    EXPECT_FALSE(m_counter.count().has_value());
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_FALSE(m_dialogs.errors().first().isEmpty());
}
