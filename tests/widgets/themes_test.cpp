/*
 * Checks the list of looks, their captions and colours, and what applying one does to the running
 * program. The first tests only ask Themes for palettes by name and compare them, leaving the
 * program as it is. The later ones call Themes::apply, which changes the application's palette and
 * the current name for the whole process. They therefore end by applying the default look again,
 * so that the next test does not start on a dark or coloured one.
 */
#include "widgets/themes.h"

#include "widgets/panelstatusbar.h"
#include "widgets/themedpanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Widgets::Themes;

TEST(Themes, OffersTheThirtyFourNamesInOrderWithOffice2013WhiteTheDefault)
{
    const QStringList names = Themes::names();
    // Stops the test on a wrong count, since the fixed positions read below need a list that is
    // long enough.
    ASSERT_EQ(names.size(), 34);
    EXPECT_EQ(names.first(), u"Black"_s);
    EXPECT_EQ(names.at(7), u"iMaginary"_s);
    EXPECT_EQ(names.at(23), u"Office2013White"_s);
    EXPECT_EQ(names.last(), u"Xmas2008Blue"_s);
    EXPECT_EQ(Themes::defaultName(), u"Office2013White"_s);
    // A set drops duplicates, so 34 entries mean that no name occurs twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 34);

    // The theme window shows captions; two looks never share one.
    QSet<QString> captions;
    for (const QString &name : names)
        captions.insert(Themes::caption(name));
    EXPECT_EQ(captions.size(), 34);
    EXPECT_EQ(Themes::caption(u"Black"_s), u"Siyah"_s);
    // "Aurora" is not one of the looks, as apply() refuses it further down; the caption of an
    // unknown name is the name itself.
    EXPECT_EQ(Themes::caption(u"Aurora"_s), u"Aurora"_s);
}

TEST(Themes, EveryNameIsADistinctLook)
{
    QSet<QString> palettes;
    QSet<QString> bars;
    for (const QString &name : Themes::names()) {
        const QPalette p = Themes::palette(name);
        // Four colours joined into one key, each written as "#rrggbb". Two looks count as the same
        // only if all four agree, and the set then ends up smaller than 34.
        palettes.insert(p.color(QPalette::Window).name() + p.color(QPalette::Button).name()
                        + p.color(QPalette::Highlight).name() + p.color(QPalette::Text).name());
        const QPalette bar = Themes::panelPalette(Themes::Panel::Bar, name);
        // A plain brush has no gradient and returns null, which the loops below would dereference.
        ASSERT_NE(bar.window().gradient(), nullptr) << name.toStdString();
        QString barKey = bar.color(QPalette::ButtonText).name() + bar.color(QPalette::Mid).name();
        // Only the colours of the stops enter the key. Bars that differ merely in where the stops
        // lie would count as one look.
        for (const QGradientStop &stop : bar.window().gradient()->stops())
            barKey += stop.second.name();
        bars.insert(barKey);
        // The bar's caption stays readable on either end of its gradient.
        for (const QGradientStop &stop : bar.window().gradient()->stops())
            EXPECT_GT(qAbs(bar.color(QPalette::ButtonText).lightness() - stop.second.lightness()), 90)
                << name.toStdString();
        // Text stays readable on its own background.
        EXPECT_GT(qAbs(p.color(QPalette::Text).lightness() - p.color(QPalette::Base).lightness()), 110)
            << name.toStdString();
    }
    EXPECT_EQ(palettes.size(), 34);
    EXPECT_EQ(bars.size(), 34);
}

TEST(Themes, DarkKindsAreDarkAndBlueKindsBlue)
{
    for (const QString &name : {u"Black"_s,
                                u"Darkroom"_s,
                                u"Office2007Black"_s,
                                u"Office2010Black"_s,
                                u"Office2013DarkGray"_s}) {
        EXPECT_TRUE(Themes::isDark(name)) << name.toStdString();
        EXPECT_LT(Themes::palette(name).color(QPalette::Window).lightness(), 100)
            << name.toStdString();
    }
    for (const QString &name :
         {u"Blue"_s, u"Office2007Blue"_s, u"Office2010Blue"_s, u"Xmas2008Blue"_s}) {
        const QColor window = Themes::palette(name).color(QPalette::Window);
        EXPECT_FALSE(Themes::isDark(name)) << name.toStdString();
        // Hue is in degrees, and blue lies around 210 to 240. A pure grey has the hue -1 and fails
        // here; the saturation check further down also rules out greys with only a trace of blue.
        EXPECT_GE(window.hue(), 190) << name.toStdString();
        EXPECT_LE(window.hue(), 230) << name.toStdString();
        EXPECT_GT(window.saturation(), 25) << name.toStdString();
    }
    EXPECT_EQ(Themes::palette(u"Office2013White"_s).color(QPalette::Window), QColor(Qt::white));
}

