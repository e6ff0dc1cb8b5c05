/*
 * Takes an online payment for the current customer and posts it to the ledger once the payment
 * service reports it approved. start reads the customer, registers it with the payment site when
 * it has no site number, finds an unused payment number, runs the payment window and hands over to
 * startCheck. The service is then asked on a worker thread, and conclude acts on the answer back
 * on this object's thread. One check runs at a time, in m_check; payments left from an earlier run
 * wait in m_toResume. Each payment stays in m_pending from startCheck to endCheck, so that a check
 * cut short can be repeated.
 */
#include "virtualpos.h"

#include "ivirtualposwindows.h"

#include "common/dialogs.h"
#include "common/formats.h"
#include "common/settings.h"
#include "data/datalog.h"
#include "data/dataset.h"
#include "data/errorreport.h"
#include "data/logincontext.h"
#include "data/tdm.h"
#include "data/workerread.h"

#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Account {

namespace {

// The length make aims at. Numbers grow beyond it when firstFree has to append the customer id, or
// when the id itself is longer.
constexpr int PaymentNumberLength = 9;
constexpr int SiteNameLength = 64; // what the site keeps of a customer's name
// Both codes arrive in place of a site number. Being below zero, they also satisfy the test in
// start that registers a customer, so a stored code leads to another try.
constexpr int RegistrationFailed = -1;
constexpr int RegistrationRefused = -100;

// A customer never registered has a null WEBID, read here as -1 so that it falls under the same
// siteNumber <= 0 test as a stored error code.
const QString CustomerSiteData
    = u"SELECT C.KOD, C.ADI, V.FATURA_MAIL, C.ID, ISNULL(C.WEBID, -1) AS WEBID "
      "FROM VW_CARI_KART V INNER JOIN CARI C ON C.ID = V.ID "
      "WHERE C.KOD = :KOD"_s;

// The site's address without its trailing slashes.
QString siteRoot(const QString &site)
{
    // Callers add their own "/" or "/index.php", so any number of trailing slashes in the setting
    // still yields exactly one.
    QString root = site.trimmed();
    while (root.endsWith(u'/'))
        root.chop(1);
    return root;
}

bool isApproved(int state)
{
    // Any other state counts as not paid, including the -1 an Answer starts with.
    return state == 2 || state == 3 || state == 4;
}

} // namespace

// What the service said of a payment number, on the worker.
struct VirtualPos::Answer
{
    Common::Error error; // set when a call failed
    int state = -1;
    QString amount; // as the service wrote it
    // Stays 0 when the amount is not positive, as the bank is not asked for then; conclude returns
    // before using it.
    int bank = 0;
};

VirtualPosSettings VirtualPosSettings::from(const Common::Settings &settings)
{
    // The pending file and the service limits are not taken from the settings here and keep the
    // defaults of the struct.
    VirtualPosSettings pos;
    pos.site = settings.paymentSite();
    pos.service = settings.paymentService();
    pos.status = settings.paymentStatusService();
    pos.soap = {settings.paymentNamespace(), settings.paymentDefaultService()};
    return pos;
}

// Accepts a plain or exponent number with a dot as decimal mark, whatever the desktop's locale:
// "1250.5" is read, "1,250.50" is refused. Zero and negative amounts are returned as they are, and
// conclude treats them as not paid. The reason is written to why only when the caller passes one.
std::optional<double> paymentAmount(const QString &text, QString *why)
{
    // xsd:float and xsd:decimal as a service writes them; "NaN" and "INF" are refused here.
    static const QRegularExpression number(u"^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"_s);
    const QString trimmed = text.trimmed();
    bool ok = number.match(trimmed).hasMatch();
    const double value = ok ? QLocale::c().toDouble(trimmed, &ok) : 0.0;
    // The pattern does not bound the size: "1e999" matches it and is refused here, as no finite
    // double holds it.
    if (!ok || !std::isfinite(value)) {
        if (why)
            *why = u"amount is not a number: '%1'"_s.arg(text);
        return std::nullopt;
    }
    // Compared before rounding, so an amount even slightly above the limit is refused.
    if (value > MaxPaymentAmount) {
        if (why)
            *why = u"amount %1 is above the limit %2"_s.arg(trimmed).arg(MaxPaymentAmount,
                                                                         0,
                                                                         'f',
                                                                         0);
        return std::nullopt;
    }
    return Common::RoundAmount(value, 2);
}

