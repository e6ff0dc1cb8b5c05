// Long lists over a slow link: the quick order and the order submission of 500 lines in a few
// round trips each (counted by the data module, which counts on the development ERP the requests
// SQL Server would get), priced by one statement that prices as the advertised product's
// procedure does, and stopped from their progress bar without leaving anything written.

#include "orders/basket.h"
#include "orders/orderconstants.h"
#include "orders/ordersubmission.h"
#include "orders/quickorder.h"
#include "orders/quickorderconstants.h"
#include "orders/quickorderlist.h"

#include "common/progress.h"
#include "data/transaction.h"
#include "support/devdbfixture.h"
#include "support/recordingbasketevents.h"
#include "support/scripteddialogs.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Orders::QuickOrder;

namespace {

// Kept equal to the LIMIT 500 in SetUp. The expected progress steps of the order submission, 125
// to 500, are also written for this number.
constexpr int Lines = 500;

// A demo ERP with enough products for 500 different ones, built once for the program.
QString pristineLargerErp()
{
    // Static, because QTemporaryDir deletes its folder when destroyed: the database has to outlive
    // every test that asks for its path. It is declared before the file so that it exists when the
    // lambda uses it.
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.filePath(u"pristine.sqlite"_s);
        DevDb::DemoGenerator::Options options = DevDbTest::smallErpOptions();
        options.products = 900;
        QString error;
        // ADD_FAILURE because the fatal ASSERT macros need a function returning void. The path is
        // returned even then, and since the static is set only once, the build is not tried again
        // and the failure is reported only in the test that came first.
        if (!DevDb::createDemoDatabase(path, options, &error))
            ADD_FAILURE() << "demo ERP not built: " << error.toStdString();
        return path;
    }();
    return file;
}

// Records what the window would show and stops where the script says.
class ScriptedProgress : public Common::IProgress
{
public:
    // The step counts calls of advance from 1, not lines: with 2, the first call goes on and the
    // second stops.
    explicit ScriptedProgress(int stopAtStep = 0)
        : m_stopAt(stopAtStep)
    {}

    void begin(const QString &text, int total) override
    {
        texts << text;
        totals << total;
    }
    bool advance(int done) override
    {
        // Recorded before the comparison, so the size already includes this call. Once the stop
        // has been answered, any further call is answered the same way and shows up as an extra
        // step.
        steps << done;
        return m_stopAt == 0 || int(steps.size()) < m_stopAt;
    }
    void end() override { ++ended; }

    QStringList texts;
    QList<int> totals;
    QList<int> steps;
    int ended = 0;

private:
    int m_stopAt; // the advance that answers "stop"; 0: never
};

class LongLists : public DevDbTest::SmallErp
{
protected:
    QString pristineFile() const override { return pristineLargerErp(); }

    void SetUp() override
    {
        SmallErp::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so it has to be checked
        // here before the database is used.
        if (HasFatalFailure())
            return;
        logInDemoDealer();
        m_customer = demoCustomerId();
        // The tests compare counts over the whole basket table, so it must hold nothing but what
        // they put there.
        run(u"DELETE FROM TVK_BASKET"_s);
        // Products the quick order can find by a code of their own and price.
        const Data::ResultSet products = run(
            u"SELECT S.ID, S.KOD FROM STOK S WHERE S.DURUM=1 AND EXISTS (SELECT 1 FROM STK_FIYAT F "
            "WHERE F.STOKID=S.ID AND F.TIP='S' AND F.DEFFIYAT=1) AND (SELECT COUNT(*) FROM STOK O "
            "WHERE O.KOD=S.KOD) = 1 ORDER BY S.ID LIMIT 500"_s);
        // The query is capped at 500, so this fails only when the demo ERP has too few suitable
        // products. The tests index m_ids and m_codes up to 499 and rely on it.
        ASSERT_EQ(products.rowCount(), Lines);
        for (int r = 0; r < products.rowCount(); ++r) {
            m_ids << products.at(r, 0).toInt();
            m_codes << products.at(r, 1).toString();
        }
    }

    int count(const QString &sql) { return scalar(sql).toInt(); }

    // Line i orders i % 7 + 1 of product i.
    QString pastedList() const
    {
        QString text;
        for (int i = 0; i < Lines; ++i)
            text += u"%1\t%2\n"_s.arg(m_codes.at(i)).arg(i % 7 + 1);
        return text;
    }

