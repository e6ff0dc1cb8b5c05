/*
 * Checks how choosing a customer fills the data module's customer, basket and balance datasets and
 * then the main window's status bar, against a small demo database with scripted dialogs and a
 * shell that records its calls. A table first covers the wording of the balance. The fixtures then
 * build on each other: the first sets the locale and offers setBalance(), the next chooses one
 * customer and prepares a second, and the last makes the second choice fail and expects the first
 * customer to be untouched.
 */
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

// Gives the decimal comma the expected texts contain; passed to balanceText() directly and made
// the default locale for the load tests.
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

// GoogleTest accepts only ASCII letters, digits and underscores in a parameter's name, so "debt
// below a cent" becomes "debt_below_a_cent". Two names that differ only in punctuation would
// collide.
std::string caseName(const char *name)
{
    std::string out;
    // The cast matters: isalnum() is undefined for a negative char other than EOF.
    for (const char *p = name; *p; ++p)
        out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

class BalanceText : public ::testing::TestWithParam<BalanceCase>
{};

TEST_P(BalanceText, UnderATurkishLocale)
{
    EXPECT_EQ(CustomerLoad::balanceText(GetParam().total, Turkish),
              QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    CustomerLoad,
    BalanceText,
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
        // Taken before the default changes, so that TearDown() can put it back.
        m_previous = QLocale();
        // LoadCustomer() is given no locale, so the default is fixed here to keep "1234,5" from
        // depending on the machine's settings.
        QLocale::setDefault(Turkish);
    }
    // The default locale belongs to the whole process; left Turkish, it would carry over into
    // later tests.
    void TearDown() override { QLocale::setDefault(m_previous); }

    // Changes the row with AY=0 and YIL=0 and inserts nothing if the customer has none. The load's
    // TOTAL is debit minus credit: 1300 and 65.5 give 1234.5.
    void setBalance(int customerId, double debit, double credit)
    {
        run(u"UPDATE CARI_AYLIK SET BORC_TUTAR=:B, ALACAK_TUTAR=:A WHERE AY=0 AND YIL=0 AND KARTID=:C"_s,
            {{u"B"_s, debit}, {u"A"_s, credit}, {u"C"_s, customerId}});
    }

    QLocale m_previous;
    ScriptedDialogs m_dialogs;
    RecordingShell m_shell;
    // Declared last because it is built from the dialogs and the shell above; members are built in
    // order of declaration and destroyed in reverse.
    CustomerLoad m_load{m_dm, m_dialogs, m_shell};
};

TEST_F(CustomerLoadOnDemoErp, LoadsTheCustomerBasketAndBalanceIntoTheStatusBar)
{
    const int id = demoCustomerId();
    setBalance(id, 1300, 65.5);
    // Name and row count are read straight from the tables before the load, so the test does not
    // depend on the demo data's exact content.
    const QString name = scalar(u"SELECT ADI FROM CARI WHERE ID=:C"_s, {{u"C"_s, id}}).toString();
    const int basketRows
        = scalar(u"SELECT COUNT(*) FROM TVK_BASKET WHERE CARIID=:C"_s, {{u"C"_s, id}}).toInt();

    ASSERT_TRUE(m_load.LoadCustomer(QString::fromUtf16(DevDb::DemoCredentials::CustomerCode)));

    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_EQ(m_dm.Cari->fieldByName(u"ID"_s).toInt(), id);
    ASSERT_TRUE(m_dm.BasketGet->isOpen());
    EXPECT_EQ(m_dm.BasketGet->recordCount(), basketRows);
    // The basket query must be bound to the customer's ID, not to the code that was passed in.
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
    // The demo ERP gives its dealer basket rows: an empty basket would check nothing.
    ASSERT_FALSE(basket.isEmpty());
    for (int row = 0; row < basket.recordCount(); ++row) {
        const double price = basket.value(row, u"FIYAT"_s).toDouble();
        const double rate = basket.value(row, u"ORAN"_s).toDouble();
        // FIYAT includes the VAT rate ORAN, so a price of 120 at 20 percent must give a
        // KDVSIZFIYAT of 100. The tolerance absorbs floating-point noise.
        EXPECT_NEAR(basket.value(row, u"KDVSIZFIYAT"_s).toDouble(), price / (1 + rate / 100), 1e-9);
    }
}

// A missing balance row is no error: the load succeeds and the total counts as exactly zero, hence
// no BORÇ or ALACAK.
TEST_F(CustomerLoadOnDemoErp, CustomerWithoutBalanceRowShowsZero)
{
    run(u"DELETE FROM CARI_AYLIK WHERE KARTID=:C"_s, {{u"C"_s, demoCustomerId()}});
    ASSERT_TRUE(m_load.LoadCustomer(QString::fromUtf16(DevDb::DemoCredentials::CustomerCode)));
    EXPECT_EQ(m_shell.statusBalance, u"Güncel Borcunuz : 0 TL"_s);
}

// With the balance table gone the load must return false and show one error. The shell's empty
// call list proves that the status bar is written only after the queries have succeeded.
TEST_F(CustomerLoadOnDemoErp, DatabaseErrorIsShownAndStopsTheLoad)
{
    run(u"DROP TABLE CARI_AYLIK"_s);
    EXPECT_FALSE(m_load.LoadCustomer(QString::fromUtf16(DevDb::DemoCredentials::CustomerCode)));
    EXPECT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_shell.calls.isEmpty());
}