namespace PaymentNumber {

QString dateTimeText(const QDateTime &when, const QLocale &locale)
{
    // The long time of a desktop is hours, minutes and seconds; a time zone would add letters.
    static const QRegularExpression zone(u"\\s*\\bt+\\b\\s*"_s);
    // For example "HH:mm:ss t" becomes "HH:mm:ss".
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(zone);
    return locale.toString(when.date(), QLocale::ShortFormat) + u' '
           + locale.toString(when.time(), timeFormat.trimmed());
}

QString digitsOf(QString text)
{
    // "14:07:09" becomes "140709". The date stands before the time in the text, so the digits that
    // change fastest are at the right end, where make takes them from.
    for (const QString &removed : {u":"_s, u" "_s, u"."_s, u","_s, u"/"_s, u"PM"_s, u"AM"_s})
        text.remove(removed);
    return text;
}

// The customer id followed by as many of the last digits as fit into nine. Id 123 leaves room for
// six: with digits ending in 140709 the number is "123140709". An id of nine or more digits is
// used alone, with no part of the time.
QString make(int customerId, const QString &digits)
{
    const QString c = QString::number(customerId);
    if (c.size() >= PaymentNumberLength)
        return c;
    return c + digits.right(PaymentNumberLength - c.size());
}

// Tries base, then base with the customer id appended once, twice and so on: "123140709", then
// "123140709123". It ends with Free, with Failed when isTaken cannot answer, or with Exhausted
// when the probes run out or a voucher number repeats. The number in the result is the one the
// search stopped at.
Search firstFree(const QString &base, int customerId, const IsTaken &isTaken)
{
    const QString c = QString::number(customerId);
    QSet<QString> vouchers;
    Search search{Search::Result::Exhausted, base};
    for (int probe = 0; probe < MaxPaymentNumberProbes; ++probe) {
        // The ledger stores the voucher number derived from the payment number, so two different
        // candidates may share one. Such a candidate would meet the same voucher again, which is
        // why the set is checked before isTaken is asked.
        const QString voucher = PaymentPosting::voucherNumber(search.number);
        if (vouchers.contains(voucher))
            return search; // appending no longer makes a new voucher number
        vouchers.insert(voucher);
        const std::optional<bool> taken = isTaken(search.number);
        if (!taken) {
            search.result = Search::Result::Failed;
            return search;
        }
        if (!*taken) {
            search.result = Search::Result::Free;
            return search;
        }
        search.number += c;
    }
    return search;
}

} // namespace PaymentNumber

// Posting and the customer query work on the same dm, which must outlive this object, as must the
// dialogs and the windows. The clock is held as a function, and makePaymentNumber calls it for the
// time part of the number.
VirtualPos::VirtualPos(Common::Dialogs &dialogs,
                       Data::TDM &dm,
                       IVirtualPosWindows &windows,
                       const VirtualPosSettings &settings,
                       QObject *parent)
    : QObject(parent)
    , m_dialogs(dialogs)
    , m_dm(dm)
    , m_windows(windows)
    , m_settings(settings)
    , m_posting(dm)
    , m_pending(settings.pendingFile)
    , m_posgenel(std::make_unique<Data::Dataset>(dm, u"posgenel"_s, Data::Dataset::Kind::Query))
    , m_now([] { return QDateTime::currentDateTime(); })
{}

VirtualPos::~VirtualPos()
{
    if (!m_check)
        return;
    // Cut first, since the finished slot would call conclude on an object being destroyed. As
    // endCheck then does not run, the payment stays in m_pending and resumePending can find it
    // again.
    disconnect(m_check, nullptr, this, nullptr);
    // Waits for a limited time, so that a slow service cannot hold up the end of the program
    // without bound. A QThread may be deleted only after it has ended.
    if (m_check->wait(QDeadlineTimer(Data::WorkerStopWait))) {
        delete m_check;
        return;
    }
    qCWarning(lcData).noquote()
        << "payment" << m_lastPaymentNumber
        << "status check still running at the end; it is made at the next start";
    QThread *thread = m_check;
    // The worker holds copies and a shared Answer, nothing of this object, so it may outlive it
    // and delete itself when done. wait(0) catches a thread that ended before the connection was
    // made and will not emit finished again.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (thread->wait(0))
        delete thread;
}

