/*
 * Checks what a screen reader gets from the dealer's windows by walking Qt's accessibility tree.
 * The free helpers reduce a window to string lists, such as unnamed controls or the names found
 * under one role, so a failed comparison prints the culprits. DealerWindows builds one window at a
 * time over the small development ERP, and its tests show the window before they read it. One
 * further test runs the whole program through a login and a change of customer. Modal dialogs
 * block their caller, so they are inspected from timers started beforehand that fire inside the
 * dialog's own event loop.
 */
#include "app/customerload.h"
#include "app/ipecho.h"
#include "app/loginform.h"
#include "app/loginini.h"
#include "app/loginservice.h"
#include "app/passwordchange.h"
#include "app/program.h"
#include "app/registration.h"
#include "app/sifredegistir.h"
#include "app/terminalkayit.h"
#include "catalogue/searchform.h"
#include "data/signincontext.h"
#include "devdb/democredentials.h"
#include "shell/aboutbox.h"
#include "shell/b2bmain.h"
#include "shell/bekle.h"
#include "shell/statuspanel.h"
#include "shell/themeform.h"
#include "support/demoprogramfolder.h"
#include "support/devdbfixture.h"
#include "support/erpvalue.h"
#include "support/modalguard.h"
#include "support/recordingshell.h"
#include "support/scripteddialogs.h"
#include "widgets/grid/datagrid.h"
#include "widgets/grid/gridcustomisationpopup.h"
#include "widgets/grid/gridfilterpopup.h"
#include "widgets/qtdialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// What a dealer operates: each must tell a screen reader what it is for. A list counts when it
// takes the focus (the theme list, a filter's values); tables are read by their column headers.
bool isControl(const QAccessibleInterface *iface)
{
    switch (iface->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
        return true;
    case QAccessible::List:
        return iface->state().focusable;
    default:
        return false;
    }
}

// Builds the text a failure prints for one interface, for instance: QLineEdit "Sifre" role 0x2a.
// The role is in hexadecimal, as Qt's own enum lists it.
QString describe(const QAccessibleInterface *iface)
{
    // An interface need not have a QObject behind it (a table cell may not), so the class and
    // object names are optional here.
    const QObject *object = iface->object();
    QString text = QString::fromLatin1(object ? object->metaObject()->className() : "(no object)");
    if (object && !object->objectName().isEmpty())
        text += u" \""_s + object->objectName() + u'"';
    return text + u" role 0x"_s + QString::number(int(iface->role()), 16);
}

// Every interface under `root`, through the accessibility tree (not the widget tree), so what
// a screen reader reaches is what is checked.
void walk(QAccessibleInterface *root,
          const std::function<void(QAccessibleInterface *)> &visit,
          int depth = 0)
{
    constexpr int MaxDepth = 40; // a cycle in the tree would be a fault of its own
    // The root is depth 0, so levels 0 to 40 are visited. A null root or child is skipped quietly,
    // which means a window without an interface gives its caller an empty list and no error.
    if (!root || depth > MaxDepth)
        return;
    // Parents come before their children, and children in index order. Tests that compare whole
    // lists of names depend on this order.
    visit(root);
    for (int i = 0; i < root->childCount(); ++i)
        walk(root->child(i), visit, depth + 1);
}

QStringList unnamedControls(QObject *window)
{
    QStringList unnamed;
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface *iface) {
        // Trimmed, so a name made of spaces counts as no name.
        if (isControl(iface) && iface->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << describe(iface);
    });
    return unnamed;
}

// Collects the names in tree order. Empty names are kept, so an unnamed element still takes its
// place in the list and shows up in an exact comparison.
QStringList namesWithRole(QObject *window, QAccessible::Role role)
{
    QStringList names;
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface *iface) {
        if (iface->role() == role)
            names << iface->text(QAccessible::Name);
    });
    return names;
}

// The windows a dealer has met so far, over the development ERP with the demo dealer logged in.
enum class Window { Login, Registration, PasswordChange, Main, Themes, About, Wait, Grid };

// One parameter of the EveryWindow suite. The name becomes the last part of the test's name, so it
// must be unique in the suite and hold nothing but letters, digits and underscores.
struct WindowCase
{
    const char *name;
    Window window;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WindowCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const WindowCase &c, std::ostream *os)
{
    *os << c.name;
}

