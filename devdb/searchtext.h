#pragma once

#include <QString>

namespace DevDb {

// How product texts are written into the search index and how search words are prepared to
// meet them. The client folds Turkish capitals before it searches ("ÇELİK" arrives as "CELIK"),
// so the index holds the same folded upper-case form: a name typed with Turkish letters is
// still found. OEM numbers are indexed without their separators, so "0 986 452" and
// "0986-452" find the same part.
class SearchText
{
public:
    // Turkish letters to their plain Latin capitals, then a-z to upper case; nothing else changes.
    static QString fold(const QString &text);
    // fold() without blanks, '-', '.' and '/'.
    static QString normalizeOem(const QString &text);

    // The same two rules as SQL expressions over `expression` (NULL gives ''), for the index
    // triggers: the database and the C++ side must fold alike.
    static QString foldSql(const QString &expression);
    static QString oemSql(const QString &expression);

    // A text as one FTS5 phrase: quoted, inner quotes doubled, so no input is read as syntax.
    static QString ftsPhrase(const QString &text);
};

} // namespace DevDb
