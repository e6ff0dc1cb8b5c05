/*
 * Drives the main window through its buttons, keys and window states, over a small SQLite file,
 * and checks what shows from outside: captions, pages, sizes, focus, colours and signals. The
 * fixture builds the database, the data module, the window and then the ShellWindows object that
 * supplies the window's pages. Dialogs are answered from a script, so an answer has to be queued
 * before the click that asks. Basket counts and the deletion of replaced pages finish later than
 * the call that starts them, so the tests wait for a condition or run the pending deletions before
 * they look.
 */
#include "shell/b2bmain.h"
#include "shell/workarea.h"

#include "account/extreform.h"
#include "app/shellwindows.h"

#include "catalogue/searchform.h"
#include "data/tdm.h"
#include "support/scripteddialogs.h"
#include "support/standincapslock.h"
#include "widgets/marquee.h"
#include "widgets/themes.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

using namespace Qt::StringLiterals;
using Shell::TB2BMain;
using Button = TB2BMain::Button;
using Page = TB2BMain::Page;

namespace {

// The longest a wait may take, in milliseconds; qWaitFor returns as soon as its condition holds,
// so only a failing test spends it all.
constexpr int WaitMs = 5000;

// Objects given to deleteLater() live on until the event loop deletes them. Sending those events
// by hand, for every receiver, lets a test see at once whether a replaced page is really gone.
void processDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The main window over a small ERP file where customer 7 is logged in, shown at a normal size.
class MainWindow : public ::testing::Test
{
protected:
    // The order matters: the tables are filled before the data module opens the file, and the
    // customer's record is open before the window is built over it. A failed ASSERT here makes the
    // test framework skip the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString file = m_dir.filePath(u"erp.sqlite"_s);
        // This connection stays open beside the data module's own, so a test can change the tables
        // without the window taking part.
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &m_db), SQLITE_OK);
        exec("CREATE TABLE CARI (ID INTEGER PRIMARY KEY, KOD VARCHAR(25), ADI VARCHAR(100))");
        exec("INSERT INTO CARI VALUES (7, '120.01.001', 'ÖZ ŞAFAK OTO')");
        exec("CREATE TABLE TVK_BASKET (ID INTEGER PRIMARY KEY AUTOINCREMENT, CARIID INTEGER, "
             "STOKID INTEGER)");
        // Empty notices: the timers that read them find nothing to show.
        exec("CREATE TABLE TVK_PARAMETRE (ID INTEGER PRIMARY KEY, STOKID INTEGER, DETAIL TEXT, "
             "START DATETIME, FINISH DATETIME, PIC BLOB)");
        exec("CREATE TABLE REKLAM (REKLAMTEXT TEXT)");
        // The file's path travels as the Data Source of an ADO style connection string.
        m_dm.setSqliteConnection(u"Provider=SQLOLEDB.1;Data Source="_s + file + u";"_s);
        ASSERT_TRUE(m_dm.open()) << m_dm.lastError().text.toStdString();
        // Makes customer 7 the logged-in one; the basket rows that the tests insert carry the same
        // id.
        m_dm.Cari->setSql(u"SELECT * FROM CARI WHERE ID=7"_s);
        ASSERT_TRUE(m_dm.Cari->open());

        // The temporary directory plays the program's folder, so what the window creates beside
        // the program lands there and is removed with it.
        m_main = std::make_unique<TB2BMain>(m_dialogs, m_dm, m_dir.path());
        m_windows = std::make_unique<App::ShellWindows>(m_dialogs, m_dm, *m_main);
        m_main->resize(1000, 700);
        m_main->show();
        // Sizes and positions are dependable only once the window is really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
    }

    // The pages' maker goes first because it was built on a reference to the window. After a SetUp
    // that stopped early the pointers may still be null, which reset() and sqlite3_close() both
    // accept.
    void TearDown() override
    {
        m_windows.reset();
        m_main.reset();
        sqlite3_close(m_db);
    }

    // A failed ASSERT leaves only this helper: the failure is recorded with its statement, and the
    // calling test runs on.
    void exec(const char *sql)
    {
        ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    QToolButton *button(Button which) const { return m_main->button(which); }
    // Null both when no search page exists and when the page is of another class, so tests check
    // it before use.
    Catalogue::TSearchForm *searchForm() const
    {
        return qobject_cast<Catalogue::TSearchForm *>(m_main->page(Page::Search));
    }
    QSize workAreaSize() const { return m_main->workArea()->size(); }

    // Members are destroyed in reverse order, so the directory goes last, after the data module
    // that works on a file inside it.
    QTemporaryDir m_dir;
    sqlite3 *m_db = nullptr;
    Data::TDM m_dm;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<TB2BMain> m_main;
    std::unique_ptr<App::ShellWindows> m_windows;
};

