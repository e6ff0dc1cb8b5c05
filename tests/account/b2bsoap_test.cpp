// The payment service client against the development payment site on 127.0.0.1: what each
// operation puts on the wire, what it makes of the answers, every way a call fails, which
// addresses it accepts, and the service description it binds through.

#include "account/b2bsoap.h"
#include "devtools/paymentsite/paymentsite.h"
#include "support/deadport.h"
#include "support/loopbacksite.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Account::B2BSoap;
using Common::Error;
using DevTools::PaymentSite;
using Mode = DevTools::PaymentSite::Mode;

namespace {

// The trailing slash matters: the expected SOAPAction is this text with the operation's name
// joined straight on, and nothing is put between the two.
constexpr char Namespace[] = "http://tempuri.org/";
constexpr char EnvelopeNamespace[] = "http://schemas.xmlsoap.org/soap/envelope/";
// Failures are waited for this long at the most, so a stalled answer ends the test quickly.
constexpr Common::HttpLimits QuickLimits{1500ms, 1 << 20};

// Without an argument the default address is empty, so only the address handed to GetB2BSoap can
// decide where a call goes. The tests of the default pass one here.
Account::PaymentServiceSettings settings(const QString &defaultAddress = {})
{
    return {QString::fromLatin1(Namespace), defaultAddress};
}

using Children = QList<std::pair<QString, QString>>;

// A request body as the service reads it: the envelope, the operation's element, its children.
struct WireCall
{
    QString problem; // empty when the body has the document/literal shape
    QString operation;
    // Kept as a list in wire order, not as a map, so that comparing two of them also catches
    // swapped or repeated parameters.
    Children children;
};

// Walks the body once with a pull reader, so each check relies on the position the one before left
// behind. The first mismatch ends the walk and gives a WireCall with only problem set; callers
// must look at problem before the other fields.
WireCall readWire(const QByteArray &body)
{
    WireCall call;
    auto broken = [](const QString &why) { return WireCall{why, {}, {}}; };
    QXmlStreamReader xml(body);
    // Compares the namespace and the local name and leaves the prefix out, so the client may
    // choose whatever prefix it likes for the envelope.
    auto at = [&xml](const char *ns, const char *name) {
        return xml.namespaceUri() == QLatin1StringView(ns) && xml.name() == QLatin1StringView(name);
    };
    if (!xml.readNextStartElement() || !at(EnvelopeNamespace, "Envelope"))
        return broken(u"no soap:Envelope"_s);
    // Only the very next child is looked at: an envelope with a soap:Header in front of the body
    // would be reported as broken here.
    if (!xml.readNextStartElement() || !at(EnvelopeNamespace, "Body"))
        return broken(u"no soap:Body as the envelope's first child"_s);
    if (!xml.readNextStartElement())
        return broken(u"empty soap:Body"_s);
    if (xml.namespaceUri() != QLatin1StringView(Namespace))
        return broken(u"operation in namespace '%1'"_s.arg(xml.namespaceUri()));
    // The reader lists only what the current element itself declares, so this must be read before
    // moving on to the parameters. A default declaration has an empty prefix: xmlns="..." on the
    // operation passes, while a prefixed one, or one inherited from the envelope, does not.
    const QXmlStreamNamespaceDeclarations declared = xml.namespaceDeclarations();
    if (declared.size() != 1 || !declared.first().prefix().isEmpty())
        return broken(u"the service's namespace is not the operation element's default one"_s);
    call.operation = xml.name().toString();
    // readElementText() leaves the reader on the parameter's end tag, so the next round finds its
    // sibling, and the loop stops at the operation's end tag. An empty element gives an empty text
    // and still counts as a child. An element nested in a parameter raises a reader error, which
    // the hasError() check below reports.
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() != QLatin1StringView(Namespace))
            return broken(u"parameter %1 in namespace '%2'"_s.arg(xml.name(), xml.namespaceUri()));
        const QString name = xml.name().toString();
        call.children.append({name, xml.readElementText()});
    }
    // The reader now stands on the operation's end tag: one more step either finds a second
    // element in the body or stops at the body's end.
    if (xml.readNextStartElement())
        return broken(u"more than the operation in soap:Body"_s);
    // Reads the rest only to make the parser judge it: a missing end tag or text after the
    // envelope shows up as an error. atEnd() is also true once an error has occurred, so the loop
    // ends for a malformed body too.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return broken(xml.errorString());
    return call;
}

// Failure reports and test names name the case, not its bytes.
template<typename Case>
requires requires(const Case &c)
{
    c.name;
}
// gtest finds this through the namespace of the case types, which is why it stands beside them.
// The constraint keeps it to types with a name member, so other parameter types keep gtest's own
// printing.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}
// gtest takes only letters, digits and underscores in these names and wants them unique within a
// suite, so a new case needs a name of that form.
constexpr auto caseName = [](const auto &info) { return std::string(info.param.name); };

