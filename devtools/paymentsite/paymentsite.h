#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace DevTools {

// The distributor's payment site as the client sees it, for trying the program and for tests:
// the SOAP service "B2B" (OdemeDurumu, CariAc, Banka, Tutar, taksit) at "/Service2.asmx" (also
// with "?wsdl", which the status check posts to), the payment page at
// "/?temp=tahsilat&userID=…&siparisID=…" whose "Öde" button records a payment and redirects to
// "/index.php", and "/index.php". Its state lives in memory. It listens on 127.0.0.1.
class PaymentSite : public QObject
{
    Q_OBJECT
public:
    struct Payment
    {
        int state = 0;     // OdemeDurumu: 2, 3, 4 approved
        double amount = 0; // Tutar
        int bank = 0;      // Banka
    };
    struct Customer
    {
        QString name; // the element "name": the customer code
        QString lastname;
        QString username;
        QString userpass;
        QString email;
        int vodraid = 0;
        int number = 0; // the answer given
    };
    struct Request
    {
        QString operation;  // the body's first element, e.g. "CariAc"
        QString soapAction; // the SOAPAction header, quotes removed
        QString path;       // with its query, e.g. "/Service2.asmx?wsdl"
        QByteArray contentType;
        QByteArray body;
    };
    // How the service answers.
    enum class Mode {
        Normal,
        Fault,     // every operation answers HTTP 500 with a SOAP fault
        HttpError, // every operation answers HTTP 500 without a SOAP body
        Stall,     // takes the request and never answers
        CutOff,    // announces a longer body than it sends, then closes
    };

    // port 0: a free port.
    explicit PaymentSite(const QString &serviceNamespace = QStringLiteral("http://tempuri.org/"),
                         quint16 port = 0,
                         QObject *parent = nullptr);
    ~PaymentSite() override;

    bool isListening() const;
    quint16 port() const;
    QString url() const;            // "http://127.0.0.1:<port>": the payment site address
    QString serviceAddress() const; // url() + "/Service2.asmx"
    QString statusAddress() const;  // serviceAddress() + "?wsdl"

    void setMode(Mode mode);
    QString faultText() const; // the faultstring of Mode::Fault
    // The next registrations answer this (−1, −100, 0 …) instead of a new customer number.
    void setRegistrationAnswer(std::optional<int> answer);
    // The number the next successful registration gets (then counting up).
    void setNextCustomerNumber(int number);
    // The bank number and amount the payment page's form offers.
    void setPageBank(int bank);
    void setPageAmount(double amount);

    void setPayment(const QString &odemeid, const Payment &payment);
    std::optional<Payment> payment(const QString &odemeid) const;
    QList<Customer> customers() const;
    QList<Request> requests() const;
    void clearRequests();

Q_SIGNALS:
    // A request reached the service (the operation is empty when its body was no SOAP call).
    void called(const QString &operation);
    // The "Öde" form was posted for this payment number.
    void paid(const QString &odemeid);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace DevTools
