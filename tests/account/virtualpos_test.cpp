/*
 * Exercises the card payment flow against a local payment site and a small ledger, from choosing a
 * payment number to writing the voucher. VirtualPos registers the customer if needed, finds a free
 * number and runs the payment window; the recording windows let a test act as the dealer at that
 * moment. After the window closes, the status check runs asynchronously, so tests attach a spy to
 * checkFinished before start() and wait for it. The fixture fixes the clock and the posting date,
 * which makes payment numbers and vouchers predictable. The number, amount and voucher rules are
 * also tested directly, without a site or ledger.
 */
#include "account/ivirtualposwindows.h"
#include "account/paymentposting.h"
#include "account/virtualpos.h"
#include "devtools/paymentsite/paymentsite.h"
#include "support/devdbfixture.h"
#include "support/erpvalue.h"
#include "support/scripteddialogs.h"

#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using Outcome = Account::PaymentCheckOutcome;

// The windows as the payment sees them: what it asked of them, in order, and a dealer who does
// something on the payment page before it closes.
class RecordingPosWindows : public Account::IVirtualPosWindows
{
public:
    void setMainEnabled(bool enabled) override { mainEnabled = enabled; }
    void setPaymentEnabled(bool enabled) override { paymentEnabled = enabled; }
    void showWait() override { waitShown = true; }
    void hideWait() override { waitShown = false; }
    void runPaymentWindow(const Account::PaymentPage &shown) override
    {
        EXPECT_FALSE(mainEnabled) << "the main window is held while the payment window is open";
        // Keeping a copy lets tests inspect the page after the window has closed. An empty
        // optional means that no payment window was run.
        page = shown;
        // Runs while the payment window counts as open, after the number was chosen and before the
        // status check. Whatever a test changes on the site or in the ledger here is therefore met
        // by the check, not by the number search.
        if (onPage)
            onPage(shown);
    }
    void bringMainToFront() override { ++broughtToFront; }

    bool mainEnabled = true;
    bool paymentEnabled = true;
    bool waitShown = false;
    int broughtToFront = 0;
    std::optional<Account::PaymentPage> page;
    std::function<void(const Account::PaymentPage &)> onPage;
};

// Gives an empty string when the address has no such item.
QString queryItem(const QUrl &url, const QString &name)
{
    return QUrlQuery(url).queryItemValue(name);
}

// Gives each test its own site, ledger, dialogs and windows, with the demo dealer logged in and a
// VirtualPos built on them.
class VirtualPosTest : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so the failure has to be
        // looked for here before the ledger is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_site.isListening());
        logInDemoDealer();
        m_customerId = demoCustomerId();
        m_pos = makePos();
    }

    // A check still asking the site (which answers on this thread) is let end.
    void TearDown() override
    {
        // Tests may have destroyed the payment object, or set-up may have stopped before creating
        // it, so the pointer is checked first.
        if (m_pos && m_site.isListening()) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return !m_pos->isChecking(); }, 20000));
        }
        SmallErp::TearDown();
    }

    // Builds a payment object with a fixed clock and locale. A second call within one test acts as
    // a new start of the program: the object is new, while the site, the ledger and the pending
    // file remain.
    std::unique_ptr<Account::VirtualPos> makePos()
    {
        Account::VirtualPosSettings settings;
        // The 1.5 second limit lies far below the 20 second waits in the tests, so a stalled
        // request ends as a failure before a wait gives up.
        settings.serviceLimits = {std::chrono::milliseconds(1500), 1 << 20}; // a stall ends soon
        settings.site = m_site.url();
        settings.service = m_site.serviceAddress();
        settings.status = m_site.statusAddress();
        settings.soap.serviceNamespace = u"http://tempuri.org/"_s;
        settings.pendingFile = pendingFile();
        auto pos = std::make_unique<Account::VirtualPos>(m_dialogs, m_dm, m_windows, settings);
        pos->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        // In the Turkish locale this time yields the digits 14122017111705, from which the tests
        // derive the expected payment numbers. The posting date below is deliberately another day,
        // so a voucher dated by the wrong clock would show.
        pos->setClock([] { return QDateTime(QDate(2017, 12, 14), QTime(11, 17, 5)); });
        pos->posting().setToday(QDate(2024, 6, 14));
        return pos;
    }

    // Between the cases of a table: an empty ledger, nothing shown, the windows as new.
    void startAfresh()
    {
        run(u"DELETE FROM CARI_FIS"_s);
        run(u"DELETE FROM CARI_FIS_BRD"_s);
        m_dialogs.clear();
        // Assigned in place, so the payment object goes on using the same windows object. This
        // also drops the recorded page and the onPage action of the previous case.
        m_windows = RecordingPosWindows();
    }

    QString pendingFile() const { return m_dir.filePath(u"PendingPayments.json"_s); }

    // As "Cari Seçimi" leaves the data module: another customer's row current.
    void chooseCustomer(const QString &code)
    {
        m_dm.Cari->close();
        m_dm.Cari->setParam(u"CODE"_s, code);
        ASSERT_TRUE(m_dm.Cari->open());
        ASSERT_EQ(m_dm.Cari->recordCount(), 1);
    }

    // MIN makes the choice repeatable whatever order the rows are in.
    QString otherCustomerCode()
    {
        return scalar(u"SELECT MIN(KOD) FROM CARI WHERE KOD <> '120.01.001'"_s).toString();
    }

    // A null value makes the customer unregistered. The refresh is part of the step because the
    // payment works with the data module's current row, which would otherwise still hold the old
    // WEBID.
    void setSiteNumber(const QVariant &webId)
    {
        run(u"UPDATE CARI SET WEBID = :W WHERE ID = :ID"_s,
            {{u"W"_s, webId}, {u"ID"_s, m_customerId}});
        ASSERT_TRUE(m_dm.Cari->refresh());
    }

    // The dealer pays on the page: the site records the payment under the page's number.
    void payOnPage(int state, double amount, int bank)
    {
        // Replaces any earlier onPage action. The values are captured by copy because the action
        // runs later, when start() opens the window.
        m_windows.onPage = [this, state, amount, bank](const Account::PaymentPage &page) {
            m_site.setPayment(page.paymentNumber, {state, amount, bank});
        };
    }

    // Starts a payment and waits for its status check; the outcome, none when it never ended.
    std::optional<Outcome> payAndCheck()
    {
        // Attached before start(), so the signal is caught even if the check ends quickly.
        QSignalSpy finished(m_pos.get(), &Account::VirtualPos::checkFinished);
        m_pos->start();
        if (!m_windows.page)
            return std::nullopt;
        if (!QTest::qWaitFor([&] { return finished.count() > 0; }, 20000))
            return std::nullopt;
        return finished.first().first().value<Outcome>();
    }

    // Reads any single integer from the ledger, not just counts; tests also use it for codes and
    // IDs.
    int count(const QString &sql) { return erpValue(m_file, sql).toInt(); }

    DevTools::PaymentSite m_site;
    ScriptedDialogs m_dialogs;
    RecordingPosWindows m_windows;
    // Declared after the site, dialogs and windows, so it is destroyed before the objects it works
    // with.
    std::unique_ptr<Account::VirtualPos> m_pos;
    int m_customerId = 0;
};