    // The first `rows` products in the basket, marked, as the product detail puts them.
    void fillBasket(int rows)
    {
        // Made without m_basketEvents, unlike the baskets under test, so filling is not counted
        // among their changes.
        Orders::Basket basket(m_dialogs, m_dm);
        QList<Orders::BasketRowWrite> writes;
        // At most 500 rows, the size of m_ids. Row 4, for example, gets quantity 4 % 3 + 1 = 2 at
        // price 14, amount 28. With 0 rows the empty list must still be reported as Written.
        for (int i = 0; i < rows; ++i) {
            Orders::BasketRowWrite write;
            write.customerId = m_customer;
            write.productId = m_ids.at(i);
            write.quantity = i % 3 + 1;
            write.price = 10 + i;
            write.amount = write.price * write.quantity;
            writes << write;
        }
        Common::Error error;
        Data::Transaction transaction(m_dm, error); // one write to the disk, not one a row
        ASSERT_EQ(basket.write(writes), Orders::Basket::WriteOutcome::Written);
        ASSERT_TRUE(transaction.commit(error)) << error.text.toStdString();
    }

    // What a stopped list must leave as it was.
    QStringList snapshot()
    {
        // The two document counts come first and the basket rows after them, so a caller can take
        // mid(0, 2) when only the documents must be unchanged.
        QStringList rows{QString::number(count(u"SELECT COUNT(*) FROM SIPARIS"_s)),
                         QString::number(count(u"SELECT COUNT(*) FROM SIP_HAR"_s))};
        const Data::ResultSet basket = run(
            u"SELECT STOKID, MIKTAR, TUTAR, ONAY FROM TVK_BASKET ORDER BY ID"_s);
        for (int r = 0; r < basket.rowCount(); ++r)
            rows << u"%1|%2|%3|%4"_s.arg(basket.at(r, 0).toString(),
                                         basket.at(r, 1).toString(),
                                         basket.at(r, 2).toString(),
                                         basket.at(r, 3).toString());
        return rows;
    }

    int deliveryMethod()
    {
        return run(u"SELECT ID FROM GRUP WHERE TIP=1201 ORDER BY ID"_s).at(0, 0).toInt();
    }

    ScriptedDialogs m_dialogs;
    RecordingBasketEvents m_basketEvents;
    int m_customer = 0;
    // Parallel to m_codes: the same index is the same product, in ascending order of ID.
    QList<int> m_ids;
    QStringList m_codes;
};

// --- pricing ---------------------------------------------------------------------------------------

