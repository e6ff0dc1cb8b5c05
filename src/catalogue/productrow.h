#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace Data {
class Dataset;
}

namespace Catalogue {

// One product as a window hands it to another (the search or the deals to the detail window,
// the advertisement to the detail, the search to the picture window): the fields of its row,
// copied at the hand-over, so that the receiver never follows the sender's cursor and a reload
// of the sender's grid changes nothing it shows.
class ProductRow
{
public:
    ProductRow() = default;
    // The current row of `source`; an empty row when there is none.
    static ProductRow currentOf(const Data::Dataset &source);

    bool isEmpty() const { return m_fields.isEmpty(); }
    // A field of the row, by name in any case; an invalid QVariant when the row has no such field.
    QVariant value(const QString &field) const;
    void setValue(const QString &field, const QVariant &value);

private:
    QHash<QString, QVariant> m_fields; // by upper-case name
};

} // namespace Catalogue
