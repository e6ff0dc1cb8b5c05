#include "quickorderkey.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace Orders {

namespace {

// The separators a stored code may carry; a pasted code loses every blank besides.
constexpr std::array<char16_t, 4> Separators{u' ', u'.', u'-', u'/'};

QString withoutSeparators(const QString &code)
{
    QString result;
    result.reserve(code.size());
    for (const QChar c : code) {
        const bool separator = std::find(Separators.cbegin(), Separators.cend(), c.unicode())
                               != Separators.cend();
        if (!c.isSpace() && !separator)
            result += c;
    }
    return result;
}

} // namespace

QString quickOrderKey(const QString &code)
{
    return withoutSeparators(code).toUpper().replace(u'İ', u'I');
}

QString quickOrderKeySql(const QString &column)
{
    QString sql = column;
    for (const char16_t separator : Separators)
        sql = u"REPLACE(%1,'%2','')"_s.arg(sql, QString(QChar(separator)));
    // Upper case under the Turkish collation, whatever the column's: "ışık" is "IŞIK" and "i" is
    // "İ", which the key then takes as I. N'': Unicode whatever the database's code page.
    return u"REPLACE(UPPER(%1 COLLATE Turkish_CI_AS),N'İ',N'I')"_s.arg(sql);
}

} // namespace Orders