// gtest builds a new fixture object for each test, so each starts with its own site: payments,
// modes and recorded requests do not carry over, and the request counts can be exact.
class PaymentService : public ::testing::Test
{
protected:
    // A fatal failure in SetUp() makes gtest skip the test's body, so no test runs against a site
    // that is not listening.
    void SetUp() override { ASSERT_TRUE(site.isListening()); }

    // Makes a proxy without reading the service description. A failure is reported here with its
    // text, but the null pointer is still returned, so callers assert on it before use. EXPECT is
    // needed because ASSERT can't be used in a function that returns a value.
    std::unique_ptr<B2BSoap> proxy(const QString &address,
                                   Common::HttpLimits limits = Account::PaymentServiceLimits)
    {
        Error error;
        auto made = Account::GetB2BSoap(false, address, settings(), error, nullptr, limits);
        EXPECT_TRUE(made) << qPrintable(error.text);
        return made;
    }

    PaymentSite site;
};

// --- what goes on the wire and what comes back --------------------------------------------

struct WireCase
{
    const char *name;
    // May be left empty when the site needs no preparation; the test checks for that, since
    // calling an empty std::function throws.
    std::function<void(PaymentSite &)> prepare;
    std::function<bool(B2BSoap &, double &, Error &)> call;
    const char *operation;
    // The parameters expected on the wire, in their order.
    Children children;
    // A double, so that int and float operations fit one table. Both types widen to double without
    // loss, and so the test can compare exactly.
    double result;
};

class Operations : public PaymentService, public ::testing::WithParamInterface<WireCase>
{};

// An int or float result, handed over as the double the table expects.
template<typename T, typename Call>
bool into(double &out, Call call)
{
    // Value-initialised because out is written even when the call fails: a call that leaves its
    // result alone then hands on 0 and not an undefined value. The returned bool says whether the
    // number counts.
    T value{};
    const bool ok = call(value);
    out = value;
    return ok;
}

// One call per case, checked from both ends: first what the client made of the answer, then what
// the site recorded of the request. The recorded body is parsed again by readWire(), so the
// comparison is of parameters and not of how the client formats its XML.
TEST_P(Operations, SendsTheContractAndReadsTheResult)
{
    const WireCase &c = GetParam();
    if (c.prepare)
        c.prepare(site);
    const auto service = proxy(site.serviceAddress());
    ASSERT_TRUE(service);

    double result = 0;
    Error error;
    ASSERT_TRUE(c.call(*service, result, error)) << qPrintable(error.text);
    EXPECT_TRUE(error.isNull());
    EXPECT_EQ(result, c.result);

    const QList<PaymentSite::Request> requests = site.requests();
    // Must be fatal, since first() below needs an entry. Exactly one also shows that the client
    // did not repeat the call.
    ASSERT_EQ(requests.size(), 1);
    const PaymentSite::Request &request = requests.first();
    EXPECT_EQ(request.path, u"/Service2.asmx"_s);
    EXPECT_EQ(request.soapAction, QLatin1StringView(Namespace) + QLatin1StringView(c.operation));
    EXPECT_EQ(request.contentType, "text/xml; charset=utf-8");
    const WireCall wire = readWire(request.body);
    // Stops here for a malformed body, whose operation and children are empty and would only add
    // misleading failures. The raw body is printed for the search.
    ASSERT_TRUE(wire.problem.isEmpty()) << qPrintable(wire.problem) << "\n"
                                        << request.body.constData();
    EXPECT_EQ(wire.operation, QLatin1StringView(c.operation));
    EXPECT_EQ(wire.children, c.children);
}

// CariAc's parameters as the program fills them: the mail address twice, no password.
Children registration(const QString &code, const QString &name, const QString &mail, int id)
{
    // The order counts twice: callRegistration() picks the values by index, and the wire
    // comparison expects the elements in this sequence. The number is kept as text, as it appears
    // in the request.
    return {{u"name"_s, code},
            {u"lastname"_s, name},
            {u"username"_s, mail},
            {u"userpass"_s, {}},
            {u"email"_s, mail},
            {u"vodraid"_s, QString::number(id)}};
}

// Makes the call from the same kind of list that the wire is compared with, so a case states its
// values in one form. All six entries must be there. The last is turned back into an int: "-7" is
// passed as -7 and must reach the wire as "-7" again.
bool callRegistration(B2BSoap &service, const Children &c, double &result, Error &error)
{
    return into<int>(result, [&](int &value) {
        return service.CariAc(c[0].second,
                              c[1].second,
                              c[2].second,
                              c[3].second,
                              c[4].second,
                              c[5].second.toInt(),
                              value,
                              error);
    });
}

// Turkish letters and XML's own characters, which must arrive as they are.
QString longName()
{
    // The ampersand and the angle brackets would break the XML if pasted in raw. readWire() undoes
    // the escaping, so comparing with this same text proves that nothing was lost or escaped
    // twice.
    return u"Şükrü Öztürk Oto Yedek Parça & Aksesuar <Çağlayan> Ticaret Limited Şirketi"_s;
}