// --- payment number --------------------------------------------------------------------------

struct NumberCase
{
    const char *name;
    int customerId;
    QLocale locale;
    QDateTime when;
    const char *number;
};

class PaymentNumberTest : public ::testing::TestWithParam<NumberCase>
{};

// The number is the customer's ID filled up to nine characters with the last digits of the date
// and time. For customer 1234 and the digits 14122017111705, five places are left and take 11705,
// giving 123411705. An ID that already has nine or more digits is used alone and is not cut.
TEST_P(PaymentNumberTest, IsTheCustomerFollowedByTheLastDigitsOfTheTime)
{
    const NumberCase &c = GetParam();
    const QString digits = Account::PaymentNumber::digitsOf(
        Account::PaymentNumber::dateTimeText(c.when, c.locale));
    EXPECT_EQ(Account::PaymentNumber::make(c.customerId, digits), QString::fromUtf8(c.number));
}

const QDateTime PaidAt(QDate(2017, 12, 14), QTime(11, 17, 5));
const QLocale Turkish(QLocale::Turkish, QLocale::Turkey);

// The English case pins the effect of the locale: 15:17:05 is written on a twelve-hour clock as
// 3:17:05, so the last five digits are 31705, where a 24-hour text would give 51705.
INSTANTIATE_TEST_SUITE_P(
    Numbers,
    PaymentNumberTest,
    ::testing::Values(
        NumberCase{"four_digit_customer", 1234, Turkish, PaidAt, "123411705"},
        NumberCase{"one_digit_customer", 7, Turkish, PaidAt, "717111705"},
        NumberCase{"eight_digit_customer", 12345678, Turkish, PaidAt, "123456785"},
        NumberCase{"nine_digit_customer_alone", 123456789, Turkish, PaidAt, "123456789"},
        NumberCase{"ten_digit_customer_alone", 1234567890, Turkish, PaidAt, "1234567890"},
        NumberCase{"afternoon_in_an_english_locale",
                   1234,
                   QLocale(QLocale::English, QLocale::UnitedStates),
                   QDateTime(QDate(2017, 12, 14), QTime(15, 17, 5)),
                   "123431705"}),
    [](const ::testing::TestParamInfo<NumberCase> &info) { return std::string(info.param.name); });

// Confirms the full text behind the digits: day, month and hour keep two places, so the Turkish
// form gives fourteen digits.
TEST(PaymentNumberText, TurkishDateAndTimeLoseTheirSeparators)
{
    const QString text = Account::PaymentNumber::dateTimeText(PaidAt, Turkish);
    EXPECT_EQ(text, u"14.12.2017 11:17:05"_s);
    EXPECT_EQ(Account::PaymentNumber::digitsOf(text), u"14122017111705"_s);
}

// Every payment of one customer at the same time of day: the service knows each number given
// out and the ledger holds each one's voucher. No voucher number may come twice; once appending
// the ID no longer makes a new one, the payment is refused instead.
TEST(PaymentNumberSearch, NeverHandsOutAVoucherNumberTwice)
{
    struct Case
    {
        int digits;
        int payments; // how many of eight payments get a number
    };
    // A voucher number is the last fifteen characters of the payment number, so appending the ID
    // stops helping once the appended part fills those fifteen. For a three-digit ID the lengths
    // 9, 12, 15, 18, 21 and 24 give six different endings; at 24 the ending is the ID five times
    // over, and a longer number repeats it. With nine or ten digits the base is the ID itself, so
    // just two endings exist.
    const Case cases[]
        = {{1, 8}, {2, 8}, {3, 6}, {4, 5}, {5, 4}, {6, 4}, {7, 4}, {8, 3}, {9, 2}, {10, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.digits);
        // The ten-digit value 1234567890 still fits a 32-bit int.
        const int customerId = u"1234567890"_s.left(c.digits).toInt();
        const QString base = Account::PaymentNumber::make(customerId, u"14122017111705"_s);
        QSet<QString> known;
        QSet<QString> vouchers;
        // A number is taken if it was given out before or if its shortened voucher number exists.
        // The second test is the one that catches two different long numbers with the same last
        // fifteen characters.
        const auto isTaken = [&](const QString &number) -> std::optional<bool> {
            return known.contains(number)
                   || vouchers.contains(Account::PaymentPosting::voucherNumber(number));
        };
        int numbered = 0;
        for (int payment = 0; payment < 8; ++payment) {
            const Account::PaymentNumber::Search search
                = Account::PaymentNumber::firstFree(base, customerId, isTaken);
            if (search.result != Account::PaymentNumber::Search::Result::Free) {
                // A refusal has to come from running out of numbers, not from a failed lookup,
                // since this lookup always has an answer.
                EXPECT_EQ(search.result, Account::PaymentNumber::Search::Result::Exhausted);
                continue;
            }
            const QString voucher = Account::PaymentPosting::voucherNumber(search.number);
            EXPECT_FALSE(vouchers.contains(voucher)) << search.number.toStdString();
            // Candidates grow at the end only; the base stays at the front.
            EXPECT_TRUE(search.number.startsWith(base));
            known.insert(search.number);
            vouchers.insert(voucher);
            ++numbered;
        }
        EXPECT_EQ(numbered, c.payments);
    }
}

