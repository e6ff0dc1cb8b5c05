#pragma once

#include <QString>
#include <QUrl>

namespace Account {

// The payment page as the payment window opens it.
struct PaymentPage
{
    QUrl address;        // <site>/?temp=tahsilat&userID=<site number>&siparisID=<number>
    QUrl closingAddress; // <site>/index.php: the page is done
    QString caption;     // "Sanal Pos Tahsilat Ekranı    Ödeme ID : <number>"
    QString paymentNumber;
    int siteNumber = 0;
};

// What the card payment needs of the windows: the main window held while a payment starts, the
// wait window, and the payment window itself.
class IVirtualPosWindows
{
public:
    virtual ~IVirtualPosWindows() = default;

    // The main window as a whole (no second payment, no other window while one starts).
    virtual void setMainEnabled(bool enabled) = 0;
    // "SANAL POS" alone: held while a payment's status check runs.
    virtual void setPaymentEnabled(bool enabled) = 0;
    virtual void showWait() = 0;
    virtual void hideWait() = 0;
    // Shows the payment window modally on the page; returns once it has closed (at the closing
    // address or by its close box) and is gone.
    virtual void runPaymentWindow(const PaymentPage &page) = 0;
    virtual void bringMainToFront() = 0;
};

} // namespace Account