INSTANTIATE_TEST_SUITE_P(
    Wire,
    Operations,
    ::testing::Values(
        WireCase{"ApprovedPaymentState",
                 [](PaymentSite &site) {
                     // The braces hold state, amount and bank in that order: OdemeDurumu is to
                     // read the 3 here, where Tutar would read 250.5 and Banka 7.
                     site.setPayment(u"123411705"_s, {3, 250.5, 7});
                 },
                 [](B2BSoap &s, double &r, Error &e) {
                     return into<int>(r,
                                      [&](int &v) { return s.OdemeDurumu(u"123411705"_s, v, e); });
                 },
                 "OdemeDurumu",
                 {{u"odemeid"_s, u"123411705"_s}},
                 3},
        // a number the service does not know is free: the answer is negative
        WireCase{"UnknownPaymentNumberIsNegative",
                 {},
                 [](B2BSoap &s, double &r, Error &e) {
                     // No payment was set for this number. The call itself still succeeds with a
                     // null error; only the value -1 tells the caller that the service does not
                     // know the number.
                     return into<int>(r, [&](int &v) { return s.OdemeDurumu(u"5511705"_s, v, e); });
                 },
                 "OdemeDurumu",
                 {{u"odemeid"_s, u"5511705"_s}},
                 -1},
        // the first parameter is "name" on the wire; texts are escaped, not pasted
        WireCase{"RegistrationGetsTheNextCustomerNumber",
                 {},
                 [](B2BSoap &s, double &r, Error &e) {
                     // No answer is set on the site, so it hands out a number of its own: 812 for
                     // the first registration on a fresh site.
                     return callRegistration(s,
                                             registration(u"120.01.0042"_s,
                                                          longName(),
                                                          u"muhasebe@oto.example"_s,
                                                          1234),
                                             r,
                                             e);
                 },
                 "CariAc",
                 registration(u"120.01.0042"_s, longName(), u"muhasebe@oto.example"_s, 1234),
                 812},
        // only -1 and -100 are error codes, which the caller decides: 0 is a customer number
        WireCase{"RegistrationAnsweringZero",
                 [](PaymentSite &site) { site.setRegistrationAnswer(0); },
                 [](B2BSoap &s, double &r, Error &e) {
                     // The id is negative to show that its sign survives the trip. The 0 must come
                     // back as a successful result, not be mistaken for a missing one.
                     return callRegistration(s,
                                             registration(u"K1"_s, u"Ad"_s, u"a@b.example"_s, -7),
                                             r,
                                             e);
                 },
                 "CariAc",
                 registration(u"K1"_s, u"Ad"_s, u"a@b.example"_s, -7),
                 0},
        WireCase{"RegistrationErrorCodePassedOn",
                 [](PaymentSite &site) { site.setRegistrationAnswer(-100); },
                 [](B2BSoap &s, double &r, Error &e) {
                     // With no mail address, username and email are still expected as empty
                     // elements; leaving them out would shorten the list and fail the comparison.
                     // The -100 arrives as an ordinary result, with the call returning true.
                     return callRegistration(s, registration(u"K1"_s, u"Ad"_s, {}, 1), r, e);
                 },
                 "CariAc",
                 registration(u"K1"_s, u"Ad"_s, {}, 1),
                 -100},
        WireCase{"Bank",
                 [](PaymentSite &site) {
                     // State, amount and bank are three different numbers, so reading the wrong
                     // one of them could not pass for the expected 12.
                     site.setPayment(u"77"_s, {2, 10, 12});
                 },
                 [](B2BSoap &s, double &r, Error &e) {
                     return into<int>(r, [&](int &v) { return s.Banka(u"77"_s, v, e); });
                 },
                 "Banka",
                 {{u"odemeid"_s, u"77"_s}},
                 12},
        // single precision on the wire: 100.1 comes back as the float nearest to it
        WireCase{"AmountAsFloat",
                 [](PaymentSite &site) {
                     // 100.1 has no exact binary form. The nearest float is about 100.0999985, so
                     // the exact comparison needs double(100.1f) as the expected value; plain
                     // 100.1 would fail.
                     site.setPayment(u"78"_s, {2, 100.1, 1});
                 },
                 [](B2BSoap &s, double &r, Error &e) {
                     return into<float>(r, [&](float &v) { return s.Tutar(u"78"_s, v, e); });
                 },
                 "Tutar",
                 {{u"odemeid"_s, u"78"_s}},
                 double(100.1f)},
        WireCase{"AmountOfUnknownNumberIsZero",
                 {},
                 [](B2BSoap &s, double &r, Error &e) {
                     // Unlike the state, which turns negative, the amount of an unknown number is
                     // plain 0. The amount alone therefore can't tell an unknown number from a
                     // payment of nothing.
                     return into<float>(r, [&](float &v) { return s.Tutar(u"79"_s, v, e); });
                 },
                 "Tutar",
                 {{u"odemeid"_s, u"79"_s}},
                 0},
        // the float parameter in invariant form, whatever the locale
        WireCase{"Instalment",
                 {},
                 [](B2BSoap &s, double &r, Error &e) {
                     // The text must be the short "100.1": neither the widened 100.0999985 nor
                     // "100,1" with a Turkish decimal comma would match the expected child.
                     return into<int>(r, [&](int &v) { return s.taksit(3, 100.1f, v, e); });
                 },
                 "taksit",
                 {{u"bankaid"_s, u"3"_s}, {u"tutar"_s, u"100.1"_s}},
                 1}),
    caseName);