TEST(PaymentNumberSearch, AFailedLookupEndsTheSearch)
{
    int asked = 0;
    const Account::PaymentNumber::Search search
        = Account::PaymentNumber::firstFree(u"123411705"_s,
                                            1234,
                                            [&](const QString &) -> std::optional<bool> {
                                                // The first candidate is reported as taken and the
                                                // lookup for the second fails. An unknown answer
                                                // must not be treated as free, nor skipped in favour
                                                // of a third candidate, so the search stops after
                                                // two questions.
                                                return ++asked == 1 ? std::optional<bool>(true)
                                                                    : std::nullopt;
                                            });
    EXPECT_EQ(search.result, Account::PaymentNumber::Search::Result::Failed);
    EXPECT_EQ(asked, 2);
}

TEST(PaymentAmount, TheServicesTextIsReadAsLiraToTheKurus)
{
    struct Case
    {
        const char *text;
        std::optional<double> amount;
    };
    // Amounts are rounded to two decimals, as 12.345 becomes 12.35, and 10000000 is the highest
    // accepted value, with one kurus more refused. Zero and negative amounts are still read as
    // numbers. Text with a decimal comma, empty text and non-finite values give no amount.
    const Case cases[] = {
        {"100.1", 100.1},
        {" 250 ", 250.0},
        {"12.345", 12.35},
        {"1E2", 100.0},
        {"0", 0.0},
        {"-5", -5.0},
        {"10000000", 1e7},
        {"NaN", std::nullopt},
        {"INF", std::nullopt},
        {"-INF", std::nullopt},
        {"1e+12", std::nullopt},
        {"10000000.01", std::nullopt},
        {"", std::nullopt},
        {"100,10", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Compares the optionals exactly, without a tolerance, so a rounded result must be the
        // very double that the literal denotes.
        EXPECT_EQ(Account::paymentAmount(QString::fromLatin1(c.text)), c.amount);
    }
}

// Nine digits pass unchanged, while the seventeen of 12341170512341234 lose their first two to fit
// fifteen. The description carries the payment number it is given, so the full number can still be
// read from the voucher.
TEST(PaymentVoucher, NumberAndDescription)
{
    EXPECT_EQ(Account::PaymentPosting::voucherNumber(u"123411705"_s), u"123411705"_s);
    EXPECT_EQ(Account::PaymentPosting::voucherNumber(u"12341170512341234"_s), u"341170512341234"_s);
    EXPECT_EQ(Account::PaymentPosting::description(u"123411705"_s),
              u"123411705 Nolu B2B Sanal Pos İşlemi"_s);
}

// --- start: registration, number, page -------------------------------------------------------

TEST_F(VirtualPosTest, ARegisteredCustomerIsNotRegisteredAgain)
{
    setSiteNumber(57);
    // Returns after the recorded window has closed, so the page and the window states can be
    // examined at once, without waiting for the status check.
    m_pos->start();

    ASSERT_TRUE(m_windows.page);
    EXPECT_TRUE(m_site.customers().isEmpty());
    const Account::PaymentPage &page = *m_windows.page;
    EXPECT_EQ(page.address.toString(),
              m_site.url() + u"/?temp=tahsilat&userID=57&siparisID="_s + page.paymentNumber);
    EXPECT_EQ(page.closingAddress.toString(), m_site.url() + u"/index.php"_s);
    EXPECT_EQ(page.caption, u"Sanal Pos Tahsilat Ekranı    Ödeme ID : "_s + page.paymentNumber);
    EXPECT_EQ(page.siteNumber, 57);
    EXPECT_EQ(m_pos->lastPaymentNumber(), page.paymentNumber);
    // No number is taken on the new site or in the ledger, so the base number is used with nothing
    // appended.
    EXPECT_EQ(page.paymentNumber, Account::PaymentNumber::make(m_customerId, u"14122017111705"_s));
    EXPECT_TRUE(m_windows.mainEnabled);
    EXPECT_FALSE(m_windows.waitShown);
    EXPECT_EQ(m_windows.broughtToFront, 1);
    EXPECT_TRUE(m_dialogs.texts().isEmpty()) << m_dialogs.texts().join(u" | "_s).toStdString();
}

TEST_F(VirtualPosTest, ACustomerWithoutSiteNumberIsRegisteredAndKeepsTheSiteNumber)
{
    // A typed null writes SQL NULL to WEBID, which is what makes the payment register the customer
    // first.
    setSiteNumber(QVariant(QMetaType::fromType<int>()));
    // The longest name the ledger holds is shorter than the site's 64 characters: sent whole.
    const QString longName = QString(60, u'Ş');
    run(u"UPDATE CARI SET ADI = :A WHERE ID = :ID"_s, {{u"A"_s, longName}, {u"ID"_s, m_customerId}});
    ASSERT_TRUE(m_dm.Cari->refresh());
    // The number the site hands out is followed through the ledger row, the dataset's current row
    // and the userID in the page address; a stale value in one of these would send the dealer to
    // the page under a wrong customer.
    m_site.setNextCustomerNumber(812);
    m_pos->start();

    ASSERT_EQ(m_site.customers().size(), 1);
    const DevTools::PaymentSite::Customer customer = m_site.customers().first();
    const QString mail = scalar(u"SELECT FATURA_MAIL FROM VW_CARI_KART WHERE ID = :ID"_s,
                                {{u"ID"_s, m_customerId}})
                             .toString();
    // The site's name field carries the ledger's customer code, and lastname carries the
    // customer's name. The e-mail address serves as both username and email, and vodraid links
    // back to the ledger ID.
    EXPECT_EQ(customer.name, u"120.01.001"_s);
    EXPECT_EQ(customer.lastname, longName);
    EXPECT_EQ(customer.username, mail);
    EXPECT_EQ(customer.email, mail);
    EXPECT_EQ(customer.userpass, QString());
    EXPECT_EQ(customer.vodraid, m_customerId);

    EXPECT_EQ(erpValue(m_file, u"SELECT WEBID FROM CARI WHERE KOD = '120.01.001'"_s).toInt(), 812);
    EXPECT_EQ(m_dm.Cari->fieldByName(u"WEBID"_s).toInt(), 812);
    ASSERT_TRUE(m_windows.page);
    EXPECT_EQ(queryItem(m_windows.page->address, u"userID"_s), u"812"_s);
}

TEST_F(VirtualPosTest, ARefusedRegistrationIsLoggedAndTheMainWindowIsFreedAgain)
{
    for (const int code : {-100, -1}) {
        SCOPED_TRACE(code);
        m_dialogs.clear();
        m_windows = RecordingPosWindows();
        // Needed in each round: the refused code of the round before was stored in WEBID, and the
        // registration has to be asked for again.
        setSiteNumber(QVariant(QMetaType::fromType<int>()));
        run(u"DELETE FROM B2B_POS_HATA"_s);
        m_site.setRegistrationAnswer(code);

        m_pos->start();

        EXPECT_FALSE(m_windows.page);
        EXPECT_EQ(m_dialogs.messages(),
                  QStringList{u"Sanal pos işlemi yapılamıyor. Hata kaydı alındı. Sistem yöneticisi "
                              "sorunu giderip size ulaşacaktır."_s});
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM B2B_POS_HATA"_s), 1);
        EXPECT_EQ(count(u"SELECT HATAKOD FROM B2B_POS_HATA"_s), code);
        EXPECT_EQ(count(u"SELECT CARIID FROM B2B_POS_HATA"_s), m_customerId);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM B2B_POS_HATA WHERE ZAMAN IS NOT NULL"_s), 1);
        // The refusal code is kept in WEBID as well as in the error log.
        EXPECT_EQ(erpValue(m_file, u"SELECT WEBID FROM CARI WHERE KOD = '120.01.001'"_s).toInt(),
                  code);
        EXPECT_TRUE(m_windows.mainEnabled);
        EXPECT_TRUE(m_windows.paymentEnabled);
        EXPECT_FALSE(m_windows.waitShown);
    }
}

// Both recorded payments block their number although no money was paid and their states differ;
// being known to the service is enough. The search therefore passes over the base and the base
// with one ID, and takes the base with the ID twice.
TEST_F(VirtualPosTest, ANumberTheServiceKnowsGetsTheCustomerAppendedUntilItIsFree)
{
    setSiteNumber(57);
    const QString c = QString::number(m_customerId);
    const QString base = Account::PaymentNumber::make(m_customerId, u"14122017111705"_s);
    m_site.setPayment(base, {0, 0, 0});
    m_site.setPayment(base + c, {5, 0, 0});

    m_pos->start();

    ASSERT_TRUE(m_windows.page);
    EXPECT_EQ(m_windows.page->paymentNumber, base + c + c);
    EXPECT_EQ(queryItem(m_windows.page->address, u"siparisID"_s), base + c + c);
}

// The row goes into the header table under the shortened voucher number, the form in which the
// search has to look for it.
TEST_F(VirtualPosTest, ANumberWhoseVoucherIsInTheLedgerIsTakenAsKnown)
{
    setSiteNumber(57);
    const QString c = QString::number(m_customerId);
    const QString base = Account::PaymentNumber::make(m_customerId, u"14122017111705"_s);
    // The service has forgotten it; the ledger has not.
    run(u"INSERT INTO CARI_FIS_BRD (FISNO, TUTAR) VALUES (:F, 250)"_s,
        {{u"F"_s, Account::PaymentPosting::voucherNumber(base)}});

    m_pos->start();

    ASSERT_TRUE(m_windows.page);
    EXPECT_EQ(m_windows.page->paymentNumber, base + c);
}

TEST_F(VirtualPosTest, ARegistrationErrorThatCannotBeLoggedIsShownWithItsReason)
{
    setSiteNumber(QVariant(QMetaType::fromType<int>()));
    // With the log table gone, writing the error record fails. The usual message claims that a
    // record was made, so it must not appear; a single error has to name both the missing record
    // and the database's reason.
    run(u"DROP TABLE B2B_POS_HATA"_s);
    m_site.setRegistrationAnswer(-100);

    m_pos->start();

    EXPECT_FALSE(m_windows.page);
    EXPECT_TRUE(m_dialogs.messages().isEmpty())
        << m_dialogs.messages().join(u" | "_s).toStdString();
    // A fatal assertion, because first() on an empty list is not allowed.
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialogs.errors().first().contains(u"hata kaydı da alınamadı"_s))
        << m_dialogs.errors().first().toStdString();
    EXPECT_TRUE(m_dialogs.errors().first().contains(u"B2B_POS_HATA"_s))
        << m_dialogs.errors().first().toStdString();
    EXPECT_TRUE(m_windows.mainEnabled);
    EXPECT_TRUE(m_windows.paymentEnabled);
    EXPECT_FALSE(m_windows.waitShown);
}

