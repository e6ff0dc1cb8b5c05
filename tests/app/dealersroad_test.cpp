/*
 * Walks one customer through the program with simulated keys and clicks, on a demo ERP made for
 * the run in a temporary folder. Each stage uses what the one before it left behind: the login
 * opens the main window, the search gives the row to click, the detail fills the basket, and the
 * basket becomes the order. The test reads the ERP directly to choose the product and to learn the
 * number and name it should find on screen. ScriptedDialogs records what the program tells the
 * user, so an unexpected message fails the test with its text.
 */
#include "app/program.h"
#include "catalogue/searchform.h"
#include "catalogue/stokincele.h"
#include "data/tdm.h"
#include "devdb/democredentials.h"
#include "devdb/demogenerator.h"
#include "orders/basketform.h"
#include "orders/myordersform.h"
#include "shell/b2bmain.h"
#include "support/demoprogramfolder.h"
#include "support/erpvalue.h"
#include "support/modalguard.h"
#include "support/screenshot.h"
#include "support/scripteddialogs.h"
#include "widgets/grid/datagrid.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Shell::TB2BMain;

namespace {

constexpr QSize DealerScreen(1280, 800);

// A disabled widget would swallow the click without a word, so that is checked first. An ASSERT
// here leaves only this helper and the calling test runs on, which is why callers check the effect
// of the click themselves.
void click(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isEnabled());
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Takes the row as the view shows it, not the source row that DataGrid::value() wants. The
// rectangle is in viewport coordinates, so the click goes to the viewport. A column or row outside
// the model gives an invalid rectangle and stops here.
void clickCell(Widgets::DataGrid *grid, int visualRow, int column)
{
    QTableView *view = grid->view();
    const QRect cell = view->visualRect(view->model()->index(visualRow, column));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

// The dealer's road through the real windows on a fresh development ERP: login, search, the
// detail from the row button, 2 pieces into the basket, the order sent, and the order with its
// line in "Siparişlerim". Only public methods and simulated input.
TEST(DealersRoad, FromLoginToTheOrderInMyOrders)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    // An empty result means the folder could not be made, and error then holds the reason.
    const QString erp = makeDemoProgramFolder(folder.path(), 200, &error);
    ASSERT_FALSE(erp.isEmpty()) << error.toStdString();
    // A product the catalogue sells, searched by its code.
    const QString code = erpValue(erp,
                                  u"SELECT KOD FROM STOK WHERE KOD NOT LIKE '% %' AND ID NOT IN "
                                  u"(SELECT STOKID FROM TVK_BASKET) "
                                  "ORDER BY ID LIMIT 1"_s)
                             .toString();
    // The query passes over products already in TVK_BASKET, so a basket row with this code can
    // only be the one added below. ORDER BY ID keeps the choice the same for the same data.
    ASSERT_FALSE(code.isEmpty());
    // The order number checked at the end contains this ID.
    const int customer = erpValue(erp, u"SELECT ID FROM CARI WHERE KOD='120.01.001'"_s).toInt();

    // Declared before the program, which keeps a pointer to it, so that it is destroyed after the
    // program.
    ScriptedDialogs dialogs;
    App::Program program(folder.path(), &dialogs);
    program.start();
    // Sent by hand, so the test does not depend on the window system making the login window
    // active.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(program.loginWindow(), &activate);

    // --- login
    QWidget *login = program.loginWindow();
    QTest::keyClicks(login->findChild<QLineEdit *>(u"CariKod"_s),
                     QString::fromUtf16(DevDb::DemoCredentials::CustomerCode));
    QTest::keyClicks(login->findChild<QLineEdit *>(u"Sifre"_s),
                     QString::fromUtf16(DevDb::DemoCredentials::Password));
    for (QPushButton *button : login->findChildren<QPushButton *>()) {
        if (button->text() == u"Giriş"_s)
            click(button);
    }
    // A refused login is told in a dialog, so the texts are checked before the main window is
    // used.
    ASSERT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u" | "_s));
    auto *main = static_cast<TB2BMain *>(program.mainWindow());
    ASSERT_TRUE(main->isVisible());

    // --- free-text search
    auto *search = qobject_cast<Catalogue::TSearchForm *>(main->page(TB2BMain::Page::Search));
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search->searchEdit(), code);
    QTest::keyClick(search->searchEdit(), Qt::Key_Return);
    Widgets::DataGrid *results = search->grid();
    ASSERT_GT(results->visibleRowCount(), 0) << qPrintable(dialogs.texts().join(u" | "_s));
    // A view row, because clickCell() needs one; sourceRow() translates it for value(). The loop
    // ends at the first match: with the code in view row 2 it looks at 0, 1 and 2. It stays -1
    // when nothing matches.
    int row = -1;
    for (int visual = 0; visual < results->visibleRowCount() && row < 0; ++visual) {
        if (results->value(results->sourceRow(visual), u"KOD"_s).toString() == code)
            row = visual;
    }
    ASSERT_GE(row, 0);
    // As a dealer's screen shows it.
    main->showNormal();
    main->resize(DealerScreen);
    // Lets the pending layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    EXPECT_FALSE(saveScreenshot(*main, folder.path(), u"b2b-road-search.png"_s).isEmpty());

    // --- the detail from the row button: 2 pieces into the basket
    bool added = false;
    // The detail is modal, so clickCell() below does not return until it closes. The timer is set
    // beforehand and fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto *detail = qobject_cast<Catalogue::TStokIncele *>(QApplication::activeModalWidget());
        ModalGuard guard(detail);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->fieldText(u"Ürün Kodu :"_s), code);
        // Typing replaces the selected number; with a 1 left in the box the result could be 12.
        detail->quantityEditor()->selectAll();
        QTest::keyClicks(detail->quantityEditor(), u"2"_s);
        click(detail->addButton());
        // An ASSERT above leaves only the lambda. The flag then stays false, and the test stops at
        // ASSERT_TRUE(added).
        added = !detail->isVisible();
    });
    clickCell(results, row, results->columnIndex(u"Sepete Ekle"_s));
    ASSERT_TRUE(added);
    ASSERT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u" | "_s));

    // --- the basket, and the order sent
    click(main->button(TB2BMain::Button::Basket));
    auto *basket = qobject_cast<Orders::TBasketForm *>(main->page(TB2BMain::Page::Basket));
    ASSERT_NE(basket, nullptr);
    // The demo basket holds rows of its own; ours arrives marked, with its 2 pieces.
    Widgets::DataGrid *rows = basket->grid();
    // A source row this time, since it is only used with value().
    int ours = -1;
    int marked = 0;
    for (int visual = 0; visual < rows->visibleRowCount(); ++visual) {
        const int source = rows->sourceRow(visual);
        if (rows->value(source, u"KODU"_s).toString() == code)
            ours = source;
        marked += rows->value(source, u"ONAY"_s).toInt() == 1 ? 1 : 0;
    }
    ASSERT_GE(ours, 0);
    EXPECT_EQ(rows->value(ours, u"MIKTAR"_s).toDouble(), 2.0);
    EXPECT_EQ(rows->value(ours, u"ONAY"_s).toInt(), 1);
    // Counted before sending, because the marked rows leave the basket. With 5 rows of which 3 are
    // marked, 2 remain and the order has 3 lines.
    const int before = rows->visibleRowCount();
    QTest::keyClicks(basket->noteEdit(), u"Yol testi"_s);
    EXPECT_FALSE(saveScreenshot(*main, folder.path(), u"b2b-road-basket.png"_s).isEmpty());
    // The answer must be ready before the click, as the question comes up while the click is still
    // being handled.
    dialogs.answerYes();
    click(basket->sendButton());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().at(0).startsWith(u"Sipariş Tamamlandı\nSipariş numaranız: B2B-"_s))
        << qPrintable(dialogs.messages().at(0));
    EXPECT_TRUE(dialogs.errors().isEmpty()) << qPrintable(dialogs.errors().join(u" | "_s));
    EXPECT_EQ(basket->grid()->visibleRowCount(), before - marked); // the sent rows are gone

    // --- "Siparişlerim": the new order with its line
    click(main->button(TB2BMain::Button::MyOrders));
    auto *orders = qobject_cast<Orders::TMyOrdersForm *>(main->page(TB2BMain::Page::MyOrders));
    ASSERT_NE(orders, nullptr);
    Widgets::DataGrid *grid = orders->grid();
    // The newest order of the ERP is ours, numbered in the customer's B2B sequence.
    const QString number = erpValue(erp, u"SELECT FISNO FROM SIPARIS ORDER BY ID DESC LIMIT 1"_s)
                               .toString();
    // For customer ID 17 the number has to start with "B2B-17-".
    EXPECT_TRUE(number.startsWith(u"B2B-%1-"_s.arg(customer))) << qPrintable(number);
    int orderRow = -1;
    for (int visual = 0; visual < grid->visibleRowCount(); ++visual) {
        if (grid->value(grid->sourceRow(visual), u"FISNO"_s).toString() == number)
            orderRow = grid->sourceRow(visual);
    }
    ASSERT_GE(orderRow, 0);
    // The row is opened before lineGrid() is asked for the grid of its lines.
    ASSERT_TRUE(grid->expandRow(orderRow));
    Widgets::DataGrid *lines = orders->lineGrid();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->visibleRowCount(), marked);
    // The lines are matched by product name, so the name belonging to the code is read from the
    // ERP. The loop does not stop at a match: each line with that name must have 2 pieces.
    const QString name = erpValue(erp, u"SELECT ADI FROM STOK WHERE KOD='%1'"_s.arg(code)).toString();
    bool found = false;
    for (int visual = 0; visual < lines->visibleRowCount(); ++visual) {
        const int source = lines->sourceRow(visual);
        if (lines->value(source, u"STOKADI"_s).toString() == name) {
            found = true;
            EXPECT_EQ(lines->value(source, u"MIKTAR"_s).toDouble(), 2.0);
        }
    }
    EXPECT_TRUE(found) << qPrintable(name);
}