// With the description not asked for, an address ending in "?wsdl" is not shortened: the query
// stays in the path the call is posted to. DescriptionNamesTheEndpoint shows the other way, where
// the same address leads to an endpoint without it.
TEST_F(PaymentService, StatusAddressIsPostedToAsItStands)
{
    site.setPayment(u"900"_s, {4, 1, 1});
    const auto service = proxy(site.statusAddress());
    ASSERT_TRUE(service);
    int state = 0;
    Error error;
    ASSERT_TRUE(service->OdemeDurumu(u"900"_s, state, error)) << qPrintable(error.text);
    EXPECT_EQ(state, 4);
    ASSERT_EQ(site.requests().size(), 1);
    EXPECT_EQ(site.requests().first().path, u"/Service2.asmx?wsdl"_s);
}

// --- failures ------------------------------------------------------------------------------

struct FailureCase
{
    const char *name;
    Mode mode;
    const char *text; // the error text, or its start when it ends in "("
};

class Failures : public PaymentService, public ::testing::WithParamInterface<FailureCase>
{};

// For each way the site can misbehave, the call must return false, leave the result alone, give
// the user a fixed text and put the technical facts into details.
TEST_P(Failures, FailTheCallWithAMessage)
{
    const FailureCase &c = GetParam();
    site.setMode(c.mode);
    const auto service = proxy(site.serviceAddress(), QuickLimits);
    ASSERT_TRUE(service);

    // A value no answer here contains, so any write to the result during a failed call shows up
    // below. Starting from 0 could hide a reset to zero.
    int state = 12345;
    Error error;
    EXPECT_FALSE(service->OdemeDurumu(u"1"_s, state, error));
    EXPECT_EQ(state, 12345) << "a failed call handed over a result";
    const QString expected = QString::fromUtf8(c.text);
    // A case text ending in "(" leaves the reason open, because its wording comes from the network
    // layer. Only the fixed start and the closing ")." are compared then; other texts must match
    // whole.
    if (expected.endsWith(u'(')) {
        EXPECT_TRUE(error.text.startsWith(expected) && error.text.endsWith(u")."_s))
            << qPrintable(error.text);
    } else {
        EXPECT_EQ(error.text, expected);
    }
    // The details must name both the address and the operation, so that a report can be traced to
    // the failing call.
    EXPECT_TRUE(error.details.contains(site.serviceAddress())) << qPrintable(error.details);
    EXPECT_TRUE(error.details.contains(u"OdemeDurumu"_s)) << qPrintable(error.details);
}

// StalledAnswer runs until the 1500 ms of QuickLimits are over, so those limits set how long this
// suite takes.
INSTANTIATE_TEST_SUITE_P(
    Site,
    Failures,
    ::testing::Values(
        FailureCase{"SoapFault", Mode::Fault, "Ödeme servisi hata bildirdi: Sunucu hatası: test"},
        FailureCase{"HttpErrorWithoutSoap",
                    Mode::HttpError,
                    "Ödeme servisine ulaşılamadı (HTTP 500)."},
        FailureCase{"StalledAnswer", Mode::Stall, "Ödeme servisine ulaşılamadı (zaman aşımı)."},
        // a result inside a body that ends before its announced length is not taken
        FailureCase{"BodyCutOff", Mode::CutOff, "Ödeme servisine ulaşılamadı ("}),
    caseName);

// Making the proxy succeeds although nobody answers at the address, since no description is read;
// the failure appears only with the first call. Callers therefore can't take a non-null proxy as a
// sign that the service is up.
TEST(PaymentServiceDown, CallFailsAsUnreachable)
{
    DeadPort down;
    ASSERT_TRUE(down.isListening());
    Error error;
    const auto service = Account::GetB2BSoap(false,
                                             down.url() + u"/Service2.asmx"_s,
                                             settings(),
                                             error,
                                             nullptr,
                                             QuickLimits);
    ASSERT_TRUE(service);
    int state = 0;
    EXPECT_FALSE(service->OdemeDurumu(u"1"_s, state, error));
    EXPECT_TRUE(error.text.startsWith(u"Ödeme servisine ulaşılamadı ("_s))
        << qPrintable(error.text);
}

struct AnswerCase
{
    const char *name;
    // When false, content is the whole answer, which lets a case break or rearrange the envelope
    // itself.
    bool inEnvelope; // content goes into soap:Body
    const char *content;
    const char *text;
};

class Answers : public ::testing::TestWithParam<AnswerCase>
{};