// The program's pages, but a deals page whose text field can take the focus, as the search
// window's code field would.
class TextFieldDeals : public App::ShellWindows
{
public:
    using ShellWindows::ShellWindows;

    // Replaces the deals page alone; every other page is still made by the base class.
    QWidget *createPage(Page page) override
    {
        if (page != Page::Deals)
            return ShellWindows::createPage(page);
        auto *window = new QWidget;
        // The field is a child of the window, which owns it and lets a test find it with
        // findChild.
        new QLineEdit(window);
        return window;
    }
};

} // namespace

// --- caps lock ---------------------------------------------------------------------------------

// Caps lock is switched on for part codes only once the main window is shown after login (the
// password is typed before), and the dealer's own state is back when the program ends.
TEST_F(MainWindow, CapsLockIsOnForCodesAfterLoginAndTheUsersOwnStateIsBackAtTheEnd)
{
    using Platform::CapsLock;
    // One run of the program as the keyboard sees it. A lock state of 0 is off, and an empty
    // `meanwhile` means that the dealer doesn't touch the key while working.
    struct Case
    {
        const char *name;
        int before;       // the dealer's state when the program starts
        int whileWorking; // after the main window is shown
        std::function<void(StandInCapsLock &)> meanwhile;
        int atTheEnd;
    };
    // The last case runs 0, On, 0: the window switches the lock on, the dealer switches it off,
    // and closing must leave it off. In the first case the closing itself has to bring the 0 back.
    const QList<Case> cases{
        {"off_is_switched_on_and_back_off", 0, CapsLock::On, {}, 0},
        {"the_dealers_own_on_stays_on", CapsLock::On, CapsLock::On, {}, CapsLock::On},
        {"a_held_key_is_left_alone", CapsLock::Held, CapsLock::Held, {}, CapsLock::Held},
        {"switched_off_by_the_dealer_stays_off",
         0,
         CapsLock::On,
         [](StandInCapsLock &keys) { keys.lockState = 0; },
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh keyboard for each case, declared outside the inner block so that it outlives the
        // window that holds its address.
        StandInCapsLock keys;
        keys.lockState = c.before;
        {
            TB2BMain main(m_dialogs, m_dm, m_dir.path());
            // Has to come before showShell(), which is the step that switches the lock.
            main.setCapsLock(&keys);
            EXPECT_EQ(keys.lockState, c.before) << "nothing before the login";
            main.showShell();
            EXPECT_EQ(keys.lockState, c.whileWorking);
            // Calling an empty std::function would throw.
            if (c.meanwhile)
                c.meanwhile(keys);
            main.close(); // the close box
            EXPECT_EQ(keys.lockState, c.atTheEnd);
        }
        // Checked a second time after the window is destroyed: the destructor must not change the
        // state that closing has already put back.
        EXPECT_EQ(keys.lockState, c.atTheEnd);
        // The end state alone could hide a lock that was switched on, off and on again.
        EXPECT_LE(keys.switchedOn, 1);
    }
}

// --- basket counter ------------------------------------------------------------------------

TEST_F(MainWindow, TheCounterCaptionsAnEmptyBasketSepetimZeroAndCopiesItToTheSearchWindow)
{
    // The search window is opened before the first count, so that the caption copied to it can be
    // compared as well.
    m_main->openProductSearch();
    EXPECT_EQ(button(Button::Basket)->text(), u"Sepetim"_s); // no count taken yet

    m_main->startBasketCounter();
    // The counter stops by itself after the count, so its stopping tells that the caption is
    // settled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_main->isBasketCounterRunning(); }, WaitMs));
    EXPECT_EQ(button(Button::Basket)->text(), u"Sepetim(0)"_s);
    EXPECT_EQ(searchForm()->basketCaption(), u"Sepetim(0)"_s);

    // Two rows for customer 7, which the next count turns from "Sepetim(0)" into "Sepetim(2)".
    exec("INSERT INTO TVK_BASKET (CARIID, STOKID) VALUES (7, 1), (7, 2)");
    m_main->startBasketCounter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_main->isBasketCounterRunning(); }, WaitMs));
    EXPECT_EQ(button(Button::Basket)->text(), u"Sepetim(2)"_s);
    EXPECT_EQ(searchForm()->basketCaption(), u"Sepetim(2)"_s);
}

