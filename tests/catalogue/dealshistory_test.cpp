#include "catalogue/deals.h"
#include "catalogue/firsatform.h"
#include "catalogue/producthistory.h"
#include "catalogue/stokanaliz.h"

#include "common/formats.h"
#include "data/sharedstatements.h"
#include "orders/basket.h"
#include "orders/quickorder.h"
#include "orders/quickorderconstants.h"
#include "orders/quickorderform.h"
#include "support/devdbfixture.h"
#include "support/modalguard.h"
#include "support/recordingbasketevents.h"
#include "support/screenshot.h"
#include "support/scripteddialogs.h"
#include "widgets/grid/datagrid.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The demo ERP without its own campaign prices, plus products the cases set up one by one.
class DealsOnErp : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so the derived one
        // has to ask before it uses the database.
        if (HasFatalFailure())
            return;
        // The ID of the price name is what STK_FIYAT carries as ADIID; addDeal() needs it to make
        // a price a campaign price.
        m_campaign = scalar(u"SELECT ID FROM GRUP WHERE TIP=11 AND IZAH='KAMPANYA FİYATI'"_s).toInt();
        ASSERT_GT(m_campaign, 0);
        // With the existing campaign prices gone, the deals list holds just what a case adds. The
        // window cases count on this when they expect exactly two rows.
        run(u"DELETE FROM STK_FIYAT WHERE ADIID=:A"_s, {{u"A"_s, m_campaign}});
        // Insert and SCOPE_IDENTITY go in one run, so the single cell that comes back is the ID of
        // the new row. The rate of 18 turns a net 100 into 118.
        m_vat18
            = run(u"INSERT INTO KDV (KOD, ORAN, IZAH) VALUES ('D18', 18, 'TEST') ; SELECT SCOPE_IDENTITY()"_s)
                  .at(0, 0)
                  .toInt();
        m_euro
            = run(u"INSERT INTO DOVIZ (KOD, ADI, SEMBOL) VALUES ('TST', 'TEST', 'T') ; SELECT SCOPE_IDENTITY()"_s)
                  .at(0, 0)
                  .toInt();
        // A second currency exists only to carry a rate that must not be applied to products
        // priced in the first one.
        m_other
            = run(u"INSERT INTO DOVIZ (KOD, ADI, SEMBOL) VALUES ('OTH', 'OTHER', 'O') ; SELECT SCOPE_IDENTITY()"_s)
                  .at(0, 0)
                  .toInt();
        // The rates make each wrong choice visible. A net 10 in the first currency is 10 x 3.5 x
        // 1.18 = 41.3; the older rate would give 35.4, and the other currency's rate, which has
        // the same date as the latest one, 106.2.
        run(u"INSERT INTO KURGIRIS (DOVIZID, TARIH, KURVALUE) VALUES (:D, '2024-06-01 00:00:00', 3.0), (:D, '2024-06-10 00:00:00', 3.5), (:O, '2024-06-10 00:00:00', 9.0)"_s,
            {{u"D"_s, m_euro}, {u"O"_s, m_other}});
        // The default locale is process-wide and decides the comma and grouping in the expected
        // texts, so it is set here and put back in TearDown().
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }

    // Runs after a failed SetUp() too, so the Turkish default does not leak into the next test.
    void TearDown() override { QLocale::setDefault(m_previousLocale); }

    // A product with a default sales price in `currency` and a campaign price without VAT.
    int addDeal(const QString &code, int currency, double campaignPrice)
    {
        // The code doubles as the product name. The product gets the 18 percent tax row, which the
        // expected list prices build on.
        const int id
            = run(u"INSERT INTO STOK (KOD, ADI, KDVID) VALUES (:K, :A, :V) ; SELECT SCOPE_IDENTITY()"_s,
                  {{u"K"_s, code}, {u"A"_s, code}, {u"V"_s, m_vat18}})
                  .at(0, 0)
                  .toInt();
        // The ordinary default price of 1 has no ADIID. It differs from the campaign prices used
        // here, so a list that picked it up would show the wrong amount.
        run(u"INSERT INTO STK_FIYAT (STOKID, TIP, FIYAT, DOVIZID, DEFFIYAT) VALUES (:S, 'S', 1, :D, 1)"_s,
            {{u"S"_s, id}, {u"D"_s, currency}});
        // KDVDAHIL=0 marks the price as net, so the query has to add the tax: a campaignPrice of
        // 100 is listed as 118.
        run(u"INSERT INTO STK_FIYAT (STOKID, TIP, ADIID, FIYAT, DOVIZID, KDVDAHIL, DEFFIYAT) VALUES (:S, 'S', :A, :F, :D, 0, 1)"_s,
            {{u"S"_s, id}, {u"A"_s, m_campaign}, {u"F"_s, campaignPrice}, {u"D"_s, currency}});
        return id;
    }

    // Inserts a stock row for depot 1 and never updates one, so the cases call it at most once per
    // product. A product without the call has no stock row at all, which is a case of its own and
    // differs from a stock of 0.
    void setStock(int product, double stock)
    {
        run(u"INSERT INTO STK_AYLIK (KARTID, DEPOID, AY, YIL, MEVCUT) VALUES (:K, 1, 0, 0, :M)"_s,
            {{u"K"_s, product}, {u"M"_s, stock}});
    }

    // Gives the dataset row numbers of the product, not just the first hit, because a product with
    // two manufacturers is listed twice. The list is empty when the product is missing.
    QList<int> rowsOf(const Data::Dataset &deals, int product) const
    {
        QList<int> rows;
        for (int row = 0; row < deals.recordCount(); ++row) {
            if (deals.value(row, u"ID"_s).toInt() == product)
                rows << row;
        }
        return rows;
    }

    // Initialised while the fixture is constructed, before SetUp() changes the default, so it
    // holds the locale to go back to.
    const QLocale m_previousLocale;
    ScriptedDialogs m_dialogs;
    int m_campaign = 0;
    int m_vat18 = 0;
    int m_euro = 0;
    int m_other = 0;
};

