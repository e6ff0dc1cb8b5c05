// The development payment site, for trying the "SANAL POS" flow by hand:
//
//   b2b-paymentsite [--port N] [--namespace NS] [--register-answer N] [--mode MODE]
//
// serves the payment page and the payment web service on 127.0.0.1 and prints the [Payment]
// lines to put into b2b.ini. Every service call and every payment made on the page is printed.

#include "paymentsite.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Names must match exactly, in lower case. An empty name counts as normal, and an unknown one
// gives nullopt, which main() turns into an error message.
std::optional<DevTools::PaymentSite::Mode> modeNamed(const QString &name)
{
    using Mode = DevTools::PaymentSite::Mode;
    if (name.isEmpty() || name == u"normal"_s)
        return Mode::Normal;
    if (name == u"fault"_s)
        return Mode::Fault;
    if (name == u"http-error"_s)
        return Mode::HttpError;
    if (name == u"stall"_s)
        return Mode::Stall;
    if (name == u"cutoff"_s)
        return Mode::CutOff;
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Geliştirme ödeme sitesi: ödeme sayfası ve ödeme servisi "
                                     "(SOAP) 127.0.0.1 üzerinde."_s);
    parser.addHelpOption();
    const QCommandLineOption portOption(u"port"_s,
                                        u"Dinlenecek kapı (0: boş bir kapı)."_s,
                                        u"N"_s,
                                        u"0"_s);
    const QCommandLineOption namespaceOption(u"namespace"_s,
                                             u"Servisin ad alanı."_s,
                                             u"NS"_s,
                                             u"http://tempuri.org/"_s);
    const QCommandLineOption
        registerOption(u"register-answer"_s,
                       u"CariAc'ın her kayda vereceği yanıt (örneğin -1 ya da -100)."_s,
                       u"N"_s);
    const QCommandLineOption
        modeOption(u"mode"_s,
                   u"Servisin davranışı: normal, fault, http-error, stall ya da cutoff."_s,
                   u"MODE"_s,
                   u"normal"_s);
    parser.addOptions({portOption, namespaceOption, registerOption, modeOption});
    // Ends the program itself for --help and for an option it does not know, so the checks below
    // see only options that were declared.
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // A negative number already fails in toUInt(). The range is tested here because the later cast
    // to quint16 would quietly turn 70000 into 4464. Bad arguments end with code 2, a port that
    // cannot be opened with code 1.
    if (!portOk || port > 65535) {
        err << "--port 0 ile 65535 arasında bir sayı olmalı: " << parser.value(portOption) << '\n';
        return 2;
    }
    const std::optional<DevTools::PaymentSite::Mode> mode = modeNamed(parser.value(modeOption));
    if (!mode) {
        err << "--mode normal, fault, http-error, stall ya da cutoff olmalı: "
            << parser.value(modeOption) << '\n';
        return 2;
    }
    // Stays empty when the option is absent, and the site then numbers new customers itself. With
    // -1 each registration is answered with -1.
    std::optional<int> registrationAnswer;
    if (parser.isSet(registerOption)) {
        bool ok = false;
        registrationAnswer = parser.value(registerOption).toInt(&ok);
        if (!ok) {
            err << "--register-answer bir tam sayı olmalı: " << parser.value(registerOption)
                << '\n';
            return 2;
        }
    }
    // The site joins this text directly to the operation name to get the expected SOAPAction, so a
    // closing slash is part of the value.
    const QString serviceNamespace = parser.value(namespaceOption).trimmed();
    if (serviceNamespace.isEmpty()) {
        err << "--namespace boş olamaz.\n";
        return 2;
    }

    // The constructor already starts listening. With port 0 the system picks a free one, which
    // url() reports afterwards.
    DevTools::PaymentSite site(serviceNamespace, quint16(port));
    if (!site.isListening()) {
        err << "127.0.0.1:" << port << " dinlenemiyor.\n";
        return 1;
    }
    // Requests are handled once app.exec() runs, so these settings are in place before the first
    // answer.
    site.setMode(*mode);
    site.setRegistrationAnswer(registrationAnswer);
    // Calls are logged to stderr, which keeps stdout to the lines meant for the ini file. An empty
    // operation means the request could not be read.
    QObject::connect(&site, &DevTools::PaymentSite::called, &site, [&err](const QString &operation) {
        err << "servis: " << (operation.isEmpty() ? u"(okunamayan istek)"_s : operation)
            << Qt::endl;
    });
    QObject::connect(&site,
                     &DevTools::PaymentSite::paid,
                     &site,
                     [&site, &err](const QString &odemeid) {
                         // The site stores a payment before it emits paid(), so the optional holds
                         // a value here. Emitting first would break the dereferences below.
                         const auto payment = site.payment(odemeid);
                         err << "ödendi: " << odemeid << " tutar " << payment->amount << " banka "
                             << payment->bank << Qt::endl;
                     });

    // Printed after listening has begun, since the addresses contain the port actually in use. The
    // closing Qt::endl flushes the text before the event loop takes over.
    out << "Ödeme sitesi: " << site.url() << "\n\n"
        << "b2b.ini:\n"
        << "[Payment]\n"
        << "ShowButton=1\n"
        << "Site=" << site.url() << '\n'
        << "Service=" << site.serviceAddress() << '\n'
        << "Namespace=" << serviceNamespace << '\n'
        << Qt::endl;
    return app.exec();
}