// Answers the development site never gives, from a site that serves fixed bytes.
TEST_P(Answers, OnlyAWellFormedResultCounts)
{
    // The proxy is built directly here, not through GetB2BSoap, so the case is about reading the
    // answer alone. The site serves the same bytes whatever the request says.
    LoopbackSite site;
    ASSERT_TRUE(site.isListening());
    const AnswerCase &c = GetParam();
    const QByteArray body
        = c.inEnvelope ? "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                             + QByteArray(c.content) + "</soap:Body></soap:Envelope>"
                       : QByteArray(c.content);
    site.setFile(u"Service2.asmx"_s, body, "text/xml; charset=utf-8");
    B2BSoap service(QUrl(site.url() + u"/Service2.asmx"_s),
                    QString::fromLatin1(Namespace),
                    nullptr,
                    QuickLimits);
    int state = 12345;
    Error error;
    EXPECT_FALSE(service.OdemeDurumu(u"1"_s, state, error));
    // Even an answer that holds a number in the wrong place, such as the 2 of another operation,
    // must not reach the caller's variable.
    EXPECT_EQ(state, 12345);
    EXPECT_EQ(error.text, QString::fromUtf8(c.text));
}

// Apart from the fault, all cases end in one and the same text, so the user is not shown which
// part was wrong. ResultEmpty matters most for callers: an empty element must fail the call and
// not be read as 0, which would be a valid number.
INSTANTIATE_TEST_SUITE_P(
    Fixed,
    Answers,
    ::testing::Values(
        AnswerCase{"NotXml",
                   false,
                   "<html><body>Bakımdayız",
                   "Ödeme servisinin yanıtı anlaşılamadı."},
        AnswerCase{"NoResultElement",
                   true,
                   "<OdemeDurumuResponse xmlns=\"http://tempuri.org/\"/>",
                   "Ödeme servisinin yanıtı anlaşılamadı."},
        AnswerCase{"ResultOfAnotherOperation",
                   true,
                   "<TutarResponse xmlns=\"http://tempuri.org/\"><TutarResult>2</TutarResult>"
                   "</TutarResponse>",
                   "Ödeme servisinin yanıtı anlaşılamadı."},
        AnswerCase{"ResultNotANumber",
                   true,
                   "<OdemeDurumuResponse xmlns=\"http://tempuri.org/\"><OdemeDurumuResult>"
                   "iki</OdemeDurumuResult></OdemeDurumuResponse>",
                   "Ödeme servisinin yanıtı anlaşılamadı."},
        AnswerCase{"ResultEmpty",
                   true,
                   "<OdemeDurumuResponse xmlns=\"http://tempuri.org/\"><OdemeDurumuResult/>"
                   "</OdemeDurumuResponse>",
                   "Ödeme servisinin yanıtı anlaşılamadı."},
        AnswerCase{"ResultOutsideTheBody",
                   false,
                   "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                   "<soap:Header><OdemeDurumuResult>2</OdemeDurumuResult></soap:Header>"
                   "<soap:Body/></soap:Envelope>",
                   "Ödeme servisinin yanıtı anlaşılamadı."},
        // a fault is a fault whatever status it came with
        AnswerCase{"FaultWithStatus200",
                   true,
                   "<soap:Fault><faultcode>soap:Client</faultcode>"
                   "<faultstring>Geçersiz ödeme numarası</faultstring></soap:Fault>",
                   "Ödeme servisi hata bildirdi: Geçersiz ödeme numarası"}),
    caseName);

// --- addresses -----------------------------------------------------------------------------

struct AddressCase
{
    const char *name;
    const char *address;
    const char *refusal; // "" : accepted; otherwise the start of the text
};

class Addresses : public ::testing::TestWithParam<AddressCase>
{};

// Checks two entries against each other: paymentAddressRefusal() judges the address alone, and
// GetB2BSoap must refuse exactly the same ones with the same text. A change to one that the other
// does not follow fails here.
TEST_P(Addresses, PlainHttpOnlyTowardsThisComputer)
{
    const AddressCase &c = GetParam();
    const QString address = QString::fromUtf8(c.address);
    // StrictMode makes QUrl reject a malformed address, where its default mode would try to repair
    // it first.
    const QString refusal = Account::paymentAddressRefusal(QUrl(address, QUrl::StrictMode));
    const QString expected = QString::fromUtf8(c.refusal);
    // An accepted address needs its own branch: every string starts with the empty string, so
    // startsWith("") would pass even when the address was refused.
    EXPECT_TRUE(expected.isEmpty() ? refusal.isEmpty() : refusal.startsWith(expected))
        << qPrintable(refusal);

    Error error;
    const auto service = Account::GetB2BSoap(false, address, settings(), error);
    EXPECT_EQ(bool(service), expected.isEmpty());
    // Holds for accepted addresses too: both texts are empty then.
    EXPECT_EQ(error.text, refusal);
    if (service) {
        EXPECT_EQ(service->endpoint(), QUrl(address));
    }
}

