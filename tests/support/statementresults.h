#pragma once

#include "data/batchresult.h"

#include <QStringList>
#include <QVariantList>

// Results of a batch as a driver hands them over, written out by a test.
namespace TestResults {

// A SELECT's result: the fields and their values, row after row.
inline Data::StatementResult rows(const QStringList &fields, const QVariantList &values)
{
    Data::ResultSet set;
    set.fields = fields;
    set.values = QVector<QVariant>(values.cbegin(), values.cend());
    return Data::StatementResult::ofRows(set);
}

// A statement's count of changed rows.
inline Data::StatementResult count(int n)
{
    return Data::StatementResult::ofCount(n);
}

} // namespace TestResults
