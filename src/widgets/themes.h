#pragma once

#include <QPalette>
#include <QString>
#include <QStringList>

namespace Widgets {

// The named looks of the program. Each is Qt's Fusion style with its own palette and a small
// style sheet, applied to the whole program at once.
class Themes
{
public:
    static QString defaultName();      // "Office2013White"
    // The 34 names in the order the theme window offers them.
    static QStringList names();
    static bool contains(const QString &name);

    // Applies the look to every window; an unknown name changes nothing and gives false.
    static bool apply(const QString &name);
    // The look applied last; empty before the first apply().
    static QString current();

    // What apply() sets; an unknown name gives the default look's.
    static QPalette palette(const QString &name);
    static QString styleSheet(const QString &name);
    static bool isDark(const QString &name);

    // The "Kampanya" button keeps the default look under every theme; only its text colour
    // changes while it blinks.
    static QString campaignButtonStyleSheet(const QColor &textColor);
    static QColor campaignDefaultTextColor();
};

} // namespace Widgets
