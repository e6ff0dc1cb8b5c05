/*
 * Tests the customer statement window by working it as a user would: set the dates, press the
 * query button, read the grid. StatementWindow builds the form on a fresh database and supplies
 * helpers that insert rows and press a row's detail cell; KnownStatement adds one customer whose
 * four movements have amounts that can be checked by hand. The database rows must be in place
 * before the query runs, since the grid shows what that query read. Later tests break the
 * connection or the schema, change the customer, or set report actions, and check what the window
 * keeps and what it clears.
 */
#include "account/accountconstants.h"
#include "account/extreform.h"
#include "account/fatdetay.h"
#include "account/statementquery.h"
#include "app/customerload.h"
#include "data/dataset.h"
#include "support/devdbfixture.h"
#include "support/modalguard.h"
#include "support/recordingshell.h"
#include "support/screenshot.h"
#include "support/scripteddialogs.h"
#include "widgets/grid/datagrid.h"

#include <QAccessible>
#include <QApplication>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;
using Account::StatementQuery;
using Account::TExtreForm;

namespace {

const QLocale Turkish(QLocale::Turkish, QLocale::Turkey);
// The leading space belongs to the stored text; the comparisons are exact, so without it no row
// would match.
const QString CarryForward = u" Nakli Yekün"_s;
const QString DomesticInvoice = u"Yurt İçi Satış Faturası"_s;

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so "a day after
// it" becomes "a_day_after_it". The cast is needed because std::isalnum is undefined for negative
// char values.
std::string caseName(const char *name)
{
    std::string out;
    for (const char *p = name; *p; ++p)
        out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

// A statement window on a fresh demo ERP, Turkish separators.
class StatementWindow : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        // An ASSERT that fails in the base SetUp only leaves that function, so the failure has to
        // be asked for here before the form is built on a half-made fixture.
        if (HasFatalFailure())
            return;
        m_previousLocale = QLocale();
        // Set before the form is created, so that locales the form takes from the default are
        // Turkish from the start. The default holds for the whole process, which is why the old
        // one is kept for TearDown.
        QLocale::setDefault(Turkish);
        m_form = std::make_unique<TExtreForm>(m_dialogs, m_dm);
        m_form->resize(1200, 640);
        m_form->show();
        // The mouse and colour tests need a window that is really on screen, with its cells laid
        // out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void TearDown() override
    {
        // The form goes first, while the data module and dialogs it was built on still exist.
        // TearDown also runs after a failed SetUp; m_previousLocale then still holds the default
        // from the fixture's construction, so restoring it changes nothing.
        m_form.reset();
        QLocale::setDefault(m_previousLocale);
    }

    // click() runs the connected slots before it returns, so callers can read the grid, the status
    // text and the errors straight after this call.
    void query(const QDate &from, const QDate &to)
    {
        m_form->startDate()->setDate(from);
        m_form->endDate()->setDate(to);
        m_form->queryButton()->click();
    }

    // A customer of our own, chosen as the login context's.
    int addCustomer(const QString &code, const QString &name)
    {
        // Insert and identity query go in one batch, so the value in the first cell is the ID of
        // the row just added.
        const int id
            = run(u"INSERT INTO CARI (KOD, ADI, DOVIZID) VALUES (:K, :A, 1) ; SELECT SCOPE_IDENTITY()"_s,
                  {{u"K"_s, code}, {u"A"_s, name}})
                  .at(0, 0)
                  .toInt();
        // The customer dataset is what the window takes its customer from, so it is closed, given
        // the query by code and opened again on the new row. EXPECT is used because ASSERT cannot
        // stand in a function that returns a value.
        m_dm.Cari->close();
        m_dm.Cari->setSql(Data::Statements::CustomerByCode);
        m_dm.Cari->setParam(u"CODE"_s, code);
        EXPECT_TRUE(m_dm.Cari->open());
        return id;
    }

    // Writes the invoice header alone and returns its ID. A row in the statement also needs
    // addMovement, and the detail window needs addLine with this ID; the invoice total tests get
    // by with headers only.
    int addInvoice(int customer,
                   int type,
                   const QString &number,
                   const QDate &date,
                   double total,
                   int cancelled = 0)
    {
        return run(u"INSERT INTO FATURA (TIP, FISNO, FISTAR, CARIID, GENELTOPLAM, IPTAL) "
                   "VALUES (:T, :N, :D, :C, :G, :I) ; SELECT SCOPE_IDENTITY()"_s,
                   {{u"T"_s, type},
                    {u"N"_s, number},
                    {u"D"_s, date.startOfDay()},
                    {u"C"_s, customer},
                    {u"G"_s, total},
                    {u"I"_s, cancelled}})
            .at(0, 0)
            .toInt();
    }

    // Writes one account movement, the source of a statement row. A debit is stored as 0 and a
    // credit as 1. The due date is 30 days after the movement: 10 February 2024 gives 11 March, as
    // that February has 29 days. All rates are 1, so the same amount serves as the local one.
    void addMovement(int customer,
                     int section,
                     int owner,
                     int kind,
                     const QString &number,
                     bool debit,
                     const QDate &date,
                     double amount,
                     const QString &text)
    {
        run(u"INSERT INTO CARI_HAREKET (OWN_BOLUMID, OWNERID, FISTIPI, CARIID, EVRAKNO, ISLEMTIPI, "
            u"ISLEMTARIHI, "
            "VADETARIHI, TUTAR, DOVIZID, KUR_YEREL, YEREL_TUTAR, KUR_RAPOR, IZAH, SUBEID) "
            "VALUES (:B, :O, :F, :C, :E, :T, :D, :V, :A, 1, 1, :A, 1, :Z, 1)"_s,
            {{u"B"_s, section},
             {u"O"_s, owner},
             {u"F"_s, kind},
             {u"C"_s, customer},
             {u"E"_s, number},
             {u"T"_s, debit ? 0 : 1},
             {u"D"_s, date.startOfDay()},
             {u"V"_s, date.addDays(30).startOfDay()},
             {u"A"_s, amount},
             {u"Z"_s, text}});
    }

    // Stores the net amount as gross less discount and keeps the VAT apart. Gross is not worked
    // out from quantity and price, so the caller must pass figures that agree. The product and the
    // unit are the ones with the lowest ID, which the detail test looks up in the same way.
    void addLine(int invoice,
                 int type,
                 int customer,
                 double quantity,
                 double price,
                 double gross,
                 double discount,
                 double vat)
    {
        run(u"INSERT INTO STK_FIS_HAR (BOLUMID, FISTIP, FATFISID, CARIID, KARTID, SIRANO, MIKTAR, "
            u"BIRIMID, FIYAT, "
            "BRUTTUTAR, ISKONTOTUTARI, TUTAR, KDVORANI, KDVTUTARI, DOVIZID) VALUES (12700, :F, :I, "
            ":C, "
            "(SELECT MIN(ID) FROM STOK), 1, :M, (SELECT MIN(ID) FROM GRUP WHERE TIP = 10), :P, :G, :K, :N, 20, :V, 1)"_s,
            {{u"F"_s, type},
             {u"I"_s, invoice},
             {u"C"_s, customer},
             {u"M"_s, quantity},
             {u"P"_s, price},
             {u"G"_s, gross},
             {u"K"_s, discount},
             {u"N"_s, gross - discount},
             {u"V"_s, vat}});
    }

    QDate carryOverDate() { return scalar(u"SELECT DEVIRTARIHI FROM FIRMA"_s).toDate(); }

    Widgets::DataGrid *grid() const { return m_form->grid(); }
    // Takes a source row, as gridRowOfType returns it, and turns it into the visual row that
    // displayText expects. Mixing up the two numberings would read another row once rows are
    // hidden or sorted.
    QString shown(int gridRow, const QString &caption) const
    {
        return grid()->displayText(grid()->visualRow(gridRow), grid()->columnIndex(caption));
    }
    // Walks the rows in display order and returns the source row of the first match, or -1. Since
    // it looks at visible rows only, a row that the dataset holds but the grid hides also gives
    // -1; the carry-forward test depends on this.
    int gridRowOfType(const QString &type) const
    {
        for (int row = 0; row < grid()->visibleRowCount(); ++row) {
            if (grid()->value(grid()->sourceRow(row), u"HAR_FIS_TIPI"_s).toString() == type)
                return grid()->sourceRow(row);
        }
        return -1;
    }
    // The rectangle is in viewport coordinates, so mouse events and grabbed pictures must be taken
    // from the viewport and not from the view around it.
    QRect cellRect(int gridRow, const QString &caption) const
    {
        QTableView *view = grid()->view();
        return view->visualRect(
            view->model()->index(grid()->visualRow(gridRow), grid()->columnIndex(caption)));
    }

    enum class Press { Mouse, SpaceKey, ScreenReader };

    // Presses "Detaylar" of a grid row; `onDetail` runs on whatever modal window it opened (none:
    // nullptr), which is closed afterwards.
    void clickDetails(int gridRow,
                      const std::function<void(QWidget *modal)> &onDetail,
                      Press how = Press::Mouse)
    {
        bool looked = false;
        // Queued before the press, because a modal window keeps the press from returning until it
        // is closed. The callback then runs inside that window's own event loop, where it can
        // inspect the window; the guard closes it at the end and lets the press return.
        QTimer::singleShot(0, m_form.get(), [&] {
            QWidget *modal = QApplication::activeModalWidget();
            const ModalGuard closeAtEnd(modal);
            looked = true;
            onDetail(modal);
        });
        QTableView *view = grid()->view();
        const int column = grid()->columnIndex(u"Detaylar"_s);
        switch (how) {
        case Press::Mouse:
            QTest::mouseClick(view->viewport(),
                              Qt::LeftButton,
                              {},
                              cellRect(gridRow, u"Detaylar"_s).center());
            break;
        case Press::SpaceKey:
            // A key press carries no position, so the row has to be made current first. This call
            // takes the source row, unlike the accessibility lookup below.
            grid()->setCurrentRow(gridRow);
            view->setFocus();
            QTest::keyClick(view, Qt::Key_Space);
            break;
        case Press::ScreenReader: {
            // The screen reader's way in: the cell is found by visual row and column through the
            // table interface, then pressed by its action. A missing interface becomes nullptr, so
            // the assertion reports it before anything is dereferenced.
            QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
            QAccessibleInterface *cell = table && table->tableInterface()
                                             ? table->tableInterface()->cellAt(grid()->visualRow(
                                                                                   gridRow),
                                                                               column)
                                             : nullptr;
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->text(QAccessible::Name), u"Detaylar"_s);
            ASSERT_NE(cell->actionInterface(), nullptr);
            cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            break;
        }
        }
        // When the press opened no window, no event loop has run and the queued callback is still
        // waiting. Processing events here runs it with a null window, which is how a test can
        // check that nothing opened.
        if (!looked)
            QCoreApplication::processEvents();
        EXPECT_TRUE(looked);
    }

