#pragma once

#include "resultset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Data {

class Dataset;
class TDM;

// Makes a dataset read-write: an edited field of a fetched row is written to that row of its
// table, found by the row's key, and the dataset row then shows the stored value. Only the
// fields named writable can be written, whatever a grid asks for.
class TableWriter
{
public:
    enum class Outcome {
        Written,
        RowGone, // no table row has the key any more (deleted by another user)
        Failed,  // the database refused; see the error
    };

    TableWriter(TDM &dm,
                const QString &table,
                const QStringList &writableFields,
                const QString &keyField = QStringLiteral("ID"));

    const QString &table() const { return m_table; }
    bool isWritable(const QString &field) const;

    Outcome post(Dataset &dataset,
                 int row,
                 const QString &field,
                 const QVariant &value,
                 Common::Error &error) const;

private:
    TDM &m_dm;
    QString m_table;
    QStringList m_writableFields;
    QString m_keyField;
};

} // namespace Data