// The lookalike hosts begin with a loopback name or number but belong to another domain, so a
// check of the host's first characters would wrongly let them through. An address in the local
// network counts as elsewhere, because plain http to it leaves this computer.
INSTANTIATE_TEST_SUITE_P(
    Payment,
    Addresses,
    ::testing::Values(
        AddressCase{"Https", "https://odeme.example.com:34064/Service2.asmx", ""},
        AddressCase{"HttpsStatusEndpoint", "https://odeme.example.com:34064/Service2.asmx?wsdl", ""},
        AddressCase{"HttpLoopback", "http://127.0.0.1:34064/Service2.asmx", ""},
        AddressCase{"HttpLoopbackNet", "http://127.8.9.10:34064/Service2.asmx", ""},
        AddressCase{"HttpLocalhost", "http://localhost:34064/Service2.asmx", ""},
        AddressCase{"HttpIpv6Loopback", "http://[::1]:34064/Service2.asmx", ""},
        AddressCase{"HttpElsewhere",
                    "http://odeme.example.com:34064/Service2.asmx",
                    "Ödeme adresi güvenli değil (https ile başlamalı): http://odeme.example.com"},
        AddressCase{"HttpLanAddress",
                    "http://192.168.1.10/Service2.asmx",
                    "Ödeme adresi güvenli değil (https ile başlamalı): "},
        AddressCase{"HttpLoopbackLookalike",
                    "http://127.0.0.1.example.com/Service2.asmx",
                    "Ödeme adresi güvenli değil (https ile başlamalı): "},
        AddressCase{"HttpLocalhostLookalike",
                    "http://localhost.example.com/Service2.asmx",
                    "Ödeme adresi güvenli değil (https ile başlamalı): "},
        AddressCase{"Ftp",
                    "ftp://odeme.example.com/Service2.asmx",
                    "Ödeme adresi güvenli değil (https ile başlamalı): "},
        AddressCase{"NoScheme",
                    "odeme.example.com/Service2.asmx",
                    "Ödeme adresi geçersiz: odeme.example.com/Service2.asmx"},
        AddressCase{"BlankInHost",
                    "http://odeme example.com/",
                    "Ödeme adresi geçersiz: (okunamıyor)"},
        AddressCase{"Empty", "", "Ödeme adresi geçersiz: (boş)"}),
    caseName);

// The address is a single blank, not an empty string: an entry of nothing but white space must
// also fall back to the default from the settings.
TEST(PaymentServiceDefault, EmptyAddressTakesTheDefault)
{
    Error error;
    const auto service = Account::GetB2BSoap(false,
                                             u" "_s,
                                             settings(
                                                 u"https://odeme.example.com:34063/service1.asmx"_s),
                                             error);
    ASSERT_TRUE(service) << qPrintable(error.text);
    EXPECT_EQ(service->endpoint(), QUrl(u"https://odeme.example.com:34063/service1.asmx"_s));
    EXPECT_EQ(service->serviceNamespace(), QLatin1StringView(Namespace));
}

// --- the service description -----------------------------------------------------------------

TEST_F(PaymentService, DescriptionNamesTheEndpoint)
{
    site.setPayment(u"31"_s, {2, 5, 1});
    // Both ways to the description must end at the same endpoint: a given address that already
    // carries "?wsdl", and the default one that does not.
    for (const bool byDefault : {false, true}) {
        SCOPED_TRACE(byDefault ? "default address" : "given address");
        // The site is shared by both rounds. Without this the second round would count the first
        // one's call as well and find two requests.
        site.clearRequests();
        Error error;
        // the default address gets "?wsdl" itself when the description is to be read
        const auto service
            = byDefault ? Account::GetB2BSoap(true, {}, settings(site.serviceAddress()), error)
                        : Account::GetB2BSoap(true, site.statusAddress(), settings(), error);
        ASSERT_TRUE(service) << qPrintable(error.text);
        // The endpoint comes from the location in the description, so the "?wsdl" of the address
        // used to fetch it is gone.
        EXPECT_EQ(service->endpoint(), QUrl(site.serviceAddress()));
        int state = 0;
        ASSERT_TRUE(service->OdemeDurumu(u"31"_s, state, error)) << qPrintable(error.text);
        EXPECT_EQ(state, 2);
        ASSERT_EQ(site.requests().size(), 1); // the description's GET is no service call
        EXPECT_EQ(site.requests().first().path, u"/Service2.asmx"_s);
    }
}

struct DescriptionCase
{
    const char *name;
    const char *location; // nullptr: no such port in the description
    // Either the endpoint expected, beginning with "http", or the start of the error text.
    const char *text;
};

class Descriptions : public ::testing::TestWithParam<DescriptionCase>
{};