    QLocale m_previousLocale;
    // Declared before m_form, which is built on it, and therefore destroyed after it.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<TExtreForm> m_form;
};

// Opening the window runs no query: the dates are filled in, but the statement stays closed until
// the button is pressed. On 1 January both dates are the same day.
TEST_F(StatementWindow, OpensOnTheYearSoFarWithAnEmptyGrid)
{
    EXPECT_EQ(m_form->startDate()->date(), QDate(QDate::currentDate().year(), 1, 1));
    EXPECT_EQ(m_form->endDate()->date(), QDate::currentDate());
    EXPECT_EQ(grid()->visibleRowCount(), 0);
    EXPECT_TRUE(m_form->statusText().isEmpty());
    EXPECT_FALSE(m_form->statement().statement().isOpen());
}

// --- the carry-forward row against the demo dealer's year of movements ------------------------

struct CarryForwardCase
{
    const char *name;
    int daysAfterCarryOver; // the start date
    bool shown;
};

// GoogleTest finds this overload by argument type and prints the case's name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const CarryForwardCase &c, std::ostream *os)
{
    *os << c.name;
}

class CarryForwardRow : public StatementWindow,
                        public ::testing::WithParamInterface<CarryForwardCase>
{};

// The carry-forward row is in the dataset in all three cases; what changes is whether the grid
// shows it. A start one day after the carry-over date shows as many rows as the dataset has, while
// a start on that date or before it shows one fewer.
TEST_P(CarryForwardRow, IsShownOnlyWhenTheStatementStartsAfterTheCarryOverDate)
{
    const CarryForwardCase &c = GetParam();
    logInDemoDealer();
    const QDate carryOver = carryOverDate();
    ASSERT_TRUE(carryOver.isValid());
    query(carryOver.addDays(c.daysAfterCarryOver), DevDbTest::testToday());

    ASSERT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
    EXPECT_EQ(m_form->statement().carryOverDate(), carryOver);
    const Data::Dataset &rows = m_form->statement().statement();
    ASSERT_GT(rows.recordCount(), 10);
    // Counted in the dataset and not in the grid, to tell a hidden row from one that was never
    // read.
    int carryForwardRows = 0;
    for (int row = 0; row < rows.recordCount(); ++row)
        carryForwardRows += rows.value(row, u"HAR_FIS_TIPI"_s).toString() == CarryForward ? 1 : 0;
    ASSERT_EQ(carryForwardRows, 1)
        << "the demo dealer has movements before every start of these cases";
    EXPECT_EQ(grid()->visibleRowCount(), rows.recordCount() - (c.shown ? 0 : 1));
    EXPECT_EQ(gridRowOfType(CarryForward) >= 0, c.shown);
    if (!c.shown)
        return;
    // When shown, the carry-forward row stands first, above the movements whose balances build on
    // it.
    EXPECT_EQ(grid()->sourceRow(0), gridRowOfType(CarryForward));
    // "Detaylar" of the carry-forward row opens nothing.
    clickDetails(gridRowOfType(CarryForward), [](QWidget *modal) { EXPECT_EQ(modal, nullptr); });
}