// The basket operations only say what happened; the main window counts once the operation that
// changed the basket has returned, however many rows it wrote.
TEST_F(MainWindow, BasketNewsIsCountedOnceTheOperationReturns)
{
    // The object through which basket operations report; ShellWindows makes it and ties it to the
    // main window.
    Orders::BasketEvents *events = m_windows->made().basketEvents;
    ASSERT_NE(events, nullptr);
    exec("INSERT INTO TVK_BASKET (CARIID, STOKID) VALUES (7, 1), (7, 2)");
    int counts = 0;
    QObject::connect(m_main.get(), &TB2BMain::basketCaptionChanged, m_main.get(), [&] { ++counts; });
    // Three announcements without a return to the event loop stand for one operation that wrote
    // several rows; they must end in a single count.
    events->announceChange();
    events->announceChange();
    events->announceChange();
    EXPECT_EQ(button(Button::Basket)->text(), u"Sepetim"_s); // not in the middle of the operation
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts > 0; }, WaitMs));
    // Leaves time for a second, unwanted count to arrive; without the pause the check for exactly
    // 1 could pass too early.
    QTest::qWait(20);
    EXPECT_EQ(counts, 1);
    EXPECT_EQ(button(Button::Basket)->text(), u"Sepetim(2)"_s);
    EXPECT_FALSE(m_main->isBasketCounterRunning());

    events->announceAdded(u"Sepete eklendi: FR-1001/A, 2 ADET"_s);
    EXPECT_EQ(m_main->basketNotice(), u"Sepete eklendi: FR-1001/A, 2 ADET"_s);
    // A recount asked for without a change comes a second later, as the timer's.
    events->askRecount();
    EXPECT_TRUE(m_main->isBasketCounterRunning());
}

// A failed count is not an empty basket: the caption keeps the last good number instead of falling
// to 0, the counter still stops, and the error is shown once.
TEST_F(MainWindow, AFailingCountLeavesTheCaptionAsItWas)
{
    exec("INSERT INTO TVK_BASKET (CARIID, STOKID) VALUES (7, 1)");
    m_main->startBasketCounter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_main->isBasketCounterRunning(); }, WaitMs));
    // An ASSERT, because without the 1 in place the later comparison would prove nothing.
    ASSERT_EQ(button(Button::Basket)->text(), u"Sepetim(1)"_s);

    // With the table gone the next count's query has to fail.
    exec("DROP TABLE TVK_BASKET");
    m_main->startBasketCounter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_main->isBasketCounterRunning(); }, WaitMs));
    EXPECT_EQ(button(Button::Basket)->text(), u"Sepetim(1)"_s);
    EXPECT_EQ(m_dialogs.errors().size(), 1);
}

// --- embedded windows ----------------------------------------------------------------------

TEST_F(MainWindow, EachClickMakesANewFullSizeWindowAndDestroysTheShowingOne)
{
    button(Button::Campaign)->click();
    // A QPointer turns null when its object is deleted, which tells a destroyed page from one that
    // is merely hidden or covered.
    QPointer<QWidget> first = m_main->page(Page::Deals);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parentWidget(), m_main->workArea());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->size(), workAreaSize());

    button(Button::Campaign)->click();
    // The click may do no more than schedule the old page's deletion, so the pending deletions are
    // run before looking.
    processDeletions();
    EXPECT_FALSE(first);
    ASSERT_TRUE(m_main->page(Page::Deals));
    EXPECT_EQ(m_main->page(Page::Deals)->size(), workAreaSize());

    // The same rule for three more buttons: the first click opens a full-size page, and the second
    // destroys it and leaves a new one in its place.
    for (const Button which : {Button::Basket, Button::Statement, Button::MyOrders}) {
        button(which)->click();
        const Page page = which == Button::Basket      ? Page::Basket
                          : which == Button::Statement ? Page::Statement
                                                       : Page::MyOrders;
        QPointer<QWidget> opened = m_main->page(page);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->size(), workAreaSize());
        button(which)->click();
        processDeletions();
        EXPECT_FALSE(opened);
        EXPECT_TRUE(m_main->page(page));
    }
}

// The search page is the exception to the rule of a new window per click: as long as it is
// showing, the same object comes back, so what the dealer typed there isn't lost with it.
TEST_F(MainWindow, TheShowingSearchWindowIsKeptAndBroughtToTheFront)
{
    button(Button::Search)->click();
    QPointer<Catalogue::TSearchForm> search = searchForm();
    ASSERT_TRUE(search);
    EXPECT_EQ(search->size(), workAreaSize());

    button(Button::Basket)->click();
    button(Button::Search)->click();
    processDeletions();
    EXPECT_EQ(searchForm(), search.data());
    // Qt keeps sibling widgets in stacking order, the topmost last, and raise() moves a widget to
    // the end of the list.
    EXPECT_EQ(m_main->workArea()->children().constLast(), search.data()); // raised above the basket
}