bool VirtualPos::isChecking() const
{
    return m_check != nullptr;
}

// QUrlQuery puts the customer's site number and the payment number into the address that the
// payment window opens.
QUrl VirtualPos::pageAddress(const QString &site, int siteNumber, const QString &paymentNumber)
{
    QUrl url(siteRoot(site) + u"/"_s);
    QUrlQuery query;
    query.addQueryItem(u"temp"_s, u"tahsilat"_s);
    query.addQueryItem(u"userID"_s, QString::number(siteNumber));
    query.addQueryItem(u"siparisID"_s, paymentNumber);
    url.setQuery(query);
    return url;
}

QString VirtualPos::caption(const QString &paymentNumber)
{
    return u"Sanal Pos Tahsilat Ekranı    Ödeme ID : "_s + paymentNumber;
}

// Runs one payment from the button to the start of its status check. Each early return calls
// release first, otherwise the main window would stay disabled. The steps that can fail,
// readCustomer, registerCustomer and makePaymentNumber, show their own errors.
void VirtualPos::start()
{
    if (isChecking())
        return; // the button is held meanwhile; a second payment would take the number over
    m_windows.setMainEnabled(false);
    m_windows.setPaymentEnabled(false);
    m_windows.showWait();
    auto release = [this] {
        m_windows.hideWait();
        m_windows.setMainEnabled(true);
        // After startCheck a check is running, so the payment button stays off until endCheck;
        // after an early return it comes back on.
        m_windows.setPaymentEnabled(!isChecking());
    };

    std::optional<SiteCustomer> customer = readCustomer();
    if (!customer) {
        release();
        return;
    }
    // registerCustomer writes the new site number into customer, so siteNumber below must be read
    // after it.
    if (customer->siteNumber <= 0 && !registerCustomer(*customer)) {
        release();
        return;
    }
    const int customerId = customer->id;
    const int siteNumber = customer->siteNumber;
    if (siteNumber == RegistrationFailed || siteNumber == RegistrationRefused) {
        // The code stays in WEBID, so the next attempt registers the customer again.
        Common::Error error;
        if (!logRegistrationError(customerId, siteNumber, error)) {
            // The staff would wait for a record that is not there: the dealer is told so.
            showError(error);
            release();
            return;
        }
        // Hidden before the message box, as showError does for errors; the later call in release
        // finds it already hidden.
        m_windows.hideWait();
        m_dialogs.message(u"Sanal pos işlemi yapılamıyor. Hata kaydı alındı. Sistem yöneticisi "
                          "sorunu giderip size ulaşacaktır."_s);
        release();
        return;
    }
    // The address is examined before a payment number is made, so a refused setting costs no calls
    // to the service.
    const QString refusal = paymentAddressRefusal(QUrl(siteRoot(m_settings.site)));
    if (!refusal.isEmpty()) {
        showError({refusal, {}});
        release();
        return;
    }
    QString number;
    if (!makePaymentNumber(customerId, number)) {
        release();
        return;
    }
    // Set before the window runs; resumePending compares it with the payments on file to recognise
    // the one being checked.
    m_lastPaymentNumber = number;

    PaymentPage page;
    page.address = pageAddress(m_settings.site, siteNumber, number);
    page.closingAddress = QUrl(siteRoot(m_settings.site) + u"/index.php"_s);
    page.caption = caption(number);
    page.paymentNumber = number;
    page.siteNumber = siteNumber;
    m_windows.runPaymentWindow(page);

    // The check starts however the payment window was closed, as the service and not the window
    // knows whether the payment went through. It comes before release, which decides the button's
    // state from isChecking.
    startCheck({number, {customerId, customer->name}});
    release();
    m_windows.bringMainToFront();
}

