/*
 * Tests the dealer's list of open orders, first through MyOrders alone and then through its
 * window. The fixtures build on each other: DealerOrders inserts orders with known notes and
 * states, OrdersWindow shows the form over them, and Reorder adds an old order to be ordered
 * again. The tests follow notes from the typed text to the stored column, check that reports leave
 * the list as it was, and carry order lines through the quick order into the basket. Database rows
 * are found by ID, because row numbers hold only for the dataset or grid they came from. Answers
 * for dialogs must be set before the call that asks.
 */
#include "orders/basket.h"
#include "orders/myorders.h"
#include "orders/myordersconstants.h"
#include "orders/myordersform.h"
#include "orders/orderdetailform.h"
#include "orders/quickorder.h"
#include "orders/quickorderform.h"

#include "common/formats.h"
#include "data/sharedstatements.h"
#include "reports/ireportviewer.h"
#include "reports/report.h"
#include "reports/rowsource.h"
#include "support/devdbfixture.h"
#include "support/modalguard.h"
#include "support/screenshot.h"
#include "support/scripteddialogs.h"
#include "widgets/grid/datagrid.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Orders::MyOrders;

namespace {

// The TIP an order needs to be listed; TST-T21 carries 21 to show that another type is left out.
constexpr int SalesOrder = 20;

// What the preview and the printer were given: the numbers of the report's orders.
class RecordingViewer : public Reports::IReportViewer
{
public:
    void preview(const Reports::Report &report, const Exports &) override { record(report); }
    bool print(const Reports::Report &report) override
    {
        // Nothing is printed; returning true tells the caller that printing succeeded.
        record(report);
        return true;
    }
    QStringList shown;

private:
    void record(const Reports::Report &report)
    {
        // One entry is added for each master row, so a report of a single order leaves exactly one
        // number in shown.
        for (int row = 0; row < report.masterRows().rowCount(); ++row)
            shown << report.masterRows().value(row, u"FISNO"_s).toString();
    }
};

// The demo dealer logged in on a fresh development ERP, with orders of our own: two open ones
// with lines, one dispatched, one invoiced, one of another type and one of another customer.
class DealerOrders : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        if (HasFatalFailure())
            return;
        logInDemoDealer();
        // The dealer's ID becomes the CARIID of the test orders; the customer with the lowest
        // other ID gets the order that must stay hidden.
        m_customer = demoCustomerId();
        const int other
            = scalar(u"SELECT MIN(ID) FROM CARI WHERE ID <> :C"_s, {{u"C"_s, m_customer}}).toInt();
        const int pads = product(u"TST-BAL"_s, u"FREN BALATASI ÖN TAKIM"_s);
        const int filter = product(u"TST-FLT"_s, u"YAĞ FİLTRESİ"_s);

        // The two -1 values mean neither invoiced nor dispatched, which is what makes an order
        // open.
        m_first = order(u"TST-0001"_s, m_customer, SalesOrder, -1, -1, u"ilk not\r\n"_s);
        // The amounts are 2 x 100 = 200 and 1 x 1234.5, so the footer of the line grid has to show
        // 1434.50.
        m_firstLines = {line(m_first, pads, 2, 100, u"eski not"_s),
                        line(m_first, filter, 1, 1234.5, u""_s)};
        m_second = order(u"TST-0002"_s, m_customer, SalesOrder, -1, -1, u""_s);
        line(m_second, filter, 3, 10, u""_s);
        // Each of the next four orders breaks just one condition of the list: a dispatch ID, an
        // invoice ID, another type, another customer. If one condition were dropped from the
        // query, its order would appear.
        order(u"TST-IRS"_s, m_customer, SalesOrder, -1, 5, u""_s);
        order(u"TST-FAT"_s, m_customer, SalesOrder, 7, -1, u""_s);
        order(u"TST-T21"_s, m_customer, 21, -1, -1, u""_s);
        order(u"TST-DGR"_s, other, SalesOrder, -1, -1, u""_s);
        // The window tests compare formatted text such as "201,78 TL" and "01.06.2024", which
        // depends on the default locale. TearDown puts the former one back, since the default is
        // shared by the whole process.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }

    void TearDown() override { QLocale::setDefault(m_previousLocale); }

    int product(const QString &code, const QString &name)
    {
        // The SELECT that follows the insert makes the new row's ID the only value of the result,
        // read at (0, 0).
        return run(u"INSERT INTO STOK (KOD, ADI) VALUES (:K, :A) ; SELECT SCOPE_IDENTITY()"_s,
                   {{u"K"_s, code}, {u"A"_s, name}})
            .at(0, 0)
            .toInt();
    }

    // Inserts an order header and returns its ID. The totals are the same for every order and are
    // not derived from its lines: 171 + 30.78 = 201.78. The date is stored with midnight as its
    // time and the time with 1900-01-01 as its date, so the window has to show one half of each
    // value.
    int order(const QString &number,
              int customer,
              int type,
              int invoice,
              int dispatch,
              const QString &note)
    {
        return run(u"INSERT INTO SIPARIS (TIP, FISNO, FISTAR, FISSAAT, CARIID, KALEMISKTOPLAM, "
                   u"ARATOPLAM, "
                   "FISKDVTUTARI, GENELTOPLAM, FATURAID, IRSALIYEID, NOTLAR) VALUES (:T, :N, :D, "
                   ":S, :C, "
                   "29, 171, 30.78, 201.78, :F, :I, :NOT) ; SELECT SCOPE_IDENTITY()"_s,
                   {{u"T"_s, type},
                    {u"N"_s, number},
                    {u"D"_s, QDateTime(QDate(2024, 6, 1), QTime(0, 0))},
                    {u"S"_s, QDateTime(QDate(1900, 1, 1), QTime(10, 30))},
                    {u"C"_s, customer},
                    {u"F"_s, invoice},
                    {u"I"_s, dispatch},
                    {u"NOT"_s, note}})
            .at(0, 0)
            .toInt();
    }