// A hidden main window makes every page invisible too: what counts is whether the page itself
// is shown in the work area.
TEST_F(MainWindow, AReplacedPageIsDestroyedWhetherOrNotAnythingIsShown)
{
    // With the main window hidden, isVisible() is false for each page, so a decision based on it
    // would take a showing page for a closed one.
    m_main->hide();
    button(Button::Campaign)->click();
    QPointer<QWidget> whileHidden = m_main->page(Page::Deals);
    ASSERT_TRUE(whileHidden);
    button(Button::Campaign)->click();
    processDeletions();
    EXPECT_FALSE(whileHidden);

    m_main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
    QPointer<QWidget> closedByItself = m_main->page(Page::Deals);
    ASSERT_TRUE(closedByItself);
    // Hiding the page itself, as opposed to its window, is what a page that closed itself looks
    // like; the next click must still destroy it.
    closedByItself->hide();
    button(Button::Campaign)->click();
    processDeletions();
    EXPECT_FALSE(closedByItself);
    ASSERT_TRUE(m_main->page(Page::Deals));
    // isHidden() asks about the page's own state and not its parents', so this shows that the new
    // page was really put on show.
    EXPECT_FALSE(m_main->page(Page::Deals)->isHidden());
}

TEST_F(MainWindow, TheSearchWindowIsKeptWhileTheMainWindowIsHiddenAndAClosedOneIsReplaced)
{
    m_main->hide();
    m_main->openProductSearch();
    QPointer<Catalogue::TSearchForm> first = searchForm();
    ASSERT_TRUE(first);
    // Opened twice under a hidden main window: the page itself was never hidden, so the second
    // call has to find and keep it.
    m_main->openProductSearch();
    processDeletions();
    EXPECT_EQ(searchForm(), first.data());

    // Now the page itself is hidden and counts as closed, so the next call makes a new one and the
    // old one is deleted.
    first->hide();
    m_main->openProductSearch();
    processDeletions();
    EXPECT_FALSE(first);
    ASSERT_TRUE(searchForm());
    EXPECT_FALSE(searchForm()->isHidden());
}

TEST_F(MainWindow, EmbeddedWindowsFollowTheWindowExceptWhileMinimised)
{
    button(Button::Search)->click();
    button(Button::Campaign)->click();
    const QList<QWidget *> pages{m_main->page(Page::Search), m_main->page(Page::Deals)};

    m_main->resize(1200, 800);
    // The window system may apply the new size later, so the test waits for it before comparing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_main->size() == QSize(1200, 800); }, WaitMs));
    for (QWidget *page : pages)
        EXPECT_EQ(page->size(), workAreaSize());
    // The size the pages must hold on to while the window is minimised.
    const QSize before = workAreaSize();

    m_main->setWindowState(Qt::WindowMinimized);
    // Resizing while minimised makes the work area differ from the pages, which shows whether they
    // follow it.
    m_main->resize(900, 650);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workAreaSize() != before; }, WaitMs));
    for (QWidget *page : pages)
        EXPECT_EQ(page->size(), before);

    // On restoring, the pages catch up with the size that the work area took in the meantime.
    m_main->setWindowState(Qt::WindowNoState);
    for (QWidget *page : pages)
        EXPECT_EQ(page->size(), workAreaSize());
}

TEST_F(MainWindow, CtrlF11OpensANewStatementWindowWithoutSizingIt)
{
    // A shortcut is matched only in the active window, so the window is activated before the key
    // is sent.
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    button(Button::Statement)->click();
    QPointer<QWidget> fromButton = m_main->page(Page::Statement);
    ASSERT_TRUE(fromButton);

    QTest::keyClick(m_main.get(), Qt::Key_F11, Qt::ControlModifier);
    processDeletions();
    EXPECT_FALSE(fromButton);
    QWidget *fromKey = m_main->page(Page::Statement);
    ASSERT_TRUE(fromKey);
    EXPECT_TRUE(fromKey->isVisible());
    EXPECT_EQ(fromKey->parentWidget(), m_main->workArea());
    // The button stretches its page over the work area, while the key leaves the page at a size of
    // its own.
    EXPECT_NE(fromKey->size(), workAreaSize());
}