// Each product isolates one rule of the query: tax, exchange rate, zero stock, negative stock and
// two manufacturers. The foreign one deliberately gets no stock row.
TEST_F(DealsOnErp, PricesStockColoursAndBrandsFollowTheQuery)
{
    const int local = addDeal(u"D-LOCAL"_s, 1, 100);
    const int foreign = addDeal(u"D-FOREIGN"_s, m_euro, 10);
    const int empty = addDeal(u"D-EMPTY"_s, 1, 5);
    const int negative = addDeal(u"D-NEGATIVE"_s, 1, 5);
    const int twoBrands = addDeal(u"D-BRANDS"_s, 1, 5);
    setStock(local, 4);
    setStock(empty, 0);
    setStock(negative, -2);
    // The lowest and highest ID stand for two manufacturers, which works as long as the demo data
    // has more than one row of TIP 20.
    const QVariantList brands = {scalar(u"SELECT MIN(ID) FROM GRUP WHERE TIP=20"_s),
                                 scalar(u"SELECT MAX(ID) FROM GRUP WHERE TIP=20"_s)};
    for (const QVariant &brand : brands)
        run(u"INSERT INTO STK_DEPOBILGI (STOKID, DEPOID, URETICIID) VALUES (:S, 1, :U)"_s,
            {{u"S"_s, twoBrands}, {u"U"_s, brand}});

    // Opened only after all products, stock rows and manufacturers are in place, since the dataset
    // shows the result of this one query.
    Catalogue::Deals deals(m_dialogs, m_dm);
    ASSERT_TRUE(deals.open()) << m_dialogs.errors().join(u'\n').toStdString();
    const Data::Dataset &rows = deals.dataset();
    // Only the first 16 names are compared, but in their order; columns added behind them do not
    // break the case.
    EXPECT_EQ(rows.fieldNames().mid(0, 16),
              (QStringList{u"KOD"_s,
                           u"ID"_s,
                           u"ADI"_s,
                           u"PROGRAM_ADI"_s,
                           u"RESIMDURUM"_s,
                           u"SEMBOL"_s,
                           u"DOVIZID"_s,
                           u"DOVIZLITL"_s,
                           u"OZELALAN1"_s,
                           u"OZELALAN6"_s,
                           u"MIKTAR"_s,
                           u"MARKA"_s,
                           u"BIRIM"_s,
                           u"FIYATI"_s,
                           u"KAMPANYADURUMU"_s,
                           u"ORAN"_s}));

    struct Expect
    {
        const char *name;
        int product;
        double listPrice;
        // The expected MIKTAR text: the query delivers a stock state here, not the number from the
        // depot.
        const char16_t *stock;
    };
    // The two products without stock cost 5 net in local currency, so 5 x 1.18 = 5.9; their stock
    // state must not change the price.
    const Expect cases[] = {
        {"local currency: 100 with VAT 18", local, 118, u"VAR"},
        // Only the latest rate of the product's own currency multiplies the row.
        {"foreign currency at the latest rate 3.5", foreign, 41.3, u"VAR"}, // no stock row: VAR
        {"depot stock 0", empty, 5.9, u"YOK"},
        {"negative depot stock", negative, 5.9, u"YOK"},
    };
    for (const Expect &e : cases) {
        // Names the case in the output of a failure inside the loop, where the line number alone
        // would not tell which product it was.
        SCOPED_TRACE(e.name);
        const QList<int> found = rowsOf(rows, e.product);
        // Must stop the case when the product is missing, because found[0] is read next; it also
        // shows that a product without two manufacturers is not duplicated.
        ASSERT_EQ(found.size(), 1);
        // The price is a product of binary fractions, so it is compared within a tolerance and not
        // for equality.
        EXPECT_NEAR(rows.value(found[0], u"DOVIZLITL"_s).toDouble(), e.listPrice, 1e-9);
        EXPECT_EQ(rows.value(found[0], u"MIKTAR"_s).toString(), QString::fromUtf16(e.stock));
    }
    EXPECT_EQ(rowsOf(rows, twoBrands).size(), 2); // once per manufacturer
}