TEST(Themes, ApplyingChangesTheWholeProgramAndAnUnknownNameNothing)
{
    ASSERT_TRUE(Themes::apply(u"Office2010Black"_s));
    EXPECT_EQ(Themes::current(), u"Office2010Black"_s);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              Themes::palette(u"Office2010Black"_s).color(QPalette::Window));
    // A program-wide style sheet would send every grid through the style-sheet style.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());

    // A copy taken with the dark look in force. The three refused names must leave both this
    // palette and the current name untouched, not fall back to the default look.
    const QPalette before = QApplication::palette();
    EXPECT_FALSE(Themes::apply(u"Aurora"_s));
    EXPECT_FALSE(Themes::apply(u"black"_s)); // names are exact
    EXPECT_FALSE(Themes::apply(QString()));
    EXPECT_EQ(Themes::current(), u"Office2010Black"_s);
    EXPECT_EQ(QApplication::palette(), before);

    ASSERT_TRUE(Themes::apply(Themes::defaultName()));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::white));
}

// On a dark look an empty text box still shows its edge against the window around it (the
// focused box has the focus colour; the other one is looked at).
TEST(Themes, ADarkLookKeepsAnEmptyTextBoxInSight)
{
    ASSERT_TRUE(Themes::apply(u"Black"_s));
    QWidget window;
    window.setAutoFillBackground(true);
    window.resize(340, 44);
    QLineEdit edit(&window);
    edit.setGeometry(10, 10, 150, 24);
    QLineEdit focused(&window);
    focused.setGeometry(180, 10, 150, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Moves the focus to the second box, so the box that is measured is drawn with its ordinary
    // edge.
    focused.setFocus();
    ASSERT_FALSE(edit.hasFocus());
    const QImage shown = window.grab().toImage();
    // The box's top plus half its height of 24: row 22, clear of the upper and lower edges.
    const int middle = 10 + 12;
    // Column 5 is window background, as the box starts at 10; column 80 is well inside the box,
    // which is empty, so no letter is hit.
    const QColor around = shown.pixelColor(5, middle);
    const QColor inside = shown.pixelColor(80, middle);
    int strongest = 0; // the edge, wherever the style puts its pixel
    for (int x = 9; x <= 12; ++x) {
        const QColor edge = shown.pixelColor(x, middle);
        // An edge pixel counts by its smaller difference, so it must stand out from both sides.
        // With 40 around, 30 inside and 70 on the edge, the differences are 30 and 40 and the
        // pixel scores 30, enough for the 25 asked below. A pixel equal to either side scores 0.
        strongest = qMax(strongest,
                         qMin(qAbs(edge.lightness() - around.lightness()),
                              qAbs(edge.lightness() - inside.lightness())));
    }
    EXPECT_GE(strongest, 25) << around.name().toStdString() << " " << inside.name().toStdString();
    ASSERT_TRUE(Themes::apply(Themes::defaultName()));
}

TEST(Themes, PanelsMadeBeforeAThemeChangeFollowIt)
{
    ASSERT_TRUE(Themes::apply(Themes::defaultName()));
    Widgets::ThemedPanel bar(Themes::Panel::Bar, Qt::BottomEdge);
    Widgets::ThemedPanel column(Themes::Panel::Column, Qt::LeftEdge);
    Widgets::PanelStatusBar status;
    // A plain child with no palette of its own, so it shows whether the bar's colours are passed
    // down. Declared after the bar, it is destroyed first and is no longer the bar's child when
    // the bar deletes its children.
    QWidget caption(&bar);

    // No events are processed between this call and the checks, so the existing panels must have
    // their new palettes by the time apply() returns.
    ASSERT_TRUE(Themes::apply(u"Pumpkin"_s));
    const QPalette pumpkinBar = Themes::panelPalette(Themes::Panel::Bar, u"Pumpkin"_s);
    // Compares whole brushes, so the gradient has to match and not just one colour.
    EXPECT_EQ(bar.palette().window(), pumpkinBar.window());
    EXPECT_EQ(status.palette().window(), pumpkinBar.window());
    EXPECT_EQ(caption.palette().color(QPalette::ButtonText), pumpkinBar.color(QPalette::ButtonText));
    EXPECT_EQ(column.palette().color(QPalette::Window),
              Themes::panelPalette(Themes::Panel::Column, u"Pumpkin"_s).color(QPalette::Window));
    // Rules out that the checks above passed only because both looks have the same bar.
    EXPECT_NE(bar.palette().window(),
              Themes::panelPalette(Themes::Panel::Bar, Themes::defaultName()).window());

    // The way back is checked as well: a panel must follow each change, not just the first.
    ASSERT_TRUE(Themes::apply(Themes::defaultName()));
    EXPECT_EQ(bar.palette().window(),
              Themes::panelPalette(Themes::Panel::Bar, Themes::defaultName()).window());
}