// The statement page the program opens carries its report menu: "PDF" > "Detaylı Ekstre" asks
// where to write the file (cancelled here, so nothing is written).
TEST_F(MainWindow, TheStatementPageOffersItsReports)
{
    button(Button::Statement)->click();
    auto *statement = qobject_cast<Account::TExtreForm *>(m_main->page(Page::Statement));
    ASSERT_NE(statement, nullptr);
    QAction *detailed = nullptr;
    // The action is found by its caption; if the menu doesn't offer it, the pointer stays null and
    // the ASSERT below stops the test.
    for (QAction *action : statement->pdfButton()->menu()->actions()) {
        if (action->text() == u"Detaylı Ekstre"_s)
            detailed = action;
    }
    ASSERT_NE(detailed, nullptr);
    // An empty file name is the answer of a cancelled dialog; it is queued first because the
    // dialog asks during trigger().
    m_dialogs.answerSaveFile(QString());
    detailed->trigger();
    const QList<ScriptedDialogs::Shown> asked = m_dialogs.shown(ScriptedDialogs::Kind::SaveFile);
    ASSERT_EQ(asked.size(), 1) << qPrintable(m_dialogs.texts().join(u" | "_s));
    EXPECT_EQ(asked.first().filter, u"PDF Dosyası (*.pdf)"_s);
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << qPrintable(m_dialogs.errors().join(u" | "_s));
}

// --- toolbar -------------------------------------------------------------------------------

TEST_F(MainWindow, ToolbarButtonsShowAPictureAboveTheCaptionAndNeverTakeTheFocus)
{
    // Reset first on purpose: a plain assignment would build the new object before destroying the
    // old one, and for a moment both would serve the same window.
    m_windows.reset();
    m_windows = std::make_unique<TextFieldDeals>(m_dialogs, m_dm, *m_main);
    button(Button::Campaign)->click();
    auto *field = m_main->page(Page::Deals)->findChild<QLineEdit *>();
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    // The focus starts in a text field, so that a button taking it away could be noticed.
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());

    for (int i = 0; i < TB2BMain::ButtonCount; ++i) {
        const QToolButton *b = button(Button(i));
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_TRUE(b->autoRaise());
        EXPECT_FALSE(b->icon().isNull());
    }
    // A real mouse click and not click(), because only mouse events can move the focus to a
    // button.
    QTest::mouseClick(button(Button::Basket), Qt::LeftButton);
    ASSERT_TRUE(m_main->page(Page::Basket));
    // The keyboard goes to the window opened, never to the button.
    EXPECT_TRUE(m_main->page(Page::Basket)->isAncestorOf(QApplication::focusWidget()));
    // The search window itself puts the focus in its free-text field when it opens.
    QTest::mouseClick(button(Button::Search), Qt::LeftButton);
    ASSERT_TRUE(searchForm());
    // Here the exact field is known, so the check is for the search field itself and not just for
    // something inside the page.
    EXPECT_EQ(QApplication::focusWidget(), searchForm()->searchEdit());
}

// The toolbar without a mouse: each button has its own key, named in its tooltip, which does what
// a click does, and nothing while the button is disabled.
TEST_F(MainWindow, EveryToolbarButtonHasItsOwnKeyNamedInItsTooltip)
{
    // Collects the keys: a key used twice is stored once, so a size equal to the button count
    // proves that no two buttons share one.
    QSet<QString> keys;
    for (int i = 0; i < TB2BMain::ButtonCount; ++i) {
        const QKeySequence key = TB2BMain::shortcut(Button(i));
        SCOPED_TRACE(button(Button(i))->text().toStdString());
        ASSERT_FALSE(key.isEmpty());
        // Compared in the platform's own notation, as the tooltip writes it for the user.
        EXPECT_TRUE(button(Button(i))->toolTip().contains(key.toString(QKeySequence::NativeText)))
            << button(Button(i))->toolTip().toStdString();
        keys.insert(key.toString());
    }
    EXPECT_EQ(keys.size(), TB2BMain::ButtonCount);

    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    QTest::keyClick(m_main.get(), Qt::Key_F4);
    EXPECT_TRUE(m_main->page(Page::Basket));

    // The same key is tried with the row disabled and then enabled, so the first silence is due to
    // the disabled button and not to a missing shortcut.
    m_main->setButtonRowEnabled(false); // a representative before choosing a customer
    QTest::keyClick(m_main.get(), Qt::Key_F9);
    EXPECT_FALSE(m_main->page(Page::MyOrders));
    m_main->setButtonRowEnabled(true);
    QTest::keyClick(m_main.get(), Qt::Key_F9);
    EXPECT_TRUE(m_main->page(Page::MyOrders));
}

