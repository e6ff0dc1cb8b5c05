/*
 * Drives the theme window with simulated mouse and key input and checks two separate effects: the
 * theme applied to the running application, and the theme name stored in Login.ini. The fixture
 * starts with the default theme in both places, so a test can tell which of the two an action
 * changed. Double-click and Enter change the first, the Kapat button the second. Tests call show()
 * before they select, because the clicks need a laid-out list.
 */
#include "shell/themeform.h"

#include "app/loginini.h"
#include "platform/secretprotector.h"
#include "widgets/themes.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Shell::TThemeForm;
using Widgets::Themes;

namespace {

// The theme window over a Login.ini of its own, after a login that stored the default theme.
class ThemeWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(Themes::apply(Themes::defaultName()));
        ASSERT_TRUE(m_ini.setTheme(Themes::defaultName()));
    }

    // The applied theme belongs to the whole application and outlives the fixture, so the default
    // is put back for the next test.
    void TearDown() override { Themes::apply(Themes::defaultName()); }

    void show()
    {
        m_form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_form));
    }

    // Clicks the row as a user would, then checks that the form reports it as selected. A failed
    // ASSERT here ends only this helper, not the calling test.
    void select(const QString &name)
    {
        QListWidgetItem *item = m_form.item(name);
        ASSERT_NE(item, nullptr);
        // The click position comes from the item's rectangle in viewport coordinates; for a row
        // scrolled out of view it would lie outside the viewport.
        m_form.list()->scrollToItem(item);
        QTest::mouseClick(m_form.list()->viewport(),
                          Qt::LeftButton,
                          {},
                          m_form.list()->visualItemRect(item).center());
        ASSERT_EQ(m_form.selectedName(), name);
    }

    void doubleClick(const QString &name)
    {
        select(name);
        const QListWidgetItem *item = m_form.item(name);
        QTest::mouseDClick(m_form.list()->viewport(),
                           Qt::LeftButton,
                           {},
                           m_form.list()->visualItemRect(item).center());
    }

    QPushButton *button(const QString &caption) const
    {
        for (QPushButton *b : m_form.findChildren<QPushButton *>()) {
            if (b->text() == caption)
                return b;
        }
        return nullptr;
    }

    // Order matters: members are built top down and destroyed in reverse, so the folder exists
    // before the protector and the ini that use its path, and outlives them and the form.
    QTemporaryDir m_dir;
    Platform::SecretProtector m_protector{m_dir.path()};
    App::LoginIni m_ini{m_dir.filePath(u"Login.ini"_s), m_protector};
    int m_passwordChanges = 0;
    TThemeForm m_form{m_ini, [this] { ++m_passwordChanges; }};
};

} // namespace

TEST_F(ThemeWindow, DoubleClickingBlackAppliesItAndKapatStoresBlack)
{
    show();
    doubleClick(u"Black"_s);
    EXPECT_EQ(Themes::current(), u"Black"_s);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              Themes::palette(u"Black"_s).color(QPalette::Window));
    EXPECT_EQ(m_ini.theme(), Themes::defaultName()); // a double-click stores nothing

    button(u"Kapat"_s)->click();
    EXPECT_EQ(m_ini.theme(), u"Black"_s);
    EXPECT_FALSE(m_form.isVisible());
    EXPECT_EQ(m_form.result(), QDialog::Accepted);
}

TEST_F(ThemeWindow, EnterAppliesTheFocusedThemeAsADoubleClickDoes)
{
    show();
    m_form.list()->setFocus();
    m_form.list()->setCurrentItem(m_form.item(u"Blue"_s));
    // Blue is only the starting point: Down moves to the next row, Caramel, and Return must apply
    // that one.
    QTest::keyClick(m_form.list(), Qt::Key_Down);
    QTest::keyClick(m_form.list(), Qt::Key_Return);
    EXPECT_EQ(Themes::current(), u"Caramel"_s);
    EXPECT_EQ(m_ini.theme(), Themes::defaultName()); // applied, not stored
    EXPECT_TRUE(m_form.isVisible());
}

TEST_F(ThemeWindow, TheListShowsTurkishCaptionsAndKeepsTheNames)
{
    show();
    ASSERT_EQ(m_form.list()->count(), 34);
    const struct
    {
        const char16_t *name, *caption;
    } cases[] = {
        {u"Black", u"Siyah"},
        {u"Springtime", u"İlkbahar"},
        {u"Office2013DarkGray", u"Office 2013 Koyu Gri"},
        {u"Lilian", u"Lilian"},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        ASSERT_NE(m_form.item(name), nullptr) << name.toStdString();
        EXPECT_EQ(m_form.item(name)->text(), QString::fromUtf16(c.caption));
    }
    // Captions are never names: a caption stored by hand selects nothing.
    EXPECT_EQ(m_form.item(u"Siyah"_s), nullptr);

    // The clicked row shows Siyah, yet the file must receive the name Black.
    select(u"Black"_s);
    button(u"Kapat"_s)->click();
    EXPECT_EQ(m_ini.theme(), u"Black"_s);
}

TEST_F(ThemeWindow, SelectingSevenWithoutDoubleClickStoresItButKeepsTheLook)
{
    show();
    // Taken before the selection, so a palette change by either the click or Kapat would show up
    // in the comparison.
    const QPalette before = QApplication::palette();
    select(u"Seven"_s);
    button(u"Kapat"_s)->click();
    EXPECT_EQ(m_ini.theme(), u"Seven"_s);
    EXPECT_EQ(Themes::current(), Themes::defaultName());
    EXPECT_EQ(QApplication::palette(), before);
}

struct StoredThemeCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    const char16_t *stored;
    const char16_t *selected; // empty: nothing selected
};

class ThemeWindowShowing : public ThemeWindow, public ::testing::WithParamInterface<StoredThemeCase>
{};

TEST_P(ThemeWindowShowing, SelectsTheStoredNameOnlyWhenItIsInTheList)
{
    // Whatever was selected when the window was last closed is forgotten.
    show();
    select(u"Lilian"_s);
    m_form.hide();

    // Written while the window is hidden, so the second show() must read the file again: with
    // "Aurora" stored, the earlier Lilian must give way to no selection.
    ASSERT_TRUE(m_ini.setTheme(QString::fromUtf16(GetParam().stored)));
    show();
    const QString expected = QString::fromUtf16(GetParam().selected);
    EXPECT_EQ(m_form.selectedName(), expected);
    EXPECT_EQ(m_form.list()->selectedItems().size(), expected.isEmpty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(StoredThemes,
                         ThemeWindowShowing,
                         ::testing::Values(StoredThemeCase{"KnownName", u"Pumpkin", u"Pumpkin"},
                                           StoredThemeCase{"UnknownName", u"Aurora", u""},
                                           StoredThemeCase{"OtherCase", u"seven", u""},
                                           StoredThemeCase{"Empty", u"", u""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ThemeWindow, WithoutLoginIniNothingIsSelectedAndKapatDoesNothing)
{
    // SetUp() has already created the file by storing the default theme, so this case has to
    // remove it.
    ASSERT_TRUE(QFile::remove(m_ini.path()));
    show();
    EXPECT_TRUE(m_form.selectedName().isEmpty());
    select(u"Black"_s);
    button(u"Kapat"_s)->click();
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_FALSE(QFile::exists(m_ini.path()));
}

TEST_F(ThemeWindow, SifreDegistirOpensThePasswordChange)
{
    show();
    button(u"Şifre Değiştir"_s)->click();
    EXPECT_EQ(m_passwordChanges, 1);
    EXPECT_TRUE(m_form.isVisible());
}
