#include "widgets/themes.h"

#include <QApplication>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Widgets::Themes;

TEST(Themes, OffersTheThirtyFourNamesInOrderWithOffice2013WhiteTheDefault)
{
    const QStringList names = Themes::names();
    ASSERT_EQ(names.size(), 34);
    EXPECT_EQ(names.first(), u"Black"_s);
    EXPECT_EQ(names.at(7), u"iMaginary"_s);
    EXPECT_EQ(names.at(23), u"Office2013White"_s);
    EXPECT_EQ(names.last(), u"Xmas2008Blue"_s);
    EXPECT_EQ(Themes::defaultName(), u"Office2013White"_s);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 34);
}

TEST(Themes, EveryNameIsADistinctLook)
{
    QSet<QString> palettes;
    QSet<QString> sheets;
    for (const QString &name : Themes::names()) {
        const QPalette p = Themes::palette(name);
        palettes.insert(p.color(QPalette::Window).name() + p.color(QPalette::Button).name()
                        + p.color(QPalette::Highlight).name() + p.color(QPalette::Text).name());
        sheets.insert(Themes::styleSheet(name));
        // Text stays readable on its own background.
        EXPECT_GT(qAbs(p.color(QPalette::Text).lightness() - p.color(QPalette::Base).lightness()), 110)
            << name.toStdString();
    }
    EXPECT_EQ(palettes.size(), 34);
    EXPECT_EQ(sheets.size(), 34);
}

TEST(Themes, DarkKindsAreDarkAndBlueKindsBlue)
{
    for (const QString &name : {u"Black"_s, u"Darkroom"_s, u"Office2007Black"_s, u"Office2010Black"_s,
                                u"Office2013DarkGray"_s}) {
        EXPECT_TRUE(Themes::isDark(name)) << name.toStdString();
        EXPECT_LT(Themes::palette(name).color(QPalette::Window).lightness(), 100) << name.toStdString();
    }
    for (const QString &name : {u"Blue"_s, u"Office2007Blue"_s, u"Office2010Blue"_s, u"Xmas2008Blue"_s}) {
        const QColor window = Themes::palette(name).color(QPalette::Window);
        EXPECT_FALSE(Themes::isDark(name)) << name.toStdString();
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
    EXPECT_EQ(qApp->styleSheet(), Themes::styleSheet(u"Office2010Black"_s));

    const QPalette before = QApplication::palette();
    const QString sheet = qApp->styleSheet();
    EXPECT_FALSE(Themes::apply(u"Aurora"_s));
    EXPECT_FALSE(Themes::apply(u"black"_s));   // names are exact
    EXPECT_FALSE(Themes::apply(QString()));
    EXPECT_EQ(Themes::current(), u"Office2010Black"_s);
    EXPECT_EQ(QApplication::palette(), before);
    EXPECT_EQ(qApp->styleSheet(), sheet);

    ASSERT_TRUE(Themes::apply(Themes::defaultName()));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::white));
}
