#pragma once

#include <QList>
#include <QString>

namespace Widgets {

// The grid's own texts: each English text of the grid and its filter dialogs with the Turkish
// text the program shows instead. One table of data; the grid never spells a text itself.
class GridTexts
{
public:
    struct Entry
    {
        const char16_t *english;
        const char16_t *turkish;
    };

    // The replacements installed at start, in their order of installation.
    static constexpr int InstalledCount = 91;

    // The whole table: the installed replacements first, then the few texts of the grid's
    // own menus that the installed table does not cover.
    static const QList<Entry> &entries();

    // The Turkish text for an English text of the table; the English text itself when the
    // table does not hold it (a programming slip, visible at once on screen).
    static QString text(const QString &english);
};

} // namespace Widgets