// The carry-over date itself is the edge: 0 days still hides the row and 1 day shows it.
INSTANTIATE_TEST_SUITE_P(Statement,
                         CarryForwardRow,
                         ::testing::Values(CarryForwardCase{"on the carry-over date", 0, false},
                                           CarryForwardCase{"a day before it", -1, false},
                                           CarryForwardCase{"a day after it", 1, true}),
                         [](const auto &info) { return caseName(info.param.name); });

TEST_F(StatementWindow, TheDemoDealersYearFillsTheGrid)
{
    logInDemoDealer();
    query(carryOverDate(), DevDbTest::testToday());
    ASSERT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
    ASSERT_GT(grid()->visibleRowCount(), 30);
    QStringList kinds;
    for (int row = 0; row < grid()->visibleRowCount(); ++row)
        kinds << grid()->value(grid()->sourceRow(row), u"HAR_FIS_TIPI"_s).toString();
    // Looks for the presence of these document types and not for their number or order, which
    // depend on the demo data.
    for (const QString &kind : {DomesticInvoice,
                                u"Satış İade Faturası"_s,
                                u"Tahsilat Makbuzu"_s,
                                u"Kredi Kartıyla Tahsilat"_s})
        EXPECT_TRUE(kinds.contains(kind)) << kind.toStdString();
    EXPECT_FALSE(saveScreenshot(*m_form, m_dir.path(), u"b2b-extre.png"_s).isEmpty());
}

