// A link to the database lost in the middle of a session: the dealer stays logged in, the next
// statement reconnects within its bound, and nothing that needs the customer or the user runs
// without one.

#include "app/connectionstring.h"
#include "catalogue/producthistory.h"
#include "catalogue/productsearch.h"
#include "messages/messagesconstants.h"
#include "messages/suggestions.h"
#include "orders/basket.h"
#include "orders/basketcounter.h"
#include "orders/ordersubmission.h"

#include "data/logincontext.h"
#include "support/deadport.h"
#include "support/devdbfixture.h"
#include "support/recordingbasketevents.h"
#include "support/scripteddialogs.h"
#include "support/sqlserverdriver.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class LostLink : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        if (HasFatalFailure())
            return;
        logInDemoDealer();
        m_customerId = demoCustomerId();
        m_userName = logInDemoUser();
        ASSERT_FALSE(m_userName.isEmpty());
        run(u"DELETE FROM TVK_BASKET"_s);
    }

    // The link breaks between two of the dealer's actions.
    void loseLink()
    {
        m_dm.linkLost();
        ASSERT_FALSE(m_dm.isConnected());
    }

    ScriptedDialogs m_dialogs;
    RecordingBasketEvents m_basketEvents;
    int m_customerId = 0;
    QString m_userName;
};

TEST_F(LostLink, TheDealerStaysLoggedInAndEveryActionLandsOnHisCustomer)
{
    const QString code = scalar(u"SELECT KOD FROM STOK WHERE DURUM = 1 ORDER BY ID LIMIT 1"_s)
                             .toString();
    const int delivery = scalar(u"SELECT MIN(ID) FROM GRUP WHERE TIP=1201"_s).toInt();
    QSignalSpy reconnecting(&m_dm, &Data::TDM::reconnecting);
    QSignalSpy finished(&m_dm, &Data::TDM::reconnectFinished);

    loseLink();
    // The login context is still there while the connection is closed.
    EXPECT_EQ(Data::currentCustomerId(m_dm), m_customerId);
    EXPECT_EQ(Data::currentUserName(m_dm), m_userName);

    // Search: the next statement reconnects once and reads the login context again.
    Catalogue::ProductSearch search(m_dialogs, m_dm);
    const Catalogue::ProductSearch::FreeTextSearch found = search.searchText(code);
    ASSERT_NE(found.dataset, nullptr) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_GT(found.dataset->recordCount(), 0);
    EXPECT_EQ(reconnecting.count(), 1);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_TRUE(m_dm.Cari->isOpen());
    EXPECT_EQ(Data::currentCustomerId(m_dm), m_customerId);

    // Basket.
    loseLink();
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    Orders::BasketRowWrite row;
    row.customerId = *Data::currentCustomerId(m_dm);
    row.productId = found.dataset->value(0, u"ID"_s).toInt();
    row.quantity = 2;
    row.price = 118;
    row.amount = 236;
    ASSERT_TRUE(basket.write(row)) << m_dialogs.texts().join(u'\n').toStdString();
    ASSERT_TRUE(basket.reopen());
    EXPECT_EQ(basket.dataset().recordCount(), 1);

    // Order.
    loseLink();
    Orders::OrderSubmission submission(m_dialogs, m_dm, basket);
    m_dialogs.answerYes();
    const std::optional<int> order = submission.submit(delivery, u"not"_s);
    ASSERT_TRUE(order) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(scalar(u"SELECT CARIID FROM SIPARIS WHERE ID = :ID"_s, {{u"ID"_s, *order}}).toInt(),
              m_customerId);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM SIP_HAR WHERE FISID = :ID"_s, {{u"ID"_s, *order}})
                  .toInt(),
              1);

    // Complaint.
    loseLink();
    Messages::Suggestions suggestions(m_dialogs, m_dm);
    ASSERT_TRUE(
        suggestions.write(u"Teslimat"_s, {u"Siparişim iki gündür yolda, bilgi verir misiniz?"_s}))
        << m_dialogs.texts().join(u'\n').toStdString();
    const Data::ResultSet written = run(
        u"SELECT CARIID, USERNAME FROM B2B_ONERI_SIKAYET WHERE BASLIK = 'Teslimat'"_s);
    ASSERT_EQ(written.rowCount(), 1);
    EXPECT_EQ(written.at(0, 0).toInt(), m_customerId);
    EXPECT_EQ(written.at(0, 1).toString(), m_userName);

    EXPECT_EQ(reconnecting.count(), 4);
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
}