// coloursFor() is called without an object, so this needs no database and no fixture. For
// "SINIRLI" the background is an invalid QColor, which means no colour is set.
TEST(DealColours, FollowTheStockState)
{
    EXPECT_EQ(Catalogue::Deals::coloursFor(u"VAR"_s).background, QColor(255, 250, 205));
    EXPECT_EQ(Catalogue::Deals::coloursFor(u"YOK"_s).background, QColor(233, 150, 122));
    EXPECT_EQ(Catalogue::Deals::coloursFor(u"VAR"_s).foreground, QColor(Qt::black));
    EXPECT_FALSE(Catalogue::Deals::coloursFor(u"SINIRLI"_s).background.isValid());
}

// --- product history -----------------------------------------------------------------------

class HistoryOnErp : public DealsOnErp
{
protected:
    // Builds on the deals data and adds what a history needs: a logged-in dealer, the dealer's
    // customer ID and a product with no movements yet.
    void SetUp() override
    {
        DealsOnErp::SetUp();
        if (HasFatalFailure())
            return;
        logInDemoDealer();
        m_customer = demoCustomerId();
        // Neither a price nor a tax row is given, as the history cases read only the name and the
        // movements.
        m_product
            = run(u"INSERT INTO STOK (KOD, ADI) VALUES ('H-1', 'GEÇMİŞ ÜRÜN') ; SELECT SCOPE_IDENTITY()"_s)
                  .at(0, 0)
                  .toInt();
    }

    // Writes one movement of m_product for m_customer, so both must be set before the call. The
    // invoice is either the ID of a FATURA row or a negative number that stands for a movement
    // without one.
    void addMovement(double quantity, const QVariant &invoice)
    {
        run(u"INSERT INTO STK_FIS_HAR (CARIID, KARTID, MIKTAR, FATFISID) VALUES (:C, :K, :M, :F)"_s,
            {{u"C"_s, m_customer}, {u"K"_s, m_product}, {u"M"_s, quantity}, {u"F"_s, invoice}});
    }

