/*
 * Checks which Turkish captions Qt's own menus, file dialog and printing windows show once the
 * program's translations are installed, on a computer set to English, and that message boxes keep
 * their captions with or without the catalogue. The fixture switches the default locale to English
 * and diverts the translations' log into a list, then puts both back. Translators belong to the
 * application and the fixture does not remove them, so each test first calls installQtTranslations
 * and only then builds the widgets it reads. Dialogs that block are read from a timer that fires
 * while they wait.
 */
#include "support/modalguard.h"
#include "widgets/qtdialogs.h"
#include "widgets/qttranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;
using Dialogs = Common::Dialogs;

namespace {

// A caption as it reads: no shortcut mark, no shortcut after a tab.
QString readable(QString text)
{
    // "&Copy\tCtrl+C" becomes "&Copy" here and "Copy" after the next line. A text without a tab is
    // kept whole.
    text = text.section(u'\t', 0, 0);
    text.remove(u'&');
    return text;
}

// Builds a new box and menu on each call, so the captions come from the translators installed at
// that moment. The caller of createStandardContextMenu owns the menu, hence the unique_ptr.
QStringList lineEditMenu()
{
    QLineEdit edit;
    edit.setText(u"120.01.001"_s);
    edit.selectAll();
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << readable(action->text());
    }
    return texts;
}

// Runs `look` on the next modal window while `show` waits for it, then closes it.
void onNextModal(const std::function<void(QWidget *)> &look,
                 const std::function<void()> &show,
                 bool &seen)
{
    // `show` blocks in the dialog's own event loop, and the timer fires inside that loop. Ticks
    // that come before the window is visible return and try again 10 ms later. If `show` returns
    // without opening a window, the timer ends with this function and `seen` keeps the value it
    // came with.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped first, so that a tick during `look` cannot start a second one on the same
        // window.
        timer.stop();
        // Declared before `look` runs, so it is destroyed after it, also when an ASSERT makes
        // `look` return early. Without the closing, `show` would go on waiting.
        const ModalGuard closeAtEnd(modal);
        seen = true;
        look(modal);
    });
    timer.start(10);
    show();
}

// Lines of the translations' log, caught.
QStringList *caughtLines = nullptr;
QtMessageHandler previousHandler = nullptr;

// Keeps the lines of one category for the tests and hands the rest to the handler that was there
// before, so other messages still appear. Debug lines of that category are passed on too. qstrcmp
// accepts a null category.
void catchLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (caughtLines && type >= QtWarningMsg && qstrcmp(context.category, "dealer.translations") == 0)
        caughtLines->append(message);
    else if (previousHandler)
        previousHandler(type, context, message);
}

// A computer set to English, as the dealers' own are not: what Qt shows must not follow it.
class EnglishComputer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A QLocale made without arguments is a copy of the current default, so it has to be taken
        // before the next line replaces that default.
        m_systemLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        caughtLines = &m_warnings;
        previousHandler = qInstallMessageHandler(catchLog);
    }

    void TearDown() override
    {
        // The handler goes first: while it is installed it may append to m_warnings, which dies
        // with the fixture.
        qInstallMessageHandler(previousHandler);
        caughtLines = nullptr;
        QLocale::setDefault(m_systemLocale);
    }

    QLocale m_systemLocale;
    QStringList m_warnings;
};

TEST_F(EnglishComputer, QtsOwnTextsAreTurkish)
{
    const QStringList loaded = Widgets::installQtTranslations();
    // The list holds the paths of the loaded files, and the filter keeps those containing this
    // text. Without the base catalogue the checks below could not pass, so the test stops here and
    // names the directory searched.
    ASSERT_FALSE(loaded.filter(u"/qtbase_tr.qm"_s).isEmpty())
        << "not in " << qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    EXPECT_EQ(m_warnings, QStringList());

    EXPECT_TRUE(lineEditMenu().contains(u"Kopyala"_s)) << qPrintable(lineEditMenu().join(u'|'));

    // "Excel Aktar" asks where to save through the program's dialogs.
    Widgets::QtDialogs dialogs;
    QString accept;
    QString reject;
    bool seen = false;
    onNextModal(
        [&](QWidget *modal) {
            // An ASSERT in a lambda leaves only the lambda, not the test. The captions then stay
            // empty and the comparisons after the dialog fail as well.
            ASSERT_NE(qobject_cast<QFileDialog *>(modal), nullptr);
            auto *buttons = modal->findChild<QDialogButtonBox *>();
            ASSERT_NE(buttons, nullptr);
            for (QAbstractButton *button : buttons->buttons()) {
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    accept = readable(button->text());
                else if (buttons->buttonRole(button) == QDialogButtonBox::RejectRole)
                    reject = readable(button->text());
            }
        },
        [&] { dialogs.saveFile(u"Excel Aktar"_s, u"sepet.xlsx"_s, u"Excel (*.xlsx)"_s); },
        seen);
    // Checked before the captions, which would be empty simply because no window had come up.
    ASSERT_TRUE(seen);
    EXPECT_EQ(accept, u"Kaydet"_s);
    EXPECT_EQ(reject, u"İptal"_s);
}

// The printing windows the reports open.
enum class PrintWindow { Print, Preview, PageSetup };

