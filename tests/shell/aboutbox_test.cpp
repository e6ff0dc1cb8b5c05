/*
 * Shows the about box over a settings file the test writes itself, and checks that the company
 * lines are taken from the file at each showing, so one box object picks up a rewritten file.
 */
#include "shell/aboutbox.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(AboutBox, ShowsTheCompanyLinesOfTheSettingsCentredInTheirOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"b2b.ini"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Bars separate the lines and the spaces round them are dropped; the blank part between two
    // bars stays as an empty line, which makes seven entries.
    file.write(
        u"[Company]\nName=Deneme Otomotiv\n"
        "Lines=Deneme Otomotiv A.Ş. | | Sanayi Cd. No: 1 | Çankaya / ANKARA | Tel: 1 Faks: 2 | GSM: 3 | Çankaya V.D. 123\n"_s
            .toUtf8());
    file.close();

    Shell::TAboutBox about(path);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.windowTitle(), u"Hakkında"_s);
    EXPECT_EQ(about.lines(),
              (QStringList{u"Deneme Otomotiv A.Ş."_s,
                           QString(),
                           u"Sanayi Cd. No: 1"_s,
                           u"Çankaya / ANKARA"_s,
                           u"Tel: 1 Faks: 2"_s,
                           u"GSM: 3"_s,
                           u"Çankaya V.D. 123"_s}));
    const auto *list = about.findChild<QListWidget *>();
    ASSERT_TRUE(list);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->textAlignment(), int(Qt::AlignCenter));

    // A corrected settings file shows at the next opening.
    about.hide();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // With Lines empty, the box falls back to Name as its one line.
    file.write("[Company]\nName=Yeni Unvan\nLines=\n");
    file.close();
    about.show();
    EXPECT_EQ(about.lines(), QStringList{u"Yeni Unvan"_s});
}
