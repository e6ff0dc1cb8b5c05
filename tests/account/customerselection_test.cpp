/*
 * Exercises the customer window alone and then as the main window opens it. A search fills the
 * grid, and the choose button, Enter or a double-click turns the current row into a chosen code
 * and an accepted result, while a missing row or the cancel button gives a rejected one. The base
 * fixture inserts its customers and sets the Turkish default locale before it builds the window,
 * and it restores the locale after the window is gone. A derived fixture adds the main window and
 * the object connecting the two, and drives the modal choice from a queued timer. Parameterized
 * cases cover choosing nobody, search texts and typed characters.
 */
#include "account/cari.h"
#include "account/customerselection.h"
#include "app/shellwindows.h"
#include "data/dataset.h"
#include "devdb/democredentials.h"
#include "shell/b2bmain.h"
#include "support/devdbfixture.h"
#include "support/modalguard.h"
#include "support/screenshot.h"
#include "support/scripteddialogs.h"
#include "widgets/grid/datagrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;
using Account::CustomerSelection;
using Account::TCari;

namespace {

const QLocale Turkish(QLocale::Turkish, QLocale::Turkey);

// Turns a readable case name into one googletest accepts, which allows only letters, digits and
// underscores: "no focused row, Sec" becomes "no_focused_row__Sec".
std::string caseName(const char *name)
{
    std::string out;
    for (const char *p = name; *p; ++p)
        out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

// A key typed as a keyboard sends it: the key's text, whatever the character.
void typeKey(QWidget *widget, const QString &text, int key = Qt::Key_unknown)
{
    // With the default Key_unknown the event's text is the only clue to the character, as for "ş"
    // in the typing cases. sendEvent delivers at once, so the widget's text can be checked as soon
    // as this returns.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// The customer window on a fresh demo ERP with three customers of our own: one whose name has an
// apostrophe, one that differs from it only by the apostrophe, one with a per cent sign.
class CustomerWindow : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        if (HasFatalFailure())
            return;
        // The default locale is process-wide, so the old one is kept for TearDown. The Turkish one
        // is set before the window is built, so its construction already runs under it.
        m_previousLocale = QLocale();
        QLocale::setDefault(Turkish);
        for (const auto &[code, name] : {std::pair{u"320.50.001"_s, u"O'NEIL OTOMOTİV"_s},
                                         std::pair{u"320.50.002"_s, u"ONEIL YEDEK PARÇA"_s},
                                         std::pair{u"320.50.003"_s, u"%50 İNDİRİM OTO"_s}})
            run(u"INSERT INTO CARI (KOD, ADI, DOVIZID) VALUES (:K, :A, 1)"_s,
                {{u"K"_s, code}, {u"A"_s, name}});
        m_window = std::make_unique<TCari>(m_dialogs, m_dm);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void TearDown() override
    {
        // The window goes first, so that it lives entirely under the Turkish locale. Googletest
        // calls TearDown even after a failed SetUp; the pointer is then empty and m_previousLocale
        // still holds the default from when the fixture was constructed, so both steps remain
        // valid.
        m_window.reset();
        QLocale::setDefault(m_previousLocale);
    }

    // Sets the text directly instead of typing it, so no key events are involved and the case's
    // text is searched as written.
    void search(const QString &text)
    {
        m_window->searchBox()->setText(text);
        m_window->searchButton()->click();
    }

    // Follows the visible rows, so filtered rows are left out. Sorting is by character code, and
    // expected lists must use the same order: "%50 İNDİRİM OTO", "O'NEIL OTOMOTİV", "ONEIL YEDEK
    // PARÇA", since the per cent sign and the apostrophe both come before letters.
    QStringList shownNames() const
    {
        QStringList names;
        const Widgets::DataGrid *grid = m_window->grid();
        for (int row = 0; row < grid->visibleRowCount(); ++row)
            names << grid->value(grid->sourceRow(row), u"ADI"_s).toString();
        names.sort();
        return names;
    }

    QLocale m_previousLocale;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<TCari> m_window;
};

// --- choosing ----------------------------------------------------------------------------------

struct CancelCase
{
    const char *name;
    const char16_t *search; // none: no search before "Seç"
};

void PrintTo(const CancelCase &c, std::ostream *os)
{
    *os << c.name;
}

class ChoosingNobody : public CustomerWindow, public ::testing::WithParamInterface<CancelCase>
{};

TEST_P(ChoosingNobody, CancelsTheWindow)
{
    // An open result with no visible rows shows that the search ran and found nobody, which sets
    // this case apart from the one with no search at all.
    if (GetParam().search) {
        search(QString::fromUtf16(GetParam().search));
        ASSERT_TRUE(m_window->selection().result().isOpen());
        ASSERT_EQ(m_window->grid()->visibleRowCount(), 0);
    }
    m_window->chooseButton()->click();

    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_window->result(), QDialog::Rejected);
    EXPECT_TRUE(m_window->selection().chosenCode().isEmpty());
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(CustomerSelection,
                         ChoosingNobody,
                         ::testing::Values(CancelCase{"before any search", nullptr},
                                           CancelCase{"after a search that found nobody",
                                                      u"BÖYLE BİR CARİ YOK"}),
                         [](const auto &info) { return caseName(info.param.name); });

// A list the representative cannot see a customer of: "Seç" and Enter choose nobody, never the
// first row of the result behind the grid.
struct HiddenChoiceCase
{
    const char *name;
    bool filterHidesAll; // else: rows shown, none focused
    bool enter;          // else: "Seç"
};

void PrintTo(const HiddenChoiceCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each case starts with three hits and then loses the current row in one of two ways, so the
// result behind the grid still has customers that could be chosen by mistake.
class NoVisibleChoice : public CustomerWindow,
                        public ::testing::WithParamInterface<HiddenChoiceCase>
{};

TEST_P(NoVisibleChoice, ChoosesNobody)
{
    const HiddenChoiceCase &c = GetParam();
    search(u"320.50"_s);
    Widgets::DataGrid *grid = m_window->grid();
    ASSERT_EQ(grid->visibleRowCount(), 3);
    // The columns are looked up by caption. No code from 320.50.001 to 320.50.003 equals
    // 999.99.999, so the filter hides all three rows without a new search.
    if (c.filterHidesAll) {
        grid->setColumnFilter(grid->columnIndex(u"Cari Kodu"_s),
                              Widgets::GridFilter::condition(Widgets::FilterOperator::Equals,
                                                             {u"999.99.999"_s}));
        ASSERT_EQ(grid->visibleRowCount(), 0);
    } else {
        // An invalid index clears the current row but leaves the rows on show, so a visible list
        // alone must not count as a choice.
        grid->view()->setCurrentIndex(QModelIndex());
        ASSERT_EQ(grid->visibleRowCount(), 3);
    }
    // Both ways must end here with no current row; otherwise the checks below would be testing an
    // ordinary choice.
    ASSERT_EQ(grid->currentRow(), -1);

    if (c.enter)
        QTest::keyClick(grid->view(), Qt::Key_Return);
    else
        m_window->chooseButton()->click();

    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_window->result(), QDialog::Rejected);
    EXPECT_TRUE(m_window->selection().chosenCode().isEmpty())
        << m_window->selection().chosenCode().toStdString();
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    CustomerSelection,
    NoVisibleChoice,
    ::testing::Values(HiddenChoiceCase{"filter hides every row, Sec", true, false},
                      HiddenChoiceCase{"filter hides every row, Enter", true, true},
                      HiddenChoiceCase{"no focused row, Sec", false, false},
                      HiddenChoiceCase{"no focused row, Enter", false, true}),
    [](const auto &info) { return caseName(info.param.name); });

TEST_F(CustomerWindow, EnterSearchesInsertingNothingAndASecondEnterChoosesTheFirstRow)
{
    // A widget has the keyboard focus only while its window is active, so the hasFocus check
    // further down depends on this wait.
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    QLineEdit *box = m_window->searchBox();
    box->setFocus();
    box->setText(u"320.50"_s);
    QTest::keyClick(box, Qt::Key_Return);

    EXPECT_EQ(box->text(), u"320.50"_s);
    EXPECT_TRUE(m_window->isVisible());
    ASSERT_EQ(m_window->grid()->visibleRowCount(), 3);
    EXPECT_TRUE(m_window->grid()->view()->hasFocus()) << "the grid takes the focus after a hit";

    // Read before the second Enter, through the visible row, so the expected code is that of the
    // customer on top of the list rather than the first one in the result.
    const QString first
        = m_window->grid()->value(m_window->grid()->sourceRow(0), u"KODU"_s).toString();
    QTest::keyClick(m_window->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_EQ(m_window->selection().chosenCode(), first);
}

TEST_F(CustomerWindow, ADoubleClickChoosesThatRowAndTheListStaysForTheNextOpening)
{
    search(u"320.50"_s);
    Widgets::DataGrid *grid = m_window->grid();
    ASSERT_EQ(grid->visibleRowCount(), 3);
    EXPECT_FALSE(saveScreenshot(*m_window, m_dir.path(), u"b2b-cari.png"_s).isEmpty());
    QTableView *view = grid->view();
    // visualRect answers in viewport coordinates, which is why the clicks go to the viewport and
    // not to the view. Row 2 is the third visible row, so choosing the first by default would fail
    // the test.
    const QRect third = view->visualRect(view->model()->index(2, grid->columnIndex(u"Cari Adı"_s)));
    // A double-click as the mouse gives it: a click, then the second press.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_EQ(m_window->selection().chosenCode(),
              grid->value(grid->sourceRow(2), u"KODU"_s).toString());

    // The window object is reused between openings. The three rows must still be there, and the
    // choose button must accept again without another search.
    m_window->show();
    EXPECT_EQ(grid->visibleRowCount(), 3);
    m_window->chooseButton()->click();
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
}

TEST_F(CustomerWindow, VazgecCancelsWhateverIsListed)
{
    search(u"320.50"_s);
    ASSERT_EQ(m_window->grid()->visibleRowCount(), 3);
    m_window->cancelButton()->click();
    EXPECT_EQ(m_window->result(), QDialog::Rejected);
    // The title bar offers no way out but the window's own buttons.
    EXPECT_FALSE(m_window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

// --- the search text ---------------------------------------------------------------------------

struct SearchCase
{
    const char *name;
    const char16_t *text;
    // Expected names in the order shownNames returns them; an empty list means no hit, unless
    // everyone is set.
    QStringList names;
    bool everyone = false; // every customer of the view instead
};

void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.name;
}

class SearchText : public CustomerWindow, public ::testing::WithParamInterface<SearchCase>
{};

TEST_P(SearchText, IsPassedAsAValueToBothComparisons)
{
    const SearchCase &c = GetParam();
    // Counted before the search and again at the end, so a search text run as SQL, such as the
    // DELETE case, would show up as a changed count. The first count is also the number of rows an
    // empty search must list.
    const int customers = scalar(u"SELECT COUNT(*) FROM CARI"_s).toInt();
    search(QString::fromUtf16(c.text));

    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
    if (c.everyone)
        EXPECT_EQ(m_window->grid()->visibleRowCount(), customers);
    else
        EXPECT_EQ(shownNames(), c.names);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM CARI"_s).toInt(), customers);
}

INSTANTIATE_TEST_SUITE_P(
    CustomerSelection,
    SearchText,
    ::testing::Values(
        SearchCase{"an apostrophe matches literally", u"O'NEIL", {u"O'NEIL OTOMOTİV"_s}},
        SearchCase{"a name without it is not the same", u"ONEIL", {u"ONEIL YEDEK PARÇA"_s}},
        SearchCase{"a statement in the text is only text", u"O'; DELETE FROM CARI; --", {}},
        SearchCase{"code or name",
                   u"320.50.00",
                   {u"%50 İNDİRİM OTO"_s, u"O'NEIL OTOMOTİV"_s, u"ONEIL YEDEK PARÇA"_s}},
        SearchCase{"an empty text lists every customer", u"", {}, true}),
    [](const auto &info) { return caseName(info.param.name); });

// --- typing in the search box ------------------------------------------------------------------

struct TypingCase
{
    const char *name;
    QString before;
    int caret;
    int selected; // characters selected from the caret on
    QString typed;
    QString after;
};

void PrintTo(const TypingCase &c, std::ostream *os)
{
    *os << c.name;
}

class TypingInTheSearchBox : public CustomerWindow, public ::testing::WithParamInterface<TypingCase>
{};

TEST_P(TypingInTheSearchBox, UpperCasesTheCharacterWhereTheCaretStands)
{
    const TypingCase &c = GetParam();
    QLineEdit *box = m_window->searchBox();
    box->setText(c.before);
    // setText leaves the cursor at the end, so the caret or selection has to be set after it.
    if (c.selected > 0)
        box->setSelection(c.caret, c.selected);
    else
        box->setCursorPosition(c.caret);

    typeKey(box, c.typed);

    EXPECT_EQ(box->text(), c.after);
    // Holds for both branches because one typed character always becomes one character. Over the
    // selection in "KAR" the cursor starts at 3, but after the replacement it stands at 2, one
    // past the caret.
    EXPECT_EQ(box->cursorPosition(), c.caret + 1);
}

INSTANTIATE_TEST_SUITE_P(
    CustomerSelection,
    TypingInTheSearchBox,
    ::testing::Values(TypingCase{"dotted i", u"KAR"_s, 1, 0, u"i"_s, u"KİAR"_s},
                      TypingCase{"dotless i", u"KAR"_s, 1, 0, u"ı"_s, u"KIAR"_s},
                      TypingCase{"a", u"KAR"_s, 1, 0, u"a"_s, u"KAAR"_s},
                      TypingCase{"a Turkish letter", u"KAR"_s, 2, 0, u"ş"_s, u"KAŞR"_s},
                      TypingCase{"over a selection", u"KAR"_s, 1, 2, u"i"_s, u"Kİ"_s},
                      TypingCase{"a digit", u"KAR"_s, 0, 0, u"7"_s, u"7KAR"_s}),
    [](const auto &info) { return caseName(info.param.name); });

// Plain upper-casing would turn "i" into "I" under the English locale, so running both locales
// shows that the result does not follow the default.
TEST(UpperTyped, TheTwoTurkishIsWhateverTheLocaleAndOneCharacterForOne)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // A default-constructed QLocale is a copy of the current default. The EXPECT checks do not
    // leave the function on failure, so the restoring call at the end is still reached.
    const QLocale before;
    for (const QLocale &locale : {Turkish, english}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(CustomerSelection::upperTyped(u"i"_s), u"İ"_s);
        EXPECT_EQ(CustomerSelection::upperTyped(u"ı"_s), u"I"_s);
        EXPECT_EQ(CustomerSelection::upperTyped(u"ğüşöç"_s), u"ĞÜŞÖÇ"_s);
        // The full upper case of "ß" is the two letters "SS". A single "S" keeps one character for
        // one, which the caret position in the search box relies on.
        EXPECT_EQ(CustomerSelection::upperTyped(u"ß"_s), u"S"_s);
    }
    QLocale::setDefault(before);
}

// --- the main window's "Cari Seçimi" -----------------------------------------------------------

// The representative's main window as the login leaves it: button row and suggestions disabled,
// no customer yet; "Cari Seçimi" opens our customer window.
class RepresentativeMainWindow : public CustomerWindow
{
protected:
    void SetUp() override
    {
        CustomerWindow::SetUp();
        if (HasFatalFailure())
            return;
        // The base fixture has already shown the window. It is hidden again so that the main
        // window's command is what opens it.
        m_window->hide();
        m_main = std::make_unique<Shell::TB2BMain>(m_dialogs, m_dm, m_dir.path());
        App::ShellWindows::Made made;
        // A plain pointer: m_window still owns the customer window, so it has to outlive
        // m_windows.
        made.customerChoice = m_window.get();
        m_windows = std::make_unique<App::ShellWindows>(m_dialogs, m_dm, *m_main, made);
        m_main->setButtonRowEnabled(false);
        m_main->setSuggestionsEnabled(false);
        m_main->setCustomerSelectionVisible(true);
    }

    void TearDown() override
    {
        // Taken down in reverse order of construction: m_windows was given the main window and the
        // customer window, so it goes before both. The base TearDown then destroys the customer
        // window and restores the locale.
        m_windows.reset();
        m_main.reset();
        CustomerWindow::TearDown();
    }

    // Runs "Cari Seçimi" with the user's steps done on the modal window.
    void selectCustomer(const std::function<void()> &steps)
    {
        bool ran = false;
        // Queued before the call below, which blocks while the customer window is modal; the timer
        // fires in that window's event loop. The guard is created before the steps and lasts until
        // the callback ends, so it also covers steps that leave the window open. The captured
        // locals require the callback to run before this function returns.
        QTimer::singleShot(0, m_window.get(), [&] {
            const ModalGuard closeAtEnd(m_window.get());
            ran = true;
            steps();
        });
        m_windows->selectCustomer();
        // Without this check a choice that never entered an event loop would skip the steps, and
        // tests expecting no change would pass for nothing.
        EXPECT_TRUE(ran);
    }

    QToolButton *button(Shell::TB2BMain::Button which) const { return m_main->button(which); }

    std::unique_ptr<Shell::TB2BMain> m_main;
    std::unique_ptr<App::ShellWindows> m_windows;
};

TEST_F(RepresentativeMainWindow, AChosenCustomerIsLoadedAndTheButtonsButSuggestionsComeOn)
{
    const QString code = QString::fromUtf16(DevDb::DemoCredentials::CustomerCode);
    // The demo customer's own code is the search text, and the choose button is clicked with no
    // row selected by the test, so the search itself has to leave a current row.
    selectCustomer([&] {
        search(code);
        m_window->chooseButton()->click();
    });

    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
    // The code is checked in two places: the status text the user sees and the customer dataset in
    // the data module.
    EXPECT_EQ(m_main->statusText(0), u"CARİ KODU : "_s + code);
    EXPECT_EQ(m_dm.Cari->fieldByName(u"KOD"_s).toString(), code);
    EXPECT_TRUE(button(Shell::TB2BMain::Button::Basket)->isEnabled());
    EXPECT_FALSE(button(Shell::TB2BMain::Button::Suggestions)->isEnabled());
    EXPECT_TRUE(m_main->isBasketCounterRunning());
}

TEST_F(RepresentativeMainWindow, AFilterThatHidesEveryRowLoadsNobody)
{
    // The search finds the three added customers and the filter then hides them, so loading the
    // first row of the result would open the customer dataset and fail the checks below.
    selectCustomer([&] {
        search(u"320.50"_s);
        Widgets::DataGrid *grid = m_window->grid();
        grid->setColumnFilter(grid->columnIndex(u"Cari Adı"_s),
                              Widgets::GridFilter::condition(Widgets::FilterOperator::Contains,
                                                             {u"YOKTUR"_s}));
        m_window->chooseButton()->click();
    });

    EXPECT_TRUE(m_dialogs.shown().isEmpty());
    EXPECT_TRUE(m_main->statusText(0).isEmpty());
    EXPECT_FALSE(m_dm.Cari->isOpen());
    EXPECT_FALSE(button(Shell::TB2BMain::Button::Basket)->isEnabled());
}

TEST_F(RepresentativeMainWindow, ACancelledChoiceChangesNothing)
{
    // Customers are listed when the choice is cancelled, so the unopened dataset, empty status
    // text, disabled basket and stopped counter come from the cancel and not from an empty list.
    selectCustomer([&] {
        search(u"320.50"_s);
        m_window->cancelButton()->click();
    });

    EXPECT_TRUE(m_main->statusText(0).isEmpty());
    EXPECT_FALSE(m_dm.Cari->isOpen());
    EXPECT_FALSE(button(Shell::TB2BMain::Button::Basket)->isEnabled());
    EXPECT_FALSE(m_main->isBasketCounterRunning());
}

} // namespace