    int m_customer = 0;
    int m_product = 0;
};

// A movement without an invoice must still be listed, with empty number and date, and must count
// in the sum: 2 + 3.5 gives "5,5 Adet".
TEST_F(HistoryOnErp, ListsMovementsWithAndWithoutInvoiceAndSumsTheQuantities)
{
    const int invoice
        = run(u"INSERT INTO FATURA (TIP, FISNO, FISTAR, CARIID) VALUES (1, 'F-17', '2017-03-05 00:00:00', :C) ; SELECT SCOPE_IDENTITY()"_s,
              {{u"C"_s, m_customer}})
              .at(0, 0)
              .toInt();
    addMovement(2, invoice);
    addMovement(3.5, -99); // no invoice row

    Catalogue::TStokAnaliz window(m_dialogs, m_dm);
    ASSERT_TRUE(window.load(Catalogue::HistoryOrigin::Basket, m_product));
    EXPECT_EQ(window.origin(), Catalogue::HistoryOrigin::Basket);
    EXPECT_EQ(window.groupCaption(), u"GEÇMİŞ ÜRÜN"_s);
    Widgets::DataGrid *grid = window.grid();
    ASSERT_EQ(grid->visibleRowCount(), 2);
    QStringList dates, numbers;
    // The texts are gathered from both rows and sorted afterwards, so the case does not depend on
    // the order in which the query returns them. The empty text sorts first.
    for (int row = 0; row < 2; ++row) {
        numbers << grid->displayText(row, grid->columnIndex(u"Fatura No"_s));
        dates << grid->displayText(row, grid->columnIndex(u"Fatura Tarihi"_s));
    }
    numbers.sort();
    dates.sort();
    EXPECT_EQ(numbers, (QStringList{QString(), u"F-17"_s}));
    EXPECT_EQ(dates, (QStringList{QString(), u"05.03.2017"_s}));
    EXPECT_EQ(grid->summaryText(0), u"5,5 Adet"_s);
}

// A whole sum is written without decimals, so 4 becomes "4 Adet" and not "4,0 Adet".
TEST_F(HistoryOnErp, WholeQuantityAndAProductNeverBought)
{
    addMovement(4, -1);
    Catalogue::TStokAnaliz window(m_dialogs, m_dm);
    ASSERT_TRUE(window.load(Catalogue::HistoryOrigin::Search, m_product));
    EXPECT_EQ(window.grid()->summaryText(0), u"4 Adet"_s);

    // The same window is loaded again with an ID that has no product. That is a successful load
    // with no rows, and the caption of the previous product has to disappear.
    ASSERT_TRUE(window.load(Catalogue::HistoryOrigin::Deals, m_product + 1000));
    EXPECT_EQ(window.grid()->visibleRowCount(), 0);
    EXPECT_EQ(window.groupCaption(), QString());
    EXPECT_EQ(Catalogue::originText(Catalogue::HistoryOrigin::Basket), u"SEPET"_s);
}

// --- ordering a movement again ---------------------------------------------------------------

// A product of the demo catalogue the dealer bought twice, 2 and 3,5; the basket starts empty.
class HistoryReorder : public HistoryOnErp
{
protected:
    // The product inserted by the base fixture has no price, so m_product is pointed at an active
    // catalogue product that a quick order can find. This has to happen before addMovement(),
    // which writes for whatever m_product holds.
    void SetUp() override
    {
        HistoryOnErp::SetUp();
        if (HasFatalFailure())
            return;
        // An empty basket lets the window case read back exactly the quantity it added.
        run(u"DELETE FROM TVK_BASKET"_s);
        m_product = scalar(u"SELECT ID FROM STOK WHERE DURUM=1 ORDER BY ID LIMIT 1"_s).toInt();
        addMovement(2, -1);
        addMovement(3.5, -1);
    }

