/*
 * Calls a SOAP 1.1 payment service over HTTP and turns its answers into numbers or text.
 * GetB2BSoap checks the address, optionally reads a WSDL description to find the endpoint, and
 * builds a B2BSoap bound to that endpoint and the configured namespace. The operation methods pack
 * their name, parameters and a pointer to the caller's output into a Call, which B2BSoap::call
 * posts and decodes. Failures pass through fails(), which fills the caller's error and logs it;
 * the output is written only on success.
 */
#include "b2bsoap.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <charconv>
#include <utility>
#include <variant>

using namespace Qt::StringLiterals;

namespace Account {

Q_LOGGING_CATEGORY(lcPayment, "dealer.payment")

namespace {

// Elements are matched against these URIs exactly. A SOAP 1.2 envelope uses another URI, so
// readAnswer would find no Body in it and report the result as missing.
constexpr auto SoapNamespace = "http://schemas.xmlsoap.org/soap/envelope/"_L1;
constexpr auto WsdlNamespace = "http://schemas.xmlsoap.org/wsdl/"_L1;
constexpr auto WsdlSoapNamespace = "http://schemas.xmlsoap.org/wsdl/soap/"_L1;
constexpr char SoapContentType[] = "text/xml; charset=utf-8";
constexpr auto ServiceName = "B2B"_L1;
constexpr auto PortName = "B2BSoap"_L1;

// Addresses go to messages and the log without a user name or password they might carry.
QString shown(const QUrl &address)
{
    return address.toDisplayString(QUrl::RemoveUserInfo);
}

// The shortest text that reads back as the same float, whatever the locale: 100.1f is "100.1".
QString invariantText(float value)
{
    // No float's shortest form comes near 32 characters, so the error code of to_chars is not
    // looked at. It writes no terminating zero, hence the explicit length below. It picks the
    // shorter of plain and exponent notation: 100000.0f becomes "1e+05".
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, end - text);
}

// Judges the text alone, without a name lookup: "localhost", 127.x.x.x and ::1 count. Another host
// name that resolves to this machine does not, because QHostAddress cannot parse it and stays
// null.
bool isThisComputer(const QString &host)
{
    return host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0
           || QHostAddress(host).isLoopback();
}

// The constant false lets a caller report and leave in one statement. Both texts reach the log, so
// parameter values such as userpass must stay out of them.
bool fails(Common::Error &error, const QString &text, const QString &details)
{
    error = Common::Error{text, details};
    qCWarning(lcPayment).noquote() << text << "|" << details;
    return false;
}

// What an answer's body holds: the result element's text, a fault, or neither.
struct Answer
{
    // Unreadable is the default so that a plain Answer{}, as call() uses for an empty body,
    // already means that nothing was found.
    enum class Kind { Result, Fault, Unreadable } kind = Kind::Unreadable;
    QString text; // the result, the faultstring, or why nothing was found
};

// Expects the reader on the Fault start tag and runs to its end tag. Every child has to be
// consumed, by reading or skipping, or the loop would descend into it. Without a faultstring the
// faultcode serves as the text.
Answer readFault(QXmlStreamReader &xml)
{
    QString code;
    QString text;
    while (xml.readNextStartElement()) {
        // SOAP 1.1 leaves the fault's children unqualified.
        if (xml.name() == "faultstring"_L1)
            text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else if (xml.name() == "faultcode"_L1)
            code = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else
            xml.skipCurrentElement();
    }
    return {Answer::Kind::Fault, text.isEmpty() ? code : text};
}

// Scans start tags in document order and ignores them until soap:Body has opened, so nothing in a
// header can pass for a result. The result element matches by local name at any depth, because it
// sits inside the operation's response element.
Answer readAnswer(const QByteArray &body, const QString &resultName)
{
    QXmlStreamReader xml(body);
    bool inBody = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const bool soap = xml.namespaceUri() == SoapNamespace;
        if (!inBody) {
            inBody = soap && xml.name() == "Body"_L1;
            continue;
        }
        if (soap && xml.name() == "Fault"_L1)
            return readFault(xml);
        if (xml.name() == resultName) {
            // Without an extra argument readElementText raises an error on child elements, so a
            // result with nested markup ends as unreadable instead of as partial text.
            const QString text = xml.readElementText();
            if (xml.hasError())
                break;
            return {Answer::Kind::Result, text.trimmed()};
        }
    }
    // atEnd() is true after a parse error too, so the two ways out of the loop are told apart
    // here.
    if (xml.hasError())
        return {Answer::Kind::Unreadable, u"XML hatası: %1"_s.arg(xml.errorString())};
    return {Answer::Kind::Unreadable, u"%1 yok"_s.arg(resultName)};
}