// --- the representative's customer choice ------------------------------------------------------

// The demo dealer chosen first; a second customer of the ERP with one basket row and a balance
// of his own to choose next.
class CustomerChoice : public CustomerLoadOnDemoErp
{
protected:
    void SetUp() override
    {
        CustomerLoadOnDemoErp::SetUp();
        // A fatal failure in the base SetUp() returns only from that function, so it has to be
        // asked for here before the database is used.
        if (HasFatalFailure())
            return;
        m_firstId = demoCustomerId();
        const Data::ResultSet second
            = run(u"SELECT ID, KOD, ADI FROM CARI WHERE ID <> :C ORDER BY ID LIMIT 1"_s,
                  {{u"C"_s, m_firstId}});
        ASSERT_EQ(second.rowCount(), 1);
        m_secondId = second.at(0, 0).toInt();
        m_secondCode = second.at(0, 1).toString();
        m_secondName = second.at(0, 2).toString();
        // Clearing the basket first makes the single row inserted next the only one: two pieces at
        // 50, 100 in total.
        run(u"DELETE FROM TVK_BASKET WHERE CARIID=:C"_s, {{u"C"_s, m_secondId}});
        run(u"INSERT INTO TVK_BASKET (STOKID, CARIID, MIKTAR, FIYAT, TUTAR, ONAY) "
            "VALUES ((SELECT MIN(ID) FROM STOK), :C, 2, 50, 100, 1)"_s,
            {{u"C"_s, m_secondId}});
        setBalance(m_firstId, 1300, 65.5);
        setBalance(m_secondId, 200, 450.25);
        // The first choice is made here, so each test starts with its shell calls already recorded
        // and the basket counter started once.
        ASSERT_TRUE(m_load.selectCustomer(firstCode()));
        ASSERT_TRUE(m_dialogs.shown().isEmpty());
        m_firstBasketRows = m_dm.BasketGet->recordCount();
        // The second customer has exactly one row; were the first to have one too, the row count
        // could not tell whose basket is loaded.
        ASSERT_GT(m_firstBasketRows, 1) << "the demo dealer's basket differs from the second's";
    }

    static QString firstCode() { return QString::fromUtf16(DevDb::DemoCredentials::CustomerCode); }

    // What the main window and the data module hold of the first customer.
    void expectFirstCustomerWhole()
    {
        EXPECT_EQ(m_dm.Cari->fieldByName(u"KOD"_s).toString(), firstCode());
        EXPECT_EQ(m_dm.BasketGet->param(u"CID"_s), QVariant(m_firstId));
        EXPECT_EQ(m_dm.BasketGet->recordCount(), m_firstBasketRows);
        EXPECT_DOUBLE_EQ(m_dm.CariAylik->fieldByName(u"TOTAL"_s).toDouble(), 1234.5);
        EXPECT_EQ(m_shell.statusCode, u"CARİ KODU : "_s + firstCode());
        EXPECT_EQ(m_shell.statusBalance, u"Güncel Borcunuz : 1234,5 TL BORÇ"_s);
    }

    int m_firstId = 0;
    // Counted right after the first choice and compared again once a later choice has failed.
    int m_firstBasketRows = 0;
    int m_secondId = 0;
    QString m_secondCode;
    QString m_secondName;
};