// A failure while registering must show one error, open no payment window and leave the main
// window, the payment button and the wait display as they were before the start.
TEST_F(VirtualPosTest, ServiceFailuresAtTheStartAreShownAndFreeTheMainWindow)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString shown; // a part of the error text
    };
    const QList<Case> cases{
        {"fault",
         [this] { m_site.setMode(DevTools::PaymentSite::Mode::Fault); },
         m_site.faultText()},
        {"plain_http_elsewhere",
         [this] {
             // Replaces the payment object for the rest of the test, which is why this case stands
             // last. The error for its plain HTTP service address has to mention https.
             Account::VirtualPosSettings settings;
             settings.site = m_site.url();
             settings.service = u"http://odeme.example.com:34064/Service2.asmx"_s;
             settings.status = settings.service + u"?wsdl"_s;
             m_pos = std::make_unique<Account::VirtualPos>(m_dialogs, m_dm, m_windows, settings);
         },
         u"https"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setSiteNumber(QVariant(QMetaType::fromType<int>()));
        m_dialogs.clear();
        m_windows = RecordingPosWindows();
        c.arrange();

        m_pos->start();

        EXPECT_FALSE(m_windows.page);
        ASSERT_EQ(m_dialogs.errors().size(), 1);
        EXPECT_TRUE(m_dialogs.errors().first().contains(c.shown))
            << m_dialogs.errors().first().toStdString();
        EXPECT_TRUE(m_windows.mainEnabled);
        EXPECT_TRUE(m_windows.paymentEnabled);
        EXPECT_FALSE(m_windows.waitShown);
        // No customer may end up with a site number; the failed registration has to leave the null
        // written at the top of the round.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARI WHERE WEBID IS NOT NULL"_s), 0);
    }
}

