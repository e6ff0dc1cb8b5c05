#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Reads a test's own expectation from an ERP file on a connection of its own, beside the
// program's: the first column of the first row, invalid when there is none.
inline QVariant erpValue(const QString &file, const QString &sql)
{
    const QString connection = QStringLiteral("test-expectation");
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return value;
}
