#include "paymentsite.h"

namespace DevTools {

struct PaymentSite::Private
{
};

PaymentSite::PaymentSite(const QString &, quint16, QObject *parent) : QObject(parent), d(new Private) {}
PaymentSite::~PaymentSite() = default;
bool PaymentSite::isListening() const { return false; }
quint16 PaymentSite::port() const { return 0; }
QString PaymentSite::url() const { return {}; }
QString PaymentSite::serviceAddress() const { return {}; }
QString PaymentSite::statusAddress() const { return {}; }
void PaymentSite::setMode(Mode) {}
QString PaymentSite::faultText() const { return {}; }
void PaymentSite::setRegistrationAnswer(std::optional<int>) {}
void PaymentSite::setNextCustomerNumber(int) {}
void PaymentSite::setPageBank(int) {}
void PaymentSite::setPageAmount(double) {}
void PaymentSite::setPayment(const QString &, const Payment &) {}
std::optional<PaymentSite::Payment> PaymentSite::payment(const QString &) const { return {}; }
QList<PaymentSite::Customer> PaymentSite::customers() const { return {}; }
QList<PaymentSite::Request> PaymentSite::requests() const { return {}; }
void PaymentSite::clearRequests() {}

} // namespace DevTools