    // The row of the 3,5 movement in the history as it is open now.
    int largerRow() const
    {
        // Reads the data module's own dataset, so it works for the history object and for the
        // window alike, whichever opened it last.
        const Data::Dataset &history = *m_dm.StokAnaliz;
        for (int row = 0; row < history.recordCount(); ++row) {
            // Exact comparison works because 3.5 has an exact binary form. Without a match the
            // result is -1, which reorderList() treats as no focused movement.
            if (history.value(row, u"MIKTAR"_s).toDouble() == 3.5)
                return row;
        }
        return -1;
    }

    RecordingBasketEvents m_basketEvents;
};

// Follows one movement through the chain: the history row becomes a list with one entry, and the
// quick order turns that entry into a priced line. The entry carries the product ID.
TEST_F(HistoryReorder, TheFocusedMovementBecomesOneLineAndAPassiveProductIsNotFound)
{
    Catalogue::ProductHistory history(m_dialogs, m_dm);
    ASSERT_TRUE(history.open(m_product));
    ASSERT_EQ(history.dataset().recordCount(), 2);
    // The row of 3.5 is chosen over the one of 2, so a list built from the wrong row or from the
    // sum of 5.5 would be noticed.
    const Orders::QuickOrderList list = history.reorderList(largerRow());
    ASSERT_TRUE(list.ok()) << list.error.toStdString();
    ASSERT_EQ(list.entries.size(), 1);
    EXPECT_EQ(list.entries.at(0).productId, m_product);

    Orders::Basket basket(m_dialogs, m_dm);
    Orders::QuickOrder quick(m_dialogs, m_dm, basket);
    ASSERT_TRUE(quick.setList(list)) << m_dialogs.texts().join(u'\n').toStdString();
    ASSERT_EQ(quick.lines().size(), 1);
    const Orders::QuickOrderLine &line = quick.lines().constFirst();
    // Found means priced by today's rule; the old movement carries no price to keep.
    ASSERT_EQ(line.state(), Orders::QuickOrderLine::State::Found) << line.note().toStdString();
    EXPECT_EQ(line.product()->id, m_product);
    EXPECT_DOUBLE_EQ(*line.quantity, 3.5);

    // The history still lists a product that is no longer sold; ordering it again finds nothing.
    run(u"UPDATE STOK SET DURUM=0 WHERE ID=:I"_s, {{u"I"_s, m_product}});
    // The history is queried again after the product was made passive, so the list comes from a
    // fresh row and not from the earlier result.
    ASSERT_TRUE(history.open(m_product));
    // setList() succeeds even though the product is not found: that outcome belongs to the line,
    // as its state and note, not to the list.
    ASSERT_TRUE(quick.setList(history.reorderList(largerRow())));
    // Fetched anew, because the reference taken before belongs to the lines of the previous list.
    EXPECT_EQ(quick.lines().constFirst().state(), Orders::QuickOrderLine::State::NotFound);
    EXPECT_EQ(quick.lines().constFirst().note(), Orders::NotFoundNote);

    // No focused movement: nothing to order, said as for an empty list.
    EXPECT_EQ(history.reorderList(-1).error, Orders::EmptyListMessage);
    // A product that is not found and an empty list are reported through note and error text, so
    // no error dialog may have appeared.
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
}