// --- status check and posting ----------------------------------------------------------------

TEST_F(VirtualPosTest, TheCheckAfterThePaymentWindowTellsAndPostsByTheServicesAnswer)
{
    struct Case
    {
        const char *name;
        int state;
        double amount;
        int bank;
        Outcome outcome;
        QString message; // empty: none
        QString caption;
        int vouchers;
    };
    // A payment counts as approved with state 2, 3 or 4 and an amount above zero; states 1 and 5
    // fail even with an amount, and state 2 fails without one. Approval alone does not post: bank
    // 99 has no account in the ledger, so that case ends as NoBankAccount, without a voucher or a
    // message. State -1 is the table's own mark for a page closed before paying.
    const QList<Case> cases{
        {"window_closed_before_paying",
         -1,
         0,
         0,
         Outcome::NotPaid,
         u"Ödeme başarısız."_s,
         u"Bilgi"_s,
         0},
        {"approved_without_amount", 2, 0, 1, Outcome::NotPaid, u"Ödeme başarısız."_s, u"Bilgi"_s, 0},
        {"not_completed", 1, 250, 1, Outcome::NotPaid, u"Ödeme başarısız."_s, u"Bilgi"_s, 0},
        {"state_five", 5, 250, 1, Outcome::NotPaid, u"Ödeme başarısız."_s, u"Bilgi"_s, 0},
        {"approved", 2, 250, 1, Outcome::Posted, u"Ödeme başarıyla tamamlandı"_s, u"Onaylandı"_s, 1},
        {"approved_state_four",
         4,
         75.5,
         2,
         Outcome::Posted,
         u"Ödeme başarıyla tamamlandı"_s,
         u"Onaylandı"_s,
         1},
        {"approved_unknown_bank", 3, 250, 99, Outcome::NoBankAccount, {}, {}, 0},
    };
    setSiteNumber(57);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        // Drops the requests of the earlier cases, so the address check at the end of the round
        // covers this case's requests.
        m_site.clearRequests();
        // For -1 no action is set, and startAfresh() has removed the last one, so the site never
        // records a payment for this number.
        if (c.state >= 0)
            payOnPage(c.state, c.amount, c.bank);

        EXPECT_EQ(payAndCheck(), c.outcome);

        if (c.message.isEmpty()) {
            EXPECT_TRUE(m_dialogs.texts().isEmpty()) << m_dialogs.lastText().toStdString();
        } else {
            ASSERT_EQ(m_dialogs.questions().size(), 1);
            const ScriptedDialogs::Shown shown = m_dialogs.questions().first();
            EXPECT_EQ(shown.text, c.message);
            EXPECT_EQ(shown.caption, c.caption);
            EXPECT_EQ(shown.icon,
                      c.outcome == Outcome::NotPaid ? Common::Dialogs::Icon::Error
                                                    : Common::Dialogs::Icon::Information);
        }
        // A posted payment consists of one header in CARI_FIS_BRD and one line in CARI_FIS; the
        // other outcomes leave both tables empty.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARI_FIS_BRD"_s), c.vouchers);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARI_FIS"_s), c.vouchers);
        EXPECT_TRUE(m_windows.paymentEnabled);
        // The status check asks the status address, never the registration address.
        for (const DevTools::PaymentSite::Request &request : m_site.requests()) {
            // These two operations belong to the status check. Their path must keep the query
            // part, which is what sets the status address apart.
            if (request.operation == u"Tutar"_s || request.operation == u"Banka"_s) {
                EXPECT_EQ(request.path, u"/Service2.asmx?wsdl"_s);
            }
        }
    }
}