    // Inserts one line of an order and returns its ID; TUTAR is worked out here as quantity times
    // price. KARTTIPI and BIRIM1KATSAYI are not set, so a test that depends on them updates the
    // row afterwards.
    int line(int order, int product, double quantity, double price, const QString &note)
    {
        return run(u"INSERT INTO SIP_HAR (FISID, KARTID, MIKTAR, FIYAT, TUTAR, KDVORANI, ACIKLAMA) "
                   "VALUES (:O, :P, :M, :F, :T, 20, :A) ; SELECT SCOPE_IDENTITY()"_s,
                   {{u"O"_s, order},
                    {u"P"_s, product},
                    {u"M"_s, quantity},
                    {u"F"_s, price},
                    {u"T"_s, quantity * price},
                    {u"A"_s, note}})
            .at(0, 0)
            .toInt();
    }

    // Reads the table and not a dataset, so that a test can tell a note that was written from one
    // that is only displayed.
    QString storedLineNote(int line)
    {
        return scalar(u"SELECT ACIKLAMA FROM SIP_HAR WHERE ID=:I"_s, {{u"I"_s, line}}).toString();
    }
    QString storedOrderNote(int order)
    {
        return scalar(u"SELECT NOTLAR FROM SIPARIS WHERE ID=:I"_s, {{u"I"_s, order}}).toString();
    }

    // Translates a database ID into its row in the dataset, or -1 when it is not there. The result
    // may be wrong after the dataset is reopened, so it is looked up again rather than kept.
    static int rowOf(const Data::Dataset &data, int id)
    {
        for (int row = 0; row < data.recordCount(); ++row) {
            if (data.value(row, u"ID"_s).toInt() == id)
                return row;
        }
        return -1;
    }

    // The dealer has orders from the demo data too, so only numbers starting with TST- are kept.
    // Sorting makes the comparison independent of the order in which the dataset lists them.
    QStringList listedTestOrders(const Data::Dataset &orders) const
    {
        QStringList numbers;
        for (int row = 0; row < orders.recordCount(); ++row) {
            const QString number = orders.value(row, u"FISNO"_s).toString();
            if (number.startsWith(u"TST-"_s))
                numbers << number;
        }
        numbers.sort();
        return numbers;
    }

    // A default-constructed QLocale is a copy of the current default. It is taken when the fixture
    // is constructed, before SetUp changes the default.
    const QLocale m_previousLocale;
    ScriptedDialogs m_dialogs;
    int m_customer = 0;
    int m_first = 0;
    int m_second = 0;
    // IDs of the lines of m_first: index 0 is the line with the note "eski not", index 1 the one
    // without a note.
    QList<int> m_firstLines;
};

TEST_F(DealerOrders, OnlyTheCustomersOpenSalesOrdersAreListed)
{
    MyOrders orders(m_dialogs, m_dm);
    ASSERT_TRUE(orders.open());
    EXPECT_EQ(listedTestOrders(orders.orders()), (QStringList{u"TST-0001"_s, u"TST-0002"_s}));
    // The demo ERP's own orders of the dealer: its dispatched one is not listed either.
    const int open
        = scalar(u"SELECT COUNT(*) FROM SIPARIS WHERE CARIID=:C AND IRSALIYEID=-1 AND FATURAID=-1 AND TIP=20"_s,
                 {{u"C"_s, m_customer}})
              .toInt();
    EXPECT_EQ(orders.orders().recordCount(), open);
    // Makes sure that the demo data really has a dispatched order of this dealer; without one, the
    // equal counts above would say nothing about leaving such orders out.
    EXPECT_GT(
        scalar(u"SELECT COUNT(*) FROM SIPARIS WHERE CARIID=:C AND FISNO NOT LIKE 'TST-%' AND IRSALIYEID<>-1"_s,
               {{u"C"_s, m_customer}})
            .toInt(),
        0);

    // The lines follow the order asked for.
    ASSERT_TRUE(orders.openLines(rowOf(orders.orders(), m_first)));
    ASSERT_EQ(orders.lines().recordCount(), 2);
    EXPECT_EQ(orders.lines()
                  .value(rowOf(orders.lines(), m_firstLines.at(0)), u"STOKADI"_s)
                  .toString(),
              u"FREN BALATASI ÖN TAKIM"_s);
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
}

TEST_F(DealerOrders, WithoutACustomerNothingOpens)
{
    // The fixture has logged the dealer in; closing Cari takes the current customer away again.
    m_dm.Cari->close();
    MyOrders orders(m_dialogs, m_dm);
    EXPECT_FALSE(orders.open());
    EXPECT_EQ(m_dialogs.errors(), QStringList{Orders::NoCustomer});
}

// One case of saving a line note: the text typed, the answer to the question, and the result,
// stored text and messages that must follow.
struct NoteCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    QString typed;
    bool yes;
    MyOrders::NoteResult result;
    QString stored; // empty: the old note stays
    QStringList messages;
};

class LineNotes : public DealerOrders, public ::testing::WithParamInterface<NoteCase>
{};

