/*
 * Finds a column by name with a linear scan; the first of duplicate names wins.
 */
#include "resultset.h"

namespace Data {

int ResultSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace Data
