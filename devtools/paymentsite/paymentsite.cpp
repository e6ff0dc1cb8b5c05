/*
 * Runs a payment page and a SOAP service on one local HTTP server, over state held in memory. The
 * page posts its form to pay(), which stores an approved payment under its number, and the service
 * answers state, amount and bank from that store. serve() records a call, checks it against the
 * Operations table and writes what result() gives, while description() builds the WSDL from the
 * same table. In a mode other than Normal, posted service calls go to misbehave() once recorded;
 * the page and the WSDL are not affected.
 */
#include "paymentsite.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <span>
#include <vector>

using namespace Qt::StringLiterals;
using StatusCode = QHttpServerResponder::StatusCode;

namespace DevTools {

namespace {

// The SOAP 1.1 envelope namespace. readCall() compares against it, so a SOAP 1.2 envelope counts
// as unreadable.
constexpr auto SoapNamespace = "http://schemas.xmlsoap.org/soap/envelope/"_L1;
constexpr auto WsdlNamespace = "http://schemas.xmlsoap.org/wsdl/"_L1;
constexpr auto WsdlSoapNamespace = "http://schemas.xmlsoap.org/wsdl/soap/"_L1;
constexpr auto SchemaNamespace = "http://www.w3.org/2001/XMLSchema"_L1;
constexpr auto HttpTransport = "http://schemas.xmlsoap.org/soap/http"_L1;

// Each path serves both as a route and in what is handed out: the service address, the form's
// action and the redirect after paying. Changing the constant changes both.
constexpr char ServicePath[] = "/Service2.asmx";
constexpr char PayPath[] = "/odeme";
constexpr char DonePath[] = "/index.php";

constexpr char XmlType[] = "text/xml; charset=utf-8";
constexpr char HtmlType[] = "text/html; charset=utf-8";
constexpr char TextType[] = "text/plain; charset=utf-8";

constexpr int FirstCustomerNumber = 812;
constexpr int DefaultPageBank = 1;
constexpr double DefaultPageAmount = 100.0;
// The banks the payment page offers besides the one it preselects.
constexpr int OfferedBanks[] = {1, 2, 3};
// OdemeDurumu of a payment made on the page: approved.
constexpr int ApprovedState = 2;
// Answers of unknown numbers and of the never-called instalment operation.
constexpr int UnknownPaymentState = -1;
constexpr int InstalmentAnswer = 1;
// The cut-off answer announces this many bytes more than it sends before hanging up.
constexpr int MissingBytes = 100;

// The wire contract of the service: parameters in order with their schema types.
struct Parameter
{
    // Compared exactly, together with the position, when a call is checked.
    const char *name;
    // Goes into the WSDL behind the schema prefix and selects the check in serve(), which tests
    // "int" and "float" and lets other types through as text.
    const char *type;
};
struct Operation
{
    // Also the stem of other names: for Banka the SOAPAction ends in Banka, and the answer is
    // BankaResponse with BankaResult inside.
    const char *name;
    // A view of one of the constant arrays below, which live as long as the program.
    std::span<const Parameter> parameters;
    const char *resultType;
};
constexpr Parameter ByPaymentNumber[] = {{"odemeid", "string"}};
constexpr Parameter Registration[] = {{"name", "string"},
                                      {"lastname", "string"},
                                      {"username", "string"},
                                      {"userpass", "string"},
                                      {"email", "string"},
                                      {"vodraid", "int"}};
constexpr Parameter Instalment[] = {{"bankaid", "int"}, {"tutar", "float"}};
// A row added here is accepted by serve() and described in the WSDL at once, but result() needs a
// branch for it too, or it will answer InstalmentAnswer.
constexpr Operation Operations[] = {
    {"OdemeDurumu", ByPaymentNumber, "int"},
    {"CariAc", Registration, "int"},
    {"Banka", ByPaymentNumber, "int"},
    {"Tutar", ByPaymentNumber, "float"},
    {"taksit", Instalment, "int"},
};

const Operation *findOperation(QStringView name)
{
    // The comparison respects case. The pointer leads into the constant table, so the caller does
    // not free it.
    for (const Operation &operation : Operations) {
        if (name == QLatin1StringView(operation.name))
            return &operation;
    }
    return nullptr;
}

// The shortest text that reads back as the same float, as a service writes xsd:float.
QString floatText(float value)
{
    // std::to_chars() would write "nan" and "inf", while xsd:float spells them NaN, INF and -INF.
    if (std::isnan(value))
        return u"NaN"_s;
    if (std::isinf(value))
        return value < 0 ? u"-INF"_s : u"INF"_s;
    char text[32];
    // No terminating zero is written, so the length comes from the end pointer. 100.0f gives "100"
    // and 0.5f gives "0.5".
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, end - text);
}

// A request's body element and its children, as sent.
struct SoapCall
{
    QString operation;
    // Namespace of the body's element; serve() compares it with the service's own.
    QString ns;
    // A list and not a map, because serve() checks the order of the parameters as well as their
    // names.
    QList<std::pair<QString, QString>> parameters;
};

// Fills call as it reads and returns false if the text is not a well-formed envelope with an
// element in its Body. After a late error call keeps what was read, so the record can still name
// the operation.
bool readCall(const QByteArray &body, SoapCall &call)
{
    QXmlStreamReader xml(body);
    auto isSoap = [&xml](QLatin1StringView name) {
        return xml.namespaceUri() == SoapNamespace && xml.name() == name;
    };
    if (!xml.readNextStartElement() || !isSoap("Envelope"_L1))
        return false;
    bool found = false;
    while (!found && xml.readNextStartElement()) {
        if (!isSoap("Body"_L1)) {
            xml.skipCurrentElement(); // a header
            continue;
        }
        // A Body without an element names no operation.
        if (!xml.readNextStartElement())
            return false;
        found = true;
        call.operation = xml.name().toString();
        call.ns = xml.namespaceUri().toString();
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            // readElementText() raises an error when a parameter contains child elements, so
            // nested values make the call unreadable.
            call.parameters.append({name, xml.readElementText()});
        }
    }
    // Reads on to the end so that broken XML behind the call is noticed as well. An error also
    // ends this loop.
    while (!xml.atEnd())
        xml.readNext();
    return found && !xml.hasError();
}

