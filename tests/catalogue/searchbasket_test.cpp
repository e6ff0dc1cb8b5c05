// The search window's basket panel: "Miktar Değiştir" and "Sil" on the development ERP.

#include "catalogue/catalogueconstants.h"
#include "catalogue/productsearchbasket.h"
#include "orders/basketcounter.h"
#include "orders/orderconstants.h"
#include "support/recordingbasketevents.h"

#include "searchfixture.h"

using namespace Qt::StringLiterals;
using Catalogue::ProductSearchBasket;

namespace {

// Two marked rows in the dealer's basket, opened as the panel shows them.
class SearchBasketPanel : public SearchTest::DealerSearch
{
protected:
    void SetUp() override
    {
        // The base setup builds the ERP copy and logs the dealer in. A failed ASSERT in it returns
        // only from that function, so the flag has to be checked here before m_customerId and m_dm
        // are used.
        DealerSearch::SetUp();
        if (HasFatalFailure())
            return;
        // Rows of every customer go, so the counts of two, one and zero that the tests expect come
        // from the two rows written below.
        run(u"DELETE FROM TVK_BASKET"_s);
        const Data::ResultSet products = run(u"SELECT ID FROM STOK ORDER BY ID LIMIT 2"_s);
        ASSERT_EQ(products.rowCount(), 2);
        m_first = products.at(0, 0).toInt();
        m_second = products.at(1, 0).toInt();
        // The writes go to the table, and reopen() then loads them into the dataset that rowOf()
        // searches.
        ASSERT_TRUE(m_panel.basket().write(row(m_first, 2, 12.5)));
        ASSERT_TRUE(m_panel.basket().write(row(m_second, 1, 40)));
        ASSERT_TRUE(m_panel.basket().reopen());
        // The tests compare whole lists of messages and errors, so nothing recorded during the
        // setup may remain.
        m_dialogs.clear();
    }

    // The amount is worked out here as quantity times price: 2 at 12.5 gives 25, and 1 at 40 gives
    // 40.
    Orders::BasketRowWrite row(int product, double quantity, double price) const
    {
        Orders::BasketRowWrite write;
        write.customerId = m_customerId;
        write.productId = product;
        write.quantity = quantity;
        write.price = price;
        write.amount = quantity * price;
        write.moment = QDateTime(DevDbTest::testToday(), QTime(9, 0));
        return write;
    }

    // Looks in the panel's open dataset and not in the table. A row deleted behind the panel is
    // therefore still found until the dataset is read again. Returns -1 when the product is
    // absent.
    int rowOf(int product) const
    {
        const Data::Dataset &basket = m_panel.dataset();
        for (int r = 0; r < basket.recordCount(); ++r) {
            if (basket.value(r, u"STOKID"_s).toInt() == product)
                return r;
        }
        return -1;
    }

    // A column name cannot be a bound parameter, so it is pasted into the statement and must be a
    // fixed name from the test. The product is bound. The tests read a null result as "this row is
    // gone".
    QVariant stored(int product, const QString &column)
    {
        return scalar(u"SELECT %1 FROM TVK_BASKET WHERE STOKID=:S"_s.arg(column),
                      {{u"S"_s, product}});
    }

