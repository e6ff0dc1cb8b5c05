/*
 * Checks a dealer's order basket from its stored rows up to its window. The fixture logs a dealer
 * in, empties TVK_BASKET and adds products with known VAT and discounts, so that the expected
 * amounts can be worked out by hand. Tests write rows through the basket and read them back by
 * SQL, since the open dataset and the table can differ: a basket must be reopened before its rows
 * can be edited, and another user may have removed one meanwhile. The window tests repeat the main
 * steps with real keys and model calls.
 */
#include "orders/basket.h"
#include "orders/basketcounter.h"
#include "orders/basketform.h"
#include "orders/orderconstants.h"

#include "data/sharedstatements.h"
#include "support/devdbfixture.h"
#include "support/recordingbasketevents.h"
#include "support/scripteddialogs.h"
#include "widgets/grid/datagrid.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The demo dealer logged in on a fresh development ERP, with three products of our own whose
// prices and discounts the cases know: VAT 18 %, the dealer's group with 10 % and 5 % on the
// first product's group and no matrix row for the second's.
class DealerBasket : public DevDbTest::SmallErp
{
protected:
    // The order matters: the login fills Cari, from which the discount group is read, and the
    // products need the new VAT row's ID.
    void SetUp() override
    {
        SmallErp::SetUp();
        if (HasFatalFailure())
            return;
        logIn(m_dm);
        m_customerId = demoCustomerId();
        // Starts from an empty table, so the tests can expect exact row counts.
        run(u"DELETE FROM TVK_BASKET"_s);
        // The second statement returns the ID just inserted, which the products then refer to.
        const int vat
            = run(u"INSERT INTO KDV (KOD, ORAN, IZAH) VALUES ('T18', 18, 'TEST') ; SELECT SCOPE_IDENTITY()"_s)
                  .at(0, 0)
                  .toInt();
        const int customerGroup = m_dm.Cari->fieldByName(u"OZELGRUP5"_s).toInt();
        // Product groups 9001 and 9002 differ in one thing: only 9001 gets a discount row below,
        // so `m_plain` and `m_third` are sold without discount.
        m_discounted = addProduct(u"TST-ISK"_s, vat, 9001);
        m_plain = addProduct(u"TST-DUZ"_s, vat, 9002);
        m_third = addProduct(u"TST-UCU"_s, vat, 9002);
        run(u"INSERT INTO ISKMATRIS_GRUP (CARIGRUPID, STOKGRUPID, ISKONTO1, ISKONTO2) VALUES (:C, 9001, 10, 5)"_s,
            {{u"C"_s, customerGroup}});
        // Footer sums and typed quantities are checked with a decimal comma, as in "128,50". The
        // default locale belongs to the whole process, so TearDown puts the old one back for the
        // tests that follow.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }

    void TearDown() override { QLocale::setDefault(m_previousLocale); }

    // Takes the data module as an argument so that a second user can log in on a module of his
    // own.
    void logIn(Data::TDM &dm)
    {
        dm.Cari->close();
        dm.Cari->setSql(Data::Statements::CustomerByCode);
        dm.Cari->setParam(u"CODE"_s, u"120.01.001"_s);
        ASSERT_TRUE(dm.Cari->open());
        ASSERT_EQ(dm.Cari->recordCount(), 1);
    }

    // Returns the new product's ID. The group decides whether the discount row applies to it.
    int addProduct(const QString &code, int vat, int productGroup)
    {
        return run(u"INSERT INTO STOK (KOD, ADI, KDVID, OZELGRUP8) VALUES (:K, :A, :V, :G) ; SELECT SCOPE_IDENTITY()"_s,
                   {{u"K"_s, code},
                    {u"A"_s, QString(code + u" ADI"_s)},
                    {u"V"_s, vat},
                    {u"G"_s, productGroup}})
            .at(0, 0)
            .toInt();
    }

    // A row whose amount agrees with its price and quantity, for example 2 x 59 = 118, marked
    // unless told otherwise. The mode keeps its default, which inserts; tests of an update set it
    // themselves. The moment is fixed in the past, so a rewrite of it by the recalculation can be
    // seen.
    Orders::BasketRowWrite row(int product, double quantity, double price, int marked = 1) const
    {
        Orders::BasketRowWrite write;
        write.customerId = m_customerId;
        write.productId = product;
        write.quantity = quantity;
        write.price = price;
        write.amount = price * quantity;
        write.marked = marked;
        write.moment = QDateTime(QDate(2024, 6, 1), QTime(9, 30));
        return write;
    }

    // Searches the open dataset, not the table, so it still finds a row that another user has
    // deleted since. Row numbers can change whenever the basket is read again, so ask anew and do
    // not keep one.
    int rowOf(int product) const
    {
        const Data::Dataset &basket = *m_dm.BasketGet;
        for (int row = 0; row < basket.recordCount(); ++row) {
            if (basket.value(row, u"STOKID"_s).toInt() == product)
                return row;
        }
        return -1;
    }

    // Reads the table directly, past the open dataset. The column is placed into the text because
    // SQL parameters can stand for values but not for names.
    QVariant stored(int product, const QString &column)
    {
        return scalar(u"SELECT %1 FROM TVK_BASKET WHERE STOKID=:S"_s.arg(column),
                      {{u"S"_s, product}});
    }

    // Takes the default locale while the fixture is constructed, which is before SetUp changes it.
    const QLocale m_previousLocale;
    ScriptedDialogs m_dialogs;
    RecordingBasketEvents m_basketEvents;
    // Built from references to the members above, so it has to stay declared after them.
    Orders::Basket m_basket{m_dialogs, m_dm, &m_basketEvents};
    int m_customerId = 0;
    int m_discounted = 0;
    int m_plain = 0;
    int m_third = 0;
};

TEST_F(DealerBasket, InsertKeepsOneRowPerProductAndUpdateRewritesIt)
{
    Orders::BasketCounter counter(m_dialogs, m_dm);
    EXPECT_EQ(counter.count(), 0);

    ASSERT_TRUE(m_basket.write(row(m_plain, 2, 59)));
    // The second insert replaces the quantity and does not add to it: 3 is stored, not 2 + 3 = 5.
    ASSERT_TRUE(m_basket.write(row(m_plain, 3, 59))); // a second insert of the product
    ASSERT_TRUE(m_basket.write(row(m_third, 1, 10, 0)));
    // Two products give two rows; the unmarked one counts as well.
    EXPECT_EQ(counter.count(), 2);
    EXPECT_EQ(Orders::BasketCounter::caption(*counter.count()), u"Sepetim(2)"_s);
    EXPECT_EQ(stored(m_plain, u"MIKTAR"_s).toDouble(), 3.0);

    Orders::BasketRowWrite update = row(m_plain, 5, 60, 0);
    update.mode = Orders::BasketRowWrite::Mode::Update;
    ASSERT_TRUE(m_basket.write(update));
    EXPECT_EQ(stored(m_plain, u"MIKTAR"_s).toDouble(), 5.0);
    // The amount follows the update's own price: 5 x 60 = 300.
    EXPECT_EQ(stored(m_plain, u"TUTAR"_s).toDouble(), 300.0);
    EXPECT_EQ(stored(m_plain, u"ONAY"_s).toInt(), 0);
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
}

TEST_F(DealerBasket, UpdateOfARowThatIsGoneIsAFailure)
{
    Orders::BasketRowWrite update = row(m_plain, 5, 60);
    update.mode = Orders::BasketRowWrite::Mode::Update;
    // Nothing was inserted before, so the update meets no row. That must be reported, not taken
    // for success or turned into an insert.
    EXPECT_FALSE(m_basket.write(update));
    EXPECT_EQ(m_dialogs.errors(), QStringList{Orders::RowGoneMessage});
}

TEST_F(DealerBasket, RecalculationRewritesAmountAndMomentAndKeepsThePrice)
{
    ASSERT_TRUE(m_basket.write(row(m_plain, 2, 59)));
    ASSERT_TRUE(m_basket.write(row(m_third, 1, 10.5, 0)));
    // write() changes the table; the dataset that rowOf() and postEdit() work on has to be read
    // again to contain the rows.
    ASSERT_TRUE(m_basket.reopen());
    // A quantity typed without Enter: MIKTAR is written, TUTAR waits for the recalculation.
    ASSERT_TRUE(m_basket.postEdit(rowOf(m_plain), u"MIKTAR"_s, u"4"_s));
    // Still 2 x 59, although the quantity is now 4.
    EXPECT_EQ(stored(m_plain, u"TUTAR"_s).toDouble(), 118.0);

    // One second of slack, in case the stored time is less precise than the clock.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(m_basket.recalculate());
    // 4 x 59 = 236, from the stored price, which itself must stay as it was.
    EXPECT_EQ(stored(m_plain, u"TUTAR"_s).toDouble(), 236.0);
    EXPECT_EQ(stored(m_plain, u"FIYAT"_s).toDouble(), 59.0);
    EXPECT_EQ(stored(m_third, u"TUTAR"_s).toDouble(), 10.5);
    EXPECT_EQ(stored(m_third, u"ONAY"_s).toInt(), 0);
    // The unedited row gets the new moment too. SAAT holds date and time, TARIH the same day at
    // midnight.
    for (int product : {m_plain, m_third}) {
        EXPECT_GE(stored(product, u"SAAT"_s).toDateTime(), before);
        EXPECT_EQ(stored(product, u"TARIH"_s).toDateTime(),
                  QDateTime(QDate::currentDate(), QTime(0, 0)));
    }
    EXPECT_EQ(m_dm.BasketGet->recordCount(), 2);
}

// Another user removes a row before the recalculation writes it: the recalculation is whole or
// not at all, and says why once the rows are free again.
TEST_F(DealerBasket, ARecalculationThatMeetsARowGoneRewritesNone)
{
    ASSERT_TRUE(m_basket.write(row(m_plain, 2, 59)));
    ASSERT_TRUE(m_basket.write(row(m_third, 1, 10.5)));
    ASSERT_TRUE(m_basket.reopen());
    ASSERT_TRUE(m_basket.postEdit(rowOf(m_plain), u"MIKTAR"_s, u"4"_s));
    // Deleted by plain SQL, so the open dataset still lists both rows and the recalculation runs
    // into the gap.
    run(u"DELETE FROM TVK_BASKET WHERE STOKID = :S"_s, {{u"S"_s, m_third}});

    EXPECT_FALSE(m_basket.recalculate());
    EXPECT_EQ(m_dialogs.errors(), QStringList{Orders::RowGoneMessage});
    // A transaction left open would hold the rows against other users and get in the way of later
    // writes.
    EXPECT_FALSE(m_dm.inTransaction());
    // The quantity is 4 by now, so 236 here would mean that half of the work had been kept.
    EXPECT_EQ(stored(m_plain, u"TUTAR"_s).toDouble(), 118.0) << "not rewritten";
    // The basket was read again after the failure, so the vanished row has left the dataset too.
    EXPECT_EQ(m_dm.BasketGet->recordCount(), 1);
}

struct DiscountCase
{
    const char *name;
    double price; // including 18 % VAT
    bool inDiscountedGroup;
    // Expected values for one piece; the test multiplies them by its quantity.
    double withoutVat, discount1, discount2, vat; // per unit
};

class BasketDiscounts : public DealerBasket, public ::testing::WithParamInterface<DiscountCase>
{};

// At quantity 3 the discounted case expects 300 without VAT, discounts of 30 and 13.5, and 54 VAT.
// That VAT is 18 % of the full 100 a piece; taken after the discounts it would be 18 % of 85.5, or
// 15.39.
TEST_P(BasketDiscounts, ComeFromTheQueryAsItsLinesComputeThem)
{
    const DiscountCase &c = GetParam();
    const int product = c.inDiscountedGroup ? m_discounted : m_plain;
    constexpr double Quantity = 3;
    ASSERT_TRUE(m_basket.write(row(product, Quantity, c.price)));
    ASSERT_TRUE(m_basket.reopen());
    const Data::Dataset &basket = m_basket.dataset();
    const int r = rowOf(product);
    ASSERT_GE(r, 0);
    EXPECT_NEAR(basket.value(r, u"KDVSIZFIYAT"_s).toDouble(), c.withoutVat, 1e-9);
    EXPECT_NEAR(basket.value(r, u"STOKTOPLAM"_s).toDouble(), c.withoutVat * Quantity, 1e-9);
    EXPECT_NEAR(basket.value(r, u"ISK1TOPLAM"_s).toDouble(), c.discount1 * Quantity, 1e-9);
    EXPECT_NEAR(basket.value(r, u"ISK2TOPLAM"_s).toDouble(), c.discount2 * Quantity, 1e-9);
    EXPECT_NEAR(basket.value(r, u"KDVTOPLAM"_s).toDouble(), c.vat * Quantity, 1e-9);
    // The percentages come with the row as well. Without a discount row they must read as 0.
    EXPECT_EQ(basket.value(r, u"ISKONTO1"_s).toDouble(), c.inDiscountedGroup ? 10.0 : 0.0);
    EXPECT_EQ(basket.value(r, u"ISKONTO2"_s).toDouble(), c.inDiscountedGroup ? 5.0 : 0.0);
}

// Both cases start from the same price, 118 / 1.18 = 100, so the discount row is the only
// difference between them.
INSTANTIATE_TEST_SUITE_P(Lines,
                         BasketDiscounts,
                         ::testing::Values(
                             // 100 without VAT: 10 % is 10, then 5 % of the 90 left is 4.5.
                             DiscountCase{"second_on_the_remainder", 118, true, 100, 10, 4.5, 18},
                             DiscountCase{"no_matrix_row_no_discount", 118, false, 100, 0, 0, 18}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DealerBasket, MarkUnmarkAndDeleteWithItsQuestion)
{
    ASSERT_TRUE(m_basket.write(row(m_plain, 1, 59, 0)));
    ASSERT_TRUE(m_basket.write(row(m_third, 1, 10)));
    ASSERT_TRUE(m_basket.reopen());

    ASSERT_TRUE(m_basket.setMarked(rowOf(m_plain), true));
    EXPECT_EQ(stored(m_plain, u"ONAY"_s).toInt(), 1);
    EXPECT_EQ(m_basket.dataset().currentRow(), 0);
    ASSERT_TRUE(m_basket.setMarked(rowOf(m_plain), false));
    EXPECT_EQ(stored(m_plain, u"ONAY"_s).toInt(), 0);

    // Taken after the marking, so that the comparisons below see just what the two removals
    // report.
    const int changes = m_basketEvents.changes;
    // The answer is set beforehand because removeRow() asks its question during the call.
    m_dialogs.answerNo();
    EXPECT_FALSE(m_basket.removeRow(rowOf(m_third)));
    EXPECT_EQ(m_basket.dataset().recordCount(), 2);
    // A declined removal changes nothing, so listeners such as a basket counter must not be told
    // of a change.
    EXPECT_EQ(m_basketEvents.changes, changes);

    m_dialogs.answerYes();
    EXPECT_TRUE(m_basket.removeRow(rowOf(m_third)));
    EXPECT_EQ(m_basket.dataset().recordCount(), 1);
    EXPECT_EQ(rowOf(m_third), -1);
    EXPECT_EQ(m_basketEvents.changes, changes + 1);
    // Both attempts asked, the declined one included.
    ASSERT_EQ(m_dialogs.questions().size(), 2);
    const ScriptedDialogs::Shown question = m_dialogs.questions().constFirst();
    EXPECT_EQ(question.text, u"Seçilen ürün sepetten çıkarılacaktır. Onaylıyor musunuz?"_s);
    EXPECT_EQ(question.caption, u"Onay"_s);
    EXPECT_EQ(question.icon, Common::Dialogs::Icon::Warning);
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
}

TEST_F(DealerBasket, MarkedOnlyOpeningListsTheMarkedRows)
{
    ASSERT_TRUE(m_basket.write(row(m_plain, 1, 59, 0)));
    ASSERT_TRUE(m_basket.write(row(m_third, 1, 10, 1)));
    // The filter belongs to this opening: the unmarked row stays in the table and is merely not
    // listed.
    ASSERT_TRUE(m_basket.reopen(Orders::Basket::Rows::MarkedOnly));
    ASSERT_EQ(m_basket.dataset().recordCount(), 1);
    EXPECT_EQ(m_basket.dataset().value(0, u"STOKID"_s).toInt(), m_third);
}

TEST_F(DealerBasket, TwoUsersOfOneCustomerShareTheBasketAndAVanishedRowIsReported)
{
    // A second data module on the same database file plays the other user, with a connection,
    // login and dialogs of its own.
    Data::TDM other;
    other.setSqliteConnection(DevDbTest::sqliteConnectionString(m_file));
    ASSERT_TRUE(other.open());
    DevDb::registerEmbeddedProcedures(other.standIns());
    logIn(other);
    ScriptedDialogs otherDialogs;
    // No event receiver is passed here, so `m_basketEvents` counts only what the first basket
    // reports.
    Orders::Basket otherBasket(otherDialogs, other);

    ASSERT_TRUE(m_basket.write(row(m_plain, 2, 59)));
    ASSERT_TRUE(m_basket.write(row(m_third, 1, 10)));
    ASSERT_TRUE(m_basket.reopen());
    ASSERT_TRUE(otherBasket.reopen());
    EXPECT_EQ(otherBasket.dataset().recordCount(), 2);

    otherDialogs.answerYes();
    ASSERT_TRUE(otherBasket.removeRow(0));
    // Row 0 may have been either product, so the vanished one is worked out from the row that is
    // left: if `m_plain` remains, `m_third` is gone, and the other way round.
    const int vanished = otherBasket.dataset().value(0, u"STOKID"_s).toInt() == m_plain ? m_third
                                                                                        : m_plain;

    const int changes = m_basketEvents.changes;
    // The first basket has not been read again, so rowOf() still finds the row and the edit gets
    // as far as the table.
    EXPECT_FALSE(m_basket.postEdit(rowOf(vanished), u"MIKTAR"_s, u"7"_s));
    EXPECT_EQ(m_dialogs.errors(), QStringList{Orders::RowGoneMessage});
    EXPECT_EQ(m_basket.dataset().recordCount(), 1); // a fresh grid, without the row
    EXPECT_EQ(rowOf(vanished), -1);
    EXPECT_EQ(m_basketEvents.changes, changes + 1); // another user's change counts too
}

// The parameters are UTF-16 literals, so the test turns them into a QString itself.
class RefusedQuantity : public DealerBasket, public ::testing::WithParamInterface<const char16_t *>
{};

TEST_P(RefusedQuantity, IsNotWrittenAndTheRowKeepsItsQuantity)
{
    // Stored unmarked, so that a refused edit which set the mark anyway would be noticed below.
    ASSERT_TRUE(m_basket.write(row(m_plain, 2, 59, 0)));
    ASSERT_TRUE(m_basket.reopen());
    const int r = rowOf(m_plain);
    EXPECT_FALSE(m_basket.postEdit(r, u"MIKTAR"_s, QString::fromUtf16(GetParam())));
    EXPECT_EQ(m_dialogs.errors(), QStringList{u"Lütfen Miktar Alanına Sayısal Değer Yazınız"_s});
    EXPECT_EQ(stored(m_plain, u"MIKTAR"_s).toDouble(), 2.0);
    EXPECT_EQ(stored(m_plain, u"ONAY"_s).toInt(), 0);
    // The dataset must go back to 2 as well, or the grid would show a quantity that was never
    // stored.
    EXPECT_EQ(m_basket.dataset().value(r, u"MIKTAR"_s).toDouble(), 2.0);
}

// Texts that are no number, one too large for a double (1e999), an empty one, one with two decimal
// commas, and well-formed numbers that are not above zero. "-0,5" is a proper Turkish number and
// is refused for its sign.
INSTANTIATE_TEST_SUITE_P(
    Texts,
    RefusedQuantity,
    ::testing::Values(u"abc", u"1e999", u"", u"2 adet", u"1,5,0", u"0", u"-2", u"-0,5"));

TEST_F(DealerBasket, FieldsOutsideTheEditableOnesAreNeverWritten)
{
    ASSERT_TRUE(m_basket.write(row(m_plain, 2, 59)));
    ASSERT_TRUE(m_basket.reopen());
    // The price comes from the ERP side of the program and not from the dealer, so posting it must
    // fail with one error and leave 59 in place.
    EXPECT_FALSE(m_basket.postEdit(rowOf(m_plain), u"FIYAT"_s, 1));
    EXPECT_EQ(stored(m_plain, u"FIYAT"_s).toDouble(), 59.0);
    EXPECT_EQ(m_dialogs.errors().size(), 1);
}

// --- the window ----------------------------------------------------------------------------

TEST_F(DealerBasket, WindowShowsTheRowsFooterDeliveryMethodsAndMenu)
{
    ASSERT_TRUE(m_basket.write(row(m_plain, 2, 59)));
    ASSERT_TRUE(m_basket.write(row(m_third, 1, 10.5, 0)));
    Orders::TBasketForm form(m_dialogs, m_dm, &m_basketEvents);
    form.resize(1000, 700);
    form.show();

    Widgets::DataGrid *grid = form.grid();
    QStringList captions;
    for (const Widgets::GridColumn &column : grid->columns())
        captions << column.displayCaption();
    EXPECT_EQ(captions,
              (QStringList{u"Sipariş Zamanı"_s,
                           u"Ürün Kodu"_s,
                           u"Ürün Adı"_s,
                           u"Miktar"_s,
                           u"Fiyat"_s,
                           u"Tutar"_s,
                           u"Onay?"_s}));
    EXPECT_EQ(grid->visibleRowCount(), 2);
    // 118 + 10.5 = 128.5, written with two decimals and the decimal comma of the locale set in
    // SetUp.
    EXPECT_EQ(grid->summaryText(0), u"Toplam Tutar : 128,50 TL"_s);
    // What an order would send now: the marked row alone.
    EXPECT_EQ(grid->summaryText(1), u"Onaylı Satırlar : 118,00 TL"_s);
    EXPECT_EQ(grid->rowHeight(), 50);

    // The ERP's delivery methods in the order it returns them, each tagged with its ID.
    const Data::ResultSet methods = run(u"select * from GRUP WHERE  TIP=1201"_s);
    // With a single method the comparison of the order below would prove nothing.
    ASSERT_GT(methods.rowCount(), 1);
    const QList<QAbstractButton *> buttons = form.deliveryMethodButtons();
    ASSERT_EQ(buttons.size(), methods.rowCount());
    for (int i = 0; i < methods.rowCount(); ++i)
        EXPECT_EQ(buttons.at(i)->text(), methods.at(i, methods.fieldIndex(u"IZAH"_s)).toString());
    // The first method is preselected, so the form has a valid tag before the dealer chooses one.
    EXPECT_TRUE(buttons.constFirst()->isChecked());
    EXPECT_EQ(form.deliveryMethodTag(), methods.at(0, methods.fieldIndex(u"ID"_s)).toInt());

    QStringList entries;
    for (QAction *action : grid->contextMenu()->actions())
        entries << action->text();
    EXPECT_EQ(entries,
              (QStringList{u"İşaretle"_s, u"İşareti Kaldır"_s, u"Sil"_s, u"Stok Analizi"_s}));

    // A second showing does not load the methods twice.
    form.hide();
    // Loading again on each showing would append the buttons a second time.
    form.show();
    EXPECT_EQ(form.deliveryMethodButtons().size(), methods.rowCount());
}

// Delete on a row asks as the menu's "Sil" does; only Yes removes it.
TEST_F(DealerBasket, TheDeleteKeyRemovesTheFocusedRowAfterAsking)
{
    ASSERT_TRUE(m_basket.write(row(m_plain, 2, 59)));
    ASSERT_TRUE(m_basket.write(row(m_third, 1, 10.5)));
    Orders::TBasketForm form(m_dialogs, m_dm, &m_basketEvents);
    form.resize(1000, 700);
    form.show();
    QTableView *view = form.grid()->view();
    ASSERT_EQ(form.grid()->visibleRowCount(), 2);
    // The key acts on the focused row, so a current cell is needed as well as the keyboard focus.
    view->setCurrentIndex(view->model()->index(0, 1));
    view->setFocus();

    // The answer must be in place before the key is pressed, because the question is asked while
    // the key is handled.
    m_dialogs.answerNo();
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(form.grid()->visibleRowCount(), 2);
    m_dialogs.answerYes();
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(form.grid()->visibleRowCount(), 1);
    ASSERT_EQ(m_dialogs.questions().size(), 2);
    EXPECT_EQ(m_dialogs.questions().constFirst().text,
              u"Seçilen ürün sepetten çıkarılacaktır. Onaylıyor musunuz?"_s);
}

// The dealer's way: type the new quantity in "Miktar" and press Enter. The quantity is posted
// first, then every row's amount is rewritten at its current quantity; Enter on a cell that is
// not being edited recalculates too.
TEST_F(DealerBasket, WindowPostsATypedQuantityAndTheEnterKeyRecalculates)
{
    ASSERT_TRUE(m_basket.write(row(m_plain, 2, 59)));
    ASSERT_TRUE(m_basket.write(row(m_third, 1, 10.5)));
    // A deliberately wrong amount on the row that is not edited. Only a recalculation of the whole
    // basket brings it back to 1 x 10.5.
    run(u"UPDATE TVK_BASKET SET TUTAR = 1 WHERE STOKID = :S"_s, {{u"S"_s, m_third}});
    Orders::TBasketForm form(m_dialogs, m_dm, &m_basketEvents);
    form.resize(1000, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    Widgets::DataGrid *grid = form.grid();
    QTableView *view = grid->view();
    QAbstractItemModel *model = view->model();
    // A dataset row used as a model row, which relies on the grid keeping the dataset's order.
    const int plainRow = rowOf(m_plain);
    const QModelIndex mark = model->index(plainRow, grid->columnIndex(u"Onay?"_s));
    // Unmarked through the model, as a click on the check box would do it, so that the test can
    // see at the end whether editing the quantity marks the row again.
    model->setData(mark, Qt::Unchecked, Qt::CheckStateRole);
    ASSERT_EQ(stored(m_plain, u"ONAY"_s).toInt(), 0);

    const QModelIndex quantity = model->index(plainRow, grid->columnIndex(u"Miktar"_s));
    view->setFocus();
    view->setCurrentIndex(quantity);
    // Becoming the current cell may already have opened the editor; a second edit() on it would
    // fail.
    if (!view->indexWidget(quantity))
        view->edit(quantity);
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(quantity));
    ASSERT_NE(editor, nullptr);
    // Selected so that the typed 3 replaces the old quantity and is not added to its digits.
    editor->selectAll();
    QTest::keyClicks(editor, u"3"_s);
    QTest::keyClick(editor, Qt::Key_Return);

    // Waits because the recalculation may come after the key event has returned. 3 x 59 = 177 is
    // reached only if the quantity was posted first; the other order would leave 118.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored(m_plain, u"TUTAR"_s).toDouble() == 177.0; }))
        << "TUTAR " << stored(m_plain, u"TUTAR"_s).toDouble();
    EXPECT_EQ(stored(m_plain, u"MIKTAR"_s).toDouble(), 3.0);
    EXPECT_EQ(stored(m_third, u"TUTAR"_s).toDouble(), 10.5); // every row, not only the edited one
    EXPECT_EQ(stored(m_plain, u"ONAY"_s).toInt(), 0);        // the mark is kept
    // The basket was read again; the dealer is still on the row he edited.
    EXPECT_EQ(grid->currentValue(u"STOKID"_s).toInt(), m_plain);

    // Enter on a cell that has no editor: the grid's own key.
    run(u"UPDATE TVK_BASKET SET TUTAR = 1 WHERE STOKID = :S"_s, {{u"S"_s, m_third}});
    // The row is looked up again because the basket was read anew after the first Enter.
    view->setCurrentIndex(model->index(rowOf(m_third), grid->columnIndex(u"Ürün Kodu"_s)));
    // The code column must have no editor open, or the key would go to that and not to the grid.
    ASSERT_EQ(view->indexWidget(view->currentIndex()), nullptr);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored(m_third, u"TUTAR"_s).toDouble() == 10.5; }));
    // The reread after this Enter must keep the focus on the third product, too.
    EXPECT_EQ(grid->currentValue(u"STOKID"_s).toInt(), m_third);
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
}

} // namespace