QByteArray envelope(const QString &serviceNamespace,
                    const QString &operation,
                    const QList<std::pair<QString, QString>> &parameters)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    // Declared before the first element is started, the prefix lands on Envelope and Body shares
    // it; otherwise the writer would make up a prefix.
    const QString soap = SoapNamespace;
    xml.writeNamespace(soap, u"soap"_s);
    xml.writeStartElement(soap, u"Envelope"_s);
    xml.writeStartElement(soap, u"Body"_s);
    // Document/literal: the operation's element and its parameters in the service's namespace,
    // declared as the default one on the operation's element (a declaration made before the
    // element would land on soap:Body).
    xml.writeStartElement(operation);
    // With an empty namespace the operation and its parameters stay in no namespace at all.
    if (!serviceNamespace.isEmpty())
        xml.writeDefaultNamespace(serviceNamespace);
    // Parameters go out in list order, and the writer escapes characters such as & and < in their
    // values.
    for (const auto &[name, value] : parameters)
        xml.writeTextElement(name, value);
    // Closes the operation, Body and Envelope, which are all still open.
    xml.writeEndDocument();
    return bytes;
}

// The location of service "B2B", port "B2BSoap" in a service description, resolved against the
// description's own address; empty when it has none.
QUrl describedEndpoint(const QByteArray &description,
                       const QUrl &descriptionAddress,
                       QString &problem)
{
    QXmlStreamReader xml(description);
    // Compares the namespace URI and local name, so the prefixes a description chooses do not
    // matter.
    auto is = [&xml](QLatin1StringView ns, QLatin1StringView name) {
        return xml.namespaceUri() == ns && xml.name() == name;
    };
    auto named = [&xml](QLatin1StringView name) {
        return xml.attributes().value("name"_L1) == name;
    };
    QString location;
    if (xml.readNextStartElement() && is(WsdlNamespace, "definitions"_L1)) {
        // Each level skips the elements it does not want as a whole, which keeps the reader among
        // siblings. The search ends with the first matching port that yields a location; a
        // matching port without one lets it go on.
        while (location.isEmpty() && xml.readNextStartElement()) {
            if (!is(WsdlNamespace, "service"_L1) || !named(ServiceName)) {
                xml.skipCurrentElement();
                continue;
            }
            while (location.isEmpty() && xml.readNextStartElement()) {
                if (!is(WsdlNamespace, "port"_L1) || !named(PortName)) {
                    xml.skipCurrentElement();
                    continue;
                }
                // Reads the port to its end, so if it held several soap:address elements the last
                // would win. The attributes must be taken before the skip moves the reader on.
                while (xml.readNextStartElement()) {
                    if (is(WsdlSoapNamespace, "address"_L1))
                        location = xml.attributes().value("location"_L1).toString().trimmed();
                    xml.skipCurrentElement();
                }
            }
        }
    }
    if (xml.hasError()) {
        problem = u"XML hatası: %1"_s.arg(xml.errorString());
        return {};
    }
    if (location.isEmpty()) {
        problem = u"%1 hizmetinin %2 adresi yok"_s.arg(ServiceName, PortName);
        return {};
    }
    // An absolute location replaces the description's address. A relative one keeps its host:
    // "/b.asmx" found at "/a/x.asmx?wsdl" gives "/b.asmx" on the same server.
    return descriptionAddress.resolved(QUrl(location, QUrl::StrictMode));
}

} // namespace

struct B2BSoap::Call
{
    QString operation;
    QList<std::pair<QString, QString>> parameters;
    // Points at the caller's variable, which must outlive the call. The pointer's type selects the
    // conversion: whole number, float or untouched digits.
    std::variant<int *, float *, QString *> result;
};