// Fixture holding the services the windows are built from and at most one window. The database
// m_dm and the folder m_dir come from the base class, so they are ready before the members below
// are initialised.
class DealerWindows : public DevDbTest::SmallErp
{
protected:
    // Destroys the window while the services, the dataset and the base fixture are still alive.
    void TearDown() override { m_window.reset(); }

    // Builds the requested window and returns a borrowed pointer; m_window stays the owner. A
    // second call destroys the previous window, so a pointer from an earlier call must not be used
    // afterwards.
    QWidget *make(Window which)
    {
        switch (which) {
        case Window::Login:
            m_window = std::make_unique<App::TLoginForm>(m_login, m_dialogs);
            break;
        case Window::Registration:
            m_window = std::make_unique<App::TTerminalKayit>(m_registration);
            break;
        case Window::PasswordChange:
            m_window = std::make_unique<App::TSifreDegistir>(m_passwordChange);
            break;
        case Window::Main: {
            // Kept in a typed local until it is set up, because m_window is a plain QWidget
            // pointer and has no caption or status text setters.
            auto main = std::make_unique<Shell::TB2BMain>(m_dialogs, m_dm, m_dir.path());
            main->resize(1000, 700);
            main->setShellCaption(App::TLoginForm::caption() + u".0"_s); // as the login sets it
            // No login runs in this fixture, so the panels are filled by hand.
            main->setStatusTexts(u"CARİ KODU : 120.01.001"_s,
                                 u"MÜŞTERİ ÜNVANI : ÖZ ŞAFAK OTO"_s,
                                 u"Güncel Borcunuz : 1234,5 TL BORÇ"_s);
            m_window = std::move(main);
            break;
        }
        case Window::Themes:
            m_window = std::make_unique<Shell::TThemeForm>(m_ini);
            break;
        case Window::About:
            m_window = std::make_unique<Shell::TAboutBox>(m_dir.filePath(u"b2b.ini"_s));
            break;
        case Window::Wait:
            m_window = std::make_unique<Shell::TBekle>();
            break;
        case Window::Grid:
            m_window = makeGrid();
            break;
        }
        return m_window.get();
    }

    // A grid over the customers, with the kinds of column the ordering windows declare.
    std::unique_ptr<QWidget> makeGrid()
    {
        Data::Dataset &customers = m_customers;
        // The dataset belongs to the fixture and may still be open from an earlier grid, so it is
        // closed before its SQL changes.
        customers.close();
        // ONAY, NOTU and ACIKLAMA are made up by the query, as constants or as a second copy of
        // ADI, to give the check box, text and memo columns a field to show.
        customers.setSql(
            u"SELECT KOD, ADI, ID, 0 AS ONAY, '' AS NOTU, ADI AS ACIKLAMA FROM CARI ORDER BY KOD"_s);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(customers.open()) << qPrintable(customers.lastError().text);
        auto grid = std::make_unique<Widgets::DataGrid>();
        // Other code relies on this layout: KOD is column 0, which the filter checks open by
        // index, and unnamedInGridParts edits NOTU and ACIKLAMA, so both must stay editable.
        grid->setColumns({Widgets::GridColumn::text(u"Cari Kodu"_s, u"KOD"_s),
                          Widgets::GridColumn::text(u"Ünvanı"_s, u"ADI"_s),
                          Widgets::GridColumn::number(u"No"_s, u"ID"_s),
                          Widgets::GridColumn::checkBox(u"Onay?"_s, u"ONAY"_s).setEditable(),
                          Widgets::GridColumn::text(u"Not"_s, u"NOTU"_s).setEditable(),
                          Widgets::GridColumn::memo(u"Açıklama"_s, u"ACIKLAMA"_s).setEditable(),
                          Widgets::GridColumn::button(u"Seç"_s)});
        grid->setSummaries({Widgets::GridSummary::count(u"KOD"_s)});
        grid->setQuickCustomisation(true);
        // The grid is given the address of a fixture member, which is declared before m_window and
        // so outlives the grid.
        grid->setModel(&customers);
        grid->resize(900, 400);
        return grid;
    }

