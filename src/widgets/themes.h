#pragma once

#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

namespace Widgets {

// The named looks of the program. Each is Qt's Fusion style (see ThemeStyle) with a palette for
// the whole program and a palette for each of the main window's panels. No style sheet: it
// would route every widget, grids included, through the slower style-sheet style.
class Themes : public QObject
{
    Q_OBJECT
public:
    // The main window's surfaces that differ from plain windows.
    enum class Panel {
        Bar,    // toolbar and status bar: a vertical gradient, own text colour
        Strip,  // the announcement strip
        Column, // the advertisement column
    };

    static QString defaultName(); // "Office2013White"
    // The 34 names in the order the theme window offers them.
    static QStringList names();
    static bool contains(const QString &name);
    // The Turkish caption the theme window shows for a name; the name itself is what is
    // stored, so a Login.ini written before captions existed still selects its look.
    // An unknown name is its own caption.
    static QString caption(const QString &name);

    // Applies the look to every window; an unknown name changes nothing and gives false.
    static bool apply(const QString &name);
    // Emits applied() after each apply(): panels, whose palettes are their own, follow it.
    static Themes &notifier();
    // The look applied last; empty before the first apply().
    static QString current();

    // What apply() sets; an unknown name gives the default look's.
    static QPalette palette(const QString &name);
    static bool isDark(const QString &name);

    // A panel's palette: Window is its background (a gradient for bars), WindowText and
    // ButtonText its text, Mid its border line, Highlight the hover colour of its buttons.
    static QPalette panelPalette(Panel panel, const QString &name);

    // The "Kampanya" button keeps the default look under every theme; only its text colour
    // changes while it blinks. Button is its resting background.
    static QPalette campaignButtonPalette(const QColor &textColor);
    static QColor campaignDefaultTextColor();

Q_SIGNALS:
    void applied(const QString &name);

private:
    Themes() = default;
};

} // namespace Widgets