// Serves a small description built around the case's location and reads the outcome from the form
// of the expected text. A location is held to the same address rules as an address given directly.
TEST_P(Descriptions, RefusedUnlessTheyNameASafeEndpoint)
{
    const DescriptionCase &c = GetParam();
    LoopbackSite site;
    ASSERT_TRUE(site.isListening());
    // A port of the same service under another name, which must not be taken instead.
    QByteArray ports = "<wsdl:port name=\"B2BSoap12\" binding=\"tns:B2BSoap12\">"
                       "<soap12:address location=\"https://yanlis.example.com/\"/></wsdl:port>";
    // Without a location only the B2BSoap12 port remains. Its address is https and would be
    // accepted, so the error expected for that case shows that ports are chosen by name.
    if (c.location)
        ports
            += QByteArray(
                   "<wsdl:port name=\"B2BSoap\" binding=\"tns:B2BSoap\"><soap:address location=\"")
               + c.location + "\"/></wsdl:port>";
    site.setFile(u"Service2.asmx"_s,
                 "<?xml version=\"1.0\"?><wsdl:definitions "
                 "xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
                 "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
                 "xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\" "
                 "xmlns:tns=\"http://tempuri.org/\" targetNamespace=\"http://tempuri.org/\">"
                 "<wsdl:service name=\"B2B\">"
                     + ports + "</wsdl:service></wsdl:definitions>",
                 "text/xml");
    Error error;
    const auto service = Account::GetB2BSoap(true,
                                             site.url() + u"/Service2.asmx?wsdl"_s,
                                             settings(),
                                             error,
                                             nullptr,
                                             QuickLimits);
    const QString expected = QString::fromUtf8(c.text);
    // The error texts begin with "Ödeme", so a leading "http" is enough to tell a case that must
    // succeed from one that must fail.
    if (expected.startsWith(u"http"_s)) {
        ASSERT_TRUE(service) << qPrintable(error.text);
        // The test site's address is known only at run time, so the table writes SITE for it: the
        // location "/b2b/Service2.asmx" must become site.url() followed by that path. The copy is
        // needed because replace() changes the string it is called on.
        EXPECT_EQ(service->endpoint().toString(),
                  QString(expected).replace(u"http://SITE"_s, site.url()));
    } else {
        EXPECT_FALSE(service);
        EXPECT_TRUE(error.text.startsWith(expected)) << qPrintable(error.text);
    }
}

// RelativeLocation passes over plain http because it resolves to the loopback site.
// PlainHttpLocationElsewhere is refused although its description came from that same site: where a
// description was read from does not vouch for the address in it.
INSTANTIATE_TEST_SUITE_P(
    Wsdl,
    Descriptions,
    ::testing::Values(
        DescriptionCase{"HttpsLocation",
                        "https://odeme.example.com:34064/Service2.asmx",
                        "https://odeme.example.com:34064/Service2.asmx"},
        // a location relative to the description's own address
        DescriptionCase{"RelativeLocation", "/b2b/Service2.asmx", "http://SITE/b2b/Service2.asmx"},
        DescriptionCase{"PlainHttpLocationElsewhere",
                        "http://odeme.example.com:34064/Service2.asmx",
                        "Ödeme adresi güvenli değil (https ile başlamalı): "},
        DescriptionCase{"NoB2BSoapPort",
                        nullptr,
                        "Ödeme servisinin tanımı okunamadı (hizmet adresi bulunamadı)."}),
    caseName);

// The site has no file set, so the description's GET is answered with 404. No proxy may come back
// then, not even one for the address that was given, and the text carries the HTTP status.
TEST(PaymentServiceDescription, MissingDescriptionIsAnError)
{
    LoopbackSite site;
    ASSERT_TRUE(site.isListening());
    Error error;
    EXPECT_FALSE(Account::GetB2BSoap(true,
                                     site.url() + u"/Service2.asmx?wsdl"_s,
                                     settings(),
                                     error,
                                     nullptr,
                                     QuickLimits));
    EXPECT_EQ(error.text, u"Ödeme servisinin tanımı okunamadı (HTTP 404)."_s);
}

// --- threads -------------------------------------------------------------------------------

// The status check after a payment makes its proxy and calls it on a worker thread.
TEST_F(PaymentService, WorksOnAWorkerThread)
{
    site.setPayment(u"4242"_s, {3, 99.5, 2});
    // Taken before the worker starts, so that the worker reaches the site only over the network
    // and never touches the object, which belongs to this thread.
    const QString address = site.statusAddress();
    int state = 0;
    float amount = 0;
    Error error;
    bool ok = false;
    Qt::HANDLE callingThread = nullptr;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        callingThread = QThread::currentThreadId();
        // The proxy is made, used and destroyed inside the lambda, so its whole life is on the
        // worker thread. The variables captured by reference are written there and read by the
        // test only after the thread has finished.
        const auto service = Account::GetB2BSoap(false, address, settings(), error);
        // The chain stops at the first failure, so error still describes that one when it is
        // printed below.
        ok = service && service->OdemeDurumu(u"4242"_s, state, error)
             && service->Tutar(u"4242"_s, amount, error);
    }));
    worker->start();
    // The site lives on this thread: it answers while the test waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->isFinished(); }, 10000));
    // Guards the test itself: it would prove nothing if the lambda had run on the test's own
    // thread.
    EXPECT_NE(callingThread, QThread::currentThreadId());
    EXPECT_TRUE(ok) << qPrintable(error.text);
    EXPECT_EQ(state, 3);
    // 99.5 is exact in binary, so float equality is reliable here.
    EXPECT_EQ(amount, 99.5f);
}