    // What opens over the grid is the grid's too: its header filter and column list, the
    // editor of a cell and the custom filter window. Each part's unnamed controls, by part.
    QStringList unnamedInGridParts()
    {
        // The cast is unchecked, so this may be called only after make(Window::Grid). The grid
        // must also be on screen, as the cell editors are found through the keyboard focus.
        auto *grid = static_cast<Widgets::DataGrid *>(m_window.get());
        QStringList unnamed;
        // Puts the part before each finding, as in "filter list: QLineEdit role 0x2a", since the
        // results of all parts end in one list.
        const auto note = [&unnamed](const char *part, const QStringList &found) {
            for (const QString &control : found)
                unnamed << QString::fromLatin1(part) + u": "_s + control;
        };
        // A QPointer turns null when its widget is deleted, so the check covers a popup that never
        // opened as well as one that is already gone.
        QPointer<QWidget> filter = grid->showFilterPopup(0);
        EXPECT_FALSE(filter.isNull());
        if (filter) {
            note("filter list", unnamedControls(filter));
            filter->close();
        }
        QPointer<QWidget> columns = grid->showCustomisation();
        EXPECT_FALSE(columns.isNull());
        if (columns) {
            note("column list", unnamedControls(columns));
            columns->close();
        }
        for (const QString &field : {u"NOTU"_s, u"ACIKLAMA"_s}) {
            // Row 0 is enough here, but it needs the query to return at least one customer.
            const QModelIndex cell = grid->view()->model()->index(0, grid->columnIndex(field));
            grid->view()->setCurrentIndex(cell);
            grid->view()->edit(cell);
            // The editor is reached through the focus it takes on opening. If the focus is nowhere
            // or still on the view, no editor opened, and that is reported as a finding so the
            // test cannot pass by having nothing to look at.
            QWidget *editor = QApplication::focusWidget();
            if (!editor || editor == grid->view()) {
                unnamed << u"no editor for "_s + field;
                continue;
            }
            note("cell editor", unnamedControls(editor));
            // Escape drops the edit, so the next field starts without an open editor.
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        bool customShown = false;
        // Queued before showCustomFilter, which blocks in a modal loop; the timer fires inside
        // that loop, when the dialog is the active modal widget.
        QTimer::singleShot(0, grid, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            // Leaving here keeps customShown false, so a dialog that did not appear fails the
            // expectation after the call.
            if (!dialog)
                return;
            const ModalGuard closeAtEnd(dialog);
            customShown = true;
            note("custom filter", unnamedControls(dialog));
        });
        grid->showCustomFilter(0);
        EXPECT_TRUE(customShown);
        return unnamed;
    }

    // Members are initialised in the order they are declared. m_login takes the dialogs, shell,
    // sign-in context, ini and echo, so it has to come after them.
    ScriptedDialogs m_dialogs;
    RecordingShell m_shell;
    App::LoginIni m_ini{m_dir.filePath(u"Login.ini"_s),
                        Platform::SecretProtector(m_dir.filePath(u"key"_s))};
    App::IpEcho m_echo{QString()};
    Data::SignInContext m_signIn;
    App::LoginService
        m_login{m_dm, m_dialogs, DevDbTest::testMachine(), m_shell, m_signIn, m_ini, m_echo};
    App::Registration m_registration{m_dm, m_dialogs, DevDbTest::testMachine()};
    App::PasswordChange m_passwordChange{m_dm, m_dialogs};
    Data::Dataset m_customers{m_dm, u"Customers"_s, Data::Dataset::Kind::Query};
    // Declared last, so it is also the first member to be destroyed, before anything its window
    // was built from.
    std::unique_ptr<QWidget> m_window;
};

// Adds the window parameter on top of DealerWindows. The two are kept apart so that the TEST_F
// tests on the base run once and not once per window.
class EveryWindow : public DealerWindows, public ::testing::WithParamInterface<WindowCase>
{
protected:
    // What a screen reader announces for the window; none for a grid, which is never a window.
    static QString expectedName(Window which)
    {
        // There is no default label, so a compiler can warn when a new Window value is not handled
        // here.
        switch (which) {
        case Window::Login:
            return App::TLoginForm::caption();
        case Window::Registration:
            return u"Kullanıcı Kaydı"_s;
        case Window::PasswordChange:
            return u"Şifre Değiştir"_s;
        case Window::Main:
            // The same text that make() passes to setShellCaption; the two must change together.
            return App::TLoginForm::caption() + u".0"_s;
        case Window::Themes:
            return u"Tema Seçimi"_s;
        case Window::About:
            return u"Hakkında"_s;
        case Window::Wait:
            return Shell::TBekle::text();
        case Window::Grid:
            break;
        }
        return {};
    }
};

