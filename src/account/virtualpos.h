#pragma once

#include "b2bsoap.h"
#include "paymentposting.h"
#include "pendingpayments.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace Common {
class Dialogs;
class Settings;
} // namespace Common
namespace Data {
class Dataset;
class TDM;
} // namespace Data

namespace Account {

class IVirtualPosWindows;

// Where the card payment goes (b2b.ini [Payment]).
struct VirtualPosSettings
{
    QString site;    // the payment site's root address
    QString service; // registration and the payment number check
    QString status;  // the status check after a payment
    PaymentServiceSettings soap;
    Common::HttpLimits serviceLimits = PaymentServiceLimits; // each call of the service
    QString pendingFile; // where payments not yet checked are kept; empty: nowhere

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

// Whether a number is taken (the service knows it, or its voucher number is in the ledger);
// nullopt when that could not be found out.
using IsTaken = std::function<std::optional<bool>(const QString &number)>;
struct Search
{
    enum class Result { Free, Exhausted, Failed } result = Result::Failed;
    QString number; // the free number, or the last one tried
};
// The first number from base on that is not taken, c appended each time. Long numbers share
// their voucher number (its last 15 characters) once the appended IDs fill it: the search
// ends as exhausted there rather than hand out a voucher number twice.
Search firstFree(const QString &base, int customerId, const IsTaken &isTaken);
} // namespace PaymentNumber

// At most this many numbers are asked of the service before a payment gives up: a service that
// knows every number would otherwise be asked for ever.
inline constexpr int MaxPaymentNumberProbes = 20;

// An amount above this is not a dealer's card payment but a fault of the service; it is not
// posted.
inline constexpr double MaxPaymentAmount = 10'000'000.0;

// The service's amount text read as lira and rounded to the kuruş; nullopt (with why) when it
// is not a finite number within MaxPaymentAmount. Zero and below are read: they mean unpaid.
std::optional<double> paymentAmount(const QString &text, QString *why = nullptr);

// What the status check after a payment found.
enum class PaymentCheckOutcome {
    NotPaid,       // no amount, or a state other than approved: "Ödeme başarısız."
    Posted,        // approved and posted: "Ödeme başarıyla tamamlandı"
    AlreadyPosted, // approved, its voucher already in the ledger: the same message
    NoBankAccount, // approved through a bank the ledger does not know: nothing, no message
    Failed,        // a service or database error: logged with the number, no message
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
    VirtualPos(Common::Dialogs &dialogs,
               Data::TDM &dm,
               IVirtualPosWindows &windows,
               const VirtualPosSettings &settings,
               QObject *parent = nullptr);
    // Waits a little for a check in progress; one still running then is left to end by itself,
    // nothing of it is posted, and the payment stays pending for the next start.
    ~VirtualPos() override;

    // The "SANAL POS" click.
    void start();
    // After login: checks, one after another, the current customer's payments whose check
    // was not concluded when the program last ended.
    void resumePending();

    // The number of the last payment started (empty before the first).
    const QString &lastPaymentNumber() const { return m_lastPaymentNumber; }
    bool isChecking() const;

    // For tests: the clock and locale the payment number is made from, and the posting's day.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    void setLocale(const QLocale &locale) { m_locale = locale; }
    PaymentPosting &posting() { return m_posting; }
    const PendingPayments &pending() const { return m_pending; }

    // The page address for a site number and payment number.
    static QUrl pageAddress(const QString &site, int siteNumber, const QString &paymentNumber);
    static QString caption(const QString &paymentNumber);

Q_SIGNALS:
    // The status check has ended (a message, if any, has been shown).
    void checkFinished(Account::PaymentCheckOutcome outcome);

private:
    struct Answer;
    // The customer as the payment site knows it (VW_CARI_KART).
    struct SiteCustomer
    {
        QString code;
        QString name;
        QString mail;
        int id = 0;
        int siteNumber = 0; // WEBID: 0 before the registration, or its error code
    };
    // Steps up to the payment window; none or false when they stopped (shown or logged already).
    std::optional<SiteCustomer> readCustomer();
    // Registers the customer on the site and stores the site's number in `customer`.
    bool registerCustomer(SiteCustomer &customer);
    bool logRegistrationError(int customerId, int code, Common::Error &error);
    bool makePaymentNumber(int customerId, QString &number);
    bool proxy(const QString &address, std::unique_ptr<B2BSoap> &soap);
    void showError(const Common::Error &error);

    void startCheck(const PendingPayment &payment);
    void startNextPending();
    void conclude(const PendingPayment &payment, const Answer &answer);
    void endCheck(const PendingPayment &payment, PaymentCheckOutcome outcome);

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    IVirtualPosWindows &m_windows;
    VirtualPosSettings m_settings;
    PaymentPosting m_posting;
    PendingPayments m_pending;
    QList<PendingPayment> m_toResume;
    std::unique_ptr<Data::Dataset> m_posgenel;
    QString m_lastPaymentNumber;
    std::function<QDateTime()> m_now;
    QLocale m_locale;
    QThread *m_check = nullptr;
};

} // namespace Account
