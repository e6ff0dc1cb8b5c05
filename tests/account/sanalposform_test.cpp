/*
 * Drives a card payment from start to posted receipt against a payment site run by the test
 * itself. The test sets the amount and bank on the site, then starts the payment; PayingWindows
 * opens the real form, presses the pay button by script and stores what it saw. Those stored
 * values are read after start() returns, because the form is gone by then. The posting is reported
 * by a signal, so the test waits for that before it looks into the database.
 */
#include "account/ivirtualposwindows.h"
#include "account/sanalposform.h"
#include "account/virtualpos.h"
#include "devtools/paymentsite/paymentsite.h"
#include "support/devdbfixture.h"
#include "support/erpvalue.h"
#include "support/paymentsitesettings.h"
#include "support/scripteddialogs.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The payment window as the program shows it, with a dealer who presses "Öde" once the site's
// page has loaded.
class PayingWindows : public Account::IVirtualPosWindows
{
public:
    void setMainEnabled(bool) override {}
    void setPaymentEnabled(bool) override {}
    void showWait() override { ++waitShown; }
    void hideWait() override { ++waitHidden; }
    void runPaymentWindow(const Account::PaymentPage &page) override
    {
        Account::TSanalPosForm form;
        form.setWaitWindow([this](bool shown) { shown ? showWait() : hideWait(); });
        QObject::connect(form.browser(), &QWebEngineView::loadFinished, &form, [&](bool ok) {
            // The closing address loads in the same browser and ends up here too. The path test
            // and payPressed keep the script to one press, on the site's root page.
            const QUrl address = form.browser()->url();
            if (!ok || address.path() != u"/"_s || payPressed)
                return;
            payPressed = true;
            caption = form.windowTitle();
            form.browser()->page()->runJavaScript(
                u"Array.from(document.querySelectorAll('button, input[type=submit]'))"
                ".find(b => (b.textContent || b.value).trim() === 'Öde').click();"_s);
        });
        // A page that never comes must not hold the test.
        QTimer::singleShot(30000, &form, &QDialog::reject);
        // The load handler and the timeout are in place before the page is requested, so no load
        // can finish unseen.
        form.openPage(page);
        result = form.exec();
        // Read here because the form and its browser are destroyed when this method returns.
        lastAddress = form.browser()->url();
    }
    void bringMainToFront() override {}

    int waitShown = 0;
    int waitHidden = 0;
    bool payPressed = false;
    // Neither Rejected (0) nor Accepted (1), so a window that was never run cannot pass for
    // either.
    int result = -1;
    QString caption;
    QUrl lastAddress;
};

class PaymentWindowTest : public DevDbTest::SmallErp
{};

TEST_F(PaymentWindowTest, PaysOnTheSitesPageClosesOnItsEndAndThePaymentIsPosted)
{
    DevTools::PaymentSite site;
    ASSERT_TRUE(site.isListening());
    site.setPageAmount(150.25);
    site.setPageBank(2);
    logInDemoDealer();
    run(u"UPDATE CARI SET WEBID = 57 WHERE KOD = '120.01.001'"_s);
    ASSERT_TRUE(m_dm.Cari->refresh());

    ScriptedDialogs dialogs;
    PayingWindows windows;
    Account::VirtualPos pos(dialogs, m_dm, windows, paymentSettingsFor(site));
    // Connected before start(), so a signal sent while start() is still running is counted too.
    QSignalSpy finished(&pos, &Account::VirtualPos::checkFinished);

    pos.start();

    EXPECT_TRUE(windows.payPressed);
    EXPECT_EQ(windows.result, int(QDialog::Accepted)) << "closed on the site's closing address";
    EXPECT_EQ(windows.lastAddress.toString(), site.url() + u"/index.php"_s);
    EXPECT_EQ(windows.caption,
              u"Sanal Pos Tahsilat Ekranı    Ödeme ID : "_s + pos.lastPaymentNumber());
    EXPECT_GE(windows.waitShown, 1);
    EXPECT_EQ(windows.waitShown, windows.waitHidden) << "the wait window is gone with the page";
    const std::optional<DevTools::PaymentSite::Payment> paid = site.payment(pos.lastPaymentNumber());
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->state, 2);

    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, 20000));
    EXPECT_EQ(finished.first().first().value<Account::PaymentCheckOutcome>(),
              Account::PaymentCheckOutcome::Posted);
    EXPECT_EQ(dialogs.questions().value(0).text, u"Ödeme başarıyla tamamlandı"_s);
    // 150.25 has an exact float form, so the widened value is 150.25 again and plain equality
    // holds.
    EXPECT_EQ(erpValue(m_file, u"SELECT TUTAR FROM CARI_FIS_BRD"_s).toDouble(), double(150.25f));
    EXPECT_EQ(erpValue(m_file, u"SELECT FISNO FROM CARI_FIS"_s).toString(), pos.lastPaymentNumber());
    EXPECT_EQ(erpValue(m_file, u"SELECT KARTID FROM CARI_FIS"_s).toInt(),
              erpValue(m_file, u"SELECT ID FROM BANKA_HESAP WHERE WEBID = 2"_s).toInt());
}

} // namespace