TEST_P(LineNotes, AreSavedOnlyWhenConfirmedAndFitting)
{
    const NoteCase &c = GetParam();
    MyOrders orders(m_dialogs, m_dm);
    ASSERT_TRUE(orders.open());
    ASSERT_TRUE(orders.openLines(rowOf(orders.orders(), m_first)));
    const int line = rowOf(orders.lines(), m_firstLines.at(0));
    ASSERT_EQ(orders.lineNote(line), u"eski not"_s);

    // The question is asked inside saveLineNote, so its answer has to be in place before the call.
    c.yes ? m_dialogs.answerYes() : m_dialogs.answerNo();
    EXPECT_EQ(orders.saveLineNote(line, c.typed), c.result);
    const QString expected = c.stored.isEmpty() ? u"eski not"_s : c.stored;
    EXPECT_EQ(storedLineNote(m_firstLines.at(0)), expected);
    // The dataset must agree with the table in every case: a saved note is visible without
    // reopening the window, and a refused one is not left on display.
    EXPECT_EQ(orders.lines()
                  .value(rowOf(orders.lines(), m_firstLines.at(0)), u"ACIKLAMA"_s)
                  .toString(),
              expected);
    EXPECT_EQ(m_dialogs.messages(), c.messages);

    // Exactly one question is expected even for the notes that are too long, so the length is no
    // reason to skip the confirmation.
    ASSERT_EQ(m_dialogs.questions().size(), 1);
    const ScriptedDialogs::Shown question = m_dialogs.questions().constFirst();
    EXPECT_EQ(question.text, u"Notunuz Kaydediliyor Onaylıyor musunuz?"_s);
    EXPECT_EQ(question.caption, u"Not Ekle"_s);
    EXPECT_EQ(question.icon, Common::Dialogs::Icon::Question);
    EXPECT_EQ(question.buttons, Common::Dialogs::Buttons::YesNo);
}

// Shown for both failures tested here, a note that is too long and a line that no longer exists.
const QString Failed
    = u"Siparişiniz Şu Anda Merkezimiz Tarafından İnceleniyor. Lütfen Not Eklemeyi Daha Sonra Deneyiniz."_s;
const QString Saved = u"Notunuz Başarıyla Eklendi"_s;