std::optional<VirtualPos::SiteCustomer> VirtualPos::readCustomer()
{
    if (!Data::currentCustomerId(m_dm)) {
        m_windows.hideWait();
        m_dialogs.error(u"Cari seçilmeden sanal pos işlemi yapılamaz."_s);
        return std::nullopt;
    }
    // One dataset is used for every payment, so it is closed before its text and parameter are set
    // again.
    Data::Dataset &query = *m_posgenel;
    query.close();
    query.setSql(CustomerSiteData);
    query.setParam(u"KOD"_s, m_dm.Cari->fieldByName(u"KOD"_s).toString());
    if (!query.open()) {
        showError(query.lastError());
        return std::nullopt;
    }
    // The customer is selected yet the query found nothing, for instance because the view has no
    // row for it; start cannot go on without id and name.
    if (query.isEmpty()) {
        showError({u"Cari bilgileri okunamadı."_s, u"VW_CARI_KART: no row for the customer"_s});
        return std::nullopt;
    }
    SiteCustomer customer;
    customer.code = query.fieldByName(u"KOD"_s).toString();
    customer.name = query.fieldByName(u"ADI"_s).toString();
    customer.mail = query.fieldByName(u"FATURA_MAIL"_s).toString();
    customer.id = query.fieldByName(u"ID"_s).toInt();
    customer.siteNumber = query.fieldByName(u"WEBID"_s).toInt();
    return customer;
}

// Asks the service for a site number and stores it in the customer's WEBID. True means that the
// exchange and the update worked, not that the site accepted the customer: the number may still be
// an error code, which start checks next.
bool VirtualPos::registerCustomer(SiteCustomer &customer)
{
    std::unique_ptr<B2BSoap> soap;
    if (!proxy(m_settings.service, soap))
        return false;
    Common::Error error;
    if (!soap->CariAc(customer.code,
                      customer.name.left(SiteNameLength),
                      customer.mail,
                      QString(),
                      customer.mail,
                      customer.id,
                      customer.siteNumber,
                      error)) {
        showError(error);
        return false;
    }
    soap.reset();
    // Stored whatever it is: an error code makes the next attempt register again.
    Data::ResultSet none;
    if (!m_dm.run(u"UPDATE CARI SET WEBID = :WEBID WHERE ID = :ID"_s,
                  {{u"WEBID"_s, customer.siteNumber}, {u"ID"_s, customer.id}},
                  none,
                  error)) {
        showError(error);
        return false;
    }
    // The open customer record was read before WEBID changed. If reading it again fails the
    // payment stops here, but the number is already stored, and a positive one spares the next
    // attempt the registration.
    if (!m_dm.Cari->refresh()) {
        showError(m_dm.Cari->lastError());
        return false;
    }
    return true;
}

// On failure error comes back rewritten for the dealer, with the registration code and the
// database's text in one message.
bool VirtualPos::logRegistrationError(int customerId, int code, Common::Error &error)
{
    Data::ResultSet none;
    if (m_dm.run(
            u"INSERT INTO B2B_POS_HATA (CARIID, HATAKOD, ZAMAN) VALUES (:CARIID, :HATAKOD, GETDATE())"_s,
            {{u"CARIID"_s, customerId}, {u"HATAKOD"_s, code}},
            none,
            error))
        return true;
    // Logged before error.text is replaced, so the log keeps the database's own wording.
    qCWarning(lcData).noquote() << "payment site registration error" << code << "of customer"
                                << customerId << "not logged:" << error.text << error.details;
    error.text = u"Sanal pos işlemi yapılamıyor. Ödeme sitesine kayıt başarısız oldu (%1) ve hata "
                 "kaydı da alınamadı: %2"_s.arg(code)
                     .arg(error.text);
    return false;
}

