#pragma once

#include "b2bsoap.h"
#include "paymentposting.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QThread;

namespace Common {
class Dialogs;
class Settings;
}
namespace Data {
class Dataset;
class TDM;
}

namespace Account {

class IVirtualPosWindows;

// Where the card payment goes (b2b.ini [Payment]).
struct VirtualPosSettings
{
    QString site;      // the payment site's root address
    QString service;   // registration and the payment number check
    QString status;    // the status check after a payment
    PaymentServiceSettings soap;
    Common::HttpLimits serviceLimits = PaymentServiceLimits;   // each call of the service

    static VirtualPosSettings from(const Common::Settings &settings);
};

// Payment numbers: the customer's ID followed by the last digits of the local date and time.
namespace PaymentNumber {
// The local date and time as the locale writes it in full (short date, a blank, long time
// without a time zone).
QString dateTimeText(const QDateTime &when, const QLocale &locale);
// The text without ":", " ", ".", ",", "/", "PM" and "AM", in that order.
QString digitsOf(QString dateTimeText);
// c followed by the last 9 − len(c) characters of the digits; c alone when it has 9 digits or more.
QString make(int customerId, const QString &digits);
} // namespace PaymentNumber

// At most this many numbers are asked of the service before a payment gives up: a service that
// knows every number would otherwise be asked for ever.
inline constexpr int MaxPaymentNumberProbes = 20;

// What the status check after a payment found.
enum class PaymentCheckOutcome {
    NotPaid,         // no amount, or a state other than approved: "Ödeme başarısız."
    Posted,          // approved and posted: "Ödeme başarıyla tamamlandı"
    AlreadyPosted,   // approved, its voucher already in the ledger: the same message
    NoBankAccount,   // approved through a bank the ledger does not know: nothing, no message
    Failed,          // a service or database error: logged with the number, no message
};

// "SANAL POS": the dealer pays his balance by card on the distributor's payment site. The
// customer is registered on the site once (CARI.WEBID), a payment number is made up and the
// site's payment page opens in the payment window; once it has closed, the payment service is
// asked about the number off the window thread, and an approved payment is posted to the ledger
// here, on the window thread, which alone uses the connection.
class VirtualPos : public QObject
{
    Q_OBJECT
public:
    VirtualPos(Common::Dialogs &dialogs, Data::TDM &dm, IVirtualPosWindows &windows,
               const VirtualPosSettings &settings, QObject *parent = nullptr);
    // Waits a little for a check in progress; one still running then is left to end by itself
    // and nothing of it is posted.
    ~VirtualPos() override;

    // The "SANAL POS" click.
    void start();

    // The number of the last payment started (empty before the first).
    const QString &lastPaymentNumber() const { return m_lastPaymentNumber; }
    bool isChecking() const;

    // For tests: the clock and locale the payment number is made from, and the posting's day.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    void setLocale(const QLocale &locale) { m_locale = locale; }
    PaymentPosting &posting() { return m_posting; }

    // The page address for a site number and payment number.
    static QUrl pageAddress(const QString &site, int siteNumber, const QString &paymentNumber);
    static QString caption(const QString &paymentNumber);

Q_SIGNALS:
    // The status check has ended (a message, if any, has been shown).
    void checkFinished(Account::PaymentCheckOutcome outcome);

private:
    struct Answer;
    // Steps up to the payment window; false when they stopped (shown or logged already).
    bool readCustomer(QString &code, QString &name, QString &mail, int &id, int &siteNumber);
    bool registerCustomer(const QString &code, const QString &name, const QString &mail, int id,
                          int &siteNumber);
    bool logRegistrationError(int customerId, int code);
    bool makePaymentNumber(int customerId, QString &number);
    bool proxy(const QString &address, std::unique_ptr<B2BSoap> &soap);
    void showError(const Common::Error &error);

    void startCheck(const QString &paymentNumber);
    void conclude(const QString &paymentNumber, const Answer &answer);
    void endCheck(PaymentCheckOutcome outcome);

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    IVirtualPosWindows &m_windows;
    VirtualPosSettings m_settings;
    PaymentPosting m_posting;
    std::unique_ptr<Data::Dataset> m_posgenel;
    QString m_lastPaymentNumber;
    std::function<QDateTime()> m_now;
    QLocale m_locale;
    QThread *m_check = nullptr;
};

} // namespace Account
