#pragma once

#include "devdb/demogenerator.h"

#include <QDir>
#include <QFile>
#include <QString>

// A program folder as the program is shipped (b2b.ini without a directory server) over a fresh
// demo ERP of `products` products whose dealer is bound to this computer. Returns the ERP's path;
// empty, with `error` set, when it could not be made.
inline QString makeDemoProgramFolder(const QString &folder, int products, QString *error)
{
    const QString erp = QDir(folder).filePath(QStringLiteral("demo-erp.sqlite"));
    DevDb::DemoGenerator::Options options;
    options.products = products;
    if (!DevDb::createDemoDatabase(erp, options, error))
        return {};
    QFile ini(QDir(folder).filePath(QStringLiteral("b2b.ini")));
    if (!ini.open(QIODevice::WriteOnly)) {
        *error = ini.errorString();
        return {};
    }
    ini.write("[Directory]\nServer=\n[Fallback]\nDriver=SQLITE\nDataSource=demo-erp.sqlite\n");
    return erp;
}