// Acts on nothing itself: it inspects what the choice in SetUp() left behind. Joining the calls
// into one text checks their order as well as their number.
TEST_F(CustomerChoice, EnablesTheButtonRowButNotSuggestionsAndRefreshesTheCounterOnce)
{
    EXPECT_EQ(m_shell.calls.join(u", "_s).toStdString(),
              "setStatusTexts, setButtonRowEnabled(true), setSuggestionsEnabled(false), "
              "startBasketCounter");
    EXPECT_EQ(m_shell.basketCounterStarts, 1);
}

TEST_F(CustomerChoice, ASecondCustomerReplacesStatusBarBasketAndBalance)
{
    ASSERT_TRUE(m_load.selectCustomer(m_secondCode));

    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_EQ(m_dm.Cari->fieldByName(u"ID"_s).toInt(), m_secondId);
    EXPECT_EQ(m_dm.BasketGet->param(u"CID"_s), QVariant(m_secondId));
    // Fatal, since row 0 is read on the next line.
    ASSERT_EQ(m_dm.BasketGet->recordCount(), 1);
    EXPECT_EQ(m_dm.BasketGet->value(0, u"CARIID"_s).toInt(), m_secondId);
    // 200 debit minus 450.25 credit; the negative total also turns the status text to ALACAK.
    EXPECT_DOUBLE_EQ(m_dm.CariAylik->fieldByName(u"TOTAL"_s).toDouble(), -250.25);
    EXPECT_EQ(m_shell.statusCode, u"CARİ KODU : "_s + m_secondCode);
    EXPECT_EQ(m_shell.statusName, u"MÜŞTERİ ÜNVANI : "_s + m_secondName);
    EXPECT_EQ(m_shell.statusBalance, u"Güncel Borcunuz : -250,25 TL ALACAK"_s);
    // One start from SetUp() and one from this choice.
    EXPECT_EQ(m_shell.basketCounterStarts, 2);
}

struct FailingLoadCase
{
    const char *name;
    const char16_t *breakIt; // a statement that makes the second load fail, or none
    const char16_t *code;    // the code chosen; none: the second customer's
    const char16_t *error;   // part of the error shown
};

void PrintTo(const FailingLoadCase &c, std::ostream *os)
{
    *os << c.name;
}

// Takes WithParamInterface instead of TestWithParam because CustomerChoice is already a GoogleTest
// fixture, and a second Test base would make the class ambiguous.
class FailingCustomerChoice : public CustomerChoice,
                              public ::testing::WithParamInterface<FailingLoadCase>
{};

TEST_P(FailingCustomerChoice, LeavesTheFirstCustomerWholeAndShowsTheError)
{
    const FailingLoadCase &c = GetParam();
    // Runs after the first customer was loaded, so only the second load meets the dropped table.
    if (c.breakIt)
        run(QString::fromUtf16(c.breakIt));
    const QStringList callsBefore = m_shell.calls;

    EXPECT_FALSE(m_load.selectCustomer(c.code ? QString::fromUtf16(c.code) : m_secondCode));

    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialogs.errors().first().contains(QString::fromUtf16(c.error)))
        << m_dialogs.errors().first().toStdString();
    EXPECT_EQ(m_shell.calls.join(u", "_s).toStdString(), callsBefore.join(u", "_s).toStdString())
        << "nothing of the second customer reaches the main window";
    EXPECT_EQ(m_shell.basketCounterStarts, 1);
    // The datasets must still hold the first customer even where their table no longer exists, so
    // a failed load may not leave them cleared or half replaced.
    expectFirstCustomerWhole();
}

// Dropping either table leaves the second customer's own row readable, so these cases catch a load
// that replaces the customer before the rest is known to work. The unknown code fails without any
// SQL error, and its message must repeat the code.
INSTANTIATE_TEST_SUITE_P(
    CustomerLoad,
    FailingCustomerChoice,
    ::testing::Values(
        FailingLoadCase{"at the basket step", u"DROP TABLE TVK_BASKET", nullptr, u"no such table"},
        FailingLoadCase{"at the balance step", u"DROP TABLE CARI_AYLIK", nullptr, u"no such table"},
        FailingLoadCase{"a code no customer has",
                        nullptr,
                        u"999.99.999",
                        u"999.99.999 kodlu cari bulunamadı"}),
    [](const auto &info) { return caseName(info.param.name); });

} // namespace