// What moves on the window rests while nobody can see it and goes on once it shows again.
TEST_F(MainWindow, TheBlinkAndTheAnnouncementRestWhileTheWindowIsMinimisedOrHidden)
{
    // The strip gets a text first, so that there is something to move; the two ASSERTs below make
    // sure that both animations run before the test looks for them to stop.
    m_main->announcementStrip()->setText(u"<b>Kampanya</b> başladı"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_main->isCampaignBlinking());
    ASSERT_TRUE(m_main->announcementStrip()->isRunning());

    m_main->setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_main->isCampaignBlinking());
    EXPECT_FALSE(m_main->announcementStrip()->isRunning());
    // Watching the offset for 150 ms shows that the text really stands still, beyond what
    // isRunning() says.
    const int offset = m_main->announcementStrip()->offset();
    QTest::qWait(150);
    EXPECT_EQ(m_main->announcementStrip()->offset(), offset);

    m_main->setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_main->isCampaignBlinking());
    EXPECT_TRUE(m_main->announcementStrip()->isRunning());

    // Hiding is tested apart from minimising, since Qt reports the two through different events.
    m_main->hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_main->isCampaignBlinking());
    EXPECT_FALSE(m_main->announcementStrip()->isRunning());
}

TEST_F(MainWindow, ButtonsStandInTheirOrderWithCariSecimiHiddenAtTheLeftAndCikisAtTheRight)
{
    EXPECT_FALSE(m_main->isCustomerSelectionVisible());
    EXPECT_FALSE(button(Button::CustomerSelection)->isVisible());
    EXPECT_FALSE(button(Button::VirtualPos)->isVisible());

    m_main->setCustomerSelectionVisible(true);
    // Lets the layout place the newly shown button before positions are read.
    QCoreApplication::processEvents();
    QStringList shownLeftToRight;
    QList<const QToolButton *> buttons;
    for (int i = 0; i < TB2BMain::ButtonCount; ++i) {
        if (button(Button(i))->isVisible())
            buttons.append(button(Button(i)));
    }
    // Sorted by the position on the window and not by the enumeration, so the list below is the
    // order a dealer sees. Mapping to the main window gives all buttons a common origin, whatever
    // their parents are.
    std::sort(buttons.begin(), buttons.end(), [&](const QToolButton *a, const QToolButton *b) {
        return a->mapTo(m_main.get(), QPoint()).x() < b->mapTo(m_main.get(), QPoint()).x();
    });
    for (const QToolButton *b : buttons)
        shownLeftToRight.append(b->text());
    // Eleven captions from left to right; the button for VirtualPos is hidden and so is not among
    // them.
    EXPECT_EQ(shownLeftToRight,
              (QStringList{u"Cari Seçimi"_s,
                           u"Ürün Arama"_s,
                           u"Kampanya"_s,
                           u"Sepetim"_s,
                           u"Cari Hesabım"_s,
                           u"Banka Hesap Bilgileri"_s,
                           u"Siparişlerim"_s,
                           u"Öneri-Şikayet"_s,
                           u"AVREL OTO"_s,
                           u"Temalar"_s,
                           u"Çıkış"_s}));

    const QToolButton *exit = button(Button::Exit);
    // The button's right edge in window coordinates; in a window 1000 wide it has to lie beyond
    // 988.
    const int exitRight = exit->mapTo(m_main.get(), QPoint(exit->width(), 0)).x();
    EXPECT_GT(exitRight, m_main->width() - 12);
}

TEST_F(MainWindow, TheRepresentativeLoginDisablesTheRowButNotCariSecimi)
{
    m_main->setCustomerSelectionVisible(true);
    m_main->setButtonRowEnabled(false);
    // Set apart from the row, and it stays in force when the row is enabled again further down.
    m_main->setSuggestionsEnabled(false);
    for (int i = 0; i < TB2BMain::ButtonCount; ++i) {
        const Button which = Button(i);
        // True for one button only, so this checks both that CustomerSelection stays usable and
        // that each of the others is off.
        EXPECT_EQ(button(which)->isEnabled(), which == Button::CustomerSelection) << i;
    }
    // The empty work area says what to do first, to the eye and to a screen reader.
    auto *area = static_cast<Shell::WorkArea *>(m_main->workArea());
    EXPECT_EQ(area->hint(), u"Önce Cari Seçimi ile bir cari seçin"_s);
    EXPECT_EQ(area->accessibleDescription(), area->hint());
    // A customer is chosen: the row comes back, the suggestions stay off for the run.
    m_main->setButtonRowEnabled(true);
    // The hint belongs to the disabled row and disappears together with that state.
    EXPECT_TRUE(area->hint().isEmpty());
    EXPECT_TRUE(button(Button::Exit)->isEnabled());
    EXPECT_TRUE(button(Button::Basket)->isEnabled());
    EXPECT_FALSE(button(Button::Suggestions)->isEnabled());
}