// --- one customer's statement with known amounts --------------------------------------------------

// A customer with a domestic invoice of 1234.5 and its two lines, a return of 54.5 with a line, a
// collection of 10 and a transfer of 100, all in February and March 2024.
class KnownStatement : public StatementWindow
{
protected:
    // The balance after the movements can be followed by hand: 1234.5 is debited, then 54.5, 10
    // and 100 are credited, which leaves 1180, 1170 and at last 1070. The query runs last, when
    // all rows are in place.
    void SetUp() override
    {
        StatementWindow::SetUp();
        if (HasFatalFailure())
            return;
        m_customer = addCustomer(u"320.60.001"_s, u"EKSTRE PENCERE LTD. ŞTİ."_s);
        m_invoice = addInvoice(m_customer, 20, u"EKP000001"_s, QDate(2024, 2, 10), 1234.5);
        addLine(m_invoice, 20, m_customer, 2, 500, 1000, 100, 180); // net 900, 1080 with VAT
        // 154.5 without VAT added to the 1080 of the first line gives the invoice's 1234.5, so the
        // lines agree with the header.
        addLine(m_invoice, 20, m_customer, 1, 154.5, 154.5, 0, 0);
        addMovement(m_customer,
                    12700,
                    m_invoice,
                    20,
                    u"EKP000001"_s,
                    true,
                    QDate(2024, 2, 10),
                    1234.5,
                    u"EKP000001 NOLU FATURA"_s);
        // The return has its own header and a line, 50 plus 4.5 VAT, so it looks like an invoice
        // in all but its type. A later test needs that to show that its detail cell still opens
        // nothing.
        const int back = addInvoice(m_customer, 21, u"EKP000002"_s, QDate(2024, 2, 15), 54.5);
        addLine(back, 21, m_customer, 1, 50, 50, 0, 4.5);
        addMovement(m_customer,
                    12700,
                    back,
                    21,
                    u"EKP000002"_s,
                    false,
                    QDate(2024, 2, 15),
                    54.5,
                    u"İADE"_s);
        // The collection and the transfer have owner 0: no document stands behind them in this
        // data.
        addMovement(m_customer, 13130, 0, 11, u"TM900001"_s, false, QDate(2024, 3, 5), 10, u"NAKİT"_s);
        addMovement(m_customer,
                    13160,
                    0,
                    13,
                    u"HV900001"_s,
                    false,
                    QDate(2024, 3, 10),
                    100,
                    u"HAVALE"_s);
        query(QDate(2024, 2, 1), QDate(2024, 3, 31));
        ASSERT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
        // Tests further down compare with this 4 to tell whether the statement was kept or
        // replaced.
        ASSERT_EQ(grid()->visibleRowCount(), 4);
    }

    int m_customer = 0;
    int m_invoice = 0;
};

