/*
 * Drives a card payment from its start to the ledger while the payment page is handled outside the
 * program. VirtualPos calls runPaymentWindow, which fetches the page over HTTP, opens the real
 * waiting form, posts the payment if the case asks for it and clicks one of the form's buttons.
 * Once the form has closed, VirtualPos asks the site for the payment's status, and checkFinished
 * carries the outcome. The parameterised test then compares the HTTP statuses, the form's texts,
 * the message shown and the change in voucher rows.
 */
#include "account/ivirtualposwindows.h"
#include "account/tarayiciodemeform.h"
#include "account/virtualpos.h"
#include "devtools/paymentsite/paymentsite.h"
#include "support/devdbfixture.h"
#include "support/erpvalue.h"
#include "support/paymentsitesettings.h"
#include "support/scripteddialogs.h"

#include <QEventLoop>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What the dealer does in the default browser: loads the payment page and, when paying, posts
// its "Öde" form as the browser would.
class DealersBrowser
{
public:
    // The page's HTTP status.
    int load(const QUrl &address) { return finish(m_network.get(QNetworkRequest(address))); }

    // Returns the status of the site's direct answer to the form post. The test expects 302, a
    // redirect, for a payment the site has taken.
    int pay(const QString &site,
            const QString &paymentNumber,
            int siteNumber,
            const QString &amount,
            int bank)
    {
        QUrlQuery form;
        form.addQueryItem(u"siparisID"_s, paymentNumber);
        form.addQueryItem(u"userID"_s, QString::number(siteNumber));
        form.addQueryItem(u"tutar"_s, amount);
        form.addQueryItem(u"banka"_s, QString::number(bank));
        QNetworkRequest request(QUrl(site + u"/odeme"_s));
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          u"application/x-www-form-urlencoded"_s);
        // Without the manual policy Qt 6 would follow the redirect, and the status read would be
        // that of the page behind it instead of the 302.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        return finish(m_network.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
    }

private:
    // Turns the asynchronous request into a blocking call by running a nested event loop until the
    // reply finishes or ten seconds pass. If no HTTP status arrived, the attribute is an invalid
    // QVariant and the result is 0, which matches neither 200 nor 302.
    static int finish(QNetworkReply *reply)
    {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The reply belongs to the network manager, which outlives the call, so it is released
        // here; deleteLater defers that until its pending events are done.
        reply->deleteLater();
        return status;
    }

    QNetworkAccessManager m_network;
};

// The payment window where no browser engine is built in: the page goes to the browser, the
// client's small window waits, and the dealer ends it with one of its two buttons.
class BrowserPaymentWindows : public Account::IVirtualPosWindows
{
public:
    enum class Button { Check, Close };

    BrowserPaymentWindows(QString site, bool dealerPays, Button pressed)
        : m_site(std::move(site))
        , m_dealerPays(dealerPays)
        , m_pressed(pressed)
    {}

    void setMainEnabled(bool) override {}
    void setPaymentEnabled(bool) override {}
    void showWait() override {}
    void hideWait() override {}
    void bringMainToFront() override {}
    void runPaymentWindow(const Account::PaymentPage &page) override
    {
        pageStatus = m_browser.load(page.address);
        Account::TTarayiciOdemeForm form(page.caption, page.paymentNumber, true);
        // Queued before exec(), so it runs as soon as the form's own event loop turns. Capturing
        // by reference works because exec() keeps this function's locals alive until the form
        // closes, and the click at the end is what closes it.
        QTimer::singleShot(0, &form, [&] {
            message = form.messageLabel()->text();
            caption = form.windowTitle();
            if (m_dealerPays)
                payStatus = m_browser.pay(m_site,
                                          page.paymentNumber,
                                          page.siteNumber,
                                          u"150.25"_s,
                                          2);
            (m_pressed == Button::Check ? form.checkButton() : form.closeButton())->click();
        });
        // A window nobody closes must not hold the test.
        QTimer::singleShot(30000, &form, &QDialog::reject);
        form.exec();
    }

