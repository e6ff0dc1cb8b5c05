#include "b2bsoap.h"

#include <QNetworkAccessManager>

namespace Account {

B2BSoap::B2BSoap(const QUrl &endpoint, const QString &serviceNamespace,
                 QNetworkAccessManager *transport, Common::HttpLimits limits)
    : m_endpoint(endpoint), m_namespace(serviceNamespace), m_transport(transport), m_limits(limits)
{
}
B2BSoap::~B2BSoap() = default;
bool B2BSoap::OdemeDurumu(const QString &, int &, Common::Error &) { return false; }
bool B2BSoap::CariAc(const QString &, const QString &, const QString &, const QString &,
                     const QString &, int, int &, Common::Error &) { return false; }
bool B2BSoap::Banka(const QString &, int &, Common::Error &) { return false; }
bool B2BSoap::Tutar(const QString &, float &, Common::Error &) { return false; }
bool B2BSoap::taksit(int, float, int &, Common::Error &) { return false; }
QString paymentAddressRefusal(const QUrl &) { return {}; }
std::unique_ptr<B2BSoap> GetB2BSoap(bool, const QString &, const PaymentServiceSettings &,
                                    Common::Error &, QNetworkAccessManager *) { return {}; }

} // namespace Account