B2BSoap::B2BSoap(const QUrl &endpoint,
                 const QString &serviceNamespace,
                 QNetworkAccessManager *transport,
                 Common::HttpLimits limits)
    : m_endpoint(endpoint)
    , m_namespace(serviceNamespace)
    , m_transport(transport)
    , m_limits(limits)
{
    // A transport passed in stays the caller's and must live as long as calls are made; one is
    // created and owned here only when none is given.
    if (!m_transport) {
        m_ownTransport = std::make_unique<QNetworkAccessManager>();
        m_transport = m_ownTransport.get();
    }
}

B2BSoap::~B2BSoap() = default;

bool B2BSoap::OdemeDurumu(const QString &odemeid, int &result, Common::Error &error)
{
    Call c{u"OdemeDurumu"_s, {{u"odemeid"_s, odemeid}}, &result};
    return call(c, error);
}

// True means only that the service answered with a whole number. An answer such as -1 also arrives
// in result with true, so the caller has to judge the value.
bool B2BSoap::CariAc(const QString &name_,
                     const QString &lastname,
                     const QString &username,
                     const QString &userpass,
                     const QString &email,
                     int vodraid,
                     int &result,
                     Common::Error &error)
{
    Call c{u"CariAc"_s,
           {{u"name"_s, name_},
            {u"lastname"_s, lastname},
            {u"username"_s, username},
            {u"userpass"_s, userpass},
            {u"email"_s, email},
            {u"vodraid"_s, QString::number(vodraid)}},
           &result};
    return call(c, error);
}

bool B2BSoap::Banka(const QString &odemeid, int &result, Common::Error &error)
{
    Call c{u"Banka"_s, {{u"odemeid"_s, odemeid}}, &result};
    return call(c, error);
}

// A float keeps about seven significant digits: "1234567.89" is stored as 1234567.875. The text
// overload below keeps the digits as sent.
bool B2BSoap::Tutar(const QString &odemeid, float &result, Common::Error &error)
{
    Call c{u"Tutar"_s, {{u"odemeid"_s, odemeid}}, &result};
    return call(c, error);
}

// Does not check that the text is a number, so the caller must parse it and handle failure.
bool B2BSoap::Tutar(const QString &odemeid, QString &decimalText, Common::Error &error)
{
    Call c{u"Tutar"_s, {{u"odemeid"_s, odemeid}}, &decimalText};
    return call(c, error);
}

bool B2BSoap::taksit(int bankaid, float tutar, int &result, Common::Error &error)
{
    Call c{u"taksit"_s,
           {{u"bankaid"_s, QString::number(bankaid)}, {u"tutar"_s, invariantText(tutar)}},
           &result};
    return call(c, error);
}

bool B2BSoap::call(Call &call, Common::Error &error)
{
    // Cleared first, so an error left from an earlier call cannot outlast a success.
    error = {};
    // Names the address and operation but no parameters, since this text goes to the log.
    const QString where = u"%1 %2"_s.arg(shown(m_endpoint), call.operation);
    if (const QString refusal = paymentAddressRefusal(m_endpoint); !refusal.isEmpty())
        return fails(error, refusal, where);

    // SOAP 1.1 names the action in a quoted header.
    const QByteArray action = '"' + (m_namespace + call.operation).toUtf8() + '"';
    // Action and envelope use the same namespace and operation. They are joined with nothing
    // between, so any "/" before the operation must come from the namespace.
    const Common::HttpReply reply = Common::httpPost(m_endpoint,
                                                     envelope(m_namespace,
                                                              call.operation,
                                                              call.parameters),
                                                     SoapContentType,
                                                     {{"SOAPAction", action}},
                                                     m_limits,
                                                     m_transport);

    const QString resultName = call.operation + u"Result"_s;
    // A fault comes with any status (500 as a rule), so the body is read before the status counts.
    const Answer answer = reply.body.isEmpty() ? Answer{} : readAnswer(reply.body, resultName);
    if (answer.kind == Answer::Kind::Fault)
        return fails(error, u"Ödeme servisi hata bildirdi: %1"_s.arg(answer.text), where);
    // Comes after the fault check, so a fault's own text wins over the bare status. A result
    // element in a failed reply is not used.
    if (!reply.ok())
        return fails(error, u"Ödeme servisine ulaşılamadı (%1)."_s.arg(reply.reason()), where);
    const QString unreadable = u"Ödeme servisinin yanıtı anlaşılamadı."_s;
    if (answer.kind != Answer::Kind::Result)
        return fails(error, unreadable, where + u": "_s + answer.text);

    // Text such as "12.5" for an int, or a number out of range, leaves ok false and the caller's
    // variable unchanged.
    bool ok = false;
    if (int *const *number = std::get_if<int *>(&call.result)) {
        const int value = answer.text.toInt(&ok);
        if (ok)
            **number = value;
    } else if (float *const *single = std::get_if<float *>(&call.result)) {
        const float value = answer.text.toFloat(&ok);
        if (ok)
            **single = value;
    } else {
        // Read by the caller, which knows what the number means.
        ok = true;
        *std::get<QString *>(call.result) = answer.text.trimmed();
    }
    if (!ok)
        return fails(error,
                     unreadable,
                     u"%1: %2 sayı değil: %3"_s.arg(where, resultName, answer.text));
    return true;
}

