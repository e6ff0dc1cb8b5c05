#include "app/customerload.h"
#include "devdb/democredentials.h"
#include "support/devdbfixture.h"
#include "support/recordingshell.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;
using App::CustomerLoad;

namespace {

const QLocale Turkish(QLocale::Turkish, QLocale::Turkey);

struct BalanceCase
{
    const char *name;
    double total;
    const char16_t *text;
};

void PrintTo(const BalanceCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string caseName(const char *name)
{
    std::string out;
    for (const char *p = name; *p; ++p)
        out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

class BalanceText : public ::testing::TestWithParam<BalanceCase>
{
};

TEST_P(BalanceText, UnderATurkishLocale)
{
    EXPECT_EQ(CustomerLoad::balanceText(GetParam().total, Turkish), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    CustomerLoad, BalanceText,
    ::testing::Values(
        BalanceCase{"debt", 1234.5, u"Güncel Borcunuz : 1234,5 TL BORÇ"},
        BalanceCase{"credit", -20, u"Güncel Borcunuz : -20 TL ALACAK"},
        BalanceCase{"settled", 0, u"Güncel Borcunuz : 0 TL"},
        // Rounded for the text, judged unrounded.
        BalanceCase{"debt below a cent", 0.004, u"Güncel Borcunuz : 0 TL BORÇ"},
        BalanceCase{"credit below a cent", -0.004, u"Güncel Borcunuz : 0 TL ALACAK"},
        BalanceCase{"half cent rounds away from zero", 10.125, u"Güncel Borcunuz : 10,13 TL BORÇ"},
        BalanceCase{"binary noise dropped", 0.1 + 0.2, u"Güncel Borcunuz : 0,3 TL BORÇ"},
        BalanceCase{"no grouping", 1234567.891, u"Güncel Borcunuz : 1234567,89 TL BORÇ"}),
    [](const auto &info) { return caseName(info.param.name); });

// The customer load on the demo ERP: the customer's row, basket and balance, and the status bar.
class CustomerLoadOnDemoErp : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        m_previous = QLocale();
        QLocale::setDefault(Turkish);
    }
    void TearDown() override { QLocale::setDefault(m_previous); }

    void setBalance(int customerId, double debit, double credit)
    {
        run(u"UPDATE CARI_AYLIK SET BORC_TUTAR=:B, ALACAK_TUTAR=:A WHERE AY=0 AND YIL=0 AND KARTID=:C"_s,
            {{u"B"_s, debit}, {u"A"_s, credit}, {u"C"_s, customerId}});
    }

    QLocale m_previous;
    ScriptedDialogs m_dialogs;
    RecordingShell m_shell;
    CustomerLoad m_load{m_dm, m_dialogs, m_shell};
};

TEST_F(CustomerLoadOnDemoErp, LoadsTheCustomerBasketAndBalanceIntoTheStatusBar)
{
    const int id = demoCustomerId();
    setBalance(id, 1300, 65.5);
    const QString name = scalar(u"SELECT ADI FROM CARI WHERE ID=:C"_s, {{u"C"_s, id}}).toString();
    const int basketRows = scalar(u"SELECT COUNT(*) FROM TVK_BASKET WHERE CARIID=:C"_s, {{u"C"_s, id}}).toInt();

    ASSERT_TRUE(m_load.LoadCustomer(QString::fromUtf16(DevDb::DemoCredentials::CustomerCode)));

    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_EQ(m_dm.Cari->fieldByName(u"ID"_s).toInt(), id);
    ASSERT_TRUE(m_dm.BasketGet->isOpen());
    EXPECT_EQ(m_dm.BasketGet->recordCount(), basketRows);
    EXPECT_EQ(m_dm.BasketGet->param(u"CID"_s), QVariant(id));
    EXPECT_DOUBLE_EQ(m_dm.CariAylik->fieldByName(u"TOTAL"_s).toDouble(), 1234.5);
    EXPECT_EQ(m_shell.statusCode, u"CARİ KODU : 120.01.001"_s);
    EXPECT_EQ(m_shell.statusName, u"MÜŞTERİ ÜNVANI : "_s + name);
    EXPECT_EQ(m_shell.statusBalance, u"Güncel Borcunuz : 1234,5 TL BORÇ"_s);
}

TEST_F(CustomerLoadOnDemoErp, BasketRowsCarryTheCustomersDiscountsAndVat)
{
    ASSERT_TRUE(m_load.LoadCustomer(QString::fromUtf16(DevDb::DemoCredentials::CustomerCode)));
    const Data::Dataset &basket = *m_dm.BasketGet;
    if (basket.isEmpty())
        GTEST_SKIP() << "the demo customer has no basket rows";
    for (int row = 0; row < basket.recordCount(); ++row) {
        const double price = basket.value(row, u"FIYAT"_s).toDouble();
        const double rate = basket.value(row, u"ORAN"_s).toDouble();
        EXPECT_NEAR(basket.value(row, u"KDVSIZFIYAT"_s).toDouble(), price / (1 + rate / 100), 1e-9);
    }
}

TEST_F(CustomerLoadOnDemoErp, CustomerWithoutBalanceRowShowsZero)
{
    run(u"DELETE FROM CARI_AYLIK WHERE KARTID=:C"_s, {{u"C"_s, demoCustomerId()}});
    ASSERT_TRUE(m_load.LoadCustomer(QString::fromUtf16(DevDb::DemoCredentials::CustomerCode)));
    EXPECT_EQ(m_shell.statusBalance, u"Güncel Borcunuz : 0 TL"_s);
}

TEST_F(CustomerLoadOnDemoErp, DatabaseErrorIsShownAndStopsTheLoad)
{
    run(u"DROP TABLE CARI_AYLIK"_s);
    EXPECT_FALSE(m_load.LoadCustomer(QString::fromUtf16(DevDb::DemoCredentials::CustomerCode)));
    EXPECT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_shell.calls.isEmpty());
}

} // namespace