TEST_P(EveryWindow, NamesEveryControlForAScreenReader)
{
    QWidget *window = make(GetParam().window);
    window->show();
    // The grid's parts are checked through focus and popups, which need a window that is really on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // Comparing the joined list with an empty string makes a failure print every unnamed control,
    // one per line.
    EXPECT_EQ(unnamedControls(window).join(u'\n').toStdString(), "");
    if (GetParam().window == Window::Grid) {
        EXPECT_EQ(unnamedInGridParts().join(u'\n').toStdString(), "");
    }
    // The window itself says what it is.
    const QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window);
    // A window without an interface would also give an empty list above, so this assertion is what
    // rules out passing on nothing.
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), expectedName(GetParam().window));
}

// A new window needs a value in the enum, a case in make() and in expectedName(), and an entry
// here. The lambda supplies the suffix, giving names such as
// Accessibility/EveryWindow.NamesEveryControlForAScreenReader/Login.
INSTANTIATE_TEST_SUITE_P(Accessibility,
                         EveryWindow,
                         ::testing::Values(WindowCase{"Login", Window::Login},
                                           WindowCase{"Registration", Window::Registration},
                                           WindowCase{"PasswordChange", Window::PasswordChange},
                                           WindowCase{"MainWindow", Window::Main},
                                           WindowCase{"Themes", Window::Themes},
                                           WindowCase{"About", Window::About},
                                           WindowCase{"Wait", Window::Wait},
                                           WindowCase{"DataGrid", Window::Grid}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DealerWindows, EditBoxesAreNamedByTheLabelBesideThem)
{
    QWidget *window = make(Window::PasswordChange);
    window->show();
    // The whole list is compared, in tree order and with the labels' colons, so an extra, missing
    // or reordered edit box fails as well as a wrong name.
    EXPECT_EQ(namesWithRole(window, QAccessible::EditableText),
              (QStringList{u"Mevcut Şifreniz :"_s, u"Yeni Şifre :"_s, u"Yeni Şifre (Tekrar) :"_s}));

    // This call destroys the password window, so the pointer has to be assigned again.
    window = make(Window::Login);
    window->show();
    EXPECT_EQ(namesWithRole(window, QAccessible::EditableText),
              (QStringList{u"Cari Kodunuz :"_s, u"Kullanıcı Şifreniz :"_s}));
}

// What a tool tip shows: Qt lays out a tip that looks like HTML as HTML.
QString shownToolTip(const QString &tip)
{
    // A tip handed over with raw markup loses its tags in toPlainText and no longer equals the
    // original text, while an escaped one comes back whole. A tip that does not look like HTML is
    // returned as it is.
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

TEST_F(DealerWindows, StatusBarPanelsReadOutTheirTextsAsTheyStand)
{
    auto *main = static_cast<Shell::TB2BMain *>(make(Window::Main));
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    // A customer name is the ERP's text; the balance is longer than its panel shows.
    const QString code = u"CARİ KODU : 120.01.001"_s;
    // Bold tags, an image and an ampersand are things a label would swallow if it took the text as
    // rich text or as a shortcut marker.
    const QString name
        = u"MÜŞTERİ ÜNVANI : <b>ÖZ</b> ŞAFAK <img src=\"http://127.0.0.1:9/x.png\"> & OTO"_s;
    // The 80 dots make the text too long for its panel, so a name taken from a shortened display
    // would not match.
    const QString balance = u"Güncel Borcunuz : 1234567890,12 TL BORÇ "_s + QString(80, u'.');
    // Replaces the texts that make() has already set.
    main->setStatusTexts(code, name, balance);

    const QStringList texts = namesWithRole(main, QAccessible::StaticText);
    // Only containment is checked, because the main window may hold other static texts. The tool
    // tips below are compared as an exact list, since they are taken from the status panels alone.
    for (const QString &text : {code, name, balance})
        EXPECT_TRUE(texts.contains(text)) << qPrintable(text) << "\n"
                                          << qPrintable(texts.join(u'|'));

    QStringList tips;
    for (const Shell::StatusPanel *panel : main->findChildren<Shell::StatusPanel *>())
        tips << shownToolTip(panel->toolTip());
    EXPECT_EQ(tips, (QStringList{code, name, balance}));
}

// The texts of a status bar, as a screen reader reaches them from the bar.
QStringList statusBarTexts(QStatusBar *bar)
{
    // The texts are gathered in tree order with empty ones kept, so a silent panel counts as an
    // empty string. A missing bar or a wrong role returns a bracketed message, which then appears
    // in the failed comparison.
    QStringList texts;
    if (!bar)
        return {u"(no status bar)"_s};
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(bar);
    if (!iface || iface->role() != QAccessible::StatusBar)
        return {u"(not a status bar to a screen reader)"_s};
    walk(iface, [&](QAccessibleInterface *inner) {
        if (inner->role() == QAccessible::StaticText)
            texts << inner->text(QAccessible::Name);
    });
    return texts;
}

// The three panels of a customer as the ERP holds him.
QStringList customerPanels(const QString &erp, const QString &code)
{
    // The expected texts are read straight from the ERP file and not from the program under test.
    // Only the wording of the balance is shared with it, through balanceText.
    const QString where = u" FROM CARI WHERE KOD='"_s + code + u"'"_s;
    const QVariant id = erpValue(erp, u"SELECT ID"_s + where);
    // The monthly table is keyed by the customer's ID, not by his code, hence the lookup of the ID
    // first.
    const double total = erpValue(erp,
                                  u"SELECT BORC_TUTAR - ALACAK_TUTAR FROM CARI_AYLIK "
                                  "WHERE AY=0 AND YIL=0 AND KARTID="_s
                                      + id.toString())
                             .toDouble();
    return {u"CARİ KODU : "_s + code,
            u"MÜŞTERİ ÜNVANI : "_s + erpValue(erp, u"SELECT ADI"_s + where).toString(),
            App::CustomerLoad::balanceText(total)};
}

// The program itself on a fresh development ERP: the dealer logs in through the login window,
// then the customer changes. A screen reader reads the customer from the main window's status
// bar each time, and the search window's legend says what its icons mean.
TEST(StatusBars, ReadTheCustomerAfterTheLoginAndAfterAChange)
{
    // Declared first, so the folder is removed only after the program that works in it has been
    // destroyed.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    const QString erp = makeDemoProgramFolder(folder.path(), 50, &error);
    ASSERT_FALSE(erp.isEmpty()) << error.toStdString();
    const QString dealer = QString::fromUtf16(DevDb::DemoCredentials::CustomerCode);
    // The lowest code in the 120 group that is not the dealer's own. The ordering makes the choice
    // the same on each run over the same data.
    const QString other = erpValue(erp,
                                   u"SELECT KOD FROM CARI WHERE KOD <> '"_s + dealer
                                       + u"' AND KOD LIKE '120.%' ORDER BY KOD LIMIT 1"_s)
                              .toString();
    ASSERT_FALSE(other.isEmpty());

    ScriptedDialogs dialogs;
    App::Program program(folder.path(), &dialogs);
    program.start();
    // The activation is sent by hand, so the login window receives it whatever the desktop does.
    // sendEvent delivers at once and does not take ownership, so an event on the stack is fine.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(program.loginWindow(), &activate);
    QWidget *login = program.loginWindow();
    QTest::keyClicks(login->findChild<QLineEdit *>(u"CariKod"_s), dealer);
    QTest::keyClicks(login->findChild<QLineEdit *>(u"Sifre"_s),
                     QString::fromUtf16(DevDb::DemoCredentials::Password));
    // The login button is found by its caption. The click is handled before mouseClick returns, so
    // the outcome can be checked straight after the loop.
    for (QPushButton *button : login->findChildren<QPushButton *>()) {
        if (button->text() == u"Giriş"_s)
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // Any dialog text recorded so far, such as a refused login, stops the test here and is
    // printed.
    ASSERT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u" | "_s));
    auto *main = static_cast<Shell::TB2BMain *>(program.mainWindow());
    ASSERT_TRUE(main->isVisible());
    // The three panels, and the basket's notice place with nothing to say yet.
    EXPECT_EQ(statusBarTexts(main->statusBar()),
              customerPanels(erp, dealer) + QStringList{QString()});

    QWidget *search = main->page(Shell::TB2BMain::Page::Search);
    ASSERT_NE(search, nullptr);
    const QList<QStatusBar *> searchBars = search->findChildren<QStatusBar *>();
    // Exactly one bar is required, which also guarantees that first() below has an element.
    ASSERT_EQ(searchBars.size(), 1);
    EXPECT_EQ(statusBarTexts(searchBars.first()),
              (QStringList{u"Ürün Var"_s,
                           u"Ürün Yok"_s,
                           u"Sınırlı Sayıda"_s,
                           u"Kampanyalı"_s,
                           u"Sipariş Üzerine"_s}));

    // Uses the running program's own data module and main window, so the change of customer must
    // show in the bar and title already checked for the dealer.
    App::CustomerLoad load(program.dataModule(), dialogs, *main);
    // The title bar names the customer worked for, after the program's own caption.
    const auto titleOf = [&](const QString &code) -> QString {
        // For code 120.01.001 this gives the caption, then ".0 - 120.01.001 ", then the name held
        // in the ERP.
        return App::TLoginForm::caption() + u".0 - "_s + code + u' '
               + erpValue(erp, u"SELECT ADI FROM CARI WHERE KOD = '"_s + code + u"'"_s).toString();
    };
    EXPECT_EQ(main->windowTitle(), titleOf(dealer));

    ASSERT_TRUE(load.LoadCustomer(other)) << qPrintable(dialogs.texts().join(u" | "_s));
    EXPECT_EQ(statusBarTexts(main->statusBar()),
              customerPanels(erp, other) + QStringList{QString()});
    EXPECT_EQ(main->windowTitle(), titleOf(other));
}

TEST_F(DealerWindows, GridExposesItsRowsAndCells)
{
    auto *grid = static_cast<Widgets::DataGrid *>(make(Window::Grid));
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
    // More than one row is needed so that the first and last rows tested below are different ones.
    ASSERT_GT(grid->visibleRowCount(), 1);

    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(grid->view());
    ASSERT_NE(view, nullptr);
    QAccessibleTableInterface *table = view->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), grid->visibleRowCount());
    const int codeColumn = grid->columnIndex(u"KOD"_s);
    const int nameColumn = grid->columnIndex(u"ADI"_s);
    // Both ends are checked to catch an offset between accessible rows and grid rows; with 50
    // visible rows these are rows 0 and 49.
    for (const int row : {0, grid->visibleRowCount() - 1}) {
        for (const int column : {codeColumn, nameColumn}) {
            QAccessibleInterface *cell = table->cellAt(row, column);
            ASSERT_NE(cell, nullptr) << row << "," << column;
            EXPECT_EQ(cell->text(QAccessible::Name), grid->displayText(row, column));
        }
    }
    // Column headers read out the captions, not the field names.
    const QStringList headers = namesWithRole(grid->view(), QAccessible::ColumnHeader);
    // The caption must be there and the field name absent, so headers that read out both would
    // still fail.
    EXPECT_TRUE(headers.contains(u"Ünvanı"_s)) << qPrintable(headers.join(u'|'));
    EXPECT_FALSE(headers.contains(u"ADI"_s)) << qPrintable(headers.join(u'|'));
}