TEST_F(KnownStatement, GridShowsTheColumnsWithPlainDecimalAmounts)
{
    QStringList captions;
    for (const Widgets::GridColumn &column : grid()->columns())
        captions << column.displayCaption();
    // Joined into one text, so a caption that is missing, renamed or out of order fails the same
    // check.
    EXPECT_EQ(captions.join(u'|').toStdString(),
              "Detaylar|Evrak Tipi|Evrak No|İşlem Tarihi|Vade Tarihi|B/A|İşlem Açıklaması|İşlem "
              "Tutarı (TL)|"
              "Bakiye (TL)");
    const int invoice = gridRowOfType(DomesticInvoice);
    ASSERT_GE(invoice, 0);
    EXPECT_EQ(shown(invoice, u"Evrak No"_s), u"EKP000001"_s);
    EXPECT_EQ(shown(invoice, u"İşlem Tarihi"_s), u"10.02.2024"_s);
    EXPECT_EQ(shown(invoice, u"Vade Tarihi"_s), u"11.03.2024"_s);
    EXPECT_EQ(shown(invoice, u"B/A"_s), u"B"_s);
    // Amounts show neither a thousands separator nor padded decimals: 1234,5 and not 1.234,50, and
    // 100 without a fraction. The detail window's sums do use both.
    EXPECT_EQ(shown(invoice, u"İşlem Tutarı (TL)"_s), u"1234,5"_s);
    EXPECT_EQ(shown(invoice, u"Bakiye (TL)"_s), u"1234,5"_s);
    const int transfer = gridRowOfType(u"Havale Alma"_s);
    EXPECT_EQ(shown(transfer, u"B/A"_s), u"A"_s);
    EXPECT_EQ(shown(transfer, u"İşlem Tutarı (TL)"_s), u"100"_s);
    // The balance runs down the statement: 1234.5 - 54.5 - 10 - 100 = 1070.
    EXPECT_EQ(shown(transfer, u"Bakiye (TL)"_s), u"1070"_s);

    // The procedure got the customer and the dates, each twice, and the local currency.
    const Data::Dataset &rows = m_form->statement().statement();
    // One of the two copies is checked for each value, taking sometimes the first and sometimes
    // the second.
    EXPECT_EQ(rows.param(u"@T1"_s).toDateTime(), QDate(2024, 2, 1).startOfDay());
    EXPECT_EQ(rows.param(u"@TT2"_s).toDateTime(), QDate(2024, 3, 31).startOfDay());
    EXPECT_EQ(rows.param(u"@CK2"_s).toString(), u"320.60.001"_s);
    EXPECT_EQ(rows.param(u"@CA1"_s).toString(), u"EKSTRE PENCERE LTD. ŞTİ."_s);
    EXPECT_EQ(rows.param(u"@DK2"_s).toString(), u"TL"_s);
}

TEST_F(KnownStatement, OnlyDomesticSalesInvoiceRowsArePink)
{
    // The current row is drawn as selected: the transfer's, away from the rows looked at.
    ASSERT_TRUE(grid()->setCurrentRow(gridRowOfType(u"Havale Alma"_s)));
    QTableView *view = grid()->view();
    const QImage picture = view->viewport()->grab().toImage();
    const auto background = [&](const QString &type) {
        const QRect cell = cellRect(gridRowOfType(type), u"Evrak No"_s);
        // The pixel lies two in from the cell's left edge at mid height, so that it hits the
        // background and not the text. The comparison is for the exact colour.
        return QColor(picture.pixel(cell.left() + 2, cell.center().y())).rgb();
    };
    const QRgb pink = QColor(255, 240, 245).rgb();
    EXPECT_EQ(background(DomesticInvoice), pink);
    EXPECT_NE(background(u"Satış İade Faturası"_s), pink);
    EXPECT_NE(background(u"Tahsilat Makbuzu"_s), pink);
}