    RecordingBasketEvents m_basketEvents;
    // Takes the address of m_basketEvents, which must therefore stay declared before it. m_dialogs
    // and m_dm belong to the base class and exist already.
    ProductSearchBasket m_panel{m_dialogs, m_dm, &m_basketEvents};
    int m_first = 0;
    int m_second = 0;
};

struct QuantityCase
{
    const char *name;
    // Used up in order. The last one ends the prompting, so a case holds one answer more than its
    // refusals.
    QList<std::optional<QString>> answers; // nullopt: the prompt is cancelled
    double quantity;
    int refusals; // times the text was refused
};

// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const QuantityCase &c, std::ostream *os)
{
    *os << c.name;
}

class QuantityChange : public SearchBasketPanel, public ::testing::WithParamInterface<QuantityCase>
{};

TEST_P(QuantityChange, WritesTheNumberWithItsAmountKeepsTheMarkAndSaysSo)
{
    const QuantityCase &c = GetParam();
    // The answers must be queued before the change starts, because changeQuantity() prompts while
    // it runs.
    for (const std::optional<QString> &answer : c.answers)
        answer ? m_dialogs.answerInput(*answer) : m_dialogs.cancelInput();

    ASSERT_TRUE(m_panel.changeQuantity(rowOf(m_first)));

    const QList<ScriptedDialogs::Shown> prompts = m_dialogs.shown(ScriptedDialogs::Kind::Input);
    // One prompt for each answer: a refused text asks again, and an accepted or cancelled one does
    // not.
    ASSERT_EQ(prompts.size(), c.answers.size());
    for (const ScriptedDialogs::Shown &prompt : prompts) {
        EXPECT_EQ(prompt.caption, Catalogue::QuantityPromptCaption);
        EXPECT_EQ(prompt.text, Catalogue::QuantityPromptText);
    }
    // Only the cancelled case gets here. Its prompt was left untouched, so the recorded value is
    // the 2 that the setup wrote.
    if (!prompts.first().accepted) {
        EXPECT_EQ(prompts.first().value, u"2"_s) << "the prompt offers the row's quantity";
    }
    QStringList expectedMessages;
    for (int i = 0; i < c.refusals; ++i)
        expectedMessages << Orders::QuantityNotNumber;
    expectedMessages << Catalogue::BasketUpdatedMessage;
    EXPECT_EQ(m_dialogs.messages(), expectedMessages);
    EXPECT_TRUE(m_dialogs.errors().isEmpty());

    EXPECT_DOUBLE_EQ(stored(m_first, u"MIKTAR"_s).toDouble(), c.quantity);
    EXPECT_DOUBLE_EQ(stored(m_first, u"FIYAT"_s).toDouble(), 12.5);
    // The amount must follow the new quantity at the unchanged price: "1,5" stores 1.5 * 12.5 =
    // 18.75.
    EXPECT_DOUBLE_EQ(stored(m_first, u"TUTAR"_s).toDouble(), c.quantity * 12.5);
    // The row stays in the next order as it was.
    EXPECT_EQ(stored(m_first, u"ONAY"_s).toInt(), 1);
    EXPECT_EQ(stored(m_second, u"ONAY"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(stored(m_second, u"MIKTAR"_s).toDouble(), 1.0);
    // The panel shows the table again.
    ASSERT_GE(rowOf(m_first), 0);
    EXPECT_DOUBLE_EQ(m_panel.dataset().value(rowOf(m_first), u"MIKTAR"_s).toDouble(), c.quantity);
}

// Blanks are treated differently by side: " 4" is taken as 4, while "5 " is refused.
INSTANTIATE_TEST_SUITE_P(
    Quantities,
    QuantityChange,
    ::testing::Values(
        QuantityCase{"a whole number", {u"3"_s}, 3, 0},
        QuantityCase{"the Turkish decimal comma", {u"1,5"_s}, 1.5, 0},
        QuantityCase{"the decimal point", {u"2.25"_s}, 2.25, 0},
        QuantityCase{"a cancelled prompt means one", {std::nullopt}, 1, 0},
        QuantityCase{"a text is refused and asked again", {u"iki"_s, u" 4"_s}, 4, 1},
        QuantityCase{"blanks after the number are refused too", {u"5 "_s, u""_s, u"5"_s}, 5, 2},
        QuantityCase{"zero and below are refused", {u"0"_s, u"-2"_s, u"-0,5"_s, u"2"_s}, 2, 3}),
    [](const auto &info) {
        // GoogleTest allows only letters, digits and underscores in a test name, so "a whole
        // number" becomes "a_whole_number". Names must stay distinct after this replacement.
        std::string name = info.param.name;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(SearchBasketPanel, AnUnmarkedRowStaysUnmarked)
{
    // The counterpart to the marked rows above: a change that simply wrote ONAY as 1 would pass
    // there and fail here.
    ASSERT_TRUE(m_panel.basket().setMarked(rowOf(m_second), false));
    ASSERT_TRUE(m_panel.basket().reopen());
    m_dialogs.answerInput(u"6"_s);
    ASSERT_TRUE(m_panel.changeQuantity(rowOf(m_second)));
    EXPECT_EQ(stored(m_second, u"ONAY"_s).toInt(), 0);
    EXPECT_DOUBLE_EQ(stored(m_second, u"MIKTAR"_s).toDouble(), 6.0);
}

TEST_F(SearchBasketPanel, QuantityChangeOfARowAnotherUserRemovedIsReportedNotConfirmed)
{
    // Taken before the delete. The statement goes past the panel, whose dataset still holds the
    // row, so the change is tried on a row that the table no longer has.
    const int row = rowOf(m_first);
    run(u"DELETE FROM TVK_BASKET WHERE STOKID=:S"_s, {{u"S"_s, m_first}});
    m_dialogs.answerInput(u"7"_s);
    EXPECT_FALSE(m_panel.changeQuantity(row));
    EXPECT_EQ(m_dialogs.errors(), QStringList{Orders::RowGoneMessage});
    EXPECT_FALSE(m_dialogs.messages().contains(Catalogue::BasketUpdatedMessage));
    // The failed change must not bring the row back.
    EXPECT_TRUE(stored(m_first, u"MIKTAR"_s).isNull());
}

TEST_F(SearchBasketPanel, DeleteAsksFirstAndOnlyYesRemovesTheRowAndStartsTheCounter)
{
    // Compared with a starting value, so that whatever the setup's own writes counted does not
    // matter.
    const int changes = m_basketEvents.changes;
    m_dialogs.answerNo();
    EXPECT_FALSE(m_panel.removeRow(rowOf(m_second)));
    ASSERT_EQ(m_dialogs.questions().size(), 1);
    const ScriptedDialogs::Shown question = m_dialogs.questions().constFirst();
    EXPECT_EQ(question.text, Catalogue::RemoveFromBasketQuestion);
    EXPECT_EQ(question.caption, u"Onay"_s);
    EXPECT_EQ(question.icon, Common::Dialogs::Icon::Warning);
    EXPECT_EQ(question.buttons, Common::Dialogs::Buttons::YesNo);
    EXPECT_EQ(Orders::BasketCounter(m_dialogs, m_dm).count(), 2);
    EXPECT_EQ(m_basketEvents.changes, changes);

    m_dialogs.answerYes();
    // The row is looked up again, and this time the removal must reach the table, the panel's
    // dataset and the listener, which hears of it once.
    EXPECT_TRUE(m_panel.removeRow(rowOf(m_second)));
    EXPECT_EQ(Orders::BasketCounter(m_dialogs, m_dm).count(), 1);
    EXPECT_TRUE(stored(m_second, u"ID"_s).isNull());
    EXPECT_EQ(m_panel.dataset().recordCount(), 1);
    EXPECT_EQ(rowOf(m_second), -1);
    EXPECT_EQ(m_basketEvents.changes, changes + 1);
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
}

} // namespace
