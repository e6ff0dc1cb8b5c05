/*
 * Copies a dataset's current row into a map, with field names turned to upper case on writing and
 * reading alike.
 */
#include "productrow.h"

#include "data/dataset.h"

namespace Catalogue {

ProductRow ProductRow::currentOf(const Data::Dataset &source)
{
    ProductRow product;
    if (!source.isOpen() || source.eof())
        return product;
    for (const QString &field : source.fieldNames())
        product.setValue(field, source.fieldByName(field));
    return product;
}

QVariant ProductRow::value(const QString &field) const
{
    // QString::toUpper() ignores the system locale, so "id" finds ID under Turkish settings too.
    return m_fields.value(field.toUpper());
}

void ProductRow::setValue(const QString &field, const QVariant &value)
{
    m_fields.insert(field.toUpper(), value);
}

} // namespace Catalogue