TEST_F(VirtualPosTest, AnApprovedPaymentIsPostedAsOneCardCollectionVoucher)
{
    // Without a group of this type the voucher's OZELGRUP1 falls back to -1, which is checked
    // below.
    run(u"DELETE FROM GRUP WHERE TIP = 1018"_s);
    setSiteNumber(57);
    // The service writes 100.1; the ledger gets 100.1, not a single-precision neighbour of it.
    payOnPage(2, 100.1, 3);
    ASSERT_EQ(payAndCheck(), Outcome::Posted);

    // With the fixed clock the number is short enough to serve as the voucher number uncut, so
    // FISNO can be compared with it directly.
    const QString number = m_pos->lastPaymentNumber();
    const QString bankName = erpValue(m_file, u"SELECT BANKAADI FROM BANKA_HESAP WHERE WEBID = 3"_s)
                                 .toString();
    const int bankId = erpValue(m_file, u"SELECT ID FROM BANKA_HESAP WHERE WEBID = 3"_s).toInt();
    const QString customerName = m_dm.Cari->fieldByName(u"ADI"_s).toString();
    // The header just written has the highest ID, and the line is found through its OWNERID, which
    // also confirms that the two rows are linked.
    const int headerId = erpValue(m_file, u"SELECT MAX(ID) FROM CARI_FIS_BRD"_s).toInt();

    auto header = [&](const char *column) {
        return erpValue(m_file,
                        u"SELECT %1 FROM CARI_FIS_BRD WHERE ID = %2"_s
                            .arg(QString::fromLatin1(column))
                            .arg(headerId));
    };
    auto line = [&](const char *column) {
        return erpValue(m_file,
                        u"SELECT %1 FROM CARI_FIS WHERE OWNERID = %2"_s
                            .arg(QString::fromLatin1(column))
                            .arg(headerId));
    };
    const QString today = u"2024-06-14"_s;
    // The values both rows carry alike.
    for (const auto &read : {std::function<QVariant(const char *)>(header),
                             std::function<QVariant(const char *)>(line)}) {
        EXPECT_EQ(read("BOLUMID").toInt(), 13160);
        EXPECT_EQ(read("FISTIP").toInt(), 18);
        EXPECT_EQ(read("FISNO").toString(), number);
        // Compares the beginning only, since the stored value may carry a time after the date.
        EXPECT_TRUE(read("FISTAR").toString().startsWith(today))
            << read("FISTAR").toString().toStdString();
        EXPECT_EQ(read("KARTID").toInt(), bankId);
        EXPECT_EQ(read("ADI").toString(), bankName);
        // Exact comparison is intended: 100.1 passed through a float would come back as about
        // 100.0999985 and fail.
        EXPECT_EQ(read("TUTAR").toDouble(), 100.1);
        EXPECT_EQ(read("YEREL_TUTAR").toDouble(), 100.1);
        EXPECT_EQ(read("CI_YEREL_TUTAR").toDouble(), 100.1);
        EXPECT_EQ(read("DOVIZID").toInt(), 1);
        EXPECT_EQ(read("CI_KARTID").toInt(), m_customerId);
        EXPECT_EQ(read("CI_ADI").toString(), customerName);
        EXPECT_EQ(read("IZAH").toString(), number + u" Nolu B2B Sanal Pos İşlemi"_s);
        EXPECT_EQ(read("SUBEID").toInt(), 1);
        EXPECT_EQ(read("GENELGRUP5").toInt(), -1);
    }
    // The header has no owner, hence -1 in its owner columns, while the line names the header's
    // section and voucher type as its owner.
    EXPECT_EQ(header("OWN_BOLUMID").toInt(), -1);
    EXPECT_EQ(header("OWNERID").toInt(), -1);
    EXPECT_EQ(header("OZELGRUP1").toInt(), -1); // no B2B group in this ledger
    EXPECT_EQ(header("OZELALAN1").toString(), QString());
    // A null would also read as an empty string above, so this separates a stored empty text from
    // NULL. NOTLAR in the header is expected to be NULL, whereas the line holds the text 0 in both
    // columns.
    EXPECT_FALSE(header("OZELALAN1").isNull());
    EXPECT_TRUE(header("NOTLAR").isNull());
    EXPECT_EQ(header("HAREKET_ADEDI").toInt(), 1);
    EXPECT_EQ(line("OWN_BOLUMID").toInt(), 13160);
    EXPECT_EQ(line("OWN_FISTIP").toInt(), 18);
    EXPECT_EQ(line("OZELGRUP1").toInt(), -1);
    EXPECT_EQ(line("OZELALAN1").toString(), u"0"_s);
    EXPECT_EQ(line("NOTLAR").toString(), u"0"_s);
    EXPECT_EQ(line("YILDA_GUN").toInt(), 360);
    EXPECT_EQ(line("CI_SUBEID").toInt(), 1);
    EXPECT_EQ(line("POSAKTARFISID").toInt(), -1);
    // The line went last through the data module's voucher dataset, in the ledger's own form.
    const QString lineStatement = m_dm.Cari_Fis_Brd->sql();
    // The dataset keeps the last statement it ran. Checking its beginning, its end and the start
    // of its value list pins the column order and the positional parameters without repeating the
    // whole text.
    EXPECT_TRUE(lineStatement.startsWith(u"INSERT INTO CARI_FIS (OWN_BOLUMID,OWN_FISTIP,OWNERID,"_s))
        << lineStatement.toStdString();
    EXPECT_TRUE(lineStatement.endsWith(u":P50, :P51); SELECT SCOPE_IDENTITY()"_s));
    EXPECT_TRUE(lineStatement.contains(u",GENELGRUP5) values (:P1, :P2, :P3, "_s));
}

TEST_F(VirtualPosTest, PostingTakesTheB2BGroupTheLastFifteenDigitsAndTheAccountTheServiceNamed)
{
    const int group = scalar(u"SELECT ID FROM GRUP WHERE TIP = 1018 AND IZAH LIKE '%B2B%'"_s).toInt();
    // A missing group would read as 0, and the later comparison could then succeed without a group
    // at all.
    ASSERT_GT(group, 0) << "the demo ledger has a B2B group";
    // A second account at the same bank, under the same name: the service's bank number tells
    // them apart, the name does not.
    run(u"INSERT INTO BANKA_HESAP (KOD, BANKAADI, WEBID) SELECT '102.99', BANKAADI, 77 "
        "FROM BANKA_HESAP WHERE WEBID = 1"_s);
    const int namedId = scalar(u"SELECT ID FROM BANKA_HESAP WHERE WEBID = 77"_s).toInt();
    // Seventeen digits, so the voucher number must lose the first two while the description keeps
    // them.
    const QString number = u"12341170512341234"_s;

    Common::Error error;
    // Calls the posting directly, since the number and the bank have to be chosen freely here; the
    // site takes no part.
    EXPECT_EQ(m_pos->posting().postApproved(number, {m_customerId, u"Payer"_s}, 77, 40.0, error),
              Account::PaymentPosting::Outcome::Posted)
        << error.text.toStdString();

    EXPECT_EQ(count(u"SELECT OZELGRUP1 FROM CARI_FIS_BRD"_s), group);
    EXPECT_EQ(erpValue(m_file, u"SELECT FISNO FROM CARI_FIS_BRD"_s).toString(),
              u"341170512341234"_s);
    EXPECT_EQ(erpValue(m_file, u"SELECT IZAH FROM CARI_FIS"_s).toString(),
              number + u" Nolu B2B Sanal Pos İşlemi"_s);
    // Both rows must point to the copied account, which a search by bank name could not tell from
    // the original.
    EXPECT_EQ(count(u"SELECT KARTID FROM CARI_FIS"_s), namedId);
    EXPECT_EQ(count(u"SELECT KARTID FROM CARI_FIS_BRD"_s), namedId);
}