    // Both statuses stay 0 until a request was made; payStatus remains 0 when the dealer does not
    // pay.
    int pageStatus = 0;
    int payStatus = 0;
    QString message;
    QString caption;

private:
    QString m_site;
    bool m_dealerPays;
    Button m_pressed;
    DealersBrowser m_browser;
};

struct BrowserCase
{
    const char *name;
    bool dealerPays;
    BrowserPaymentWindows::Button pressed;
    Account::PaymentCheckOutcome outcome;
    // UTF-8 text expected in the first question dialog.
    const char *told;
    // Expected rise in the number of CARI_FIS rows, not their total.
    int postings;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the struct's raw bytes.
void PrintTo(const BrowserCase &c, std::ostream *os)
{
    *os << c.name;
}

class PaymentInTheBrowser : public DevDbTest::SmallErp,
                            public ::testing::WithParamInterface<BrowserCase>
{};

// Either button runs the status check and the posting as the embedded page's closing does.
TEST_P(PaymentInTheBrowser, EitherButtonChecksAndPostsOnce)
{
    const BrowserCase &c = GetParam();
    DevTools::PaymentSite site;
    ASSERT_TRUE(site.isListening());
    logInDemoDealer();
    // With a site number in WEBID the customer counts as registered, so start() goes straight to
    // the payment. The refresh brings the changed value into the dataset's current row.
    run(u"UPDATE CARI SET WEBID = 57 WHERE KOD = '120.01.001'"_s);
    ASSERT_TRUE(m_dm.Cari->refresh());

    ScriptedDialogs dialogs;
    BrowserPaymentWindows windows(site.url(), c.dealerPays, c.pressed);
    Account::VirtualPos pos(dialogs, m_dm, windows, paymentSettingsFor(site));
    QSignalSpy finished(&pos, &Account::VirtualPos::checkFinished);
    const QString postings = u"SELECT COUNT(*) FROM CARI_FIS"_s;
    // The ledger may already hold vouchers, so the count before the payment is subtracted at the
    // end.
    const int before = erpValue(m_file, postings).toInt();

    pos.start();

    EXPECT_EQ(windows.pageStatus, 200) << "the browser gets the payment page";
    EXPECT_EQ(windows.message, u"Ödemenizi açılan tarayıcı sayfasında tamamlayın."_s);
    EXPECT_EQ(windows.caption,
              u"Sanal Pos Tahsilat Ekranı    Ödeme ID : "_s + pos.lastPaymentNumber());
    if (c.dealerPays) {
        EXPECT_EQ(windows.payStatus, 302);
    }
    // start() returns once the window has closed, while the status check may still be running; the
    // spy was attached beforehand so that its signal cannot be missed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, 20000));
    EXPECT_EQ(finished.first().first().value<Account::PaymentCheckOutcome>(), c.outcome);
    // value(0) gives a default entry when no question was shown, so the comparison fails without
    // reading past an empty list.
    EXPECT_EQ(dialogs.questions().value(0).text, QString::fromUtf8(c.told));
    EXPECT_EQ(erpValue(m_file, postings).toInt() - before, c.postings);
}

// The unpaid case posts nothing to the site, so the check has to report NotPaid and leave the
// voucher count unchanged.
INSTANTIATE_TEST_SUITE_P(Buttons,
                         PaymentInTheBrowser,
                         ::testing::Values(BrowserCase{"PaidThenCheck",
                                                       true,
                                                       BrowserPaymentWindows::Button::Check,
                                                       Account::PaymentCheckOutcome::Posted,
                                                       "Ödeme başarıyla tamamlandı",
                                                       1},
                                           BrowserCase{"PaidThenClose",
                                                       true,
                                                       BrowserPaymentWindows::Button::Close,
                                                       Account::PaymentCheckOutcome::Posted,
                                                       "Ödeme başarıyla tamamlandı",
                                                       1},
                                           BrowserCase{"NotPaidThenCheck",
                                                       false,
                                                       BrowserPaymentWindows::Button::Check,
                                                       Account::PaymentCheckOutcome::NotPaid,
                                                       "Ödeme başarısız.",
                                                       0}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
