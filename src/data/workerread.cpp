#include "workerread.h"

#include "tdm.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace Data {

namespace {
QAtomicInt cloneCounter;
}

WorkerConnection::WorkerConnection(const TDM &dm)
    : m_connectionName(dm.database().connectionName())
{
}

bool WorkerConnection::read(const QString &sql, ResultSet &result, DbError &error) const
{
    result = ResultSet();
    const QString name = u"%1-worker-%2"_s.arg(m_connectionName).arg(cloneCounter.fetchAndAddOrdered(1));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(m_connectionName, name);
        if (!db.open()) {
            error = DbError{db.lastError().text(), sql};
        } else {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.exec(sql)) {
                error = DbError{query.lastError().text(), sql};
            } else {
                const QSqlRecord record = query.record();
                for (int i = 0; i < record.count(); ++i)
                    result.fields << record.fieldName(i);
                while (query.next()) {
                    for (int i = 0; i < record.count(); ++i)
                        result.values << query.value(i);
                }
                // A driver error while stepping is never a complete result.
                ok = !query.lastError().isValid();
                if (!ok)
                    error = DbError{query.lastError().text(), sql};
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace Data