// The payer is fixed when the payment starts. Taking the customer from the data module's current
// row at posting time would book the money to whoever is chosen by then.
TEST_F(VirtualPosTest, ThePaymentIsPostedForTheCustomerWhoPaidWhoeverIsChosenMeanwhile)
{
    setSiteNumber(57);
    const QString payerName = m_dm.Cari->fieldByName(u"ADI"_s).toString();
    payOnPage(2, 250, 1);
    QSignalSpy finished(m_pos.get(), &Account::VirtualPos::checkFinished);
    m_pos->start();
    ASSERT_TRUE(m_pos->isChecking());

    // The page has closed; before the service answers, a representative chooses another customer.
    chooseCustomer(otherCustomerCode());
    // Makes sure the current row really changed; otherwise the posting would prove nothing about
    // which customer it uses.
    ASSERT_NE(m_dm.Cari->fieldByName(u"ID"_s).toInt(), m_customerId);

    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, 20000));
    EXPECT_EQ(finished.first().first().value<Outcome>(), Outcome::Posted);
    for (const QString &table : {u"CARI_FIS_BRD"_s, u"CARI_FIS"_s}) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(count(u"SELECT CI_KARTID FROM %1"_s.arg(table)), m_customerId);
        EXPECT_EQ(erpValue(m_file, u"SELECT CI_ADI FROM %1"_s.arg(table)).toString(), payerName);
    }
}

TEST_F(VirtualPosTest, TheServicesAmountIsPostedToTheKurusOrNotAtAll)
{
    struct Case
    {
        const char *name;
        double paid;
        Outcome outcome;
        double posted;
    };
    // An approved payment whose amount cannot be read, or lies above the limit, fails without a
    // voucher or a message. The finite cases check the rounding on its way into both tables, as
    // 12.345 is stored as 12.35.
    const Case cases[] = {
        {"decimal", 100.1, Outcome::Posted, 100.1},
        {"three_decimals", 12.345, Outcome::Posted, 12.35},
        {"not_a_number", qQNaN(), Outcome::Failed, 0},
        {"infinite", qInf(), Outcome::Failed, 0},
        {"above_the_limit", 1e12, Outcome::Failed, 0},
    };
    setSiteNumber(57);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        payOnPage(2, c.paid, 1);

        EXPECT_EQ(payAndCheck(), c.outcome);

        if (c.outcome == Outcome::Posted) {
            EXPECT_EQ(erpValue(m_file, u"SELECT TUTAR FROM CARI_FIS_BRD"_s).toDouble(), c.posted);
            EXPECT_EQ(erpValue(m_file, u"SELECT CI_TUTAR FROM CARI_FIS"_s).toDouble(), c.posted);
        } else {
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARI_FIS_BRD"_s), 0);
            EXPECT_TRUE(m_dialogs.texts().isEmpty()) << m_dialogs.lastText().toStdString();
        }
        // The pending list is emptied after a failed amount too, so such a payment is not checked
        // again at the next login.
        EXPECT_TRUE(m_pos->pending().all().isEmpty());
    }
}

TEST_F(VirtualPosTest, ACheckCutShortByTheProgramsEndIsMadeOnceAtTheNextLoginOfThePayer)
{
    setSiteNumber(57);
    m_windows.onPage = [this](const Account::PaymentPage &page) {
        m_site.setPayment(page.paymentNumber, {2, 250, 1});
        // Switched on from inside the page, because the requests made before the window opens
        // still need normal answers. From here on the status check gets no reply.
        m_site.setMode(DevTools::PaymentSite::Mode::Stall);
    };
    m_pos->start();
    ASSERT_TRUE(m_pos->isChecking());
    const QString number = m_pos->lastPaymentNumber();
    const QString payerName = m_dm.Cari->fieldByName(u"ADI"_s).toString();
    m_pos.reset(); // the program ends while the service has not answered
    m_site.setMode(DevTools::PaymentSite::Mode::Normal);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARI_FIS_BRD"_s), 0);

    // Another customer logs in first: his session does not check it.
    chooseCustomer(otherCustomerCode());
    m_pos = makePos();
    m_pos->resumePending();
    EXPECT_FALSE(m_pos->isChecking());
    // The other customer's session has to leave the entry in the file, or the payer's own login
    // would find nothing to resume.
    ASSERT_EQ(m_pos->pending().all().size(), 1);

    // The payer's next login checks and posts it, with the usual message.
    logInDemoDealer();
    m_pos = makePos();
    // The spy belongs to the new object, as the one that started the payment no longer exists.
    QSignalSpy finished(m_pos.get(), &Account::VirtualPos::checkFinished);
    m_pos->resumePending();
    EXPECT_FALSE(m_windows.paymentEnabled) << "no new payment while it is checked";
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, 20000));
    EXPECT_EQ(finished.first().first().value<Outcome>(), Outcome::Posted);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARI_FIS_BRD"_s), 1);
    // The voucher carries the number of the interrupted payment; resuming must not choose a new
    // one.
    EXPECT_EQ(erpValue(m_file, u"SELECT FISNO FROM CARI_FIS_BRD"_s).toString(),
              Account::PaymentPosting::voucherNumber(number));
    EXPECT_EQ(erpValue(m_file, u"SELECT CI_ADI FROM CARI_FIS"_s).toString(), payerName);
    ASSERT_EQ(m_dialogs.questions().size(), 1);
    EXPECT_EQ(m_dialogs.questions().first().text, u"Ödeme başarıyla tamamlandı"_s);
    EXPECT_TRUE(m_windows.paymentEnabled);

    // Checked once: the next start has nothing left.
    m_pos = makePos();
    m_pos->resumePending();
    EXPECT_FALSE(m_pos->isChecking());
    EXPECT_TRUE(m_pos->pending().all().isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARI_FIS_BRD"_s), 1);
}

