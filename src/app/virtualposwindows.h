#pragma once

#include "account/ivirtualposwindows.h"

#include <QPointer>

class QWidget;

namespace Shell {
class TB2BMain;
}

namespace App {

// The card payment's windows: the main window and its "SANAL POS" button, the wait window, and
// a new payment window (TSanalPosForm) for each payment.
class VirtualPosWindows : public Account::IVirtualPosWindows
{
public:
    // wait: the program's wait window; one of its own is made when none is given.
    VirtualPosWindows(Shell::TB2BMain &main, QWidget *wait);
    ~VirtualPosWindows() override;

    void setMainEnabled(bool enabled) override;
    void setPaymentEnabled(bool enabled) override;
    void showWait() override;
    void hideWait() override;
    void runPaymentWindow(const Account::PaymentPage &page) override;
    void bringMainToFront() override;

    // The page in the default browser and a small modal window of the client beside it: the
    // payment window where no browser engine is built in.
    void runPaymentInBrowser(const Account::PaymentPage &page);

private:
    QPointer<Shell::TB2BMain> m_main;
    QPointer<QWidget> m_wait;
    bool m_ownWait = false;
};

} // namespace App
