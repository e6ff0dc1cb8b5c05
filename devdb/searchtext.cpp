/*
 * Folds product texts and search words to one plain upper-case form, once directly in C++ and once
 * as SQL expression text, and quotes a text for FTS5. Both sides walk the same two tables, so a
 * letter or separator added there reaches the C++ and the SQL rendering together. The OEM form
 * builds on the fold in both cases.
 */
#include "searchtext.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace DevDb {

namespace {

struct Fold
{
    char16_t from;
    char16_t to;
};

// Both cases: the client folds without regard to case, and names may be typed either way.
constexpr std::array<Fold, 12> TurkishLetters{{
    {u'İ', u'I'},
    {u'ı', u'I'},
    {u'Ş', u'S'},
    {u'ş', u'S'},
    {u'Ğ', u'G'},
    {u'ğ', u'G'},
    {u'Ü', u'U'},
    {u'ü', u'U'},
    {u'Ö', u'O'},
    {u'ö', u'O'},
    {u'Ç', u'C'},
    {u'ç', u'C'},
}};

constexpr std::array<char16_t, 4> OemSeparators{u' ', u'-', u'.', u'/'};

} // namespace

QString SearchText::fold(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z') {
            c = QChar(char16_t(u - u'a' + u'A'));
            continue;
        }
        for (const Fold &f : TurkishLetters) {
            if (u == f.from) {
                c = QChar(f.to);
                break;
            }
        }
    }
    return result;
}

QString SearchText::normalizeOem(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : fold(text)) {
        // A separator is dropped, anything else is kept in order: "0 986-452" becomes "0986452".
        if (std::find(OemSeparators.cbegin(), OemSeparators.cend(), c.unicode())
            == OemSeparators.cend())
            result += c;
    }
    return result;
}

QString SearchText::foldSql(const QString &expression)
{
    // This text ends up three times in the finished SQL, so the expression passed in should be
    // cheap and give the same value each time.
    const QString text = u"COALESCE("_s + expression + u",'')"_s;
    QString replaced = text;
    for (const Fold &f : TurkishLetters)
        replaced = u"REPLACE(%1,'%2','%3')"_s.arg(replaced,
                                                  QString(QChar(f.from)),
                                                  QString(QChar(f.to)));
    // Most texts are plain ASCII and skip the replacements; SQLite's UPPER changes only a-z,
    // exactly the rest of fold().
    return u"UPPER(CASE WHEN %1 GLOB '*[^ -~]*' THEN %2 ELSE %1 END)"_s.arg(text, replaced);
}

QString SearchText::oemSql(const QString &expression)
{
    QString sql = foldSql(expression);
    for (const char16_t separator : OemSeparators)
        sql = u"REPLACE(%1,'%2','')"_s.arg(sql, QString(QChar(separator)));
    return sql;
}

QString SearchText::ftsPhrase(const QString &text)
{
    QString escaped = text;
    // A text such as 5" disk becomes "5"" disk", which FTS5 reads as one literal phrase.
    escaped.replace(u"\""_s, u"\"\""_s);
    return u'"' + escaped + u'"';
}

} // namespace DevDb