namespace {

TEST_F(DealerBasket, WindowRefusesAQuantityTypedAsTextAndReadsThePointAsDecimal)
{
    ASSERT_TRUE(m_basket.write(row(m_plain, 2, 59)));
    Orders::TBasketForm form(m_dialogs, m_dm, &m_basketEvents);
    form.resize(1000, 700);
    form.show();
    QAbstractItemModel *model = form.grid()->view()->model();
    const QModelIndex quantity = model->index(0, form.grid()->columnIndex(u"Miktar"_s));

    EXPECT_FALSE(model->setData(quantity, u"abc"_s, Qt::EditRole));
    EXPECT_EQ(m_dialogs.errors(), QStringList{u"Lütfen Miktar Alanına Sayısal Değer Yazınız"_s});
    EXPECT_EQ(stored(m_plain, u"MIKTAR"_s).toDouble(), 2.0);
    // The cell must show the stored quantity again, not the refused text.
    EXPECT_EQ(quantity.data().toString(), u"2"_s);

    // The point must be read as a decimal although the Turkish locale uses it to group thousands:
    // 1.5 may not become 15.
    ASSERT_TRUE(model->setData(quantity, u"1.5"_s, Qt::EditRole));
    EXPECT_EQ(stored(m_plain, u"MIKTAR"_s).toDouble(), 1.5);
    // The locale's own comma keeps working beside the point.
    ASSERT_TRUE(model->setData(quantity, u"2,5"_s, Qt::EditRole));
    EXPECT_EQ(stored(m_plain, u"MIKTAR"_s).toDouble(), 2.5);
}

} // namespace