TEST_F(HistoryReorder, WindowMenuAndButtonOpenTheQuickOrderWindowAndTheCounterCounts)
{
    Catalogue::TStokAnaliz window(m_dialogs, m_dm);
    // Set before anything is ordered, so that the recorder sees the change the button causes.
    window.setBasketEvents(&m_basketEvents);
    ASSERT_TRUE(window.load(Catalogue::HistoryOrigin::Search, m_product));
    // The menu entry is looked up by its caption, so the case does not depend on its position in
    // the menu.
    QAction *menuEntry = nullptr;
    for (QAction *action : window.grid()->contextMenu()->actions()) {
        if (action->text() == Orders::ReorderCaption)
            menuEntry = action;
    }
    ASSERT_NE(menuEntry, nullptr);
    ASSERT_TRUE(window.reorderButton()->isEnabled());
    ASSERT_TRUE(window.grid()->setCurrentRow(largerRow()));
    window.show();
    saveScreenshot(window, m_dir.path(), u"stokanaliz.png"_s);

    // The button adds the focused movement; the menu entry offers the same line again.
    int opened = 0;
    // Runs while the quick order window is the active modal one. A failed ASSERT leaves only this
    // lambda, so `opened` is counted after the window was recognised and checked at the end.
    const auto inspect = [&](bool add) {
        const ModalGuard closeAtEnd;
        auto *quick = qobject_cast<Orders::TQuickOrderForm *>(QApplication::activeModalWidget());
        ASSERT_NE(quick, nullptr);
        ++opened;
        ASSERT_EQ(quick->quickOrder().lines().size(), 1);
        EXPECT_TRUE(quick->quickOrder().lines().constFirst().addable());
        EXPECT_DOUBLE_EQ(*quick->quickOrder().lines().constFirst().quantity, 3.5);
        if (add)
            quick->addButton()->click();
    };
    // The check is queued before the click, since the modal window is up by the time the event
    // loop gets to it. Queued afterwards it would come too late.
    QTimer::singleShot(0, &window, [&] { inspect(true); });
    window.reorderButton()->click();
    // The second pass only looks. The basket therefore stays at 3.5 and the recorder at one
    // change, although the window opened twice.
    QTimer::singleShot(0, &window, [&] { inspect(false); });
    menuEntry->trigger();

    EXPECT_EQ(opened, 2);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT MIKTAR FROM TVK_BASKET WHERE STOKID=:S"_s,
                            {{u"S"_s, m_product}})
                         .toDouble(),
                     3.5);
    EXPECT_EQ(m_basketEvents.changes, 1);
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();

    // A product never bought has nothing to order again.
    ASSERT_TRUE(window.load(Catalogue::HistoryOrigin::Search, m_product + 100000));
    EXPECT_FALSE(window.reorderButton()->isEnabled());
    // This is the action found at the start, so load() has to switch the existing entry and not
    // merely build a new menu.
    EXPECT_FALSE(menuEntry->isEnabled());
}

} // namespace

namespace {

// Two deals are enough to tell rows apart: one is in stock and one is not, and each action must
// reach the right one of them.
TEST_F(DealsOnErp, WindowColoursRowsCountsUnderIdAndOpensTheDetailWithTheDealsOrigin)
{
    const int local = addDeal(u"D-W1"_s, 1, 100);
    const int none = addDeal(u"D-W2"_s, 1, 10);
    setStock(none, 0);
    Catalogue::TFirsatForm form(m_dialogs, m_dm);
    QList<QPair<Catalogue::DetailOrigin, int>> opened;
    // The window hands its choices to these callbacks, which record origin and product ID, so no
    // real detail or history window opens here.
    form.setOpenDetail(
        [&opened](Catalogue::DetailOrigin origin, const Catalogue::ProductRow &product) {
            opened.append({origin, product.value(u"ID"_s).toInt()});
            return true;
        });
    QList<int> histories;
    form.setOpenHistory([&histories](int product) { histories << product; });
    // The width matters: the check on the "Sepete Ekle" column below is made against a window of
    // 1000 pixels.
    form.resize(1000, 600);
    form.show();

    Widgets::DataGrid *grid = form.grid();
    ASSERT_EQ(grid->visibleRowCount(), 2);
    // The row count belongs to the ID column and has to be there although that column is hidden.
    EXPECT_EQ(grid->summaryText(0), u"2"_s);
    EXPECT_FALSE(grid->isColumnVisible(grid->columnIndex(u"ID"_s)));
    // The order of the two deals is not assumed; the row without stock is found by its ID, and 1 -
    // noneRow is then the other one.
    const int noneRow = form.dataset().value(0, u"ID"_s).toInt() == none ? 0 : 1;
    // A dataset row and its place in the view can differ, so visualRow() translates before the
    // model is asked for the cell.
    const QModelIndex cell = grid->view()->model()->index(grid->visualRow(noneRow), 0);
    EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QColor>(), QColor(233, 150, 122));
    // "Sepete Ekle" is in sight without a side scroll.
    QHeaderView *header = grid->view()->horizontalHeader();
    const int add = grid->columnIndex(u"Sepete Ekle"_s);
    // The right edge of the column, its position plus its width, must lie within the visible area.
    EXPECT_LE(header->sectionViewportPosition(add) + header->sectionSize(add),
              grid->view()->viewport()->width());
    EXPECT_FALSE(grid->view()->horizontalScrollBar()->isVisible());
    // The price with VAT reads as money: grouped, two decimals, however long its binary tail.
    const int price = grid->columnIndex(u"Liste Fiyatı (KDV Dahil)"_s);
    for (int row = 0; row < 2; ++row) {
        // The loop counts displayed rows, so sourceRow() leads back to the dataset row the price
        // belongs to.
        const double value = form.dataset().value(grid->sourceRow(row), u"DOVIZLITL"_s).toDouble();
        EXPECT_EQ(grid->displayText(row, price), Common::formatFloat(u"#,##0.00", value)) << value;
        // The expected text above comes from the formatter itself, so the pattern checks the shape
        // independently: 118 must read "118,00" and 11.8 "11,80".
        EXPECT_TRUE(QRegularExpression(u"^[0-9.]+,[0-9]{2}$"_s)
                        .match(grid->displayText(row, price))
                        .hasMatch())
            << grid->displayText(row, price).toStdString();
    }