// The pointer goes to the detail cell first and then to another cell of the same row, so the
// second check also proves that the hand is taken back.
TEST_F(KnownStatement, TheMousePointerIsAHandOverDetaylarOnly)
{
    QWidget *viewport = grid()->view()->viewport();
    QTest::mouseMove(viewport, cellRect(gridRowOfType(DomesticInvoice), u"Detaylar"_s).center());
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(viewport, cellRect(gridRowOfType(DomesticInvoice), u"Evrak No"_s).center());
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(KnownStatement, DetaylarOfTheInvoiceShowsItsLinesWithTheirSums)
{
    // The checks run while the detail window is open. An ASSERT in here leaves only the lambda, so
    // the checks after clickDetails still run.
    clickDetails(gridRowOfType(DomesticInvoice), [&](QWidget *modal) {
        auto *detail = qobject_cast<Account::TFatDetay *>(modal);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->windowTitle(), u"Fatura Detayları"_s);
        Widgets::DataGrid *lines = detail->grid();
        ASSERT_EQ(lines->visibleRowCount(), 2);
        QStringList captions;
        for (const Widgets::GridColumn &column : lines->columns())
            captions << column.displayCaption();
        EXPECT_EQ(captions.join(u'|').toStdString(),
                  "Ürün Kodu|Ürün Adı|Miktar|Birim|Birim Fiyat|Tutar|İsk.|Net Tutar");
        // Found by its price, so the test does not depend on the order in which the lines are
        // listed.
        int row = -1; // the line of 2 at 500
        for (int visual = 0; visual < lines->visibleRowCount(); ++visual) {
            if (lines->value(lines->sourceRow(visual), u"HAR_FIYAT"_s).toDouble() == 500)
                row = visual;
        }
        ASSERT_GE(row, 0);
        EXPECT_EQ(lines->displayText(row, lines->columnIndex(u"Birim Fiyat"_s)), u"500,00"_s);
        EXPECT_EQ(lines->displayText(row, lines->columnIndex(u"Miktar"_s)), u"2"_s);
        // The expected unit is read with the same lowest-ID lookup that addLine used, so the test
        // does not fix a text of the demo data.
        EXPECT_EQ(lines->displayText(row, lines->columnIndex(u"Birim"_s)),
                  scalar(
                      u"SELECT IZAH FROM GRUP WHERE ID = (SELECT MIN(ID) FROM GRUP WHERE TIP = 10)"_s)
                      .toString());
        EXPECT_EQ(lines->displayText(row, lines->columnIndex(u"Ürün Kodu"_s)),
                  scalar(u"SELECT KOD FROM STOK WHERE ID = (SELECT MIN(ID) FROM STOK)"_s).toString());
        // The sums cover both lines: 1000 + 154.5 gross, 100 + 0 discount, and 900 + 180 VAT +
        // 154.5 net. The last equals the invoice's total.
        EXPECT_EQ(lines->summaryText(0), u"1.154,50"_s); // Tutar
        EXPECT_EQ(lines->summaryText(1), u"100,00"_s);   // İsk.
        EXPECT_EQ(lines->summaryText(2), u"1.234,50"_s); // Net Tutar, with VAT
        EXPECT_FALSE(saveScreenshot(*detail, m_dir.path(), u"b2b-fatdetay.png"_s).isEmpty());
    });
    EXPECT_TRUE(m_form->statement().linesLinked());
    // The lines are fetched by the invoice's ID, so this proves that the pressed row and not some
    // other one chose them.
    EXPECT_EQ(m_form->statement().invoiceLines().param(u"HAR_OWNER_ID"_s).toInt(), m_invoice);
    EXPECT_FALSE(m_form->findChild<Account::TFatDetay *>())
        << "the detail window goes when it closes";

    // The next "Sorgula" drops the link.
    m_form->queryButton()->click();
    EXPECT_FALSE(m_form->statement().linesLinked());
}

// The keyboard's Space on the row and a screen reader's press open the same invoice detail.
TEST_F(KnownStatement, DetaylarIsPressedByTheKeyboardAndByAScreenReader)
{
    for (const Press how : {Press::SpaceKey, Press::ScreenReader}) {
        SCOPED_TRACE(how == Press::SpaceKey ? "Space" : "screen reader");
        // Empty again for each way of pressing, so a press that opens nothing fails and cannot
        // pass on the title left by the one before.
        QString title;
        clickDetails(
            gridRowOfType(DomesticInvoice),
            [&](QWidget *modal) {
                if (modal)
                    title = modal->windowTitle();
            },
            how);
        EXPECT_EQ(title, u"Fatura Detayları"_s);
        EXPECT_EQ(m_form->statement().invoiceLines().param(u"HAR_OWNER_ID"_s).toInt(), m_invoice);
    }
}

class DetaylarOfAnotherRow : public KnownStatement,
                             public ::testing::WithParamInterface<const char16_t *>
{};

// The return has a line of its own and still opens nothing, so having lines is not enough. The
// line query stays closed and no message appears either.
TEST_P(DetaylarOfAnotherRow, DoesNothing)
{
    const int row = gridRowOfType(QString::fromUtf16(GetParam()));
    ASSERT_GE(row, 0);
    clickDetails(row, [](QWidget *modal) { EXPECT_EQ(modal, nullptr); });
    EXPECT_FALSE(m_form->statement().invoiceLines().isOpen());
    EXPECT_FALSE(m_form->statement().linesLinked());
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Statement,
                         DetaylarOfAnotherRow,
                         ::testing::Values(u"Satış İade Faturası",
                                           u"Tahsilat Makbuzu",
                                           u"Havale Alma"),
                         [](const auto &info) {
                             // toLatin1 puts a question mark for letters outside Latin-1, and
                             // caseName makes that an underscore: "Satış İade Faturası" becomes
                             // "Sat____ade_Faturas_". The three names stay distinct, as GoogleTest
                             // requires.
                             return caseName(QString::fromUtf16(info.param).toLatin1().constData());
                         });

// --- the year's invoice total --------------------------------------------------------------------

struct InvoiceTotalCase
{
    const char *name;
    QList<std::tuple<int, double, int>> invoices; // type, total, cancelled
    // The amount alone; the test puts the fixed label before it.
    const char16_t *shown;
};

void PrintTo(const InvoiceTotalCase &c, std::ostream *os)
{
    *os << c.name;
}

class InvoiceTotal : public StatementWindow, public ::testing::WithParamInterface<InvoiceTotalCase>
{};

