#pragma once

#include "common/error.h"
#include "common/httpget.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace Account {

// What one call of the payment service may cost: the whole exchange ends within the time-out,
// and an answer above the size limit is refused.
inline constexpr Common::HttpLimits PaymentServiceLimits{std::chrono::seconds{30}, 1 << 20};

// Where the payment service is and how it is named (b2b.ini [Payment]).
struct PaymentServiceSettings
{
    QString serviceNamespace; // the SOAP namespace; the action is namespace + operation
    QString defaultAddress;   // used when a step names no address
};

// The payment site's SOAP web service "B2B", port B2BSoap: SOAP 1.1, document/literal, UTF-8.
// Each call is one synchronous POST (a local event loop that serves the network and repaints but
// takes no user input). A transport error, an HTTP error, a SOAP fault or an answer without its
// result element fails the call with `error` set (the fault's own text for a fault); a result
// value is passed on as the service gave it. A proxy belongs to the thread that made it.
class B2BSoap
{
public:
    // Every request is posted to endpoint. With no transport a manager of the proxy's own is used.
    B2BSoap(const QUrl &endpoint,
            const QString &serviceNamespace,
            QNetworkAccessManager *transport = nullptr,
            Common::HttpLimits limits = PaymentServiceLimits);
    ~B2BSoap();
    B2BSoap(const B2BSoap &) = delete;
    B2BSoap &operator=(const B2BSoap &) = delete;

    const QUrl &endpoint() const { return m_endpoint; }
    const QString &serviceNamespace() const { return m_namespace; }

    // The state of a payment number: negative unknown (free), 2, 3, 4 approved, other values not
    // completed.
    bool OdemeDurumu(const QString &odemeid, int &result, Common::Error &error);
    // Registers a customer on the site; the site's customer number, or −1 / −100. name_ goes on
    // the wire as the element "name".
    bool CariAc(const QString &name_,
                const QString &lastname,
                const QString &username,
                const QString &userpass,
                const QString &email,
                int vodraid,
                int &result,
                Common::Error &error);
    // The number of the bank the payment went through.
    bool Banka(const QString &odemeid, int &result, Common::Error &error);
    // The amount paid under the number, in Turkish lira (single precision on the wire).
    bool Tutar(const QString &odemeid, float &result, Common::Error &error);
    // The same amount as the service wrote it, so that no binary rounding comes in between.
    bool Tutar(const QString &odemeid, QString &decimalText, Common::Error &error);
    // Part of the contract; the program never calls it.
    bool taksit(int bankaid, float tutar, int &result, Common::Error &error);

private:
    struct Call;
    bool call(Call &call, Common::Error &error);

    QUrl m_endpoint;
    QString m_namespace;
    QNetworkAccessManager *m_transport;
    std::unique_ptr<QNetworkAccessManager> m_ownTransport;
    Common::HttpLimits m_limits;
};

// Whether an address may be used for the payment site or service: https, or plain http only
// towards this computer (127.0.0.0/8, ::1, localhost), such as the development site. Empty when
// it may; otherwise the Turkish text that says why not.
QString paymentAddressRefusal(const QUrl &address);

// A proxy for one step. An empty address takes settings.defaultAddress (with "?wsdl" when
// readDescription is set). With readDescription set the address is the service description's
// location: it is read and the proxy binds to the address of service "B2B", port "B2BSoap".
// Otherwise the address is the endpoint itself. nullptr with `error` set when the address is
// refused (see paymentAddressRefusal) or the description cannot be read or has no such port.
// limits apply to the description's GET and to every call of the proxy.
std::unique_ptr<B2BSoap> GetB2BSoap(bool readDescription,
                                    const QString &address,
                                    const PaymentServiceSettings &settings,
                                    Common::Error &error,
                                    QNetworkAccessManager *transport = nullptr,
                                    Common::HttpLimits limits = PaymentServiceLimits);

} // namespace Account
