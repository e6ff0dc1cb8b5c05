#pragma once

#include <QString>
#include <QVariant>

namespace Reports {

// Where a report's rows come from: fields by name, values as the data holds them (numbers,
// dates, texts). The engine never reads a database itself.
class IRowSource
{
public:
    virtual ~IRowSource() = default;

    virtual int rowCount() const = 0;
    // An invalid QVariant when the row or the field does not exist.
    virtual QVariant value(int row, const QString &field) const = 0;
};

} // namespace Reports