// The invoices are dated May 2019 and the query covers 2024, so the chosen dates do not limit the
// sum. The customer has no movements at all, which shows that the total comes from the invoice
// headers and not from the statement's rows.
TEST_P(InvoiceTotal, CountsValidSalesInvoicesOfAnyDateAsZeroHashPointZeroZero)
{
    const InvoiceTotalCase &c = GetParam();
    const int customer = addCustomer(u"320.70.001"_s, u"TOPLAM DENEME"_s);
    int number = 0;
    for (const auto &[type, total, cancelled] : c.invoices) {
        // Serves as both the document number and the day in May, so the invoices of a case differ
        // in both.
        ++number;
        addInvoice(customer, type, u"TOP%1"_s.arg(number), QDate(2019, 5, number), total, cancelled);
    }
    query(QDate(2024, 1, 1), QDate(2024, 6, 14));

    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
    EXPECT_EQ(m_form->statusText(),
              u"Yıl içindeki toplam fatura tutarı : "_s + QString::fromUtf16(c.shown));
}

// Types 20 and 22 count when not cancelled. In the last case 1000 + 234.5 gives 1234,50, while the
// cancelled 500 and types 21 and 23 stay out. The whole part has at least two digits, so 5.5 gives
// 05,50 and an empty sum 00,00.
INSTANTIATE_TEST_SUITE_P(
    Statement,
    InvoiceTotal,
    ::testing::Values(
        InvoiceTotalCase{"below ten gets a leading zero", {{20, 5.5, 0}}, u"05,50"},
        InvoiceTotalCase{"none valid gives zero", {{20, 99, 1}, {21, 40, 0}, {10, 70, 0}}, u"00,00"},
        InvoiceTotalCase{"sales and retail without grouping, cancelled and other types left out",
                         {{20, 1000, 0}, {22, 234.5, 0}, {22, 500, 1}, {21, 80, 0}, {23, 7, 0}},
                         u"1234,50"}),
    [](const auto &info) { return caseName(info.param.name); });

// Calls the formatter with a locale of its own, so it needs neither the database nor the window
// and does not depend on the process default.
TEST(InvoiceTotalText, UsesTheLocalesDecimalSeparator)
{
    EXPECT_EQ(StatementQuery::invoiceTotalText(5.5,
                                               QLocale(QLocale::English, QLocale::UnitedStates)),
              u"Yıl içindeki toplam fatura tutarı : 05.50"_s);
}

// --- the connection check --------------------------------------------------------------------------

TEST_F(KnownStatement, ConnectionCheckGivesUpAfterThreeFailuresAndTheStatementStays)
{
    QSignalSpy attempts(&m_dm, &Data::TDM::reconnecting);
    m_dm.linkLost();
    const QString away = m_file + u".away"_s;
    // With the database file moved away, each reconnection fails. Moving it back later restores
    // the same data, so the statement can be queried again.
    ASSERT_TRUE(QFile::rename(m_file, away));

    m_form->queryButton()->click();

    // Checked against the constant and against the number itself, because the error text below
    // names 3 as well.
    EXPECT_EQ(attempts.size(), Account::ConnectionCheckAttempts);
    EXPECT_EQ(attempts.size(), 3);
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialogs.errors().first().startsWith(u"Veritabanı bağlantısı 3 denemede kurulamadı"_s))
        << m_dialogs.errors().first().toStdString();
    EXPECT_EQ(grid()->visibleRowCount(), 4) << "the statement shown before stays";

    // Back again: the next "Sorgula" reconnects at the first try.
    ASSERT_TRUE(QFile::rename(away, m_file));
    m_form->queryButton()->click();
    // Three failed attempts and one that succeeded. The error count stays at 1, so the second
    // query added no message.
    EXPECT_EQ(attempts.size(), 4);
    EXPECT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_EQ(grid()->visibleRowCount(), 4);
}

// --- the statement follows the customer ---------------------------------------------------------

// "Cari Seçimi" of another customer empties the statement of the previous one, and its invoice
// total; the next "Sorgula" is the new customer's. The same customer read again keeps it.
TEST_F(KnownStatement, ChoosingAnotherCustomerEmptiesTheStatementShown)
{
    ASSERT_FALSE(m_form->statusText().isEmpty());
    RecordingShell shell;
    App::CustomerLoad load(m_dm, m_dialogs, shell);
    // Reading the same customer again comes first, while its statement is still shown. This proves
    // that a reload by itself does not clear the grid; a change of customer does.
    ASSERT_TRUE(load.selectCustomer(u"320.60.001"_s));
    EXPECT_EQ(grid()->visibleRowCount(), 4);
    EXPECT_FALSE(m_form->statusText().isEmpty());

    const QString demo = u"120.01.001"_s;
    ASSERT_TRUE(load.selectCustomer(demo)) << m_dialogs.errors().join(u'\n').toStdString();
    EXPECT_EQ(grid()->visibleRowCount(), 0);
    EXPECT_FALSE(m_form->statement().statement().isOpen());
    EXPECT_TRUE(m_form->statusText().isEmpty());
    // The customer code is cleared with the rows, so the statement no longer claims to belong to
    // anyone until the next query sets it.
    EXPECT_TRUE(m_form->statement().customerCode().isEmpty());

    query(QDate(2024, 1, 1), DevDbTest::testToday());
    ASSERT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
    EXPECT_EQ(m_form->statement().statement().param(u"@CK1"_s).toString(), demo);
    EXPECT_EQ(m_form->statement().customerCode(), demo);
    // The earlier customer had 4 rows, so more than 4 cannot be a leftover of its statement.
    EXPECT_GT(grid()->visibleRowCount(), 4);
    EXPECT_FALSE(m_form->statusText().isEmpty());
}