TEST_F(MainWindow, StatusBarPanelsAre200And300PixelsAndTheRest)
{
    m_main->setStatusTexts(u"CARİ KODU : 120.01.001"_s,
                           u"MÜŞTERİ ÜNVANI : ÖZ ŞAFAK OTO"_s,
                           u"Güncel Borcunuz : 1.234,50 TL BORÇ"_s);
    EXPECT_EQ(m_main->statusText(0), u"CARİ KODU : 120.01.001"_s);
    EXPECT_EQ(m_main->statusText(1), u"MÜŞTERİ ÜNVANI : ÖZ ŞAFAK OTO"_s);
    EXPECT_EQ(m_main->statusText(2), u"Güncel Borcunuz : 1.234,50 TL BORÇ"_s);
    // Direct children only, as a widget inside a panel would otherwise be looked at too.
    const QList<QWidget *> panels
        = m_main->statusBar()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QList<int> widths;
    for (const QWidget *panel : panels) {
        // Asked by class name, which skips other children that a status bar may have, such as its
        // size grip.
        if (panel->inherits("Shell::StatusPanel"))
            widths.append(panel->width());
    }
    ASSERT_EQ(widths.size(), 3);
    EXPECT_EQ(widths[0], 200);
    EXPECT_EQ(widths[1], 300);
    // The third panel takes what is left: of a window 1000 wide about 500 after the 200 and 300,
    // less the margins.
    EXPECT_GT(widths[2], 300);
}

// What the seen replies and the chosen advertisement start from is what the notices tests show
// them doing (the count taken when the window is shown, a picture's click choosing one).
TEST_F(MainWindow, CreationMakesTheTempFolderBesideTheProgram)
{
    // The window was given the temporary directory as the program's folder, so the new folder has
    // to be directly inside it.
    EXPECT_TRUE(QDir(m_dir.filePath(u"Temp"_s)).exists());
    EXPECT_EQ(m_main->tempFolder(), m_dir.filePath(u"Temp"_s));
    EXPECT_EQ(m_main->advertisementColumn()->width(), 185);
}

// --- the campaign button -------------------------------------------------------------------