bool VirtualPos::makePaymentNumber(int customerId, QString &number)
{
    const QString base = PaymentNumber::make(customerId,
                                             PaymentNumber::digitsOf(
                                                 PaymentNumber::dateTimeText(m_now(), m_locale)));
    std::unique_ptr<B2BSoap> soap;
    if (!proxy(m_settings.service, soap))
        return false;
    // isTaken fills this from inside firstFree, whose result says no more than Failed; the text
    // shown below comes from here.
    Common::Error error;
    // A number is taken when the service knows it or its voucher number is in the ledger:
    // a second voucher of that number would read as already posted and never be posted.
    const auto isTaken = [&](const QString &candidate) -> std::optional<bool> {
        // The ledger is asked first, and a posted voucher settles the matter without a call to the
        // service.
        bool posted = false;
        if (!m_posting.hasVoucher(candidate, posted, error))
            return std::nullopt;
        if (posted)
            return true;
        int state = 0;
        if (!soap->OdemeDurumu(candidate, state, error))
            return std::nullopt;
        // A negative state means that the service does not know the number.
        return state >= 0;
    };
    const PaymentNumber::Search search = PaymentNumber::firstFree(base, customerId, isTaken);
    switch (search.result) {
    case PaymentNumber::Search::Result::Free:
        number = search.number;
        return true;
    case PaymentNumber::Search::Result::Failed:
        showError(error);
        return false;
    case PaymentNumber::Search::Result::Exhausted:
        break;
    }
    // Waiting helps because the number is built from the time: a later attempt starts from other
    // digits.
    showError({u"Ödeme numarası alınamadı: bu cari için üretilebilen numaralar ödeme servisinde ya "
               "da cari fişlerinde kullanılmış. Lütfen bir dakika sonra tekrar deneyin."_s,
               u"payment numbers up to %1 taken"_s.arg(search.number)});
    return false;
}

// Shows the error itself when no proxy can be made, so callers just return false.
bool VirtualPos::proxy(const QString &address, std::unique_ptr<B2BSoap> &soap)
{
    Common::Error error;
    soap = GetB2BSoap(false, address, m_settings.soap, error, nullptr, m_settings.serviceLimits);
    if (!soap)
        showError(error);
    return soap != nullptr;
}

void VirtualPos::showError(const Common::Error &error)
{
    m_windows.hideWait();
    Data::report(error, m_dialogs);
}

// Queues the current customer's payments whose checks were never concluded, and starts the first
// if nothing is running. Repeated calls are harmless to the queue: the payment being checked and
// those already waiting are skipped, so none is queued twice.
void VirtualPos::resumePending()
{
    const std::optional<int> customer = Data::currentCustomerId(m_dm);
    if (!customer)
        return;
    for (const PendingPayment &payment : m_pending.of(*customer)) {
        const bool running = isChecking() && payment.number == m_lastPaymentNumber;
        const bool queued = std::any_of(m_toResume.cbegin(),
                                        m_toResume.cend(),
                                        [&](const PendingPayment &p) {
                                            return p.number == payment.number;
                                        });
        if (!running && !queued)
            m_toResume << payment;
    }
    // With a check running, endCheck takes the next one from the queue when it is done.
    if (!isChecking())
        startNextPending();
}

void VirtualPos::startNextPending()
{
    if (m_toResume.isEmpty())
        return;
    const PendingPayment payment = m_toResume.takeFirst();
    qCInfo(lcData).noquote() << "payment" << payment.number
                             << "was not checked when the program ended; checking it now";
    // Off while old payments are checked; endCheck turns it on again once the queue is empty.
    m_windows.setPaymentEnabled(false);
    m_lastPaymentNumber = payment.number;
    startCheck(payment);
}

// Starts the worker that asks the service for state, amount and bank. The settings are copied into
// locals so that the worker never touches this object, and Answer is shared between the worker and
// the finished slot.
void VirtualPos::startCheck(const PendingPayment &payment)
{
    // Kept until the check is concluded: a program ended meanwhile checks it at its next start.
    m_pending.add(payment);
    auto answer = std::make_shared<Answer>();
    const QString address = m_settings.status;
    const PaymentServiceSettings soapSettings = m_settings.soap;
    const Common::HttpLimits limits = m_settings.serviceLimits;
    const QString paymentNumber = payment.number;
    m_check = QThread::create([answer, address, soapSettings, limits, paymentNumber] {
        // The proxy is made and used on this thread only.
        std::unique_ptr<B2BSoap> soap
            = GetB2BSoap(false, address, soapSettings, answer->error, nullptr, limits);
        if (!soap)
            return;
        // The first call that fails ends the worker, with its error left in answer for conclude.
        if (!soap->OdemeDurumu(paymentNumber, answer->state, answer->error))
            return;
        if (!soap->Tutar(paymentNumber, answer->amount, answer->error))
            return;
        // An unreadable amount counts as 1.0 here, so the bank is still asked for; conclude
        // refuses such an amount with its reason. For zero or less the payment is not made and the
        // call is spared.
        if (paymentAmount(answer->amount).value_or(1.0) > 0)
            soap->Banka(paymentNumber, answer->bank, answer->error);
    });
    m_check->setObjectName(u"PaymentStatusCheck"_s);
    // Having this object as context, the slot runs on its thread, where dialogs and the database
    // may be used.
    connect(m_check, &QThread::finished, this, [this, answer, payment] {
        // finished is emitted shortly before the thread has really ended, and deleting a running
        // QThread aborts the program.
        m_check->wait();
        delete m_check;
        // Cleared before conclude, as endCheck may start the next payment's check, which sets
        // m_check again.
        m_check = nullptr;
        conclude(payment, *answer);
    });
    m_check->start();
}