TEST_F(VirtualPosTest, AnAlreadyPostedVoucherIsReportedAsSuccessAndNotPostedAgain)
{
    setSiteNumber(57);
    payOnPage(2, 250, 1);
    // The voucher is inserted while the page is open, after the number was found free. Inserted
    // before start(), it would make the search append the customer ID, and the check would never
    // meet an existing voucher.
    m_windows.onPage = [this](const Account::PaymentPage &page) {
        m_site.setPayment(page.paymentNumber, {2, 250, 1});
        run(u"INSERT INTO CARI_FIS_BRD (FISNO, TUTAR) VALUES (:F, 250)"_s,
            {{u"F"_s, Account::PaymentPosting::voucherNumber(page.paymentNumber)}});
    };

    EXPECT_EQ(payAndCheck(), Outcome::AlreadyPosted);
    ASSERT_EQ(m_dialogs.questions().size(), 1);
    EXPECT_EQ(m_dialogs.questions().first().text, u"Ödeme başarıyla tamamlandı"_s);
    // The one header is the row inserted above, and the missing line shows that the posting added
    // nothing to it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARI_FIS_BRD"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARI_FIS"_s), 0);
}

TEST_F(VirtualPosTest, AFailingLineLeavesNoHeaderAndNoMessage)
{
    {
        // A trigger's body has its own semicolons: created outside the program's statement runner.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"trigger"_s);
        db.setDatabaseName(m_file);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // Refuses the line while leaving the header's table alone, so a header can only be absent
        // afterwards if the posting undoes it together with the failed line.
        ASSERT_TRUE(query.exec(u"CREATE TRIGGER refuse_line BEFORE INSERT ON CARI_FIS "
                               "BEGIN SELECT RAISE(ABORT, 'line refused'); END"_s))
            << query.lastError().text().toStdString();
    }
    // Called after the inner block, because Qt requires that no connection or query object still
    // uses a connection when it is removed.
    QSqlDatabase::removeDatabase(u"trigger"_s);
    setSiteNumber(57);
    payOnPage(2, 250, 1);

    EXPECT_EQ(payAndCheck(), Outcome::Failed);
    EXPECT_TRUE(m_dialogs.texts().isEmpty()) << m_dialogs.lastText().toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARI_FIS_BRD"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARI_FIS"_s), 0);
    EXPECT_TRUE(m_windows.paymentEnabled);
}

TEST_F(VirtualPosTest, AServiceFailureDuringTheCheckPostsNothingAndSaysNothing)
{
    setSiteNumber(57);
    m_windows.onPage = [this](const Account::PaymentPage &page) {
        m_site.setPayment(page.paymentNumber, {2, 250, 1});
        // The failure begins once the page is open, so the payment starts normally and just the
        // check meets it, although the site holds an approved payment.
        m_site.setMode(DevTools::PaymentSite::Mode::HttpError);
    };

    EXPECT_EQ(payAndCheck(), Outcome::Failed);
    EXPECT_TRUE(m_dialogs.texts().isEmpty()) << m_dialogs.lastText().toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARI_FIS_BRD"_s), 0);
}

TEST_F(VirtualPosTest, TwoChecksOfOnePaymentPostItOnce)
{
    // A second data module with its own connection to the same ledger file plays another running
    // program. A repeat has to be recognised from the ledger itself, not from something the first
    // posting object remembers.
    Data::TDM second;
    second.setSqliteConnection(DevDbTest::sqliteConnectionString(m_file));
    ASSERT_TRUE(second.open());
    second.Cari->setSql(m_dm.Cari->sql());
    second.Cari->setParam(u"CODE"_s, u"120.01.001"_s);
    ASSERT_TRUE(second.Cari->open());
    Account::PaymentPosting first(m_dm);
    Account::PaymentPosting other(second);
    const Account::PaymentPosting::Payer payer{m_customerId, u"Payer"_s};

    Common::Error error;
    EXPECT_EQ(first.postApproved(u"123411705"_s, payer, 1, 250, error),
              Account::PaymentPosting::Outcome::Posted);
    EXPECT_EQ(other.postApproved(u"123411705"_s, payer, 1, 250, error),
              Account::PaymentPosting::Outcome::AlreadyPosted);
    // The first object is asked again as well, so a repeat through the same connection is covered
    // along with one through another.
    EXPECT_EQ(first.postApproved(u"123411705"_s, payer, 1, 250, error),
              Account::PaymentPosting::Outcome::AlreadyPosted);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARI_FIS_BRD"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARI_FIS"_s), 1);
}

TEST_F(VirtualPosTest, ASecondPaymentWaitsForTheCheckOfTheFirst)
{
    setSiteNumber(57);
    m_windows.onPage = [this](const Account::PaymentPage &page) {
        m_site.setPayment(page.paymentNumber, {2, 250, 1});
        // Keeps the first check running long enough for the second start to fall into it.
        m_site.setMode(DevTools::PaymentSite::Mode::Stall);
    };
    QSignalSpy finished(m_pos.get(), &Account::VirtualPos::checkFinished);
    m_pos->start();
    ASSERT_TRUE(m_pos->isChecking());
    // While a payment is checked the main window is usable again, but a new payment is not; that
    // is released when the check ends.
    EXPECT_FALSE(m_windows.paymentEnabled);
    EXPECT_TRUE(m_windows.mainEnabled);
    const QString first = m_pos->lastPaymentNumber();

    // Clears the page of the first payment, so a page recorded afterwards could only come from the
    // second start.
    m_windows.page.reset();
    m_pos->start(); // a click that got through: nothing starts
    EXPECT_FALSE(m_windows.page);
    EXPECT_EQ(m_pos->lastPaymentNumber(), first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, 20000));
    // The stalled request runs into the fixture's 1.5 second limit, which ends the check as Failed
    // and enables the payment again.
    EXPECT_EQ(finished.first().first().value<Outcome>(), Outcome::Failed);
    EXPECT_TRUE(m_windows.paymentEnabled);
}

} // namespace