// Without a customer (or, for a message, without a user) nothing is written with NULLs: each
// action says why and stops.
TEST_F(LostLink, WithoutTheLoginContextNothingRunsWithNulls)
{
    m_dm.Cari->close();
    m_dm.UserLogin->close();
    const int messagesBefore = scalar(u"SELECT COUNT(*) FROM B2B_ONERI_SIKAYET"_s).toInt();

    Messages::Suggestions suggestions(m_dialogs, m_dm);
    EXPECT_FALSE(
        suggestions.write(u"Teslimat"_s, {u"Siparişim iki gündür yolda, bilgi verir misiniz?"_s}));
    EXPECT_FALSE(suggestions.refresh());
    Catalogue::ProductHistory history(m_dialogs, m_dm);
    EXPECT_FALSE(history.open(scalar(u"SELECT MIN(ID) FROM STOK"_s).toInt()));
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    EXPECT_FALSE(basket.reopen());
    Orders::BasketCounter counter(m_dialogs, m_dm);
    EXPECT_FALSE(counter.count());

    EXPECT_EQ(m_dialogs.errors(),
              (QStringList{QString::fromUtf16(Messages::NoUserMessage),
                           QString::fromUtf16(Messages::NoUserMessage),
                           u"Cari seçilmeden ürün geçmişi açılamaz."_s,
                           u"Cari seçilmeden sepet açılamaz."_s}));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM B2B_ONERI_SIKAYET"_s).toInt(), messagesBefore);

    // A customer without a user row (a representative's login) cannot write a message either.
    logInDemoDealer();
    m_dialogs.clear();
    EXPECT_FALSE(
        suggestions.write(u"Teslimat"_s, {u"Siparişim iki gündür yolda, bilgi verir misiniz?"_s}));
    EXPECT_EQ(m_dialogs.errors(), QStringList{QString::fromUtf16(Messages::NoUserMessage)});
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM B2B_ONERI_SIKAYET"_s).toInt(), messagesBefore);
}

// A server that accepts the connection and then drops every packet: the reconnect gives up
// within its time-out instead of holding the window for the first connection's 50,000 s.
TEST(Reconnect, ToASilentServerEndsWithinItsBound)
{
    const DeadPort silent(DeadPort::Behaviour::NeverAnswer);
    ASSERT_TRUE(silent.isListening());
    Data::TDM dm;
    const std::optional<App::SqlServerDriver> driver = TestSupport::sqlServerDriver();
    ASSERT_TRUE(driver) << "no SQL Server ODBC driver is installed on this computer";
    const App::ConnectionValues values{u"x"_s,
                                       u"b2b"_s,
                                       u"ERP"_s,
                                       u"127.0.0.1,%1"_s.arg(silent.port())};
    const std::optional<QString> driverText = App::ConnectionString::driverText(
        values, u"BAYI-PC"_s, Data::Backend::SqlServer, nullptr, *driver);
    ASSERT_TRUE(driverText);
    dm.setConnection(App::ConnectionString::build(values, u"BAYI-PC"_s),
                     *driverText,
                     Data::Backend::SqlServer);
    constexpr std::chrono::seconds Bound{2};
    dm.setReconnectTimeout(Bound);
    dm.linkLost();
    QSignalSpy finished(&dm, &Data::TDM::reconnectFinished);

    QElapsedTimer clock;
    clock.start();
    Data::ResultSet result;
    Common::Error error;
    EXPECT_FALSE(dm.run(u"SELECT 1"_s, {}, result, error));
    // Generous: the bound itself plus the driver's own steps, far below any real hang.
    EXPECT_LT(clock.elapsed(), 5 * 1000 * Bound.count());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_TRUE(error.text.startsWith(u"Veritabanı bağlantısı koptu ve yeniden kurulamadı"_s))
        << error.text.toStdString();
    EXPECT_TRUE(dm.isLinkLost());
}

} // namespace