    ASSERT_TRUE(grid->setCurrentRow(1 - noneRow));
    form.openDetailOfCurrent();
    form.openHistoryOfCurrent();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].first, Catalogue::DetailOrigin::Deals);
    EXPECT_EQ(opened[0].second, local);
    EXPECT_EQ(histories, QList<int>{local});

    // A screen reader reads "Sepete Ekle" on the row and presses it: the detail opens for that row.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid->view());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface *button = table->tableInterface()->cellAt(grid->visualRow(noneRow), add);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(QAccessible::Name), u"Sepete Ekle"_s);
    ASSERT_NE(button->actionInterface(), nullptr);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(opened.size(), 2);
    // The focus is still on the other deal, so this shows that the press acts on the row of the
    // button and not on the focused row.
    EXPECT_EQ(opened[1].second, none);
    // And Space on the focused row, from the keyboard.
    ASSERT_TRUE(grid->setCurrentRow(1 - noneRow));
    grid->view()->setFocus();
    QTest::keyClick(grid->view(), Qt::Key_Space);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[2].second, local);
}

// Minimising and restoring the main window shows the page again without opening it again: the
// query does not run, and sort and the focused row stay as the dealer left them.
TEST_F(DealsOnErp, ARestoredWindowKeepsTheDealsAsTheyWere)
{
    addDeal(u"D-R1"_s, 1, 100);
    addDeal(u"D-R2"_s, 1, 10);
    QWidget host;
    // The host owns the form as its child and deletes it, so there is no delete here.
    auto *form = new Catalogue::TFirsatForm(m_dialogs, m_dm, &host);
    host.resize(1000, 600);
    form->resize(host.size());
    // Connected before the host is shown, because showing the page is what opens the dataset; a
    // later spy would miss the first opening.
    QSignalSpy opened(&form->dataset(), &Data::Dataset::opened);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_EQ(opened.count(), 1);
    // Row 1 and not row 0, so a jump back to the first row would be noticed.
    ASSERT_TRUE(form->grid()->setCurrentRow(1));

    host.setWindowState(Qt::WindowMinimized);
    // Lets the state change reach the page before the next one is requested; without it, both
    // could collapse into one.
    QCoreApplication::processEvents();
    host.setWindowState(Qt::WindowNoState);
    host.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(form->grid()->currentRow(), 1);
}

} // namespace
