#pragma once

// The large development ERP the benchmarks search: built once into a cache file beside the
// benchmark programs (about half a minute for 200,000 products), then opened by a data module
// with the stand-in procedures, as the client opens the embedded default.

#include <data/sharedstatements.h>
#include <data/tdm.h>
#include <devdb/democredentials.h>
#include <devdb/demogenerator.h>
#include <devdb/embeddedprocedures.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace Bench {

inline std::unique_ptr<Data::TDM> openBenchmarkErp(int products)
{
    using namespace Qt::StringLiterals;
    const QString file = QDir(QCoreApplication::applicationDirPath())
                             .filePath(u"benchmark-erp-%1.sqlite"_s.arg(products));
    if (!QFileInfo::exists(file)) {
        std::fprintf(stderr,
                     "Building the %d-product ERP into %s ...\n",
                     products,
                     qPrintable(file));
        DevDb::DemoGenerator::Options options;
        options.products = products;
        QString error;
        if (!DevDb::createDemoDatabase(file, options, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return nullptr;
        }
    }
    auto dm = std::make_unique<Data::TDM>();
    dm->setSqliteConnection(u"Provider=SQLOLEDB.1;Initial Catalog=DEMO;Data Source="_s + file);
    if (!dm->open()) {
        std::fprintf(stderr, "%s\n", qPrintable(dm->lastError().text));
        return nullptr;
    }
    DevDb::registerEmbeddedProcedures(dm->standIns());
    return dm;
}

// The demo dealer's CARI row open, as after his login; his ID, 0 when he is not there.
inline int logInDemoDealer(Data::TDM &dm)
{
    dm.Cari->setSql(Data::Statements::CustomerByCode);
    dm.Cari->setParam(QStringLiteral("CODE"),
                      QString::fromUtf16(DevDb::DemoCredentials::CustomerCode));
    if (!dm.Cari->open() || dm.Cari->recordCount() != 1)
        return 0;
    return dm.Cari->fieldByName(QStringLiteral("ID")).toInt();
}

} // namespace Bench