// The quick order prices many products in one statement; what it gives each must be what the
// product detail gets from the advertised product's procedure for it, product by product.
TEST_F(LongLists, OneStatementPricesTwoHundredProductsAsTheProcedureDoes)
{
    Orders::Basket basket(m_dialogs, m_dm);
    QuickOrder order(m_dialogs, m_dm, basket);
    // Unlike the products of SetUp, these need no price, so the case without one is covered as
    // well. The order by ID makes row 199 the highest of them, which the checks after the loop use
    // as their limit.
    const Data::ResultSet all = run(u"SELECT ID FROM STOK WHERE DURUM=1 ORDER BY ID LIMIT 200"_s);
    ASSERT_EQ(all.rowCount(), 200);
    Orders::QuickOrderList list;
    for (int r = 0; r < all.rowCount(); ++r)
        list.entries << Orders::QuickOrderReader::knownProduct(r + 1, all.at(r, 0).toInt(), 1, {});
    // The counter keeps running, so only the difference over setList counts. The procedure calls
    // further down come after it has been read.
    const quint64 before = m_dm.roundTrips();
    ASSERT_TRUE(order.setList(list)) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(m_dm.roundTrips() - before, 2u) << "the products, then their prices";

    int priced = 0;
    for (const Orders::QuickOrderLine &line : order.lines()) {
        ASSERT_NE(line.product(), nullptr);
        SCOPED_TRACE(line.product()->code.toStdString());
        Data::ProcedureCall call(Orders::ProductPriceProcedure);
        // The customer's own id goes into the parameter named carigrupid, and the product's id
        // into SFIELD.
        call.in(u"carigrupid"_s, m_customer).in(u"SFIELD"_s, line.product()->id);
        Data::ResultSet row;
        Common::Error error;
        ASSERT_TRUE(m_dm.callProcedure(call, row, error)) << error.text.toStdString();
        // No row and a row with a null price both end as a null value here, and for both the quick
        // order must leave the line without a price.
        const QVariant price = row.rowCount() > 0 ? row.at(0, row.fieldIndex(u"ISKONTOLUSU"_s))
                                                  : QVariant();
        if (price.isNull()) {
            EXPECT_FALSE(line.price.has_value());
            continue;
        }
        ++priced;
        ASSERT_TRUE(line.price.has_value());
        // Equal to within a few units in the last binary place, not to the cent: a different order
        // of rounding in the statement would show.
        EXPECT_DOUBLE_EQ(line.price->price, price.toDouble());
        EXPECT_DOUBLE_EQ(line.price->vatRate, row.at(0, row.fieldIndex(u"ORAN"_s)).toDouble());
        EXPECT_EQ(line.price->stockState, row.at(0, row.fieldIndex(u"MIKTAR"_s)).toString());
        EXPECT_EQ(line.price->unit, row.at(0, row.fieldIndex(u"BIRIM"_s)).toString());
    }
    // Without this the loop could pass with nothing compared, since lines without a price skip the
    // comparisons.
    EXPECT_GT(priced, 150);
    // The rule's branches are all among them: prices without VAT, in another currency, with
    // the dealer's discounts, and every stock state.
    const QString among
        = u" FROM STOK S JOIN STK_FIYAT F ON F.STOKID=S.ID AND F.TIP='S' AND F.DEFFIYAT=1 "
          "WHERE S.ID <= :LAST"_s;
    const QList<QPair<QString, QVariant>> last{{u"LAST"_s, all.at(199, 0)}};
    EXPECT_GT(run(u"SELECT COUNT(*)"_s + among + u" AND F.KDVDAHIL=0"_s, last).at(0, 0).toInt(), 0);
    EXPECT_GT(run(u"SELECT COUNT(*)"_s + among + u" AND F.DOVIZID<>1"_s, last).at(0, 0).toInt(), 0);
    // A product counts when its OZELGRUP8 is listed in ISKMATRIS_GRUP for the OZELGRUP5 of the
    // customer the prices were asked for.
    EXPECT_GT(run(u"SELECT COUNT(*)"_s + among
                      + u" AND S.OZELGRUP8 IN (SELECT STOKGRUPID FROM ISKMATRIS_GRUP "
                        "WHERE CARIGRUPID=(SELECT OZELGRUP5 FROM CARI WHERE ID=:C))"_s,
                  {last.constFirst(), {u"C"_s, m_customer}})
                  .at(0, 0)
                  .toInt(),
              0);
    QSet<QString> states;
    for (const Orders::QuickOrderLine &line : order.lines())
        states.insert(line.price ? line.price->stockState : QString());
    EXPECT_GE(states.size(), 3);
}

// --- the quick order -------------------------------------------------------------------------------