// Every line of a note is stored with "\r\n" after it, the last one too, so the break counts
// towards the column's 100 characters: 98 + 2 = 100 fits and 99 + 2 = 101 does not. The case with
// 98 times ş also shows that characters are counted and not bytes, since ş takes two bytes in
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Window,
    LineNotes,
    ::testing::Values(NoteCase{"saved_with_a_line_break",
                               u"yeni not"_s,
                               true,
                               MyOrders::NoteResult::Saved,
                               u"yeni not\r\n"_s,
                               {Saved}},
                      NoteCase{"every_line_ends_with_a_break",
                               u"birinci\nikinci"_s,
                               true,
                               MyOrders::NoteResult::Saved,
                               u"birinci\r\nikinci\r\n"_s,
                               {Saved}},
                      NoteCase{"no_keeps_the_old_note",
                               u"yeni not"_s,
                               false,
                               MyOrders::NoteResult::Declined,
                               {},
                               {}},
                      // 98 characters and the line break are the column's 100.
                      NoteCase{"ninety_eight_characters_fit",
                               QString(98, u'ş'),
                               true,
                               MyOrders::NoteResult::Saved,
                               QString(98, u'ş') + u"\r\n"_s,
                               {Saved}},
                      NoteCase{"longer_than_the_column_fails_and_keeps_the_old_note",
                               QString(99, u'a'),
                               true,
                               MyOrders::NoteResult::Failed,
                               {},
                               {Failed}},
                      NoteCase{"far_too_long",
                               QString(150, u'a'),
                               true,
                               MyOrders::NoteResult::Failed,
                               {},
                               {Failed}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DealerOrders, ANoteOfALineThatIsGoneIsAFailure)
{
    MyOrders orders(m_dialogs, m_dm);
    ASSERT_TRUE(orders.open());
    ASSERT_TRUE(orders.openLines(rowOf(orders.orders(), m_first)));
    const int line = rowOf(orders.lines(), m_firstLines.at(0));
    // The dataset still holds the line after it is deleted from the table, so the row number stays
    // valid while the update finds nothing to change. That has to count as a failure and not as a
    // saved note.
    run(u"DELETE FROM SIP_HAR WHERE ID=:I"_s, {{u"I"_s, m_firstLines.at(0)}});
    m_dialogs.answerYes();
    EXPECT_EQ(orders.saveLineNote(line, u"not"_s), MyOrders::NoteResult::Failed);
    EXPECT_EQ(m_dialogs.messages(), QStringList{Failed});
}

// --- the window ----------------------------------------------------------------------------------

class OrdersWindow : public DealerOrders
{
protected:
    // Builds the form over the rows inserted by DealerOrders. They must be in the database first,
    // because tests read the grid right after this without loading it themselves.
    void SetUp() override
    {
        DealerOrders::SetUp();
        if (HasFatalFailure())
            return;
        m_form = std::make_unique<Orders::TMyOrdersForm>(m_dialogs, m_dm);
        // Reports go to the recorder instead of a preview window or a printer. The form is given
        // only its address, so m_viewer is declared before m_form and outlives it.
        m_form->setReportViewer(&m_viewer);
        m_form->resize(1100, 700);
        m_form->show();
    }

    void TearDown() override
    {
        // The form was given m_dialogs, m_dm and m_viewer, so it is destroyed while they still
        // exist, and before the locale changes back.
        m_form.reset();
        DealerOrders::TearDown();
    }

    // Gives the row in the dataset, which setCurrentRow, expandRow and value expect. displayText
    // and the view's model count rows as shown, so they need grid->visualRow() on top of this.
    int gridRowOf(int id) const { return rowOf(m_dm.GetSiparis[0], id); }

    // Types a value into a cell of a grid as its editor would.
    static void type(Widgets::DataGrid *grid,
                     int sourceRow,
                     const QString &caption,
                     const QString &text)
    {
        // Sets the value through the view's model, which is how an editor hands over its text.
        // This changes the row in the grid only; the note reaches the database when the row is
        // left.
        QAbstractItemModel *model = grid->view()->model();
        const QModelIndex cell = model->index(grid->visualRow(sourceRow),
                                              grid->columnIndex(caption));
        ASSERT_TRUE(model->setData(cell, text, Qt::EditRole));
    }

    RecordingViewer m_viewer;
    std::unique_ptr<Orders::TMyOrdersForm> m_form;
};

// Both grids use this caption, for NOTLAR in the orders and for ACIKLAMA in the lines.
const QString NotesCaption = u"Notlar (Ekleyebilirsiniz) :"_s;

TEST_F(OrdersWindow, ShowsBothLevelsWithTheirCaptionsAndFooters)
{
    Widgets::DataGrid *grid = m_form->grid();
    QStringList captions;
    for (const Widgets::GridColumn &column : grid->columns())
        captions << column.displayCaption();
    EXPECT_EQ(captions,
              (QStringList{u"Fiş No :"_s,
                           u"Fiş Tarihi :"_s,
                           u"Fiş Saati :"_s,
                           u"İskonto Toplamı :"_s,
                           u"Ara Toplam :"_s,
                           u"Kdv Tutarı :"_s,
                           u"Genel Toplam :"_s,
                           NotesCaption}));
    // Nothing is expanded yet, so the visible rows are exactly the orders of the dataset.
    EXPECT_EQ(grid->visibleRowCount(), m_dm.GetSiparis->recordCount());
    const int row = grid->visualRow(gridRowOf(m_first));
    EXPECT_EQ(grid->displayText(row, grid->columnIndex(u"Genel Toplam :"_s)), u"201,78 TL"_s);
    EXPECT_EQ(grid->displayText(row, grid->columnIndex(u"Fiş Tarihi :"_s)), u"01.06.2024"_s);
    EXPECT_EQ(grid->displayText(row, grid->columnIndex(u"Fiş Saati :"_s)), u"10:30"_s);
    double total = 0;
    // The footer adds up all listed orders, those of the demo data included, so the expected total
    // is computed from the dataset and not written as a constant.
    for (int r = 0; r < m_dm.GetSiparis->recordCount(); ++r)
        total += m_dm.GetSiparis->value(r, u"GENELTOPLAM"_s).toDouble();
    EXPECT_EQ(grid->summaryText(0), Common::formatValue(u"#,##0.00 TL", total));

    // Expanding an order is what fills the line grid, so this has to come before the line grid's
    // rows and footer are read.
    ASSERT_TRUE(grid->expandRow(gridRowOf(m_first)));
    Widgets::DataGrid *lines = m_form->lineGrid();
    captions.clear();
    for (const Widgets::GridColumn &column : lines->columns())
        captions << column.displayCaption();
    EXPECT_EQ(captions,
              (QStringList{u"Ürün Adı :"_s,
                           u"Miktar :"_s,
                           u"Fiyat :"_s,
                           u"Kdv Oranı :"_s,
                           u"Tutar :"_s,
                           NotesCaption}));
    EXPECT_EQ(lines->visibleRowCount(), 2);
    // 200 + 1234.50 = 1434.50, written with the Turkish separators.
    EXPECT_EQ(lines->summaryText(0), u"1.434,50 TL"_s);
    QStringList entries;
    for (QAction *action : lines->contextMenu()->actions())
        entries << action->text();
    // The order of the entries matters as well: the test of the note window triggers the first
    // one.
    EXPECT_EQ(entries, (QStringList{u"Açıklama-Not Ekleyin"_s, u"Tekrar Sipariş Ver"_s}));
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
    EXPECT_FALSE(saveScreenshot(*m_form, m_dir.path(), u"b2b-myorders.png"_s).isEmpty());
}

TEST_F(OrdersWindow, GridNotesAreWrittenWhenTheFocusLeavesTheRow)
{
    Widgets::DataGrid *grid = m_form->grid();
    ASSERT_TRUE(grid->setCurrentRow(gridRowOf(m_first)));
    type(grid, gridRowOf(m_first), NotesCaption, u"kargo ile"_s);
    EXPECT_EQ(storedOrderNote(m_first), u"ilk not\r\n"_s); // still on the row
    EXPECT_EQ(grid->value(gridRowOf(m_first), u"NOTLAR"_s).toString(), u"kargo ile"_s);
    // Moving to another row triggers the write. The text is stored as typed, without the line
    // break that saveLineNote adds.
    ASSERT_TRUE(grid->setCurrentRow(gridRowOf(m_second)));
    EXPECT_EQ(storedOrderNote(m_first), u"kargo ile"_s);

    ASSERT_TRUE(grid->expandRow(gridRowOf(m_first)));
    Widgets::DataGrid *lines = m_form->lineGrid();
    // Line rows are looked up in GetSiparisDt, which holds the lines of the expanded order. Both
    // are found before typing starts.
    const int firstLine = rowOf(*m_dm.GetSiparisDt, m_firstLines.at(0));
    const int secondLine = rowOf(*m_dm.GetSiparisDt, m_firstLines.at(1));
    ASSERT_TRUE(lines->setCurrentRow(firstLine));
    type(lines, firstLine, NotesCaption, u"acele"_s);
    EXPECT_EQ(storedLineNote(m_firstLines.at(0)), u"eski not"_s);
    ASSERT_TRUE(lines->setCurrentRow(secondLine));
    EXPECT_EQ(storedLineNote(m_firstLines.at(0)), u"acele"_s);

    // A note left on the row when the page goes away is written too.
    type(lines, secondLine, NotesCaption, u"son"_s);
    // No other row is chosen after "son" was typed, so hiding the form is the only thing that can
    // write it.
    m_form->hide();
    EXPECT_EQ(storedLineNote(m_firstLines.at(1)), u"son"_s);
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
}

TEST_F(OrdersWindow, ARefusedGridNoteIsReportedAndTheRowShowsTheStoredOne)
{
    Widgets::DataGrid *grid = m_form->grid();
    ASSERT_TRUE(grid->expandRow(gridRowOf(m_first)));
    Widgets::DataGrid *lines = m_form->lineGrid();
    const int firstLine = rowOf(*m_dm.GetSiparisDt, m_firstLines.at(0));
    ASSERT_TRUE(lines->setCurrentRow(firstLine));
    // One character more than the column's 100. No break is added on this path, so a grid note may
    // have 100 characters of its own.
    type(lines, firstLine, NotesCaption, QString(101, u'x'));
    // Leaving the row starts the save, and the save is refused.
    ASSERT_TRUE(lines->setCurrentRow(rowOf(*m_dm.GetSiparisDt, m_firstLines.at(1))));
    EXPECT_EQ(m_dialogs.errors(),
              QStringList{u"Ürün notu en fazla 100 karakter olabilir; notunuz kaydedilmedi."_s});
    // The table keeps the old note, and the grid goes back to it, so the dealer does not see a
    // text that was never stored.
    EXPECT_EQ(storedLineNote(m_firstLines.at(0)), u"eski not"_s);
    EXPECT_EQ(lines->value(firstLine, u"ACIKLAMA"_s).toString(), u"eski not"_s);
}

TEST_F(OrdersWindow, AGridNoteOfAnOrderThatIsGoneIsReportedNotTakenForWritten)
{
    Widgets::DataGrid *grid = m_form->grid();
    ASSERT_TRUE(grid->setCurrentRow(gridRowOf(m_first)));
    type(grid, gridRowOf(m_first), NotesCaption, u"kargo ile"_s);
    // The order disappears behind the form's back, after the note was typed and before it is
    // written. An update that matches no row is not an SQL error, so it has to be noticed from its
    // effect.
    run(u"DELETE FROM SIPARIS WHERE ID=:I"_s, {{u"I"_s, m_first}});
    ASSERT_TRUE(grid->setCurrentRow(gridRowOf(m_second)));
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialogs.errors().first().contains(u"notunuz kaydedilmedi"_s));
    // The dataset still lists the deleted order, with its former note put back in place of the
    // typed one.
    EXPECT_EQ(grid->value(gridRowOf(m_first), u"NOTLAR"_s).toString(), u"ilk not\r\n"_s);
}

