/*
 * Changes case by swapping the Turkish i letters first and leaving the rest to Qt; the swap has to
 * come first, since toUpper() would turn "i" into "I" and lose the dot.
 */
#include "turkishcase.h"

namespace Common {

namespace {

constexpr char16_t DottedCapitalI = u'İ';
constexpr char16_t DotlessSmallI = u'ı';

} // namespace

QString turkishUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c == u'i')
            c = QChar(DottedCapitalI);
        else if (c == DotlessSmallI)
            c = u'I';
    }
    return result.toUpper();
}

QString turkishLower(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c == DottedCapitalI)
            c = u'i';
        else if (c == u'I')
            c = QChar(DotlessSmallI);
    }
    return result.toLower();
}

} // namespace Common