// Pixels of the button's caption (the rows under its picture) that match.
int captionPixels(QToolButton *button, const std::function<bool(const QColor &)> &match)
{
    // grab() paints the widget into a picture in its present state, so no screen shot is needed.
    const QImage picture = button->grab().toImage();
    int count = 0;
    // Starts 6 pixels below the icon's height, so that the picture's own colours aren't counted:
    // with an icon 32 high the first row is 38. Each match adds 1.
    for (int y = button->iconSize().height() + 6; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += match(picture.pixelColor(x, y));
    return count;
}

TEST_F(MainWindow, KampanyaBlinksRedAndKeepsTheDefaultLookUnderADarkTheme)
{
    ASSERT_TRUE(Widgets::Themes::apply(u"Black"_s));
    QCoreApplication::processEvents();
    const QColor dark = Widgets::Themes::palette(u"Black"_s).color(QPalette::Window);

    QToolButton *campaign = button(Button::Campaign);
    // Both buttons are painted under the dark theme; the campaign button must stay light while the
    // basket button goes dark with the theme.
    const QImage resting = campaign->grab().toImage();
    const QImage basket = button(Button::Basket)->grab().toImage();
    const QPoint inside(4, resting.height() - 4); // below the caption, off the border
    EXPECT_GT(resting.pixelColor(inside).lightness(), 200);
    // The 60 leaves room for a button shade somewhat lighter than the window's colour.
    EXPECT_LT(basket.pixelColor(inside).lightness(), dark.lightness() + 60);

    // The caption's own colours: red, and the default skin's text colour (not the dark theme's).
    const QColor normal = Widgets::Themes::campaignDefaultTextColor();
    // The limits take in the strong red pixels and leave out those that blend into the background
    // at the edges of the letters.
    const auto isRed = [](const QColor &c) {
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    // Text is drawn antialiased: its colour shows in the pixels' lightness and hue, not exactly.
    const auto isNormal = [&](const QColor &c) {
        // The saturation limit keeps red out of this count: pure red has a saturation of 255, grey
        // has 0.
        return c.lightness() < normal.lightness() + 80 && c.hslSaturation() < 40;
    };
    // Two ticks: red, then back (or back, then red); in every state the button can be in.
    for (int tick = 0; tick < 2; ++tick) {
        const bool was = m_main->isCampaignHighlighted();
        // Waits for the blink to change over, so the loop sees both colours whichever one comes
        // first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_main->isCampaignHighlighted() != was; }, WaitMs));
        const bool red = m_main->isCampaignHighlighted();
        for (const char *state : {"normal", "hot", "pressed", "disabled"}) {
            const QByteArray which(state);
            // The states are forced on the widget without a real mouse. All three properties are
            // set in each round, so the state before is undone: "disabled" also releases the
            // button that "pressed" held down.
            campaign->setAttribute(Qt::WA_UnderMouse, which == "hot");
            campaign->setDown(which == "pressed");
            campaign->setEnabled(which != "disabled");
            const int redPixels = captionPixels(campaign, isRed);
            const int normalPixels = captionPixels(campaign, isNormal);
            // More than 20 pixels of the one colour and none of the other, so a caption painted in
            // a mixture fails as well.
            if (red) {
                EXPECT_GT(redPixels, 20) << state;
                EXPECT_EQ(normalPixels, 0) << state;
            } else {
                EXPECT_EQ(redPixels, 0) << state;
                EXPECT_GT(normalPixels, 20) << state;
            }
        }
        // The last state in the list leaves the button disabled, and the next tick has to begin
        // with an enabled one.
        campaign->setEnabled(true);
    }
    // The theme belongs to the whole application, so the default is put back for the tests that
    // follow.
    Widgets::Themes::apply(Widgets::Themes::defaultName());
}

// --- leaving -------------------------------------------------------------------------------

struct ExitCase
{
    // Becomes part of the test's name, which the framework restricts to letters, digits and
    // underscores.
    const char *name;
    Common::Dialogs::Button answer;
    int terminations;
};

// Joins the fixture's window and database with one ExitCase per run.
class MainWindowExit : public MainWindow, public ::testing::WithParamInterface<ExitCase>
{};

TEST_P(MainWindowExit, CikisAsksAndOnlyYesEndsTheProgram)
{
    QSignalSpy terminated(m_main.get(), &TB2BMain::terminateRequested);
    // Queued before the click, because the question is asked while the click is being handled.
    m_dialogs.answer(GetParam().answer);
    button(Button::Exit)->click();

    ASSERT_EQ(m_dialogs.questions().size(), 1);
    const ScriptedDialogs::Shown question = m_dialogs.questions().first();
    EXPECT_EQ(question.text, u"Program Kapatılıyor Onaylıyor musunuz?"_s);
    EXPECT_EQ(question.caption, u"Onay Penceresi"_s);
    EXPECT_EQ(question.icon, Common::Dialogs::Icon::None);
    EXPECT_EQ(question.buttons, Common::Dialogs::Buttons::YesNo);
    // The signal is the window's whole part in ending the program: No leaves the count at 0, Yes
    // makes it 1.
    EXPECT_EQ(terminated.count(), GetParam().terminations);
}

// The last argument takes each test's name from its case, so a failure reads as YesEndsIt and not
// as an index.
INSTANTIATE_TEST_SUITE_P(
    Answers,
    MainWindowExit,
    ::testing::Values(ExitCase{"NoKeepsTheProgram", Common::Dialogs::Button::No, 0},
                      ExitCase{"YesEndsIt", Common::Dialogs::Button::Yes, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindow, TheCloseBoxEndsTheProgramWithoutAQuestion)
{
    QSignalSpy terminated(m_main.get(), &TB2BMain::terminateRequested);
    // close() returns true only if the window accepts being closed.
    EXPECT_TRUE(m_main->close());
    EXPECT_EQ(terminated.count(), 1);
    EXPECT_TRUE(m_dialogs.questions().isEmpty());
}

// Both the exit button and closing the window ask for the end of the program, so the two in a row
// must still give one signal.
TEST_F(MainWindow, AfterCikisTheClosingWindowDoesNotEndTheProgramAgain)
{
    QSignalSpy terminated(m_main.get(), &TB2BMain::terminateRequested);
    m_dialogs.answerYes();
    button(Button::Exit)->click();
    // The window still closes normally after the Yes; the count below stays at the 1 that the
    // button produced.
    EXPECT_TRUE(m_main->close());
    EXPECT_EQ(terminated.count(), 1);
}