// Returns an empty string when the address may be used, otherwise the message to show. Plain http
// passes only for this computer, so other hosts need https.
QString paymentAddressRefusal(const QUrl &address)
{
    if (!address.isValid() || address.host().isEmpty()) {
        // An invalid address keeps no text of its own to show.
        return u"Ödeme adresi geçersiz: %1"_s.arg(address.isEmpty()   ? u"(boş)"_s
                                                  : address.isValid() ? shown(address)
                                                                      : u"(okunamıyor)"_s);
    }
    const QString scheme = address.scheme().toLower();
    if (scheme == u"https"_s || (scheme == u"http"_s && isThisComputer(address.host())))
        return {};
    return u"Ödeme adresi güvenli değil (https ile başlamalı): %1"_s.arg(shown(address));
}

std::unique_ptr<B2BSoap> GetB2BSoap(bool readDescription,
                                    const QString &address,
                                    const PaymentServiceSettings &settings,
                                    Common::Error &error,
                                    QNetworkAccessManager *transport,
                                    Common::HttpLimits limits)
{
    error = {};
    QString given = address.trimmed();
    // The suffix is added only to the configured default; a given address must already point at
    // the description when readDescription is set.
    if (given.isEmpty() && !settings.defaultAddress.trimmed().isEmpty())
        given = settings.defaultAddress.trimmed() + (readDescription ? u"?wsdl"_s : QString());
    const QUrl url(given, QUrl::StrictMode);
    if (const QString refusal = paymentAddressRefusal(url); !refusal.isEmpty()) {
        fails(error, refusal, u"B2BSoap"_s);
        return nullptr;
    }
    if (!readDescription)
        return std::make_unique<B2BSoap>(url, settings.serviceNamespace, transport, limits);

    // Redirects are not followed, so the description comes from the address just checked, against
    // which relative locations are resolved.
    const Common::HttpReply description = Common::httpGet(url,
                                                          limits,
                                                          Common::Redirects::NotFollowed,
                                                          transport);
    const QString unreadable = u"Ödeme servisinin tanımı okunamadı (%1)."_s;
    if (!description.ok()) {
        fails(error, unreadable.arg(description.reason()), shown(url));
        return nullptr;
    }
    QString problem;
    const QUrl endpoint = describedEndpoint(description.body, url, problem);
    if (endpoint.isEmpty()) {
        fails(error, unreadable.arg(u"hizmet adresi bulunamadı"_s), shown(url) + u": "_s + problem);
        return nullptr;
    }
    // The description names the address the calls go to: it must be as safe as the one given.
    if (const QString refusal = paymentAddressRefusal(endpoint); !refusal.isEmpty()) {
        fails(error, refusal, u"tanım: "_s + shown(url));
        return nullptr;
    }
    // Only the endpoint comes from the description; the namespace is still the configured one.
    return std::make_unique<B2BSoap>(endpoint, settings.serviceNamespace, transport, limits);
}

} // namespace Account