// A message box reads out its text and its buttons, the text as it stands.
TEST(MessageBoxes, ExposeTheirTextAndButtons)
{
    Widgets::QtDialogs dialogs;
    QString value;
    QStringList buttons;
    bool seen = false;
    // A repeating timer, because the box may not be up at the first tick. It polls until a visible
    // modal widget exists.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &look, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        // Stopped before the inspection, so the slot does not run again for the same box.
        look.stop();
        // Set up before the assertions: a failed ASSERT leaves only this lambda, and the box must
        // still be ended or question() would go on waiting.
        const ModalGuard closeAtEnd(box);
        seen = true;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::AlertMessage);
        // The message is read from the interface's Value text, not from its Name.
        value = iface->text(QAccessible::Value);
        buttons = namesWithRole(box, QAccessible::Button);
    });
    // Has to start before question(), which does not return until the box is gone.
    look.start(10);
    const QString text = u"Sorgu hatası: <b>CARI</b> tablosu <img src=\"x.png\"> bulunamadı"_s;
    // The slot clicks no button, so this also checks that a box ended without a choice counts as
    // No.
    EXPECT_EQ(dialogs.question(text,
                               u"Onay"_s,
                               Common::Dialogs::Icon::Question,
                               Common::Dialogs::Buttons::YesNo),
              Common::Dialogs::Button::No);
    // Without this, a box that was never inspected would show up only as confusing empty values
    // below.
    ASSERT_TRUE(seen);
    EXPECT_EQ(value, text);
    EXPECT_EQ(buttons, (QStringList{u"Evet"_s, u"Hayır"_s}));
}

} // namespace