struct PrintCase
{
    const char *name;
    PrintWindow window;
    // Ends in a zero, as fromUtf16 is given no length and reads up to it.
    const char16_t *caption;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its bytes.
void PrintTo(const PrintCase &c, std::ostream *os)
{
    *os << c.name;
}

// Takes the parameter interface alone, since EnglishComputer already derives from Test and
// TestWithParam would bring in a second Test base.
class PrintWindows : public EnglishComputer, public ::testing::WithParamInterface<PrintCase>
{};

TEST_P(PrintWindows, HaveTurkishCaptions)
{
    // Has to come before the windows are made: they are built but never shown, so their titles are
    // the ones set during construction.
    ASSERT_FALSE(Widgets::installQtTranslations().isEmpty());
    QPrinter printer;
    // Declared after the printer, so the window is destroyed while the printer it points to still
    // exists.
    std::unique_ptr<QDialog> window;
    switch (GetParam().window) {
    case PrintWindow::Print:
        window = std::make_unique<QPrintDialog>(&printer);
        break;
    case PrintWindow::Preview:
        window = std::make_unique<QPrintPreviewDialog>(&printer);
        break;
    case PrintWindow::PageSetup:
        window = std::make_unique<QPageSetupDialog>(&printer);
        break;
    }
    EXPECT_EQ(window->windowTitle(), QString::fromUtf16(GetParam().caption));
}

INSTANTIATE_TEST_SUITE_P(
    Translations,
    PrintWindows,
    ::testing::Values(PrintCase{"print", PrintWindow::Print, u"Yazdır"},
                      PrintCase{"preview", PrintWindow::Preview, u"Yazdırma Önizlemesi"},
                      PrintCase{"page_setup", PrintWindow::PageSetup, u"Sayfa Ayarı"}),
    [](const auto &info) { return std::string(info.param.name); });

// The boxes show the system's own captions, exactly, whether Qt's catalogue is there or not:
// they never take the catalogue's ("&Evet", with its shortcut mark).
struct BoxCase
{
    const char *name;
    // False makes the test install from a fresh temporary directory, where there is no catalogue
    // to find.
    bool translated;
    Dialogs::Buttons buttons;
    // In any order, but letter for letter: the test does not pass the shown texts through
    // readable(), so a "&" left in a caption fails the case.
    QStringList captions;
};

void PrintTo(const BoxCase &c, std::ostream *os)
{
    *os << c.name;
}

class MessageBoxes : public EnglishComputer, public ::testing::WithParamInterface<BoxCase>
{};

TEST_P(MessageBoxes, KeepTheSystemsOwnCaptions)
{
    QTemporaryDir noCatalogues;
    Widgets::installQtTranslations(GetParam().translated ? QString() : noCatalogues.path());
    Widgets::QtDialogs dialogs;
    QStringList shown;
    bool seen = false;
    onNextModal(
        [&](QWidget *modal) {
            for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
                // Buttons that exist in the box but are hidden are not part of what the user sees.
                if (button->isVisible())
                    shown << button->text();
            }
        },
        [&] {
            dialogs.question(u"Sepetiniz boşaltılsın mı?"_s,
                             u"Onay"_s,
                             Dialogs::Icon::Question,
                             GetParam().buttons);
        },
        seen);
    ASSERT_TRUE(seen);
    // The order of the buttons in the box is not under test, so both lists are sorted before they
    // are compared.
    shown.sort();
    QStringList expected = GetParam().captions;
    expected.sort();
    EXPECT_EQ(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Translations,
    MessageBoxes,
    ::testing::Values(
        BoxCase{"yes_no_translated", true, Dialogs::Buttons::YesNo, {u"Evet"_s, u"Hayır"_s}},
        BoxCase{"ok_translated", true, Dialogs::Buttons::Ok, {u"Tamam"_s}},
        BoxCase{"all_translated",
                true,
                Dialogs::Buttons::YesNoCancel,
                {u"Evet"_s, u"Hayır"_s, u"İptal"_s}},
        BoxCase{"yes_no_without_catalogue", false, Dialogs::Buttons::YesNo, {u"Evet"_s, u"Hayır"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EnglishComputer, WithoutTheCatalogueQtStaysEnglishAndSaysSoOnce)
{
    // The catalogue is loaded and seen to work first, so that the English text at the end shows it
    // was removed rather than never there.
    ASSERT_FALSE(Widgets::installQtTranslations().isEmpty());
    ASSERT_TRUE(lineEditMenu().contains(u"Kopyala"_s));

    QTemporaryDir noCatalogues;
    EXPECT_EQ(Widgets::installQtTranslations(noCatalogues.path()), QStringList());
    // The list has been filling since SetUp, so a count of one also means that the successful
    // install above logged no warning.
    ASSERT_EQ(m_warnings.size(), 1) << qPrintable(m_warnings.join(u'\n'));
    EXPECT_TRUE(m_warnings.first().contains(noCatalogues.filePath(u"qtbase_tr.qm"_s)))
        << qPrintable(m_warnings.first());
    // The catalogue loaded before is gone with it.
    EXPECT_TRUE(lineEditMenu().contains(u"Copy"_s)) << qPrintable(lineEditMenu().join(u'|'));
}

} // namespace