// Wraps whatever writeBody writes in Envelope and Body. writeEndDocument() closes the elements
// still open, so a callback may leave its own open.
QByteArray inEnvelope(const std::function<void(QXmlStreamWriter &)> &writeBody)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    const QString soap = SoapNamespace;
    // Declared before an element exists, so the writer places it on the Envelope and uses the
    // prefix for the later SOAP elements.
    xml.writeNamespace(soap, u"soap"_s);
    xml.writeStartElement(soap, u"Envelope"_s);
    xml.writeStartElement(soap, u"Body"_s);
    writeBody(xml);
    xml.writeEndDocument();
    return bytes;
}

QByteArray resultAnswer(const QString &ns, const QString &operation, const QString &value)
{
    return inEnvelope([&](QXmlStreamWriter &xml) {
        // The declaration goes on the response element, as a service writes it.
        xml.writeStartElement(operation + u"Response"_s);
        xml.writeDefaultNamespace(ns);
        // Written without a prefix, so it falls under the default namespace declared on its
        // parent.
        xml.writeTextElement(operation + u"Result"_s, value);
    });
}

QByteArray faultAnswer(const QString &code, const QString &text)
{
    return inEnvelope([&](QXmlStreamWriter &xml) {
        xml.writeStartElement(SoapNamespace, u"Fault"_s);
        // The fault code is a qualified name inside text, which the writer does not manage. It
        // relies on inEnvelope() declaring exactly the prefix "soap".
        xml.writeTextElement(u"faultcode"_s, u"soap:"_s + code);
        xml.writeTextElement(u"faultstring"_s, text);
        xml.writeTextElement(u"detail"_s, QString());
    });
}