struct QuickOrderCase
{
    // Also the suffix of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char *name;
    int alreadyInBasket; // the first products, in the basket before
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct.
// Otherwise a failure would print the raw bytes, pointer included.
void PrintTo(const QuickOrderCase &c, std::ostream *os)
{
    *os << c.name;
}

class QuickOrderOf500 : public LongLists, public ::testing::WithParamInterface<QuickOrderCase>
{};

TEST_P(QuickOrderOf500, TakesAtMostTenRoundTrips)
{
    const QuickOrderCase &c = GetParam();
    fillBasket(c.alreadyInBasket);
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    QuickOrder order(m_dialogs, m_dm, basket);
    ScriptedProgress progress;
    order.setProgress(&progress);
    // Set before addToBasket, which asks its question while it runs.
    m_dialogs.answerYes(); // add to what is there

    // Taken after the basket is filled, so the limit covers reading the pasted list, finding and
    // pricing the products, and writing the basket.
    const quint64 before = m_dm.roundTrips();
    ASSERT_TRUE(order.setText(pastedList())) << m_dialogs.texts().join(u'\n').toStdString();
    ASSERT_EQ(order.addableCount(), Lines);
    ASSERT_EQ(order.addToBasket(), QuickOrder::AddOutcome::Added)
        << m_dialogs.texts().join(u'\n').toStdString();
    const quint64 trips = m_dm.roundTrips() - before;
    RecordProperty("round_trips", int(trips));
    EXPECT_LE(trips, 10u);

    // 500 in both cases: products already in the basket must be added to their existing row, not
    // given a second one.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TVK_BASKET WHERE ONAY=1"_s), Lines);
    // The first line, the first product not yet in the basket, and the last line. With 250 rows
    // there before, product 0 holds 1 and gets 1 more, so 2; product 250 is new and gets 250 % 7 +
    // 1 = 6; product 499 gets 3. With an empty basket the first two are the same product.
    for (int i : {0, c.alreadyInBasket, Lines - 1}) {
        const double stored = i < c.alreadyInBasket ? i % 3 + 1 : 0;
        EXPECT_DOUBLE_EQ(run(u"SELECT MIKTAR FROM TVK_BASKET WHERE STOKID=:S"_s,
                             {{u"S"_s, m_ids.at(i)}})
                             .at(0, 0)
                             .toDouble(),
                         stored + i % 7 + 1)
            << i;
    }
    EXPECT_EQ(progress.totals, QList<int>{Lines});
    EXPECT_EQ(progress.texts, QStringList{Orders::AddProgressText});
    EXPECT_EQ(progress.steps.constLast(), Lines);
    EXPECT_EQ(progress.ended, 1);
}

INSTANTIATE_TEST_SUITE_P(Baskets,
                         QuickOrderOf500,
                         ::testing::Values(QuickOrderCase{"empty_basket", 0},
                                           QuickOrderCase{"half_full_basket", Lines / 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- the order submission -------------------------------------------------------------------------

TEST_F(LongLists, AnOrderOf500LinesTakesAtMostTwentyRoundTrips)
{
    fillBasket(Lines);
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    Orders::OrderSubmission submission(m_dialogs, m_dm, basket);
    ScriptedProgress progress;
    submission.setProgress(&progress);
    // The order of the rows has to be read before submitting, because a completed order empties
    // the basket.
    ASSERT_TRUE(basket.reopen(Orders::Basket::Rows::MarkedOnly));
    QList<int> basketOrder;
    for (int row = 0; row < basket.dataset().recordCount(); ++row)
        basketOrder << basket.dataset().value(row, u"STOKID"_s).toInt();

    m_dialogs.answerYes();
    const quint64 before = m_dm.roundTrips();
    const std::optional<int> id = submission.submit(deliveryMethod(), u"uzun liste"_s);
    const quint64 trips = m_dm.roundTrips() - before;
    ASSERT_TRUE(id) << m_dialogs.texts().join(u'\n').toStdString();
    RecordProperty("round_trips", int(trips));
    EXPECT_LE(trips, 20u);

    const Data::ResultSet lines
        = run(u"SELECT SIRANO, KARTID, BIRIMID, MIKTAR FROM SIP_HAR WHERE FISID=:F ORDER BY SIRANO"_s,
              {{u"F"_s, *id}});
    ASSERT_EQ(lines.rowCount(), Lines);
    for (int r = 0; r < Lines; ++r) {
        // Lines are numbered from 1 without gaps, in the order the basket showed them.
        ASSERT_EQ(lines.at(r, 0).toInt(), r + 1);
        ASSERT_EQ(lines.at(r, 1).toInt(), basketOrder.at(r));
    }
    // Each line carries its own product's base unit.
    const Data::ResultSet units = run(u"SELECT COUNT(*) FROM SIP_HAR H WHERE H.FISID=:F AND "
                                      u"H.BIRIMID = COALESCE((SELECT B.BIRIMID FROM STK_BIRIM B "
                                      "WHERE B.STOKID=H.KARTID AND B.SIRANO=0), 0)"_s,
                                      {{u"F"_s, *id}});
    // A product without a unit at SIRANO 0 must carry 0. A null unit on a line would not match and
    // would lower the count.
    EXPECT_EQ(units.at(0, 0).toInt(), Lines);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TVK_BASKET"_s), 0);
    // Only the first line of the message is compared. value(0) gives an empty string when there
    // was no message, so the check fails instead of reading past the list.
    EXPECT_EQ(m_dialogs.messages().value(0).section(u'\n', 0, 0), Orders::OrderCompletedMessage);
    EXPECT_EQ(progress.texts, QStringList{Orders::OrderProgressText});
    // Progress is reported after every 125 lines as a running total, so the last step equals the
    // number of lines.
    EXPECT_EQ(progress.steps, (QList<int>{125, 250, 375, 500}));
    EXPECT_EQ(progress.ended, 1);
}

TEST_F(LongLists, AShortOrderShowsNoProgress)
{
    // Exactly at the threshold there is still no progress; it starts above it.
    fillBasket(Orders::ProgressLineThreshold);
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    Orders::OrderSubmission submission(m_dialogs, m_dm, basket);
    // Would answer "stop" at the first step, so an order that consulted it would also fail to
    // complete.
    ScriptedProgress progress(1);
    submission.setProgress(&progress);
    m_dialogs.answerYes();
    ASSERT_TRUE(submission.submit(deliveryMethod(), {}))
        << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(progress.texts.isEmpty());
    EXPECT_TRUE(progress.steps.isEmpty());
}

// --- stopped from the progress bar ------------------------------------------------------------------

enum class Work { QuickOrder, Order };

struct StopCase
{
    const char *name;
    Work work;
    // Which call of advance is answered with "stop", counted from 1.
    int stopAtStep;
};

void PrintTo(const StopCase &c, std::ostream *os)
{
    *os << c.name;
}

class StoppedList : public LongLists, public ::testing::WithParamInterface<StopCase>
{};

TEST_P(StoppedList, LeavesTheErpAndTheBasketAsTheyWere)
{
    const StopCase &c = GetParam();
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    ScriptedProgress progress(c.stopAtStep);
    QString cancelled;
    int changesBefore = 0;
    int announcedInTransaction = 0;
    // Declared after the counter the lambda writes to, so it is destroyed first and disconnects
    // while the counter still exists. m_basketEvents belongs to the fixture and outlives the test
    // body.
    const QObject watch; // the connection ends with the test's own variables
    QObject::connect(&m_basketEvents, &Orders::BasketEvents::changed, &watch, [&] {
        // A change announced inside the transaction would tell listeners of rows that the rollback
        // then takes away.
        announcedInTransaction += m_dm.inTransaction() ? 1 : 0;
    });
    if (c.work == Work::QuickOrder) {
        // The pasted list starts with these same 10 products, so a partly kept addition would show
        // as changed quantities in the snapshot, not only as new rows.
        fillBasket(10);
        QuickOrder order(m_dialogs, m_dm, basket);
        order.setProgress(&progress);
        ASSERT_TRUE(order.setText(pastedList()));
        m_dialogs.answerYes();
        const QStringList before = snapshot();
        changesBefore = m_basketEvents.changes;
        EXPECT_EQ(order.addToBasket(), QuickOrder::AddOutcome::Cancelled);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(order.lines().size(), Lines) << "the lines stay to be added again";
        cancelled = Orders::AddCancelledMessage;
    } else {
        fillBasket(Lines);
        Orders::OrderSubmission submission(m_dialogs, m_dm, basket);
        submission.setProgress(&progress);
        // Only the document counts are compared, as the recalculation before the order may change
        // basket amounts. The basket is checked by its number of marked rows, in the table and in
        // the open dataset.
        const QStringList lines = snapshot().mid(0, 2);
        const int rows = count(u"SELECT COUNT(*) FROM TVK_BASKET WHERE ONAY=1"_s);
        m_dialogs.answerYes();
        changesBefore = m_basketEvents.changes;
        EXPECT_FALSE(submission.submit(deliveryMethod(), {}));
        EXPECT_EQ(snapshot().mid(0, 2), lines);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM TVK_BASKET WHERE ONAY=1"_s), rows);
        EXPECT_EQ(basket.dataset().recordCount(), rows);
        cancelled = Orders::OrderCancelledMessage;
    }
    // The work must not ask again after the answer to stop, and must still close the progress
    // once.
    EXPECT_EQ(progress.steps.size(), c.stopAtStep);
    EXPECT_EQ(progress.ended, 1);
    EXPECT_FALSE(m_dm.inTransaction());
    EXPECT_EQ(m_dialogs.messages().constLast(), cancelled);
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
    // Rolled back: nothing of it is announced (an order's recalculation before it is its own).
    EXPECT_EQ(announcedInTransaction, 0);
    if (c.work == Work::QuickOrder) {
        EXPECT_EQ(m_basketEvents.changes, changesBefore);
    }
}

// The quick order is stopped at its first and second step. An order of 500 lines reports 125, 250,
// 375 and 500, so stopping at step 4 comes when all lines are done and must still undo everything.
INSTANTIATE_TEST_SUITE_P(Stops,
                         StoppedList,
                         ::testing::Values(StopCase{"quick_order_first_step", Work::QuickOrder, 1},
                                           StopCase{"quick_order_last_step", Work::QuickOrder, 2},
                                           StopCase{"order_first_step", Work::Order, 1},
                                           StopCase{"order_after_the_last_line", Work::Order, 4}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
