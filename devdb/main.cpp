// devdb: builds the development ERP (a SQLite file) with the demo distributor's data.
//
//   devdb --out <file> [--products N] [--seed S] [--force]

#include "democredentials.h"
#include "demogenerator.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

// Refuses a missing file name or a bad number before the database is created, so a mistyped value
// leaves an existing file as it was. The exit code is 2 for a value refused here, 1 when the
// database could not be created and 0 on success.
int main(int argc, char **argv)
{
    // The pictures are drawn with fonts, which need a GUI application but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor picks the platform plugin, so the variable has to be set before it; a value
    // already in the environment is kept.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"devdb"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Geliştirme ERP veritabanını (SQLite) demo verisiyle oluşturur."_s);
    parser.addHelpOption();
    const QCommandLineOption out(u"out"_s, u"Oluşturulacak veritabanı dosyası."_s, u"dosya"_s);
    const QCommandLineOption products(u"products"_s,
                                      u"Ürün sayısı (varsayılan %1)."_s.arg(
                                          DevDb::DemoGenerator::DefaultProducts),
                                      u"N"_s,
                                      QString::number(DevDb::DemoGenerator::DefaultProducts));
    const QCommandLineOption seed(u"seed"_s,
                                  u"Rastgele sayı tohumu (aynı tohum, aynı veri)."_s,
                                  u"S"_s,
                                  QString::number(DevDb::DemoGenerator::DefaultSeed));
    const QCommandLineOption force(u"force"_s, u"Var olan dosyanın üzerine yaz."_s);
    parser.addOptions({out, products, seed, force});
    // Ends the program by itself on --help or on an option it does not know.
    parser.process(app);

    QTextStream err(stderr);
    // The parser has no notion of a required option, so a missing --out is caught here.
    if (!parser.isSet(out)) {
        err << "devdb: --out <dosya> gerekli.\n";
        return 2;
    }
    bool ok = false;
    DevDb::DemoGenerator::Options options;
    // An option left out gives its default as text and passes the same test. Text that is no int
    // clears ok; 0 and negative counts do convert, so they need the second check.
    options.products = parser.value(products).toInt(&ok);
    if (!ok || options.products < 1) {
        err << "devdb: --products pozitif bir tam sayı olmalı.\n";
        return 2;
    }
    // Zero is a valid seed; a negative number or one above 32 bits clears ok.
    options.seed = parser.value(seed).toUInt(&ok);
    if (!ok) {
        err << "devdb: --seed 0 ile 4294967295 arasında bir tam sayı olmalı.\n";
        return 2;
    }
    options.replaceExisting = parser.isSet(force);

    QElapsedTimer clock;
    clock.start();
    QString error;
    DevDb::DemoGenerator::Summary summary;
    const QString file = parser.value(out);
    if (!DevDb::createDemoDatabase(file, options, &error, &summary)) {
        err << "devdb: " << error << '\n';
        return 1;
    }
    // Each arg() fills the lowest number still open, so the calls stay in the order of the
    // numbers. The clock counts milliseconds: 12340 is shown as 12.3.
    QTextStream(stdout)
        << u"%1: %2 ürün, %3 cari, %4 kullanıcı, %5 fatura, %6 cari hareket, %7 açık sipariş "
           "(%8 sn). Bayi girişi: cari %9, kullanıcı %10; plasiyer %11."_s.arg(file)
               .arg(summary.products)
               .arg(summary.customers)
               .arg(summary.users)
               .arg(summary.invoices)
               .arg(summary.ledgerMovements)
               .arg(summary.openOrders)
               .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
               .arg(QString::fromUtf16(DevDb::DemoCredentials::CustomerCode))
               .arg(DevDb::DemoCredentials::UserNumber)
               .arg(QString::fromUtf16(DevDb::DemoCredentials::SalesRepCode))
        << Qt::endl;
    return 0;
}