// The title is escaped here, but content goes in as finished HTML, so callers must escape the
// values they put into it. Both are filled in one pass, so a "%1" inside content stays as it is.
QByteArray page(const QString &title, const QString &content)
{
    return uR"(<!DOCTYPE html>
<html lang="tr">
<head>
<meta charset="utf-8">
<title>%1</title>
<style>
body { font-family: sans-serif; margin: 2em auto; max-width: 28em; color: #222; }
h1 { font-size: 1.4em; border-bottom: 2px solid #c00; padding-bottom: .3em; }
label { display: block; margin-top: 1em; }
input, select { display: block; width: 100%; padding: .4em; box-sizing: border-box; }
button { margin-top: 1.5em; padding: .5em 2.5em; font-size: 1.1em; }
.note { color: #777; font-size: .85em; margin-top: 2em; }
</style>
</head>
<body>
<h1>%1</h1>
%2
</body>
</html>
)"_s.arg(title.toHtmlEscaped(), content)
        .toUtf8();
}

bool isPaymentNumber(const QString &text)
{
    // Refuses an empty text, signs, blanks and letters. The page can therefore put an accepted
    // number into its HTML without escaping.
    return !text.isEmpty()
           && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

// A form's fields, as a browser posts them (application/x-www-form-urlencoded).
QUrlQuery formFields(const QByteArray &body)
{
    QByteArray encoded = body;
    // QUrlQuery does not read '+' as a blank, so it is rewritten before parsing. A real plus sign
    // arrives as %2B and is untouched.
    encoded.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(encoded));
}

void answerText(QHttpServerResponder &responder, const QString &text, StatusCode status)
{
    responder.write(text.toUtf8(), TextType, status);
}

} // namespace

struct PaymentSite::Private
{
    Private(PaymentSite *site, const QString &serviceNamespace)
        : q(site)
        , ns(serviceNamespace)
    {}

    // The public object, used to emit its signals and to ask for its addresses; not owned.
    PaymentSite *q;
    QString ns;
    QHttpServer server;
    // 0 as long as the site is not listening.
    quint16 port = 0;
    Mode mode = Mode::Normal;
    // When set, each registration gets this number and the counter below stands still.
    std::optional<int> registrationAnswer;
    int nextCustomerNumber = FirstCustomerNumber;
    // The bank and amount the form starts with. They do not limit what may be posted.
    int pageBank = DefaultPageBank;
    double pageAmount = DefaultPageAmount;
    // Keyed by payment number; a later payment under the same number replaces the earlier one.
    QHash<QString, Payment> payments;
    QList<Customer> customers;
    // Posted service calls in order of arrival, including refused and unreadable ones, until
    // clearRequests().
    QList<Request> requests;
    // Answers that are never finished keep their responders (and so their connections) here.
    std::vector<std::unique_ptr<QHttpServerResponder>> held;

    void serve(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    void misbehave(const SoapCall &call, QHttpServerResponder &&responder);
    QString result(const Operation &operation, const QList<std::pair<QString, QString>> &values);
    QByteArray description() const;
    void paymentPage(const QHttpServerRequest &request, QHttpServerResponder &&responder) const;
    void pay(const QHttpServerRequest &request, QHttpServerResponder &&responder);
};

// Handles one posted service call and gives one answer at most. The checks run from the envelope
// to the operation, the SOAPAction and the parameters, and the first that fails is the one
// reported.
void PaymentSite::Private::serve(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const QUrl url = request.url();
    QString action = QString::fromUtf8(request.value("SOAPAction")).trimmed();
    // Clients usually send this header in quotes. The size test keeps a lone quote from counting
    // as both the opening and the closing one.
    if (action.size() >= 2 && action.startsWith(u'"') && action.endsWith(u'"'))
        action = action.mid(1, action.size() - 2);
    SoapCall call;
    const bool readable = readCall(request.body(), call);
    // Recorded before any check, so the list also shows what was refused.
    requests.append(Request{call.operation,
                            action,
                            url.path() + (url.hasQuery() ? u"?"_s + url.query() : QString()),
                            request.value("Content-Type"),
                            request.body()});
    // Emitted before the mode is read: a directly connected slot that calls setMode() already
    // affects this call.
    Q_EMIT q->called(call.operation);

    if (mode != Mode::Normal) {
        misbehave(call, std::move(responder));
        return;
    }
    // SOAP 1.1 sends faults with HTTP status 500. The responder can answer once, so each use is
    // followed by a return.
    auto refuse = [&responder](const QString &why) {
        responder.write(faultAnswer(u"Client"_s, why), XmlType, StatusCode::InternalServerError);
    };
    if (!readable) {
        refuse(u"İstek bir SOAP zarfı değil."_s);
        return;
    }
    // A known name in a foreign namespace is treated like an unknown operation.
    const Operation *operation = call.ns == ns ? findOperation(call.operation) : nullptr;
    if (!operation) {
        refuse(u"Bilinmeyen işlem: {%1}%2"_s.arg(call.ns, call.operation));
        return;
    }
    // The namespace and name are joined with nothing between them, just as description() publishes
    // the soapAction.
    if (action != ns + call.operation) {
        refuse(u"SOAPAction tanınmadı: %1"_s.arg(action));
        return;
    }
    if (call.parameters.size() != qsizetype(operation->parameters.size())) {
        refuse(u"%1 için %2 parametre beklenir."_s.arg(call.operation)
                   .arg(operation->parameters.size()));
        return;
    }
    // Goes by position: a taksit call with tutar before bankaid is refused at parameter 1, even
    // though both names are known. Numbers use a decimal point, so "1,5" fails as a float.
    for (qsizetype i = 0; i < call.parameters.size(); ++i) {
        const Parameter &expected = operation->parameters[std::size_t(i)];
        const auto &[name, value] = call.parameters[i];
        bool ok = true;
        if (qstrcmp(expected.type, "int") == 0)
            value.toInt(&ok);
        else if (qstrcmp(expected.type, "float") == 0)
            value.toFloat(&ok);
        if (name != QLatin1StringView(expected.name) || !ok) {
            refuse(u"%1. parametre %2 olmalı: <%3>%4</%3>"_s.arg(i + 1)
                       .arg(QLatin1StringView(expected.name), name, value));
            return;
        }
    }
    // The parameter count and the numeric types are settled here, and result() relies on that.
    responder.write(resultAnswer(ns, call.operation, result(*operation, call.parameters)), XmlType);
}

// Answers as the mode demands, whatever the call contained, even when it could not be read.
void PaymentSite::Private::misbehave(const SoapCall &call, QHttpServerResponder &&responder)
{
    switch (mode) {
    case Mode::Normal:
        break;
    case Mode::Fault:
        // A well-formed SOAP fault carrying the text that faultText() returns, unlike HttpError
        // below, whose body is plain text.
        responder.write(faultAnswer(u"Server"_s, q->faultText()),
                        XmlType,
                        StatusCode::InternalServerError);
        break;
    case Mode::HttpError:
        answerText(responder, u"Sunucu hatası"_s, StatusCode::InternalServerError);
        break;
    case Mode::Stall:
        // Nothing is written. The client waits until it gives up or the site is destroyed.
        held.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
        break;
    case Mode::CutOff: {
        // Written by hand: the responder would send the length that the body really has.
        QTcpSocket *socket = responder.socket();
        // Keeps the responder after its socket was fetched, since it must not be asked for
        // anything once moved.
        held.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
        const QByteArray body = resultAnswer(ns, call.operation, u"0"_s);
        // With a body of 300 bytes the header promises 400, so the client sees the connection end
        // 100 bytes early.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + QByteArray(XmlType)
                      + "\r\nContent-Length: " + QByteArray::number(body.size() + MissingBytes)
                      + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the pending bytes are written, so the client receives the whole short
        // body first.
        socket->disconnectFromHost();
        break;
    }
    }
}

// Computes the text of one answer. The values are in the order of the operation's table row, which
// is why they are read by index.
QString PaymentSite::Private::result(const Operation &operation,
                                     const QList<std::pair<QString, QString>> &values)
{
    const QString name = QLatin1StringView(operation.name);
    const QString first = values.value(0).second;
    if (name == u"OdemeDurumu"_s)
        return QString::number(payments.contains(first) ? payments[first].state
                                                        : UnknownPaymentState);
    if (name == u"Tutar"_s)
        return floatText(float(payments.value(first).amount));
    if (name == u"Banka"_s)
        return QString::number(payments.value(first).bank);
    if (name == u"CariAc"_s) {
        // The order follows the Registration table; the number is filled in next.
        Customer customer{values[0].second,
                          values[1].second,
                          values[2].second,
                          values[3].second,
                          values[4].second,
                          values[5].second.toInt(),
                          0};
        // Without a fixed answer the first customer gets 812 and the next 813. The customer is
        // stored either way, also when the fixed answer is negative.
        customer.number = registrationAnswer ? *registrationAnswer : nextCustomerNumber++;
        customers.append(customer);
        return QString::number(customer.number);
    }
    return QString::number(InstalmentAnswer);
}

// The service's description: every operation of the contract, and where to post them.
QByteArray PaymentSite::Private::description() const
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    const QString wsdl = WsdlNamespace;
    const QString soap = WsdlSoapNamespace;
    const QString schema = SchemaNamespace;
    // The parts refer to each other by name: service to binding, binding to portType, portType to
    // messages, messages to schema elements. A name changed in one place must be changed where it
    // is referred to as well.
    xml.writeStartDocument();
    xml.writeNamespace(wsdl, u"wsdl"_s);
    xml.writeNamespace(soap, u"soap"_s);
    xml.writeNamespace(schema, u"s"_s);
    // Attribute values such as "tns:Banka" use this prefix as plain text, so it has to be declared
    // explicitly.
    xml.writeNamespace(ns, u"tns"_s);
    xml.writeStartElement(wsdl, u"definitions"_s);
    xml.writeAttribute(u"targetNamespace"_s, ns);

    auto element = [&](const QString &name, const char *type, const char *minOccurs) {
        xml.writeEmptyElement(schema, u"element"_s);
        xml.writeAttribute(u"minOccurs"_s, QLatin1StringView(minOccurs));
        xml.writeAttribute(u"maxOccurs"_s, u"1"_s);
        xml.writeAttribute(u"name"_s, name);
        xml.writeAttribute(u"type"_s, u"s:"_s + QLatin1StringView(type));
    };
    // Writes a named element whose type is a sequence, lets children() fill it and closes the
    // three levels it opened.
    auto sequence = [&](const QString &name, const std::function<void()> &children) {
        xml.writeStartElement(schema, u"element"_s);
        xml.writeAttribute(u"name"_s, name);
        xml.writeStartElement(schema, u"complexType"_s);
        xml.writeStartElement(schema, u"sequence"_s);
        children();
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    };
    xml.writeStartElement(wsdl, u"types"_s);
    xml.writeStartElement(schema, u"schema"_s);
    // Places the parameter and result elements in the service's namespace, which matches how
    // resultAnswer() writes its result.
    xml.writeAttribute(u"elementFormDefault"_s, u"qualified"_s);
    xml.writeAttribute(u"targetNamespace"_s, ns);
    for (const Operation &operation : Operations) {
        const QString name = QLatin1StringView(operation.name);
        sequence(name, [&] {
            for (const Parameter &parameter : operation.parameters)
                element(QLatin1StringView(parameter.name),
                        parameter.type,
                        qstrcmp(parameter.type, "string") == 0 ? "0" : "1");
        });
        sequence(name + u"Response"_s,
                 [&] { element(name + u"Result"_s, operation.resultType, "1"); });
    }
    xml.writeEndElement();
    xml.writeEndElement();

    for (const Operation &operation : Operations) {
        const QString name = QLatin1StringView(operation.name);
        // For Banka this gives the message BankaSoapIn, pointing to tns:Banka, and BankaSoapOut,
        // pointing to tns:BankaResponse.
        for (const auto &[suffix, part] : {std::pair{u"SoapIn"_s, name},
                                           std::pair{u"SoapOut"_s, QString(name + u"Response"_s)}}) {
            xml.writeStartElement(wsdl, u"message"_s);
            xml.writeAttribute(u"name"_s, name + suffix);
            xml.writeEmptyElement(wsdl, u"part"_s);
            xml.writeAttribute(u"name"_s, u"parameters"_s);
            xml.writeAttribute(u"element"_s, u"tns:"_s + part);
            // Closes the message; the part was written as an empty element and needs no end.
            xml.writeEndElement();
        }
    }

    xml.writeStartElement(wsdl, u"portType"_s);
    xml.writeAttribute(u"name"_s, u"B2BSoap"_s);
    for (const Operation &operation : Operations) {
        const QString name = QLatin1StringView(operation.name);
        xml.writeStartElement(wsdl, u"operation"_s);
        xml.writeAttribute(u"name"_s, name);
        xml.writeEmptyElement(wsdl, u"input"_s);
        xml.writeAttribute(u"message"_s, u"tns:"_s + name + u"SoapIn"_s);
        xml.writeEmptyElement(wsdl, u"output"_s);
        xml.writeAttribute(u"message"_s, u"tns:"_s + name + u"SoapOut"_s);
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(wsdl, u"binding"_s);
    xml.writeAttribute(u"name"_s, u"B2BSoap"_s);
    xml.writeAttribute(u"type"_s, u"tns:B2BSoap"_s);
    xml.writeEmptyElement(soap, u"binding"_s);
    xml.writeAttribute(u"transport"_s, HttpTransport);
    for (const Operation &operation : Operations) {
        const QString name = QLatin1StringView(operation.name);
        xml.writeStartElement(wsdl, u"operation"_s);
        xml.writeAttribute(u"name"_s, name);
        xml.writeEmptyElement(soap, u"operation"_s);
        // Must stay the same text that serve() compares with the SOAPAction header.
        xml.writeAttribute(u"soapAction"_s, ns + name);
        xml.writeAttribute(u"style"_s, u"document"_s);
        for (const QString &direction : {u"input"_s, u"output"_s}) {
            xml.writeStartElement(wsdl, direction);
            xml.writeEmptyElement(soap, u"body"_s);
            xml.writeAttribute(u"use"_s, u"literal"_s);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(wsdl, u"service"_s);
    xml.writeAttribute(u"name"_s, u"B2B"_s);
    xml.writeStartElement(wsdl, u"port"_s);
    xml.writeAttribute(u"name"_s, u"B2BSoap"_s);
    xml.writeAttribute(u"binding"_s, u"tns:B2BSoap"_s);
    xml.writeEmptyElement(soap, u"address"_s);
    // Contains the port in use, so a client that follows the description reaches this very
    // instance.
    xml.writeAttribute(u"location"_s, q->serviceAddress());
    // Also closes the port, service and definitions elements left open above.
    xml.writeEndDocument();
    return bytes;
}

void PaymentSite::Private::paymentPage(const QHttpServerRequest &request,
                                       QHttpServerResponder &&responder) const
{
    const QUrlQuery query = request.query();
    if (query.queryItemValue(u"temp"_s) != u"tahsilat"_s) {
        answerText(responder, u"Bilinmeyen sayfa: temp=tahsilat olmalı."_s, StatusCode::BadRequest);
        return;
    }
    const QString user = query.queryItemValue(u"userID"_s, QUrl::FullyDecoded);
    bool userOk = false;
    // Only tests that the user is a whole number. The page shows the text as it was sent, escaped.
    user.toInt(&userOk);
    if (!userOk) {
        answerText(responder,
                   u"Kullanıcı numarası (userID) eksik ya da geçersiz."_s,
                   StatusCode::BadRequest);
        return;
    }
    const QString payment = query.queryItemValue(u"siparisID"_s, QUrl::FullyDecoded);
    if (!isPaymentNumber(payment)) {
        answerText(responder,
                   u"Ödeme numarası (siparisID) eksik ya da geçersiz."_s,
                   StatusCode::BadRequest);
        return;
    }

    QList<int> banks(std::begin(OfferedBanks), std::end(OfferedBanks));
    // With page bank 7 the list becomes 1, 2, 3, 7 and 7 is preselected; with bank 2 nothing is
    // added.
    if (!banks.contains(pageBank))
        banks.append(pageBank);
    std::sort(banks.begin(), banks.end());
    QString options;
    for (const int bank : std::as_const(banks)) {
        // The first arg() fills both places of the bank number, the second the selected mark.
        options += u"<option value=\"%1\"%2>Banka %1</option>"_s.arg(bank).arg(
            bank == pageBank ? u" selected"_s : QString());
    }
    // The payment and user numbers travel on as hidden fields, since pay() sees only what the form
    // posts. The amount is written with a point and two decimals, as in "100.00".
    const QString form = uR"(<p>Kullanıcı: <b>%1</b><br>Ödeme numarası: <b>%2</b></p>
<form method="post" action="%3">
<input type="hidden" name="siparisID" value="%2">
<input type="hidden" name="userID" value="%1">
<label>Tutar (TL)<input name="tutar" value="%4" inputmode="decimal"></label>
<label>Banka<select name="banka">%5</select></label>
<button type="submit">Öde</button>
</form>
<p class="note">Geliştirme ödeme sitesi: kart bilgisi istenmez, ödeme onaylanmış sayılır.</p>)"_s
                             .arg(user.toHtmlEscaped(),
                                  payment,
                                  QLatin1StringView(PayPath),
                                  QString::number(pageAmount, 'f', 2),
                                  options);
    responder.write(page(u"Sanal Pos Tahsilat"_s, form), HtmlType);
}

void PaymentSite::Private::pay(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const QUrlQuery fields = formFields(request.body());
    const QString number = fields.queryItemValue(u"siparisID"_s, QUrl::FullyDecoded).trimmed();
    if (!isPaymentNumber(number)) {
        answerText(responder,
                   u"Ödeme numarası (siparisID) eksik ya da geçersiz."_s,
                   StatusCode::BadRequest);
        return;
    }
    bool amountOk = false;
    // Accepts a decimal comma: "12,50" becomes 12.5. Thousands separators are not understood, so
    // "1.234,50" turns into "1.234.50" and is refused.
    const double amount = fields.queryItemValue(u"tutar"_s, QUrl::FullyDecoded)
                              .trimmed()
                              .replace(u',', u'.')
                              .toDouble(&amountOk);
    if (!amountOk || !std::isfinite(amount) || amount < 0) {
        answerText(responder, u"Tutar bir sayı olmalı (örneğin 100.00)."_s, StatusCode::BadRequest);
        return;
    }
    bool bankOk = false;
    const int bank = fields.queryItemValue(u"banka"_s, QUrl::FullyDecoded).trimmed().toInt(&bankOk);
    // Any positive number will do; the banks offered on the page are not consulted.
    if (!bankOk || bank <= 0) {
        answerText(responder, u"Banka numarası eksik ya da geçersiz."_s, StatusCode::BadRequest);
        return;
    }
    // Stored before paid() is emitted, because receivers look the payment up by its number.
    payments.insert(number, Payment{ApprovedState, amount, bank});
    // The browser fetches the closing page with a GET, so reloading that page does not post the
    // payment again.
    responder.write({{"Location", DonePath}}, StatusCode::Found);
    Q_EMIT q->paid(number);
}

PaymentSite::PaymentSite(const QString &serviceNamespace, quint16 port, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this, serviceNamespace))
{
    // The routes are set up before listen() below, so the first request already finds them.
    QHttpServer &server = d->server;
    server.route(QLatin1StringView(ServicePath),
                 QHttpServerRequest::Method::Post,
                 [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                     d->serve(request, std::move(responder));
                 });
    server.route(QLatin1StringView(ServicePath),
                 QHttpServerRequest::Method::Get,
                 [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                     // Only a query with "wsdl" gets the description; otherwise a 404 tells the
                     // visitor where it is.
                     if (request.query().hasQueryItem(u"wsdl"_s))
                         responder.write(d->description(), XmlType);
                     else
                         answerText(responder,
                                    u"Servisin tanımı: %1?wsdl"_s.arg(serviceAddress()),
                                    StatusCode::NotFound);
                 });
    server.route(u"/"_s,
                 QHttpServerRequest::Method::Get,
                 [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                     d->paymentPage(request, std::move(responder));
                 });
    server.route(QLatin1StringView(PayPath),
                 QHttpServerRequest::Method::Post,
                 [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                     d->pay(request, std::move(responder));
                 });
    server.route(QLatin1StringView(DonePath),
                 QHttpServerRequest::Method::Get,
                 [](QHttpServerResponder &&responder) {
                     responder.write(page(u"Ödemeniz alındı."_s,
                                          u"<p>Bu pencereyi kapatabilirsiniz.</p>"_s),
                                     HtmlType);
                 });
    // listen() returns the port in use, also when 0 asked for a free one, and 0 when it fails.
    // isListening() rests on that.
    d->port = server.listen(QHostAddress::LocalHost, port);
}

// Defined here, where Private is complete, because the unique_ptr needs the full type to delete
// it.
PaymentSite::~PaymentSite() = default;

bool PaymentSite::isListening() const
{
    return d->port != 0;
}

quint16 PaymentSite::port() const
{
    return d->port;
}

QString PaymentSite::url() const
{
    // Meaningful only while listening; otherwise the address ends in port 0.
    return u"http://127.0.0.1:%1"_s.arg(d->port);
}

QString PaymentSite::serviceAddress() const
{
    return url() + QLatin1StringView(ServicePath);
}

QString PaymentSite::statusAddress() const
{
    return serviceAddress() + u"?wsdl"_s;
}

void PaymentSite::setMode(Mode mode)
{
    // Counts from the next service call on. Connections already held by an earlier mode stay held.
    d->mode = mode;
}

QString PaymentSite::faultText() const
{
    return u"Sunucu hatası: test"_s;
}

void PaymentSite::setRegistrationAnswer(std::optional<int> answer)
{
    // nullopt returns to counting, from where the counter stopped.
    d->registrationAnswer = answer;
}

void PaymentSite::setNextCustomerNumber(int number)
{
    // Has no visible effect while a fixed registration answer is set.
    d->nextCustomerNumber = number;
}

void PaymentSite::setPageBank(int bank)
{
    d->pageBank = bank;
}

void PaymentSite::setPageAmount(double amount)
{
    d->pageAmount = amount;
}

void PaymentSite::setPayment(const QString &odemeid, const Payment &payment)
{
    // Stores the payment directly, without checking the number and without emitting paid().
    d->payments.insert(odemeid, payment);
}

std::optional<PaymentSite::Payment> PaymentSite::payment(const QString &odemeid) const
{
    const auto found = d->payments.constFind(odemeid);
    if (found == d->payments.constEnd())
        return std::nullopt;
    // A copy, so later changes to the store do not show in it.
    return *found;
}

QList<PaymentSite::Customer> PaymentSite::customers() const
{
    return d->customers;
}

QList<PaymentSite::Request> PaymentSite::requests() const
{
    return d->requests;
}

void PaymentSite::clearRequests()
{
    // Empties only the record of calls; payments, customers and the customer counter stay.
    d->requests.clear();
}

} // namespace DevTools