TEST_F(OrdersWindow, TheLineMenuOpensTheNoteWindowWithTheLinesNote)
{
    Widgets::DataGrid *grid = m_form->grid();
    ASSERT_TRUE(grid->expandRow(gridRowOf(m_first)));
    Widgets::DataGrid *lines = m_form->lineGrid();
    // The menu entry works on the current line, so the line is chosen before the entry is
    // triggered.
    ASSERT_TRUE(lines->setCurrentRow(rowOf(*m_dm.GetSiparisDt, m_firstLines.at(0))));

    Orders::TOrderDetailForm *window = m_form->noteWindow();
    bool inspected = false;
    // The note window is modal, so trigger() below returns only after it is closed. The checks are
    // queued beforehand with a zero timer and run inside the window's own event loop.
    QTimer::singleShot(0, window, [&] {
        // Created before the checks, so that its destructor runs however the lambda is left.
        const ModalGuard closeAtEnd(window);
        // Proves that the lambda ran; if the timer never fired, its expectations would be skipped
        // without a failure.
        inspected = true;
        EXPECT_EQ(window->windowTitle(), u"Açıklama-Not Ekle"_s);
        EXPECT_EQ(window->textEdit()->toPlainText(), u"eski not"_s);
        EXPECT_EQ(window->saveButton()->text(), u"Kaydet"_s);
        EXPECT_EQ(window->cancelButton()->text(), u"İptal"_s);
        // No: the window stays open; Yes: saved and closed.
        window->textEdit()->setPlainText(u"kapıda ödeme"_s);
        // Each click on save asks the question again, so the answer is set anew before each one.
        // After No the text is still in the open window, and the second click saves it.
        m_dialogs.answerNo();
        window->saveButton()->click();
        EXPECT_TRUE(window->isVisible());
        m_dialogs.answerYes();
        window->saveButton()->click();
        EXPECT_FALSE(window->isVisible());
    });
    lines->contextMenu()->actions().constFirst()->trigger();
    EXPECT_TRUE(inspected);
    // This window saves with the line break at the end, unlike a note typed straight into the
    // grid.
    EXPECT_EQ(storedLineNote(m_firstLines.at(0)), u"kapıda ödeme\r\n"_s);
    EXPECT_EQ(m_dialogs.messages(), QStringList{Saved});
    EXPECT_EQ(lines->value(lines->currentRow(), u"ACIKLAMA"_s).toString(), u"kapıda ödeme\r\n"_s);
}