// Decides in a fixed order: a failed call, an unacceptable amount, a payment not made, then
// posting. Every path ends in endCheck exactly once, which frees the button and moves the queue
// on. Failures and a missing bank account are logged and signalled without a dialog here.
void VirtualPos::conclude(const PendingPayment &payment, const Answer &answer)
{
    const QString &paymentNumber = payment.number;
    auto logFailure = [&](const Common::Error &error) {
        // The distributor finds an approved payment that was not posted by its number.
        qCWarning(lcData).noquote()
            << "payment" << paymentNumber << "status check failed:" << error.text << error.details;
        endCheck(payment, PaymentCheckOutcome::Failed);
    };
    // Must come first: after a failed call state and amount may still hold their starting values,
    // which would read as an unpaid or malformed payment.
    if (!answer.error.isNull()) {
        logFailure(answer.error);
        return;
    }
    QString why;
    const std::optional<double> amount = paymentAmount(answer.amount, &why);
    if (!amount) {
        logFailure({u"Ödeme servisinin bildirdiği tutar kabul edilmedi."_s, why});
        return;
    }
    // Both are required: an approved state with amount 0 is not paid, nor is a positive amount in
    // state 1.
    if (*amount <= 0 || !isApproved(answer.state)) {
        m_dialogs.question(u"Ödeme başarısız."_s,
                           u"Bilgi"_s,
                           Common::Dialogs::Icon::Error,
                           Common::Dialogs::Buttons::Ok);
        endCheck(payment, PaymentCheckOutcome::NotPaid);
        return;
    }
    Common::Error error;
    // Posted for the payer saved with the payment, not for the customer selected now, who may be
    // another by the time a check is resumed.
    const PaymentPosting::Outcome posted = m_posting.postApproved(paymentNumber,
                                                                  payment.payer,
                                                                  answer.bank,
                                                                  *amount,
                                                                  error);
    switch (posted) {
    case PaymentPosting::Outcome::Failed:
        logFailure(error);
        return;
    case PaymentPosting::Outcome::NoBankAccount:
        qCWarning(lcData).noquote() << "payment" << paymentNumber << "approved through bank"
                                    << answer.bank << "which no bank account carries; not posted";
        endCheck(payment, PaymentCheckOutcome::NoBankAccount);
        return;
    // The payment is in the ledger either way, so the dealer sees the same message; the outcome
    // signalled tells the two apart.
    case PaymentPosting::Outcome::AlreadyPosted:
    case PaymentPosting::Outcome::Posted:
        m_dialogs.question(u"Ödeme başarıyla tamamlandı"_s,
                           u"Onaylandı"_s,
                           Common::Dialogs::Icon::Information,
                           Common::Dialogs::Buttons::Ok);
        endCheck(payment,
                 posted == PaymentPosting::Outcome::Posted ? PaymentCheckOutcome::Posted
                                                           : PaymentCheckOutcome::AlreadyPosted);
        return;
    }
}

void VirtualPos::endCheck(const PendingPayment &payment, PaymentCheckOutcome outcome)
{
    // Checked once: whatever the answer, it is not looked at again.
    m_pending.remove(payment.number);
    // With payments still waiting the button stays off, since startNextPending below starts
    // another check at once.
    m_windows.setPaymentEnabled(m_toResume.isEmpty());
    // Emitted before the next check begins, so listeners hear of this payment first.
    Q_EMIT checkFinished(outcome);
    startNextPending();
}

} // namespace Account