// A "Sorgula" that fails shows its error and leaves no invoice total of an earlier query.
enum class Breakage { Connection, Statement, InvoiceTotal };

struct FailedQueryCase
{
    const char *name;
    Breakage breakage;
};

void PrintTo(const FailedQueryCase &c, std::ostream *os)
{
    *os << c.name;
}

class FailedQuery : public KnownStatement, public ::testing::WithParamInterface<FailedQueryCase>
{};

TEST_P(FailedQuery, ClearsTheInvoiceTotal)
{
    // The total must be there first; otherwise an empty text at the end would prove nothing.
    ASSERT_TRUE(m_form->statusText().startsWith(u"Yıl içindeki toplam fatura tutarı : "_s));
    switch (GetParam().breakage) {
    case Breakage::Connection:
        m_dm.linkLost();
        ASSERT_TRUE(QFile::rename(m_file, m_file + u".away"_s));
        break;
    case Breakage::Statement:
        // The statement query needs this view, so it fails although the connection is good.
        run(u"DROP VIEW VW_CARI_KART"_s);
        break;
    case Breakage::InvoiceTotal:
        // Takes away the column that addInvoice fills and the total is summed from, so reading the
        // total fails.
        run(u"ALTER TABLE FATURA RENAME COLUMN GENELTOPLAM TO GENEL_TOPLAM"_s);
        break;
    }
    m_form->queryButton()->click();
    // One message per failed query, even for the lost connection with its repeated attempts.
    EXPECT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_form->statusText().isEmpty()) << m_form->statusText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Statement,
    FailedQuery,
    ::testing::Values(FailedQueryCase{"the connection is lost", Breakage::Connection},
                      FailedQueryCase{"the statement cannot be read", Breakage::Statement},
                      FailedQueryCase{"the invoice total cannot be read", Breakage::InvoiceTotal}),
    [](const auto &info) { return caseName(info.param.name); });

// --- the report entries ----------------------------------------------------------------------------

TEST_F(KnownStatement, EachReportEntryRunsItsOwnActionAndAnUnsetOneNothing)
{
    // Finds the entry by its text in the button's menu. A text that is not there triggers nothing,
    // and the missing name then shows up in the comparison at the end.
    const auto trigger = [&](QToolButton *button, const QString &entry) {
        for (QAction *action : button->menu()->actions()) {
            if (action->text() == entry)
                action->trigger();
        }
    };
    const auto everyEntry = [&] {
        trigger(m_form->pdfButton(), u"Detaylı Ekstre"_s);
        trigger(m_form->pdfButton(), u"Detaysız Ekstre"_s);
        trigger(m_form->spreadsheetButton(), u"Detaylı Ekstre"_s);
        trigger(m_form->spreadsheetButton(), u"Detaysız Ekstre"_s);
    };
    everyEntry(); // nothing set: nothing happens

    QStringList ran;
    const auto record = [&](const char *what) {
        // The name is captured by value because record's parameter is gone by the time the action
        // runs; the list is captured by reference so that all four actions write to the same one.
        return [&ran, what](StatementQuery &statement) {
            ran << QString::fromLatin1(what) + u':' + QString::number(statement.shownRowCount());
        };
    };
    Account::StatementReportActions actions;
    actions.detailedPdf = record("detailed pdf");
    actions.summaryPdf = record("summary pdf");
    actions.detailedSpreadsheet = record("detailed xls");
    actions.summarySpreadsheet = record("summary xls");
    m_form->setReportActions(actions);
    everyEntry();
    // The text fixes the order, one run per entry, and which action belongs to which button. The 4
    // after each name shows that the action was handed the statement on display.
    EXPECT_EQ(ran.join(u", "_s).toStdString(),
              "detailed pdf:4, summary pdf:4, detailed xls:4, summary xls:4");
    EXPECT_EQ(m_form->pdfButton()->text(), u"PDF"_s);
    EXPECT_EQ(m_form->spreadsheetButton()->text(), u"Excel"_s);
}

} // namespace
