/*
 * Reads the current customer and user from the data module's datasets and prepares the customer
 * lookup. A closed dataset counts as having no customer or user.
 */
#include "logincontext.h"

#include "sharedstatements.h"
#include "tdm.h"

using namespace Qt::StringLiterals;

namespace Data {

std::optional<int> currentCustomerId(const TDM &dm)
{
    const Dataset &cari = *dm.Cari;
    const QVariant id = cari.isOpen() ? cari.fieldByName(u"ID"_s) : QVariant();
    bool ok = false;
    const int value = id.toInt(&ok);
    // A NULL can convert to 0, so it is tested apart from ok; otherwise it would pass as customer
    // 0.
    if (!id.isValid() || id.isNull() || !ok)
        return std::nullopt;
    return value;
}

QVariant currentCustomerGroup(const TDM &dm)
{
    if (!currentCustomerId(dm))
        return QVariant(QMetaType::fromType<int>());
    return dm.Cari->fieldByName(u"OZELGRUP5"_s);
}

std::optional<QString> currentUserName(const TDM &dm)
{
    const Dataset &user = *dm.UserLogin;
    const QVariant name = user.isOpen() ? user.fieldByName(u"ADISOYADI"_s) : QVariant();
    if (!name.isValid() || name.isNull())
        return std::nullopt;
    return name.toString();
}

void selectCustomerByCode(Dataset &cari, const QString &code)
{
    cari.close();
    cari.setSql(Statements::CustomerByCode);
    cari.setParam(u"CODE"_s, code);
}

} // namespace Data