// --- the payment page ------------------------------------------------------------------------

// A payment made on the site's page is what its service then reports.
TEST_F(PaymentService, PaymentMadeOnThePageIsReported)
{
    // Bank and amount set here are what the page offers: bank 5 must be the selected option, and
    // 1234.5 must appear with two decimals as "1234.50".
    site.setPageBank(5);
    site.setPageAmount(1234.5);
    const Common::HttpReply page
        = Common::httpGet(QUrl(site.url() + u"/?temp=tahsilat&userID=57&siparisID=123411705"_s),
                          QuickLimits,
                          Common::Redirects::NotFollowed);
    ASSERT_TRUE(page.ok()) << qPrintable(page.reason());
    const QString html = QString::fromUtf8(page.body);
    for (const auto &part : {u"<meta charset=\"utf-8\">"_s,
                             u"name=\"siparisID\" value=\"123411705\""_s,
                             u"name=\"userID\" value=\"57\""_s,
                             u"value=\"1234.50\""_s,
                             u"<option value=\"5\" selected>"_s,
                             u">Öde</button>"_s})
        EXPECT_TRUE(html.contains(part)) << qPrintable(part);

    // A spy records only what is emitted after its construction, so it must exist before the form
    // is posted.
    QSignalSpy paid(&site, &PaymentSite::paid);
    // The amount is posted with a decimal comma, %2C being its escaped form, though the page
    // showed a point. The site must read "1234,50" as 1234.5, which the Tutar call below confirms.
    const Common::HttpReply posted
        = Common::httpPost(QUrl(site.url() + u"/odeme"_s),
                           "siparisID=123411705&userID=57&tutar=1234%2C50&banka=5",
                           "application/x-www-form-urlencoded",
                           {},
                           QuickLimits);
    // The redirect itself is the answer checked here; the page a browser would end on is fetched
    // separately at the end.
    EXPECT_EQ(posted.status, 302);
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid.first().first().toString(), u"123411705"_s);

    // No setPayment() was called in this test, so the state 2, the amount and the bank below can
    // come only from the posted form.
    const auto service = proxy(site.statusAddress());
    ASSERT_TRUE(service);
    int state = 0;
    int bank = 0;
    float amount = 0;
    Error error;
    ASSERT_TRUE(service->OdemeDurumu(u"123411705"_s, state, error)
                && service->Tutar(u"123411705"_s, amount, error)
                && service->Banka(u"123411705"_s, bank, error))
        << qPrintable(error.text);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(amount, 1234.5f);
    EXPECT_EQ(bank, 5);

    const Common::HttpReply done = Common::httpGet(QUrl(site.url() + u"/index.php"_s),
                                                   QuickLimits,
                                                   Common::Redirects::NotFollowed);
    ASSERT_TRUE(done.ok());
    EXPECT_TRUE(QString::fromUtf8(done.body).contains(u"Ödemeniz alındı."_s));
}

TEST_F(PaymentService, PageRefusesBadParameters)
{
    // Each address breaks one thing: siparisID missing, userID missing, userID not a number,
    // siparisID with a letter after its digits, and temp missing. The fourth shows that a number
    // must be valid as a whole, not just at its start.
    const QStringList pages = {u"/?temp=tahsilat&userID=57"_s,
                               u"/?temp=tahsilat&siparisID=1"_s,
                               u"/?temp=tahsilat&userID=x&siparisID=1"_s,
                               u"/?temp=tahsilat&userID=57&siparisID=12a"_s,
                               u"/?userID=57&siparisID=1"_s};
    for (const QString &path : pages) {
        const Common::HttpReply reply = Common::httpGet(QUrl(site.url() + path),
                                                        QuickLimits,
                                                        Common::Redirects::NotFollowed);
        EXPECT_EQ(reply.status, 400) << qPrintable(path);
    }
    QSignalSpy paid(&site, &PaymentSite::paid);
    // One fault per form again: no siparisID, a word as the amount, and an empty bank.
    for (const QByteArray &form : {QByteArray("userID=57&tutar=10&banka=1"),
                                   QByteArray("siparisID=1&tutar=on&banka=1"),
                                   QByteArray("siparisID=1&tutar=10&banka=")}) {
        const Common::HttpReply reply = Common::httpPost(QUrl(site.url() + u"/odeme"_s),
                                                         form,
                                                         "application/x-www-form-urlencoded",
                                                         {},
                                                         QuickLimits);
        EXPECT_EQ(reply.status, 400) << form.constData();
        // The refusal must carry a body, so that the browser has something to show.
        EXPECT_FALSE(reply.body.isEmpty());
    }
    // Checked once after all three forms: a refused form must not announce a payment, whatever
    // status it was answered with.
    EXPECT_EQ(paid.size(), 0);
}

} // namespace