// Runs the same checks for each report action, as each has its own button on the form.
class ReportButtons : public OrdersWindow,
                      public ::testing::WithParamInterface<MyOrders::ReportAction>
{};

TEST_P(ReportButtons, LeaveAllOrdersListedWithTheSameOneFocused)
{
    Widgets::DataGrid *grid = m_form->grid();
    const int all = grid->visibleRowCount();
    // Only two of the test orders are open, so more than two rows means that the demo data adds
    // some. A list cut down to the reported order would then show up in the counts below.
    ASSERT_GT(all, 2);
    ASSERT_TRUE(grid->setCurrentRow(gridRowOf(m_second)));
    const QTemporaryDir files;
    // Needed by the PDF and spreadsheet actions, which write a file.
    m_dialogs.answerSaveFile(files.filePath(u"rapor"_s));

    QPushButton *button = nullptr;
    switch (GetParam()) {
    case MyOrders::ReportAction::Pdf:
        button = m_form->pdfButton();
        break;
    case MyOrders::ReportAction::Spreadsheet:
        button = m_form->spreadsheetButton();
        break;
    case MyOrders::ReportAction::Preview:
        button = m_form->previewButton();
        break;
    case MyOrders::ReportAction::Print:
        button = m_form->printButton();
        break;
    }
    button->click();

    // The report covers one order, yet afterwards the grid and the dataset must hold all of them,
    // with the focus where it was.
    EXPECT_EQ(grid->visibleRowCount(), all);
    EXPECT_EQ(m_dm.GetSiparis->recordCount(), all);
    EXPECT_EQ(grid->currentRow(), gridRowOf(m_second));
    EXPECT_EQ(grid->currentValue(u"FISNO"_s).toString(), u"TST-0002"_s);
    // The lines are the focused order's again.
    ASSERT_EQ(m_dm.GetSiparisDt->recordCount(), 1);
    // TST-0002 has a single line. Its FISID shows that the line dataset belongs to the focused
    // order and not to another one.
    EXPECT_EQ(m_dm.GetSiparisDt->value(0, u"FISID"_s).toInt(), m_second);
    const bool viewed = GetParam() == MyOrders::ReportAction::Preview
                        || GetParam() == MyOrders::ReportAction::Print;
    // The viewer must have been given the focused order alone. The two file actions bypass it and
    // show one message instead.
    EXPECT_EQ(m_viewer.shown, viewed ? QStringList{u"TST-0002"_s} : QStringList{});
    EXPECT_EQ(m_dialogs.messages().size(), viewed ? 0 : 1);
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(All,
                         ReportButtons,
                         ::testing::Values(MyOrders::ReportAction::Pdf,
                                           MyOrders::ReportAction::Spreadsheet,
                                           MyOrders::ReportAction::Preview,
                                           MyOrders::ReportAction::Print),
                         [](const auto &info) {
                             switch (info.param) {
                             case MyOrders::ReportAction::Pdf:
                                 return std::string("pdf");
                             case MyOrders::ReportAction::Spreadsheet:
                                 return std::string("spreadsheet");
                             case MyOrders::ReportAction::Preview:
                                 return std::string("preview");
                             case MyOrders::ReportAction::Print:
                                 return std::string("print");
                             }
                             // Reached by none of the four actions; it gives the lambda a return
                             // value after the switch.
                             return std::string();
                         });

// --- reorder -------------------------------------------------------------------------------------

// An open order of three products, the second of which is no longer sold (STOK.DURUM = 0); its
// lines carry prices of long ago that no product has today. The basket starts empty.
class Reorder : public OrdersWindow
{
protected:
    void SetUp() override
    {
        OrdersWindow::SetUp();
        if (HasFatalFailure())
            return;
        // The basket tests compare the whole table, so no earlier rows may be left in it.
        run(u"DELETE FROM TVK_BASKET"_s);
        const Data::ResultSet ids = run(u"SELECT ID FROM STOK WHERE DURUM=1 ORDER BY ID LIMIT 3"_s);
        ASSERT_EQ(ids.rowCount(), 3);
        m_old = order(u"TST-ESKI"_s, m_customer, SalesOrder, -1, -1, u""_s);
        // These belong to the three products in order: 2 of the first, 1.5 of the second, which is
        // made passive below, and 4 of the third.
        const QList<double> quantities{2, 1.5, 4};
        for (int i = 0; i < 3; ++i) {
            // The two lists grow together: m_oldLines.at(i) is the order line for
            // m_products.at(i).
            m_products << ids.at(i, 0).toInt();
            m_oldLines << line(m_old, m_products.at(i), quantities.at(i), OldPrice, u""_s);
        }
        run(u"UPDATE STOK SET DURUM=0 WHERE ID=:I"_s, {{u"I"_s, m_products.at(1)}});
        // The form loaded its orders before TST-ESKI was inserted, so the list is opened again to
        // include it.
        ASSERT_TRUE(m_form->orders().open());
    }

    // ISKONTOLUSU of the search procedure: today's price of the product for the dealer.
    double todaysPrice(int product)
    {
        // Asks the database for the price at the time of the test, with the dealer's ID and the
        // product's ID as input. The expected price therefore does not depend on figures in the
        // demo data.
        Data::ProcedureCall call(u"reklamsearch;1"_s);
        call.in(u"carigrupid"_s, m_customer).in(u"SFIELD"_s, product);
        Data::ResultSet row;
        Common::Error error;
        EXPECT_TRUE(m_dm.callProcedure(call, row, error)) << error.text.toStdString();
        return row.at(0, row.fieldIndex(u"ISKONTOLUSU"_s)).toDouble();
    }

    // STOKID -> MIKTAR of the basket.
    QMap<int, double> basketRows()
    {
        // Rows are keyed by product, so a second row of the same product would replace the first
        // in the map instead of adding to it.
        QMap<int, double> rows;
        const Data::ResultSet stored = run(u"SELECT STOKID, MIKTAR FROM TVK_BASKET"_s);
        for (int r = 0; r < stored.rowCount(); ++r)
            rows.insert(stored.at(r, 0).toInt(), stored.at(r, 1).toDouble());
        return rows;
    }

    // Low enough not to match a current price, so a reorder that copied the old line's price would
    // be noticed.
    static constexpr double OldPrice = 0.01;
    int m_old = 0;
    QList<int> m_products;
    QList<int> m_oldLines;
};

TEST_F(Reorder, OrderLinesComeAtTodaysPricesAndAPassiveProductIsNotFound)
{
    MyOrders orders(m_dialogs, m_dm);
    ASSERT_TRUE(orders.open());
    const Orders::QuickOrderList list = orders.reorderList(MyOrders::Level::Orders,
                                                           rowOf(orders.orders(), m_old));
    ASSERT_TRUE(list.ok()) << list.error.toStdString();
    // The passive product is still among the entries; only the product lookup of the quick order
    // turns it down.
    ASSERT_EQ(list.entries.size(), 3);

    Orders::Basket basket(m_dialogs, m_dm);
    Orders::QuickOrder quick(m_dialogs, m_dm, basket);
    // Looks up the products and their prices, which gives each line the state checked below.
    ASSERT_TRUE(quick.setList(list)) << m_dialogs.texts().join(u'\n').toStdString();
    ASSERT_EQ(quick.lines().size(), 3);
    using State = Orders::QuickOrderLine::State;
    EXPECT_EQ(quick.lines().at(0).state(), State::Found);
    EXPECT_EQ(quick.lines().at(1).state(), State::NotFound);
    // For a product that is not found, the code field shows the product name from the order line,
    // so the dealer can tell which one is meant. Row 1 of GetSiparisDt is that line, because
    // reorderList left the order's lines open there.
    EXPECT_EQ(quick.lines().at(1).entry.code, m_dm.GetSiparisDt->value(1, u"STOKADI"_s).toString());
    EXPECT_EQ(quick.lines().at(2).state(), State::Found);
    // Index 1 is left out: it was not found, so it has no product to compare.
    for (const int i : {0, 2}) {
        EXPECT_EQ(quick.lines().at(i).product()->id, m_products.at(i));
        ASSERT_TRUE(quick.lines().at(i).price);
        EXPECT_DOUBLE_EQ(quick.lines().at(i).price->price, todaysPrice(m_products.at(i)));
        EXPECT_NE(quick.lines().at(i).price->price, OldPrice);
    }
    EXPECT_DOUBLE_EQ(*quick.lines().at(0).quantity, 2);
    EXPECT_DOUBLE_EQ(*quick.lines().at(2).quantity, 4);

    EXPECT_EQ(quick.addToBasket(), Orders::QuickOrder::AddOutcome::Added);
    // The quantities are those of the old order. The passive product is missing, and that does not
    // stop the other two from being added.
    EXPECT_EQ(basketRows(), (QMap<int, double>{{m_products.at(0), 2}, {m_products.at(2), 4}}));
    // The line that was not added stays for the dealer.
    ASSERT_EQ(quick.lines().size(), 1);
    EXPECT_EQ(quick.lines().at(0).state(), State::NotFound);
}

TEST_F(Reorder, OneLineComesAlone)
{
    MyOrders orders(m_dialogs, m_dm);
    ASSERT_TRUE(orders.open());
    // At the level of lines the row number refers to the open line dataset, so the lines of the
    // order have to be opened first.
    ASSERT_TRUE(orders.openLines(rowOf(orders.orders(), m_old)));
    const Orders::QuickOrderList list = orders.reorderList(MyOrders::Level::Lines,
                                                           rowOf(orders.lines(), m_oldLines.at(2)));
    ASSERT_EQ(list.entries.size(), 1);
    EXPECT_EQ(list.entries.at(0).productId, m_products.at(2));
    // A whole quantity comes without decimals: "4", not "4.0".
    EXPECT_EQ(list.entries.at(0).quantityText, u"4"_s);

    // A line of a fractional quantity keeps it, whatever the locale's separator.
    const Orders::QuickOrderList fraction = orders.reorderList(MyOrders::Level::Lines,
                                                               rowOf(orders.lines(),
                                                                     m_oldLines.at(1)));
    ASSERT_EQ(fraction.entries.size(), 1);
    Orders::Basket basket(m_dialogs, m_dm);
    Orders::QuickOrder quick(m_dialogs, m_dm, basket);
    // The second product is put on sale again before setList looks it up, so the test deals with
    // the quantity and not with a missing product.
    run(u"UPDATE STOK SET DURUM=1 WHERE ID=:I"_s, {{u"I"_s, m_products.at(1)}});
    ASSERT_TRUE(quick.setList(fraction));
    ASSERT_TRUE(quick.lines().at(0).quantity);
    EXPECT_DOUBLE_EQ(*quick.lines().at(0).quantity, 1.5);
}

// A service line is not a product: it stays out of the basket with a note. A line entered in a
// unit of ten comes as ten times its quantity in the product's own unit.
TEST_F(Reorder, OnlyProductLinesComeInTheProductsOwnUnit)
{
    // All three products are on sale here, so a line can only be left out because of its KARTTIPI.
    run(u"UPDATE STOK SET DURUM=1 WHERE ID=:I"_s, {{u"I"_s, m_products.at(1)}});
    // The first line becomes a service line, marked H; the other two are marked S as products.
    run(u"UPDATE SIP_HAR SET KARTTIPI='H' WHERE ID=:I"_s, {{u"I"_s, m_oldLines.at(0)}});
    // With a factor of 10, the 1.5 ordered becomes 1.5 x 10 = 15 in the product's own unit.
    run(u"UPDATE SIP_HAR SET KARTTIPI='S', BIRIM1KATSAYI=10 WHERE ID=:I"_s,
        {{u"I"_s, m_oldLines.at(1)}});
    // A factor of 1 leaves the quantity of 4 unchanged.
    run(u"UPDATE SIP_HAR SET KARTTIPI='S', BIRIM1KATSAYI=1 WHERE ID=:I"_s,
        {{u"I"_s, m_oldLines.at(2)}});
    MyOrders orders(m_dialogs, m_dm);
    ASSERT_TRUE(orders.open());
    const Orders::QuickOrderList list = orders.reorderList(MyOrders::Level::Orders,
                                                           rowOf(orders.orders(), m_old));
    ASSERT_TRUE(list.ok()) << list.error.toStdString();

    Orders::Basket basket(m_dialogs, m_dm);
    Orders::QuickOrder quick(m_dialogs, m_dm, basket);
    ASSERT_TRUE(quick.setList(list));
    // The service line is still listed, so that its note can tell the dealer why it is not added.
    ASSERT_EQ(quick.lines().size(), 3);
    EXPECT_FALSE(quick.lines().at(0).addable());
    EXPECT_EQ(quick.lines().at(0).note(), u"Ürün satırı değil (hizmet/masraf); sepete eklenmez."_s);
    // Added is the outcome even though one of the three lines stays out.
    EXPECT_EQ(quick.addToBasket(), Orders::QuickOrder::AddOutcome::Added);
    EXPECT_EQ(basketRows(), (QMap<int, double>{{m_products.at(1), 15}, {m_products.at(2), 4}}));
}

TEST_F(Reorder, AnOrderWithoutLinesSaysSo)
{
    // Inserted after the form was filled, so the MyOrders created below has to open the list
    // itself to find it.
    const int empty = order(u"TST-BOS"_s, m_customer, SalesOrder, -1, -1, u""_s);
    MyOrders orders(m_dialogs, m_dm);
    ASSERT_TRUE(orders.open());
    const Orders::QuickOrderList list = orders.reorderList(MyOrders::Level::Orders,
                                                           rowOf(orders.orders(), empty));
    // An order without lines gives an error text for the dealer instead of an empty list without
    // explanation.
    EXPECT_EQ(list.error, u"Bu siparişin satırı yok."_s);
    EXPECT_TRUE(list.entries.isEmpty());
}

// Returns the first entry of the menu whose text matches exactly, or nullptr. Submenus are not
// searched.
QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

TEST_F(Reorder, OrderMenuOpensTheQuickOrderWindowAndAddsWhatIsSold)
{
    Widgets::DataGrid *grid = m_form->grid();
    // The entry of the order menu reorders the current order, so TST-ESKI is focused first.
    ASSERT_TRUE(grid->setCurrentRow(gridRowOf(m_old)));
    QAction *reorder = actionNamed(grid->contextMenu(), u"Tekrar Sipariş Ver"_s);
    ASSERT_NE(reorder, nullptr);
    // The line menu must offer the same entry; here only its presence is checked.
    ASSERT_NE(actionNamed(m_form->lineGrid()->contextMenu(), u"Tekrar Sipariş Ver"_s), nullptr);

    bool inspected = false;
    // The window is created and run by the action itself, so no pointer to it exists beforehand.
    // The timer fires in its event loop, where it is found as the active modal widget.
    QTimer::singleShot(0, m_form.get(), [&] {
        const ModalGuard closeAtEnd;
        auto *window = qobject_cast<Orders::TQuickOrderForm *>(QApplication::activeModalWidget());
        // A failed assertion leaves only the lambda, so inspected stays false and the test reports
        // that below as well.
        ASSERT_NE(window, nullptr);
        inspected = true;
        const Orders::QuickOrder &quick = window->quickOrder();
        ASSERT_EQ(quick.lines().size(), 3);
        EXPECT_TRUE(quick.lines().at(0).addable());
        EXPECT_EQ(quick.lines().at(1).stateText(), u"Bulunamadı"_s);
        EXPECT_TRUE(quick.lines().at(2).addable());
        window->addButton()->click();
        // Both products on sale have gone to the basket; the passive one remains in the window.
        EXPECT_EQ(quick.lines().size(), 1);
    });
    // Does not return until the quick order window is closed.
    reorder->trigger();
    EXPECT_TRUE(inspected);
    EXPECT_EQ(basketRows(), (QMap<int, double>{{m_products.at(0), 2}, {m_products.at(2), 4}}));
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
}

} // namespace
