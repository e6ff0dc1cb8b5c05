// "Sipariş Gönder" on a fresh development ERP: the demo dealer (or a customer of a chosen ID)
// logged in, test products of known VAT rates and discounts in the basket.

#include "orders/basket.h"
#include "orders/basketcounter.h"
#include "orders/basketform.h"
#include "orders/orderconstants.h"
#include "orders/orderdraft.h"
#include "orders/ordersubmission.h"

#include "common/formats.h"
#include "data/sharedstatements.h"
#include "data/sqliterunner.h"
#include "support/devdbfixture.h"
#include "support/recordingbasketevents.h"
#include "support/scripteddialogs.h"
#include "widgets/grid/datagrid.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Group IDs for the products of these tests. SetUp writes matrix rows for the first and the third,
// and a product of the second gets no discount because no row matches it.
constexpr int DiscountedGroup = 9001; // 10 % and 5 % for the dealer's customer group
constexpr int PlainGroup = 9002;      // no matrix row
constexpr int FreeGroup = 9003;       // 100 % for the dealer's customer group

// The discount matrix's terms of a test product for the dealer.
enum class Terms { Plain, Discounted, Free };

// Puts a basket and an order submission on one development database, with scripted dialogs in
// place of the dealer. Tests fill the basket with addProduct() and putInBasket(), send with
// submit(), and read the result back with order() and lines(). For a refused or failed order,
// snapshot() is taken before sending and handed to expectNothingSent() afterwards.
class OrderSubmissionTest : public DevDbTest::SmallErp
{
protected:
    // Learns the dealer's customer group first, because both the matrix rows and a customer
    // created by logIn() need it.
    void SetUp() override
    {
        SmallErp::SetUp();
        if (HasFatalFailure())
            return;
        m_demoCode = scalar(u"SELECT KOD FROM CARI WHERE ID = :ID"_s, {{u"ID"_s, demoCustomerId()}})
                         .toString();
        m_customerGroup
            = scalar(u"SELECT OZELGRUP5 FROM CARI WHERE KOD = :K"_s, {{u"K"_s, m_demoCode}}).toInt();
        // Rows already in the basket would be counted in totals, line counts and snapshots.
        run(u"DELETE FROM TVK_BASKET"_s);
        // The two discounts follow each other: 5 % is taken from what the 10 % has left, so 100
        // becomes 90 and then 85.5.
        run(u"INSERT INTO ISKMATRIS_GRUP (CARIGRUPID, STOKGRUPID, ISKONTO1, ISKONTO2) VALUES (:C, :G, 10, 5)"_s,
            {{u"C"_s, m_customerGroup}, {u"G"_s, DiscountedGroup}});
        run(u"INSERT INTO ISKMATRIS_GRUP (CARIGRUPID, STOKGRUPID, ISKONTO1, ISKONTO2) VALUES (:C, :G, 100, 0)"_s,
            {{u"C"_s, m_customerGroup}, {u"G"_s, FreeGroup}});
        // Delivery methods are the GRUP rows of type 1201. Two are needed so that a test can
        // choose one that is not the first and see that the choice reaches the order.
        const Data::ResultSet methods = run(u"SELECT ID FROM GRUP WHERE TIP=1201 ORDER BY ID"_s);
        ASSERT_GE(methods.rowCount(), 2);
        m_delivery = methods.at(0, 0).toInt();
        m_otherDelivery = methods.at(1, 0).toInt();
        logIn(demoCustomerId());
    }

    // Logs in the customer of that ID, creating it in the discounted customer group if the demo
    // has none.
    void logIn(int customerId)
    {
        // Only a missing customer is inserted; one the demo data already has keeps its own group
        // and address.
        if (scalar(u"SELECT COUNT(*) FROM CARI WHERE ID = :ID"_s, {{u"ID"_s, customerId}}).toInt()
            == 0)
            run(u"INSERT INTO CARI (ID, KOD, ADI, OZELGRUP5) VALUES (:ID, :K, 'DENEME OTO', :G)"_s,
                {{u"ID"_s, customerId},
                 {u"K"_s, u"T.%1"_s.arg(customerId)},
                 {u"G"_s, m_customerGroup}});
        // The logged-in customer is the single row m_dm.Cari holds, so the dataset is closed,
        // given the statement for a customer code, and opened again.
        m_dm.Cari->close();
        m_dm.Cari->setSql(Data::Statements::CustomerByCode);
        m_dm.Cari->setParam(u"CODE"_s,
                            scalar(u"SELECT KOD FROM CARI WHERE ID = :ID"_s, {{u"ID"_s, customerId}})
                                .toString());
        ASSERT_TRUE(m_dm.Cari->open());
        ASSERT_EQ(m_dm.Cari->recordCount(), 1);
        // Reached only when both asserts held. An ASSERT returns from this function alone, so a
        // caller that goes on has to look at HasFatalFailure().
        m_customerId = customerId;
    }

    // Adds a new rate row on each call, even for a rate used before, and returns its ID for
    // STOK.KDVID.
    int vatOf(double rate)
    {
        return run(u"INSERT INTO KDV (KOD, ORAN, IZAH) VALUES ('T', :R, 'TEST') ; SELECT SCOPE_IDENTITY()"_s,
                   {{u"R"_s, rate}})
            .at(0, 0)
            .toInt();
    }

    // Shorthand for tests that need no free product: true stands for Terms::Discounted, false for
    // Terms::Plain.
    int addProduct(double vatRate, bool discounted)
    {
        return addProduct(vatRate, discounted ? Terms::Discounted : Terms::Plain);
    }

    // Stores a product with its own VAT row and the group that yields the wanted terms, and
    // returns its ID. The code is not returned; tests that need it read STOK.KOD.
    int addProduct(double vatRate, Terms terms)
    {
        // The counter makes the codes TST-1, TST-2 and so on distinct within one test.
        const QString code = u"TST-%1"_s.arg(++m_products);
        const int group = terms == Terms::Discounted ? DiscountedGroup
                          : terms == Terms::Free     ? FreeGroup
                                                     : PlainGroup;
        return run(u"INSERT INTO STOK (KOD, ADI, KDVID, OZELGRUP8) VALUES (:K, :A, :V, :G) ; SELECT SCOPE_IDENTITY()"_s,
                   {{u"K"_s, code},
                    {u"A"_s, QString(code + u" ADI"_s)},
                    {u"V"_s, vatOf(vatRate)},
                    {u"G"_s, group}})
            .at(0, 0)
            .toInt();
    }

    // A basket row as the product detail window writes it; the amount is the price times the
    // quantity, so a recalculation changes nothing but the moment.
    void putInBasket(int product, double quantity, double price, bool marked = true)
    {
        // Written through the basket itself, for the customer logged in at this moment, so logIn()
        // has to come before it.
        Orders::BasketRowWrite write;
        write.customerId = m_customerId;
        write.productId = product;
        write.quantity = quantity;
        write.price = price;
        write.amount = price * quantity;
        write.marked = marked ? 1 : 0;
        // A fixed moment in the past, so that a row rewritten by the recalculation can be told
        // from one that was left alone.
        write.moment = QDateTime(QDate(2024, 6, 1), QTime(9, 30));
        ASSERT_TRUE(m_basket.write(write));
        m_basketEvents.changes = 0; // the fixture's rows are not the submission's news
    }

    // Adds a bare header without lines. Orders added later count as newer, which the numbering
    // tests rely on.
    void addOrder(const QString &number, int customerId)
    {
        run(u"INSERT INTO SIPARIS (TIP, FISNO, CARIID, FATURAID, IRSALIYEID) VALUES (20, :F, :C, -1, -1)"_s,
            {{u"F"_s, number}, {u"C"_s, customerId}});
    }

    // Sent as a dealer who says yes to the question that names the lines and the total.
    std::optional<int> submit(const QString &note = {})
    {
        // The answer has to be waiting before submit() runs, since the question is asked and
        // answered inside that call.
        m_dialogs.answerYes();
        return m_submission.submit(m_delivery, note);
    }

    // What the dealer was told, the question before sending left out.
    QStringList told() const
    {
        // Messages and errors stay in the order in which they were shown, so a test can check both
        // the first text and how many there were.
        QStringList texts;
        for (const ScriptedDialogs::Shown &shown : m_dialogs.shown()) {
            if (shown.kind != ScriptedDialogs::Kind::Question)
                texts << shown.text;
        }
        return texts;
    }

    // What an order may change: the orders, their lines and the basket rows (not the moment
    // of a row, which the recalculation before the order rewrites).
    QStringList snapshot()
    {
        // The first two entries are the counts of orders and order lines, followed by one entry
        // for each basket row. expectNothingSent() relies on this layout when it subtracts 2 from
        // the size.
        QStringList rows{scalar(u"SELECT COUNT(*) FROM SIPARIS"_s).toString(),
                         scalar(u"SELECT COUNT(*) FROM SIP_HAR"_s).toString()};
        // Sorted by ID, so two snapshots of unchanged rows compare equal whatever order the
        // database would otherwise return them in.
        const Data::ResultSet basket = run(
            u"SELECT ID, CARIID, STOKID, MIKTAR, FIYAT, TUTAR, ONAY FROM TVK_BASKET ORDER BY ID"_s);
        for (int row = 0; row < basket.rowCount(); ++row) {
            QStringList values;
            for (int column = 0; column < basket.columnCount(); ++column)
                values << basket.at(row, column).toString();
            rows << values.join(u'|');
        }
        return rows;
    }

    // Gives no row for an unknown ID; the tests check the row count or the returned ID before they
    // read fields.
    Data::ResultSet order(int orderId)
    {
        return run(u"SELECT * FROM SIPARIS WHERE ID = :ID"_s, {{u"ID"_s, orderId}});
    }

    // Sorted by line number, so row 0 is the line with SIRANO 1.
    Data::ResultSet lines(int orderId)
    {
        return run(u"SELECT * FROM SIP_HAR WHERE FISID = :ID ORDER BY SIRANO"_s,
                   {{u"ID"_s, orderId}});
    }

    // Looks the column up by name because the results come from SELECT *, where a position would
    // depend on the table's layout.
    static QVariant field(const Data::ResultSet &rows, int row, const QString &name)
    {
        return rows.at(row, rows.fieldIndex(name));
    }

    // Compares with a snapshot taken before the attempt and also asks for no open transaction and
    // no completion message. Errors are not checked here, since the expected text differs from
    // test to test.
    void expectNothingSent(const QStringList &before)
    {
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(m_dm.inTransaction());
        EXPECT_TRUE(m_dialogs.messages().isEmpty())
            << m_dialogs.messages().join(u'\n').toStdString();
        // A change announced inside a transaction that was then rolled back would have told
        // listeners of something that never happened.
        EXPECT_EQ(m_announcedInTransaction, 0);
        // The grid shows the whole basket again.
        EXPECT_EQ(m_basket.dataset().recordCount(), before.size() - 2);
    }

    // Declared ahead of the basket and the submission, whose initialisers use it; the same holds
    // for m_basketEvents.
    ScriptedDialogs m_dialogs;
    RecordingBasketEvents m_basketEvents;
    // A change announced while the order's transaction is open could still be rolled back.
    int m_announcedInTransaction = 0;
    // Sender and context live in the same thread, so the lambda runs during the announcement and
    // sees the transaction state of that very moment. It is connected before m_basket exists, so
    // no announcement of the basket is missed.
    QMetaObject::Connection m_inTransactionWatch
        = QObject::connect(&m_basketEvents, &Orders::BasketEvents::changed, &m_basketEvents, [this] {
              m_announcedInTransaction += m_dm.inTransaction() ? 1 : 0;
          });
    Orders::Basket m_basket{m_dialogs, m_dm, &m_basketEvents};
    // Works on the same m_basket the tests look at, so its dataset shows what the submission left
    // open.
    Orders::OrderSubmission m_submission{m_dialogs, m_dm, m_basket};
    QString m_demoCode;
    int m_customerGroup = 0;
    int m_customerId = 0;
    int m_delivery = 0;
    int m_otherDelivery = 0;
    // Number of products added so far, used for their codes.
    int m_products = 0;
};

// --- amounts -------------------------------------------------------------------------------

// The basket's price is the dealer's price after the matrix's discounts: the order sends the
// price before them (net / ((1 - 10 %)(1 - 5 %)) = net / 0.855) with the two discounts, so that
// price less discounts is the basket's net and the order's total is the basket's.
constexpr double Share = 0.9 * 0.95;

// One basket row and the amounts its order line must carry. Price times quantity equals vatBase
// plus lineVat: 59 times 3 is 177, which is 150 plus 27.
struct LineCase
{
    double price; // unit price including VAT, as in the basket
    double vatRate;
    double quantity;
    Terms terms;
    double grossPrice; // @FIYAT: before the discounts
    double vatBase;    // @KDVMATRAHI: the basket's amount without VAT
    double lineVat;    // @KDVTUTARI: the VAT the basket's price contains
};

// A basket and the totals of the order header. Stock less discount is the subtotal, and the
// subtotal plus VAT is the total.
struct AmountCase
{
    const char *name;
    QList<LineCase> lines;
    double stock, discount, subtotal, vat, total; // S, D, A, V, G
};

// GoogleTest finds this overload through the namespace of AmountCase and prints the case's name
// instead of its bytes.
void PrintTo(const AmountCase &c, std::ostream *os)
{
    *os << c.name;
}

class OrderAmounts : public OrderSubmissionTest, public ::testing::WithParamInterface<AmountCase>
{};

// Checks the header totals first and then each line, matched to its case by product. The last
// check ties both ends together: the line's price less its discounts must be the net amount of the
// basket.
TEST_P(OrderAmounts, TheOrderComesToTheBasketsTotalWithItsDiscountsShown)
{
    const AmountCase &c = GetParam();
    // Filled in step with c.lines, so the index of a product's ID is also the index of its case.
    QList<int> products;
    for (const LineCase &line : c.lines) {
        products << addProduct(line.vatRate, line.terms);
        putInBasket(products.constLast(), line.quantity, line.price);
    }
    const std::optional<int> id = submit();
    ASSERT_TRUE(id) << m_dialogs.texts().join(u'\n').toStdString();

    const Data::ResultSet header = order(*id);
    ASSERT_EQ(header.rowCount(), 1);
    // The tolerance covers floating point only: amounts such as 200 / 0.855 are expected unrounded
    // in the ERP.
    EXPECT_NEAR(field(header, 0, u"STOKTOPLAM"_s).toDouble(), c.stock, 1e-9);
    EXPECT_NEAR(field(header, 0, u"KALEMISKTOPLAM"_s).toDouble(), c.discount, 1e-9);
    EXPECT_NEAR(field(header, 0, u"ARATOPLAM"_s).toDouble(), c.subtotal, 1e-9);
    // With no discount or tax on the order as a whole, the VAT of the lines and the VAT of the
    // order are the same amount.
    EXPECT_NEAR(field(header, 0, u"KALEMKDVTOPLAM"_s).toDouble(), c.vat, 1e-9);
    EXPECT_NEAR(field(header, 0, u"FISKDVTUTARI"_s).toDouble(), c.vat, 1e-9);
    EXPECT_NEAR(field(header, 0, u"GENELTOPLAM"_s).toDouble(), c.total, 1e-9);
    EXPECT_NEAR(field(header, 0, u"GENELTOPLAM_RAPOR"_s).toDouble(), c.total, 1e-9);

    const Data::ResultSet sent = lines(*id);
    ASSERT_EQ(sent.rowCount(), c.lines.size());
    for (int row = 0; row < sent.rowCount(); ++row) {
        // Lines follow the basket's order, which need not be the order of insertion, so the case
        // is found through the product ID.
        const qsizetype i = products.indexOf(field(sent, row, u"KARTID"_s).toInt());
        ASSERT_GE(i, 0);
        const LineCase &line = c.lines.at(i);
        // A row with Terms::Free counts as not discounted: it is expected with zero discounts and
        // its net price.
        const bool discounted = line.terms == Terms::Discounted;
        const double amount = line.grossPrice * line.quantity;
        const double first = discounted ? amount * 0.10 : 0.0;
        // The second discount is taken from the rest after the first, not from the full amount;
        // adding the two to 15 % would give a different net.
        const double second = discounted ? (amount - first) * 0.05 : 0.0;
        const auto sentValue = [&](const char16_t *name) {
            return field(sent, row, QString::fromUtf16(name)).toDouble();
        };
        // Line numbers start at 1 and have no gaps.
        EXPECT_EQ(field(sent, row, u"SIRANO"_s).toInt(), row + 1);
        EXPECT_NEAR(sentValue(u"MIKTAR"), line.quantity, 1e-9);
        // FIYAT and DFIYAT carry the same price, as do TUTAR and DTUTAR for the amount: the order
        // is in one currency.
        EXPECT_NEAR(sentValue(u"FIYAT"), line.grossPrice, 1e-9);
        EXPECT_NEAR(sentValue(u"DFIYAT"), line.grossPrice, 1e-9);
        EXPECT_NEAR(sentValue(u"TUTAR"), amount, 1e-9);
        EXPECT_NEAR(sentValue(u"DTUTAR"), amount, 1e-9);
        EXPECT_DOUBLE_EQ(sentValue(u"KDVORANI"), line.vatRate);
        EXPECT_NEAR(sentValue(u"KDVMATRAHI"), line.vatBase, 1e-9);
        EXPECT_NEAR(sentValue(u"KDVTUTARI"), line.lineVat, 1e-9);
        // A 100 % discount cannot be taken back out of a price: that row goes without one.
        EXPECT_DOUBLE_EQ(sentValue(u"ISKONTO1"), discounted ? 10.0 : 0.0);
        EXPECT_DOUBLE_EQ(sentValue(u"ISKONTO2"), discounted ? 5.0 : 0.0);
        EXPECT_NEAR(sentValue(u"ISKONTO1TUTAR"), first, 1e-9);
        EXPECT_NEAR(sentValue(u"ISKONTO2TUTAR"), second, 1e-9);
        // Price less discounts is the basket's net.
        EXPECT_NEAR(sentValue(u"TUTAR") - sentValue(u"ISKONTO1TUTAR") - sentValue(u"ISKONTO2TUTAR"),
                    sentValue(u"KDVMATRAHI"),
                    1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples,
    OrderAmounts,
    ::testing::Values(
        // 118 with 18 % VAT is 100 net, twice: sent at 100 / 0.855 = 116.96 before the 10 %
        // (23.39) and the 5 % of the rest (10.53), which leave the 200 net; with its 36 VAT the
        // order is the basket's 236.
        AmountCase{"one_row_at_18",
                   {{118, 18, 2, Terms::Discounted, 100 / Share, 200, 36}},
                   200 / Share,
                   200 / Share - 200,
                   200,
                   36,
                   236},
        // The same row at today's 20 %: the VAT the price contains, not a fixed 18 %.
        AmountCase{"same_row_at_20",
                   {{120, 20, 2, Terms::Discounted, 100 / Share, 200, 40}},
                   200 / Share,
                   200 / Share - 200,
                   200,
                   40,
                   240},
        // A row without matrix discounts goes at its net price.
        AmountCase{"rows_at_20_and_10",
                   {{120, 20, 2, Terms::Discounted, 100 / Share, 200, 40},
                    {55, 10, 1, Terms::Plain, 50, 50, 5}},
                   200 / Share + 50,
                   200 / Share - 200,
                   250,
                   45,
                   295},
        // A 100 % discount of the matrix with a price in the basket: the basket's price is what
        // the dealer pays, sent as it is.
        AmountCase{"a_full_discount_is_not_taken_again",
                   {{59, 18, 3, Terms::Free, 50, 150, 27}, {55, 10, 1, Terms::Plain, 50, 50, 5}},
                   200,
                   0,
                   200,
                   32,
                   232}),
    [](const auto &info) { return std::string(info.param.name); });

// Several rates and quantities, discounted and not: the basket's total as the dealer saw it, the
// order's "Genel Toplam" and the sum of its lines are one amount to the kuruş.
TEST_F(OrderSubmissionTest, BasketTotalOrderTotalAndItsLinesAgreeToTheKurus)
{
    // Three of the rates have both awkward and round prices, and the rows come to 15278.19
    // together. The 0.07 row is there because its net of 0.0583 would lose most visibly if lines
    // were rounded one by one.
    const struct
    {
        double vatRate;
        Terms terms;
        double quantity;
        double price;
    } rows[] = {{20, Terms::Discounted, 3, 1249.90},
                {20, Terms::Plain, 12, 87.35},
                {10, Terms::Discounted, 7, 311.17},
                {10, Terms::Plain, 1, 4560.00},
                {1, Terms::Discounted, 2, 19.99},
                {0, Terms::Plain, 5, 740.41},
                {20, Terms::Discounted, 1, 0.07}};
    for (const auto &row : rows)
        putInBasket(addProduct(row.vatRate, row.terms), row.quantity, row.price);
    // The rows were written to the table; the dataset has to be opened again before it can be
    // summed like the footer.
    ASSERT_TRUE(m_basket.reopen());
    double shown = 0; // the "Toplam Tutar" footer: the sum of the rows' amounts
    for (int row = 0; row < m_basket.dataset().recordCount(); ++row)
        shown += m_basket.dataset().value(row, u"TUTAR"_s).toDouble();
    // Rounded once, after summing, as are the sums compared with it below.
    const double basketTotal = Common::RoundAmount(shown, 2);

    const std::optional<int> id = submit();
    ASSERT_TRUE(id) << m_dialogs.texts().join(u'\n').toStdString();
    const Data::ResultSet header = order(*id);
    const Data::ResultSet sent = lines(*id);
    // Each row of the list was marked, so each has to arrive as a line.
    ASSERT_EQ(sent.rowCount(), int(std::size(rows)));
    // Two ways to the same total: net plus VAT, and gross price less both discounts plus VAT. They
    // differ as soon as a discount is lost or taken twice.
    double netAndVat = 0;
    double priceLessDiscountsAndVat = 0;
    for (int row = 0; row < sent.rowCount(); ++row) {
        const auto value = [&](const char16_t *name) {
            return field(sent, row, QString::fromUtf16(name)).toDouble();
        };
        netAndVat += value(u"KDVMATRAHI") + value(u"KDVTUTARI");
        priceLessDiscountsAndVat += value(u"TUTAR") - value(u"ISKONTO1TUTAR")
                                    - value(u"ISKONTO2TUTAR") + value(u"KDVTUTARI");
    }
    EXPECT_EQ(Common::RoundAmount(field(header, 0, u"GENELTOPLAM"_s).toDouble(), 2), basketTotal);
    EXPECT_EQ(Common::RoundAmount(netAndVat, 2), basketTotal);
    EXPECT_EQ(Common::RoundAmount(priceLessDiscountsAndVat, 2), basketTotal);
    // The header has to add up by itself: subtotal plus VAT is the total.
    EXPECT_EQ(Common::RoundAmount(field(header, 0, u"ARATOPLAM"_s).toDouble()
                                      + field(header, 0, u"FISKDVTUTARI"_s).toDouble(),
                                  2),
              basketTotal);
    // Likewise the gross total less the line discounts has to give the subtotal.
    EXPECT_EQ(Common::RoundAmount(field(header, 0, u"STOKTOPLAM"_s).toDouble()
                                      - field(header, 0, u"KALEMISKTOPLAM"_s).toDouble(),
                                  2),
              Common::RoundAmount(field(header, 0, u"ARATOPLAM"_s).toDouble(), 2));
}

// Sending is a decision: the question names the marked lines and the total the order will carry,
// in the desktop's separators; a "no" leaves the ERP and the basket as they were.
TEST_F(OrderSubmissionTest, TheDealerIsAskedWithTheLinesAndTheTotalAndANoSendsNothing)
{
    // A default-constructed QLocale is a copy of the current default, kept here to be put back.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The default locale belongs to the whole process. The guard restores it even when an ASSERT
    // leaves the test early, so later tests do not inherit Turkish separators.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
    putInBasket(addProduct(20, false), 3, 7512.41);      // 22.537,23
    putInBasket(addProduct(20, false), 1, 1000.00);      // 1.000,00
    putInBasket(addProduct(10, false), 2, 75.50);        // 151,00
    putInBasket(addProduct(10, false), 9, 99.99, false); // not marked: not in the order
    // Marked rows come to 22537.23 + 1000.00 + 151.00 = 23688.23; the unmarked 899.91 must not
    // appear in the question.
    const QStringList before = snapshot();

    m_dialogs.answerNo();
    EXPECT_FALSE(m_submission.submit(m_delivery, u"gönderilmeyecek"_s));
    const QList<ScriptedDialogs::Shown> asked = m_dialogs.questions();
    ASSERT_EQ(asked.size(), 1);
    // The count is that of the marked rows, 3, not the sum of their quantities, which would be 6.
    EXPECT_EQ(asked.at(0).text, u"3 kalem, 23.688,23 TL tutarındaki siparişiniz gönderilsin mi?"_s);
    EXPECT_TRUE(told().isEmpty()) << told().join(u'\n').toStdString();
    EXPECT_EQ(m_announcedInTransaction, 0);
    // Asking must not happen inside an open transaction that a "no" would leave behind.
    EXPECT_FALSE(m_dm.inTransaction());
    // Recalculated rows keep their amounts; only their moment may be new.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(m_basket.dataset().recordCount(), 4); // the whole basket again

    // Forgets the first question, so that a failure below prints only the texts of the second
    // attempt.
    m_dialogs.clear();
    const std::optional<int> id = submit();
    ASSERT_TRUE(id) << m_dialogs.texts().join(u'\n').toStdString();
    // The order sent after the "yes" carries the amount that the question named.
    EXPECT_NEAR(field(order(*id), 0, u"GENELTOPLAM"_s).toDouble(), 23688.23, 0.005);
}

// --- what an order carries and takes ----------------------------------------------------------

TEST_F(OrderSubmissionTest, HeaderAndLinesCarryTheCustomerAddressDeliveryNoteAndUnits)
{
    // A city name longer than the header's 20 characters is cut as the ERP's procedure does.
    const QString city = u"AFYONKARAHİSAR BÜYÜKŞEHİR BLD"_s;
    // Cities are GRUP rows of type 5; the address refers to one by its ID.
    const int cityId = run(u"INSERT INTO GRUP (TIP, IZAH) VALUES (5, :I) ; SELECT SCOPE_IDENTITY()"_s,
                           {{u"I"_s, city}})
                           .at(0, 0)
                           .toInt();
    run(u"UPDATE ADRES SET SEHIRID = :S WHERE BOLUMID = 11200 AND KARTID = :C"_s,
        {{u"S"_s, cityId}, {u"C"_s, m_customerId}});
    // The expected address is read with the same query the order code uses, and after the city was
    // changed, so it shows what the submission will find.
    const Data::ResultSet address = run(Orders::CustomerAddressQuery, {{u"PARAM"_s, m_customerId}});
    ASSERT_GE(address.rowCount(), 1);

    const int withUnit = addProduct(20, true);
    const int withoutUnit = addProduct(10, false);
    // A unit that must not be chosen. It is inserted ahead of the base unit, so taking the first
    // row instead of the one numbered 0 would give 99 and 12.
    run(u"INSERT INTO STK_BIRIM (STOKID, SIRANO, BIRIMID, KATSAYI) VALUES (:S, 1, 99, 12)"_s,
        {{u"S"_s, withUnit}});
    run(u"INSERT INTO STK_BIRIM (STOKID, SIRANO, BIRIMID, KATSAYI) VALUES (:S, 0, 7, 2.5)"_s,
        {{u"S"_s, withUnit}});
    putInBasket(withUnit, 2, 120);
    putInBasket(withoutUnit, 1, 55);

    // Taken before sending, as the reference for both the order's date and its time of day.
    const QDateTime before = QDateTime::currentDateTime();
    m_dialogs.answerYes();
    // The second delivery method is passed, so a submission that fell back to the first one would
    // be noticed.
    const std::optional<int> id = m_submission.submit(m_otherDelivery, u"Acil\nKapıya bırakın"_s);
    ASSERT_TRUE(id) << m_dialogs.texts().join(u'\n').toStdString();
    const QDate today = before.date();

    const Data::ResultSet header = order(*id);
    ASSERT_EQ(header.rowCount(), 1);
    const auto is = [&](const char *name, const QVariant &expected) {
        EXPECT_EQ(field(header, 0, QString::fromLatin1(name)), expected) << name;
    };
    is("TIP", 20);
    is("FISNO", u"B2B-%1-0003"_s.arg(m_customerId)); // the demo dealer has sent 0001 and 0002
    is("FISTAR", today.startOfDay());
    is("VADESI", today.startOfDay());
    is("CARIID", m_customerId);
    is("CARIADI", m_dm.Cari->fieldByName(u"ADI"_s));
    // These columns are compared as text with the customer's address; the city is left out because
    // it is cut.
    for (const char *column :
         {"ADRES1", "ADRES2", "ULKE", "ILCE", "POSTAKODU", "VERGINO", "VERGIDAIRESI"})
        is(column, address.at(0, address.fieldIndex(QString::fromLatin1(column))).toString());
    // Of the 29 characters 20 remain: "AFYONKARAHİSAR BÜYÜK".
    is("SEHIR", city.left(20));
    is("OZELGRUP2", m_otherDelivery);
    is("OZELALAN1", u"B2B"_s);
    is("OZELALAN2", QVariant(QMetaType(QMetaType::QString)));
    is("OTPLANID", -1);
    is("DEPOID", 1);
    is("PLASIYERID", -1);
    is("DOVIZID", 1);
    is("ODURUMU", 0);
    is("FATURAID", -1);
    is("IRSALIYEID", -1);
    // Notes are stored with CRLF line ends, and the last line gets one too although the given text
    // ends without a line break.
    is("NOTLAR", u"Acil\r\nKapıya bırakın\r\n"_s);
    // The time of day alone.
    const QDateTime time = field(header, 0, u"FISSAAT"_s).toDateTime();
    // 1 January 1900 is SQL Server's zero date, which a datetime holding just a time carries.
    EXPECT_EQ(time.date(), QDate(1900, 1, 1));
    // Two seconds allow for the time the submission itself takes.
    EXPECT_LE(qAbs(time.time().secsTo(before.time())), 2);

    const Data::ResultSet sent = lines(*id);
    ASSERT_EQ(sent.rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        // The product tells which line this is, so the check does not depend on the order of the
        // two lines.
        const bool hasUnit = field(sent, row, u"KARTID"_s).toInt() == withUnit;
        EXPECT_EQ(field(sent, row, u"FISTIP"_s).toInt(), 20);
        EXPECT_EQ(field(sent, row, u"FISTAR"_s).toDateTime(), today.startOfDay());
        EXPECT_EQ(field(sent, row, u"KARTTIPI"_s).toString(), u"S"_s);
        EXPECT_EQ(field(sent, row, u"BARKODID"_s).toInt(), -1);
        // The base unit is the row numbered 0; a product without one goes with 0 and 0.
        EXPECT_EQ(field(sent, row, u"BIRIMID"_s).toInt(), hasUnit ? 7 : 0);
        // The one factor of the base unit, 2.5, goes into all three columns.
        for (const QString &factor : {u"BIRIM1KATSAYI"_s, u"BIRIM2KATSAYI"_s, u"BIRIM3KATSAYI"_s})
            EXPECT_DOUBLE_EQ(field(sent, row, factor).toDouble(), hasUnit ? 2.5 : 0.0);
        EXPECT_EQ(field(sent, row, u"VADE_TARIHI"_s).toDateTime(), today.startOfDay());
        // Delivery is planned for the day after the order, while the due date above is the day of
        // the order itself.
        EXPECT_EQ(field(sent, row, u"PLAN_TESLIM_TAR"_s).toDateTime(),
                  today.addDays(1).startOfDay());
        EXPECT_EQ(field(sent, row, u"DEPOID"_s).toInt(), 1);
        EXPECT_TRUE(field(sent, row, u"ACIKLAMA"_s).isNull());
        EXPECT_EQ(field(sent, row, u"OWNER_TREE_ID"_s).toInt(), -1);
    }
}

TEST_F(OrderSubmissionTest, OnlyMarkedRowsAreOrderedAndRemovedInTheBasketsOrder)
{
    // The unmarked product is put between the two marked ones, so a selection by position instead
    // of by mark would pick it up.
    const int first = addProduct(18, true);
    const int waiting = addProduct(18, false);
    const int second = addProduct(20, false);
    putInBasket(first, 1, 118);
    putInBasket(waiting, 3, 59, false);
    putInBasket(second, 4, 12);
    // Read before sending, to prove later that the unmarked row was not rewritten.
    const QVariant waitingMoment = scalar(u"SELECT SAAT FROM TVK_BASKET WHERE STOKID = :S"_s,
                                          {{u"S"_s, waiting}});
    // Opened with marked rows only, the basket itself shows the sequence the order lines must
    // follow.
    ASSERT_TRUE(m_basket.reopen(Orders::Basket::Rows::MarkedOnly));
    QList<int> basketOrder;
    for (int row = 0; row < m_basket.dataset().recordCount(); ++row)
        basketOrder << m_basket.dataset().value(row, u"STOKID"_s).toInt();
    // Both marked rows have to be there, otherwise the comparison by position below would read
    // beyond the list.
    ASSERT_EQ(basketOrder.size(), 2);

    const std::optional<int> id = submit();
    ASSERT_TRUE(id) << m_dialogs.texts().join(u'\n').toStdString();

    const Data::ResultSet sent = lines(*id);
    ASSERT_EQ(sent.rowCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(field(sent, row, u"KARTID"_s).toInt(), basketOrder.at(row));
    // 100 net without VAT for the first, 4 times 10 for the second; nothing of the unmarked row.
    EXPECT_NEAR(field(order(*id), 0, u"ARATOPLAM"_s).toDouble(), 140.0, 1e-9);
    // An empty note field stores an empty text.
    EXPECT_EQ(field(order(*id), 0, u"NOTLAR"_s), QVariant(u""_s));

    const Data::ResultSet left = run(u"SELECT STOKID, MIKTAR, ONAY, SAAT FROM TVK_BASKET"_s);
    // The marked rows are gone from the basket and the waiting one is the single row left, with
    // its quantity and its mark as they were.
    ASSERT_EQ(left.rowCount(), 1);
    EXPECT_EQ(left.at(0, 0).toInt(), waiting);
    EXPECT_EQ(left.at(0, 1).toDouble(), 3.0);
    EXPECT_EQ(left.at(0, 2).toInt(), 0);
    EXPECT_EQ(left.at(0, 3), waitingMoment); // not even recalculated
    // The open dataset must show the remaining row as well, not just the table.
    EXPECT_EQ(m_basket.dataset().recordCount(), 1);
    // The completion names the number the order was given.
    EXPECT_EQ(m_dialogs.messages(),
              QStringList{u"Sipariş Tamamlandı\nSipariş numaranız: %1"_s.arg(
                  field(order(*id), 0, u"FISNO"_s).toString())});
    // Success is told once, as a message, and nothing is shown as an error.
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
    // The recalculation's rewrite, then the order, once committed.
    EXPECT_EQ(m_basketEvents.changes, 2);
    EXPECT_EQ(m_announcedInTransaction, 0);
}

TEST_F(OrderSubmissionTest, WithoutAMarkedRowNothingIsWritten)
{
    // The basket is not empty, but its one row has no mark, which has to count as nothing to
    // order.
    putInBasket(addProduct(18, true), 1, 118, false);
    const QStringList before = snapshot();
    EXPECT_FALSE(submit());
    EXPECT_EQ(snapshot(), before);
    // This is a hint to the dealer, so it is expected among the messages and not among the errors.
    EXPECT_EQ(m_dialogs.messages(),
              QStringList{u"Lütfen sepete ürün ekleyin ya da sepetteki ürünlerden "
                          "sipariş etmek istediklerinize onay verin."_s});
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
    EXPECT_EQ(m_announcedInTransaction, 0);
}

// --- numbering -----------------------------------------------------------------------------

struct NumberCase
{
    // Suffix of the test's name in the GoogleTest output.
    const char *name;
    int customerId;
    // The position in the list matters: the last entry is added last and so becomes the newest
    // order.
    QList<std::pair<const char16_t *, int>> earlier; // numbers and customers, oldest first
    const char16_t *expected;                        // the new number; empty: refused
    const char16_t *refusal;                         // the message when refused, %1 filled
    const char16_t *refusalArgument;
};

void PrintTo(const NumberCase &c, std::ostream *os)
{
    *os << c.name;
}

class OrderNumbering : public OrderSubmissionTest, public ::testing::WithParamInterface<NumberCase>
{};

// A case ends in one of two ways. With an expected number the order must be sent under it; with an
// empty one the exact refusal must be shown and nothing may have been written.
TEST_P(OrderNumbering, FollowsTheCustomersNewestB2BOrder)
{
    const NumberCase &c = GetParam();
    // Replaces the dealer logged in by SetUp, and creates the customer if the demo data does not
    // have it.
    logIn(c.customerId);
    // A failed ASSERT inside logIn() does not stop this test by itself.
    ASSERT_FALSE(HasFatalFailure());
    // Clears the orders of the case's customer and of 201 and 20, so that just the orders listed
    // in the case decide the number.
    run(u"DELETE FROM SIPARIS WHERE CARIID IN (:A, 201, 20)"_s, {{u"A"_s, c.customerId}});
    // Inserted one after another to keep the list's order from oldest to newest.
    for (const auto &[number, customer] : c.earlier)
        addOrder(QString::fromUtf16(number), customer);
    putInBasket(addProduct(18, true), 2, 118);
    const QStringList before = snapshot();

    const std::optional<int> id = submit();
    const QString expected = QString::fromUtf16(c.expected);
    if (!expected.isEmpty()) {
        ASSERT_TRUE(id) << m_dialogs.texts().join(u'\n').toStdString();
        EXPECT_EQ(field(order(*id), 0, u"FISNO"_s).toString(), expected);
        EXPECT_EQ(lines(*id).rowCount(), 1);
        // The refusal checks below apply only to cases without an expected number.
        return;
    }
    EXPECT_FALSE(id);
    // The message is filled with the number that could not be used or read, so the dealer can name
    // it when asking.
    EXPECT_EQ(m_dialogs.errors(),
              QStringList{QString::fromUtf16(c.refusal).arg(QString::fromUtf16(c.refusalArgument))});
    expectNothingSent(before);
}

// The limit is met exactly by B2B-123456-9999 with 15 characters. B2B-123456-10000 and
// B2B-1234567-0001 have 16 and are refused.
const char16_t *const TooLong
    = u"Sıradaki sipariş numaranız (%1) 15 karakteri aşıyor ve ERP'ye yazılamıyor. "
      u"Sipariş gönderilmedi; lütfen firmamızla görüşün.";

// The newest order with the customer's own prefix gives the starting point, and taken numbers are
// skipped from there. With 0006 added before 0005, the start is 0005, the next number 0006 is
// taken, and 0007 is given.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    OrderNumbering,
    ::testing::Values(
        NumberCase{"first_order", 201, {}, u"B2B-201-0001", nullptr, nullptr},
        NumberCase{"after_0041", 201, {{u"B2B-201-0041", 201}}, u"B2B-201-0042", nullptr, nullptr},
        // "B2B-20-%" does not match another customer's B2B-201-0005.
        NumberCase{
            "customer_20_not_201", 20, {{u"B2B-201-0005", 201}}, u"B2B-20-0001", nullptr, nullptr},
        // Orders typed in the ERP, even newer ones of the same customer, have other numbers.
        NumberCase{"foreign_numbers_ignored",
                   201,
                   {{u"B2B-201-0041", 201}, {u"SP000777", 201}, {u"201-B2B-0099", 201}},
                   u"B2B-201-0042",
                   nullptr,
                   nullptr},
        // After 9999 a fifth digit, never 0000 and the earlier numbers again.
        NumberCase{"after_9999", 201, {{u"B2B-201-9999", 201}}, u"B2B-201-10000", nullptr, nullptr},
        NumberCase{"after_10000", 201, {{u"B2B-201-10000", 201}}, u"B2B-201-10001", nullptr, nullptr},
        NumberCase{"six_digits_fill_15",
                   123456,
                   {{u"B2B-123456-9998", 123456}},
                   u"B2B-123456-9999",
                   nullptr,
                   nullptr},
        // Refused: numbers that would not fit SIPARIS.FISNO, which the ERP would cut.
        NumberCase{"six_digits_after_9999",
                   123456,
                   {{u"B2B-123456-9999", 123456}},
                   u"",
                   TooLong,
                   u"B2B-123456-10000"},
        NumberCase{"seven_digit_customer", 1234567, {}, u"", TooLong, u"B2B-1234567-0001"},
        NumberCase{
            "unreadable_last_number",
            201,
            {{u"B2B-201-00A1", 201}},
            u"",
            u"Son siparişinizin numarası (%1) okunamadığı için yeni sipariş numarası verilemedi. "
            u"Sipariş gönderilmedi; lütfen firmamızla görüşün.",
            u"B2B-201-00A1"},
        // The newest order is not the highest number: the taken ones are stepped over.
        NumberCase{"next_number_taken",
                   201,
                   {{u"B2B-201-0006", 201}, {u"B2B-201-0005", 201}},
                   u"B2B-201-0007",
                   nullptr,
                   nullptr},
        NumberCase{"several_taken_past_9999",
                   201,
                   {{u"B2B-201-10000", 201}, {u"B2B-201-10001", 201}, {u"B2B-201-9999", 201}},
                   u"B2B-201-10002",
                   nullptr,
                   nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// --- failures leave nothing written ----------------------------------------------------------

enum class Injection { NoteRefused, SecondLineFails, BasketDeleteRefused };

// A failure injected at one stage of the submission, with the text the dealer must see for it.
struct FailureCase
{
    const char *name;
    Injection injection;
    const char16_t *shown; // the database's text in the error box
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class OrderFailure : public OrderSubmissionTest, public ::testing::WithParamInterface<FailureCase>
{
protected:
    // Changes the database or the registered procedures of this fixture, so it has to run after
    // the basket is filled and before the order is sent.
    void inject(Injection injection)
    {
        switch (injection) {
        case Injection::NoteRefused:
            // Fires when the note is written into an existing header. RAISE(ABORT) undoes that one
            // statement and leaves the transaction open, so the header disappears only if the
            // submission rolls back.
            createTrigger(u"CREATE TRIGGER NO_NOTE BEFORE UPDATE OF NOTLAR ON SIPARIS "
                          "BEGIN SELECT RAISE(ABORT, 'not yazılamadı'); END"_s);
            break;
        case Injection::SecondLineFails: {
            // A copy of the registered handler, taken before add() puts another one under the same
            // name.
            const Data::StandIn real = *m_dm.standIns().find(Orders::OrderLineProcedure);
            // The call counter lives in the lambda, which is therefore mutable.
            m_dm.standIns().add(Orders::OrderLineProcedure,
                                [real, calls = 0](sqlite3 *db,
                                                  const Data::ProcedureCall &call,
                                                  Data::ResultSet &result,
                                                  Common::Error &error) mutable {
                                    // The first line is really written and the second fails, so
                                    // both a header and a line have to be taken back.
                                    if (++calls == 2) {
                                        error = Common::Error{u"satır yazılamadı"_s, call.name()};
                                        return false;
                                    }
                                    return real(db, call, result, error);
                                });
            break;
        }
        case Injection::BasketDeleteRefused:
            // Refuses the removal of ordered rows, which comes when the header and lines are
            // already written.
            createTrigger(u"CREATE TRIGGER NO_DELETE BEFORE DELETE ON TVK_BASKET "
                          "BEGIN SELECT RAISE(ABORT, 'sepet silinemedi'); END"_s);
            break;
        }
    }

    // Straight on the handle: a trigger's body has statements of its own.
    void createTrigger(const QString &sql)
    {
        // exec() reports a failure as a negative number, with the reason in the error object.
        Common::Error error;
        ASSERT_GE(Data::SqliteRunner::exec(m_dm.sqliteHandle(), sql, {}, &error), 0)
            << error.text.toStdString();
    }
};

// Sends once with the failure in place and once without it. The first attempt must leave no trace;
// the second shows that neither the basket nor the number was used up.
TEST_P(OrderFailure, LeavesNeitherHeaderNorLinesAndTheBasketAsItWas)
{
    const FailureCase &c = GetParam();
    putInBasket(addProduct(18, true), 2, 118);
    putInBasket(addProduct(20, false), 1, 12);
    // An unmarked row, to see that it survives both the failed and the successful attempt.
    putInBasket(addProduct(10, false), 5, 11, false);
    // A copy of the whole registry, made before inject() changes it, for the second attempt.
    Data::StandInRegistry realStandIns = m_dm.standIns();
    inject(c.injection);
    const QStringList before = snapshot();

    EXPECT_FALSE(submit(u"gönderilmeyecek"_s));
    // One error and no more: the rollback must not add a text of its own.
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialogs.errors().constFirst().contains(QString::fromUtf16(c.shown)))
        << m_dialogs.errors().constFirst().toStdString();
    expectNothingSent(before);
    // Looks for the number directly, since a header left behind would block it for the next order.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM SIPARIS WHERE FISNO = :F"_s,
                     {{u"F"_s, u"B2B-%1-0003"_s.arg(m_customerId)}})
                  .toInt(),
              0);

    // Once the cause is gone the same order goes, under the number the failure did not use.
    run(u"DROP TRIGGER IF EXISTS NO_NOTE"_s);
    // The unused triggers do not exist in a given case, hence IF EXISTS.
    run(u"DROP TRIGGER IF EXISTS NO_DELETE"_s);
    // Puts back the handlers copied above, so order lines are written normally again.
    m_dm.standIns() = realStandIns;
    // Removes the expected error, so that the texts printed on a failure below belong to the
    // second attempt.
    m_dialogs.clear();
    const std::optional<int> id = submit();
    ASSERT_TRUE(id) << m_dialogs.texts().join(u'\n').toStdString();
    // The number is the same as if the first attempt had not been made.
    EXPECT_EQ(field(order(*id), 0, u"FISNO"_s).toString(), u"B2B-%1-0003"_s.arg(m_customerId));
    // Two marked rows became lines, and the third, unmarked row is the one left in the basket.
    EXPECT_EQ(lines(*id).rowCount(), 2);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM TVK_BASKET"_s).toInt(), 1);
}

// The cases follow the course of a submission: just after the header, between two lines, and at
// the last step.
INSTANTIATE_TEST_SUITE_P(
    Injected,
    OrderFailure,
    ::testing::Values(
        FailureCase{"note_after_the_header", Injection::NoteRefused, u"not yazılamadı"},
        FailureCase{"second_line", Injection::SecondLineFails, u"satır yazılamadı"},
        FailureCase{"basket_delete_last", Injection::BasketDeleteRefused, u"sepet silinemedi"}),
    [](const auto &info) { return std::string(info.param.name); });

// Lets a second row become marked after the order has read its own rows. Removal therefore has to
// go by the rows the order carries and not by the mark.
TEST_F(OrderSubmissionTest, ARowMarkedByAnotherUserWhileTheLinesAreWrittenStaysInTheBasket)
{
    const int ordered = addProduct(18, true);
    putInBasket(ordered, 2, 118);
    const int unseen = addProduct(18, false);
    putInBasket(unseen, 1, 59, false);
    // Another user marks a row while the lines are written: deleting the marked rows would
    // remove a row this order never carried.
    const Data::StandIn real = *m_dm.standIns().find(Orders::OrderLineProcedure);
    // Registered under the procedure's name in place of the real handler, which it still calls, so
    // the line is written as usual.
    m_dm.standIns()
        .add(Orders::OrderLineProcedure,
             [real, unseen](sqlite3 *db,
                            const Data::ProcedureCall &call,
                            Data::ResultSet &result,
                            Common::Error &error) {
                 // Runs on the order's own connection, within its transaction, so the mark is
                 // already visible when the ordered rows are deleted.
                 Data::SqliteRunner::exec(db,
                                          u"UPDATE TVK_BASKET SET ONAY = 1 WHERE STOKID = ?"_s,
                                          {unseen});
                 return real(db, call, result, error);
             });
    const std::optional<int> id = submit();
    ASSERT_TRUE(id) << m_dialogs.texts().join(u'\n').toStdString();
    const Data::ResultSet sent = lines(*id);
    // The row marked in between is not picked up as a line either.
    ASSERT_EQ(sent.rowCount(), 1);
    EXPECT_EQ(field(sent, 0, u"KARTID"_s).toInt(), ordered);
    const Data::ResultSet left = run(u"SELECT STOKID, ONAY FROM TVK_BASKET"_s);
    ASSERT_EQ(left.rowCount(), 1);
    EXPECT_EQ(left.at(0, 0).toInt(), unseen);
    // It keeps its new mark and can go with the next order.
    EXPECT_EQ(left.at(0, 1).toInt(), 1);
}

// The opposite change: a row the order has read is deleted before its line is written, so fewer
// rows are left to remove than the order carries.
TEST_F(OrderSubmissionTest, ARowGoneWhileTheLinesAreWrittenStopsTheOrder)
{
    const int product = addProduct(18, true);
    putInBasket(product, 2, 118);
    putInBasket(addProduct(20, false), 1, 12);
    // Another user removes a row this order carries: the order would ask for it once more.
    const Data::StandIn real = *m_dm.standIns().find(Orders::OrderLineProcedure);
    m_dm.standIns().add(Orders::OrderLineProcedure,
                        [real, product](sqlite3 *db,
                                        const Data::ProcedureCall &call,
                                        Data::ResultSet &result,
                                        Common::Error &error) {
                            // Deletes on each call; the first call removes the row and later ones
                            // find nothing.
                            Data::SqliteRunner::exec(db,
                                                     u"DELETE FROM TVK_BASKET WHERE STOKID = ?"_s,
                                                     {product});
                            return real(db, call, result, error);
                        });
    // Taken while the row is still there, because the deletion happens only once the order lines
    // are written.
    const QStringList before = snapshot();
    EXPECT_FALSE(submit());
    // The dealer is told that the basket has changed, and that is the one error shown.
    EXPECT_EQ(m_dialogs.errors(), QStringList{Orders::BasketChangedMessage});
    // The deletion ran on the order's own connection, so the rollback brings the row back and the
    // snapshot matches again.
    expectNothingSent(before);
}

// Two refusals in one test: first a missing delivery method, then a product without a VAT rate.
// The second needs its own snapshot because the basket has grown by a row.
TEST_F(OrderSubmissionTest, RowWithoutVatRateOrNoDeliveryMethodIsRefusedBeforeWriting)
{
    putInBasket(addProduct(18, true), 2, 118);
    const QStringList before = snapshot();
    // -1 means that no delivery method was chosen. No answer is scripted, since the refusal has to
    // come before the question.
    EXPECT_FALSE(m_submission.submit(-1, {}));
    EXPECT_EQ(m_dialogs.errors(), QStringList{Orders::NoDeliveryMethodMessage});
    expectNothingSent(before);

    m_dialogs.clear();
    const int noRate = addProduct(18, false);
    // Points the product at a VAT row that does not exist, so no rate can be found for it.
    run(u"UPDATE STOK SET KDVID = -5 WHERE ID = :S"_s, {{u"S"_s, noRate}});
    putInBasket(noRate, 1, 10);
    const QStringList withIt = snapshot();
    EXPECT_FALSE(submit());
    // The message names the product's code, so the dealer knows which row stops the order although
    // another row is fine.
    EXPECT_EQ(m_dialogs.errors(),
              QStringList{Orders::NoVatRateMessage.arg(
                  scalar(u"SELECT KOD FROM STOK WHERE ID = :S"_s, {{u"S"_s, noRate}}).toString())});
    expectNothingSent(withIt);
}

// --- the window --------------------------------------------------------------------------------

TEST_F(OrderSubmissionTest, WindowSendsTheQuantityStillInItsEditorWithTheChosenDeliveryAndNote)
{
    const int product = addProduct(20, true);
    putInBasket(product, 2, 120);
    putInBasket(addProduct(18, false), 1, 59, false);
    // The window has a basket of its own, reached through form.basket(), but shares the dialogs,
    // the database and the event recorder with the fixture.
    Orders::TBasketForm form(m_dialogs, m_dm, &m_basketEvents);
    form.resize(1000, 700);
    form.show();
    ASSERT_TRUE(form.sendButton()->isEnabled());

    // The buttons are matched by caption, which is the IZAH of the delivery method's GRUP row.
    for (QAbstractButton *button : form.deliveryMethodButtons()) {
        if (button->text()
            == scalar(u"SELECT IZAH FROM GRUP WHERE ID = :ID"_s, {{u"ID"_s, m_otherDelivery}})
                   .toString())
            button->click();
    }
    // Also fails if no button had the caption, since the loop would then have clicked nothing.
    ASSERT_EQ(form.deliveryMethodTag(), m_otherDelivery);
    form.noteEdit()->setPlainText(u"Sabah teslim\nTeşekkürler\n"_s);

    // Five typed into the quantity cell, the editor still open.
    Widgets::DataGrid *grid = form.grid();
    QTableView *view = grid->view();
    // -1 stands for not found; the row is searched by product because the basket's order is not
    // assumed.
    int row = -1;
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        if (form.basket().dataset().value(r, u"STOKID"_s).toInt() == product)
            row = r;
    }
    ASSERT_GE(row, 0);
    const QModelIndex quantity = view->model()->index(row, grid->columnIndex(u"Miktar"_s));
    view->setCurrentIndex(quantity); // the grid opens the editor of the current cell
    // Opens the editor by hand only where making the cell current has not done so; a second edit()
    // on an open editor is not wanted.
    if (!view->indexWidget(quantity))
        view->edit(quantity);
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(quantity));
    ASSERT_NE(editor, nullptr);
    // Sets the text without committing it: the dataset still holds 2 at this point.
    editor->setText(u"5"_s);

    m_dialogs.answerYes();
    // click() moves no focus, so the editor is not closed by losing it. The window has to commit
    // the 5 itself before it sends.
    form.sendButton()->click();

    // value(0) gives an empty text if there was no message, so a failed order is reported with its
    // texts instead of an index error.
    ASSERT_EQ(m_dialogs.messages().value(0).section(u'\n', 0, 0), u"Sipariş Tamamlandı"_s)
        << m_dialogs.texts().join(u'\n').toStdString();
    // The button returns no ID; the newest order is the one just sent.
    const int id = scalar(u"SELECT MAX(ID) FROM SIPARIS"_s).toInt();
    const Data::ResultSet header = order(id);
    EXPECT_EQ(field(header, 0, u"OZELGRUP2"_s).toInt(), m_otherDelivery);
    // The note ended with a line break already, and no empty line is added behind it.
    EXPECT_EQ(field(header, 0, u"NOTLAR"_s).toString(), u"Sabah teslim\r\nTeşekkürler\r\n"_s);
    const Data::ResultSet sent = lines(id);
    ASSERT_EQ(sent.rowCount(), 1);
    // The quantity from the editor, not the 2 stored when the basket was filled.
    EXPECT_DOUBLE_EQ(field(sent, 0, u"MIKTAR"_s).toDouble(), 5.0);
    EXPECT_NEAR(field(header, 0, u"GENELTOPLAM"_s).toDouble(),
                5 * 120.0,
                1e-9); // five at the basket's 120
    // The grid shows what stays in the basket.
    EXPECT_EQ(view->model()->rowCount(), 1);
    // The quantity left in the editor, the recalculation, the order.
    EXPECT_EQ(m_basketEvents.changes, 3);
    EXPECT_EQ(m_announcedInTransaction, 0);
}

// --- faults a dealer meets -------------------------------------------------------------------

enum class Fault {
    // A quantity of 0 in the marked row.
    ZeroQuantity,
    // A quantity of -2 in the marked row.
    NegativeQuantity,
    // The mark is taken from both rows.
    NothingMarked,
    // A lower number was entered after a higher one, so the number after the newest order is
    // already in use.
    NumberTakenOutOfOrder,
    // A second database connection marks the waiting row while the order is being sent.
    MarkedByAnotherConnection
};

// A situation set up before or during sending, whether an order must come of it, and what must be
// left in the basket.
struct FaultCase
{
    const char *name;
    Fault fault;
    bool ordered;
    const char16_t *shown;       // the one text shown; %1 the marked product's code
    // The length counts as well: two entries mean that nothing was removed, one entry that the
    // ordered row has gone.
    QList<int> basketMarksAfter; // ONAY of the rows left, the marked product's row first
};

void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << c.name;
}

class SubmissionFault : public OrderSubmissionTest, public ::testing::WithParamInterface<FaultCase>
{
protected:
    // The other user works through a connection of his own, as on the distributor's server.
    void markThroughAnotherConnection(int product)
    {
        // Opens the fixture's database file a second time. SQLite lets one connection write at a
        // time, so this has to run while the order does not hold the write lock.
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(m_file.toUtf8().constData(),
                                  &other,
                                  SQLITE_OPEN_READWRITE,
                                  nullptr),
                  SQLITE_OK);
        Common::Error error;
        // The result is the number of changed rows, so 1 shows that the mark was really set and
        // not refused by a lock.
        EXPECT_EQ(Data::SqliteRunner::exec(other,
                                           u"UPDATE TVK_BASKET SET ONAY = 1 WHERE STOKID = ?"_s,
                                           {product},
                                           &error),
                  1)
            << error.text.toStdString();
        // EXPECT does not leave the function, so the connection is closed even when the update
        // failed.
        sqlite3_close(other);
    }
};

// Sends the same basket of one marked and one waiting row under each condition, then checks the
// texts, the transaction, the counts, the number and the marks that are left.
TEST_P(SubmissionFault, LeavesTheErpAndTheBasketAsTheDealerExpects)
{
    const FaultCase &c = GetParam();
    const int marked = addProduct(18, true);
    const int waiting = addProduct(20, false);
    putInBasket(marked, 2, 118);
    putInBasket(waiting, 1, 12, false);
    const QString code = scalar(u"SELECT KOD FROM STOK WHERE ID = :S"_s, {{u"S"_s, marked}})
                             .toString();
    QString number = u"B2B-%1-0003"_s.arg(m_customerId); // the demo dealer has sent 0001 and 0002

    switch (c.fault) {
    case Fault::ZeroQuantity:
        // Written straight to the table: only MIKTAR changes, the stored amount stays as it was.
        run(u"UPDATE TVK_BASKET SET MIKTAR = 0 WHERE STOKID = :S"_s, {{u"S"_s, marked}});
        break;
    case Fault::NegativeQuantity:
        run(u"UPDATE TVK_BASKET SET MIKTAR = -2 WHERE STOKID = :S"_s, {{u"S"_s, marked}});
        break;
    case Fault::NothingMarked:
        run(u"UPDATE TVK_BASKET SET ONAY = 0"_s);
        break;
    case Fault::NumberTakenOutOfOrder:
        // Typed in the ERP out of sequence: the newest B2B order is not the highest number.
        addOrder(u"B2B-%1-0004"_s.arg(m_customerId), m_customerId);
        // Added after 0004, so 0003 is the newest. Counting on from it gives 0004, which is taken,
        // and the order has to get 0005.
        addOrder(u"B2B-%1-0003"_s.arg(m_customerId), m_customerId);
        number = u"B2B-%1-0005"_s.arg(m_customerId);
        break;
    case Fault::MarkedByAnotherConnection:
        // Right after the order has read its marked rows for the last time.
        QObject::connect(&m_basket.dataset(),
                         &Data::Dataset::opened,
                         &m_basket,
                         [this, waiting, reads = 0]() mutable {
                             // Other openings of the basket are not counted, because the filter is
                             // tested before the counter is raised. The change is made at the
                             // second reading of the marked rows and not repeated at later ones.
                             if (m_basket.dataset().sql().endsWith(Orders::MarkedRowsFilter)
                                 && ++reads == 2)
                                 markThroughAnotherConnection(waiting);
                         });
        break;
    }
    // Counted after the switch, since one of the cases adds two orders of its own.
    const int ordersBefore = scalar(u"SELECT COUNT(*) FROM SIPARIS"_s).toInt();
    const int linesBefore = scalar(u"SELECT COUNT(*) FROM SIP_HAR"_s).toInt();

    const std::optional<int> id = submit();

    // Just the first line is compared, because a completion message goes on with the order's
    // number. Texts without %1 are left unchanged by arg() apart from a warning.
    EXPECT_EQ(told().value(0).section(u'\n', 0, 0), QString::fromUtf16(c.shown).arg(code));
    // One text in all, so a refusal is not followed by a second message.
    EXPECT_EQ(told().size(), 1);
    EXPECT_EQ(bool(id), c.ordered);
    EXPECT_FALSE(m_dm.inTransaction());
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM SIPARIS"_s).toInt(), ordersBefore + (c.ordered ? 1 : 0));
    // The basket has one marked row, so a sent order adds exactly one line, even where the other
    // row was marked meanwhile.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM SIP_HAR"_s).toInt(), linesBefore + (c.ordered ? 1 : 0));
    if (id) {
        EXPECT_EQ(field(order(*id), 0, u"FISNO"_s).toString(), number);
        EXPECT_EQ(field(lines(*id), 0, u"KARTID"_s).toInt(), marked);
    }
    // The comparison is 0 for the marked product and 1 for others, which sorts the marked
    // product's row to the front if it is still there.
    const Data::ResultSet left = run(u"SELECT ONAY FROM TVK_BASKET ORDER BY STOKID <> :S, ID"_s,
                                     {{u"S"_s, marked}});
    QList<int> marks;
    for (int row = 0; row < left.rowCount(); ++row)
        marks << left.at(row, 0).toInt();
    EXPECT_EQ(marks, c.basketMarksAfter);
    // Whatever happened, the grid shows the whole basket.
    EXPECT_EQ(m_basket.dataset().recordCount(), left.rowCount());
}

// Where the order is refused, both rows keep their marks. Where it is sent, the one entry left is
// the waiting row: 0 if untouched, 1 if the other connection marked it, and never removed with the
// order.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    SubmissionFault,
    ::testing::Values(FaultCase{"zero_quantity",
                                Fault::ZeroQuantity,
                                false,
                                u"Sepetteki %1 kodlu ürünün miktarı (0) sıfırdan büyük değil. "
                                u"Sipariş gönderilmedi; lütfen "
                                u"miktarı düzeltin.",
                                {1, 0}},
                      FaultCase{"negative_quantity",
                                Fault::NegativeQuantity,
                                false,
                                u"Sepetteki %1 kodlu ürünün miktarı (-2) sıfırdan büyük değil. "
                                u"Sipariş gönderilmedi; lütfen "
                                u"miktarı düzeltin.",
                                {1, 0}},
                      FaultCase{"nothing_marked",
                                Fault::NothingMarked,
                                false,
                                u"Lütfen sepete ürün ekleyin ya da sepetteki ürünlerden sipariş "
                                u"etmek istediklerinize onay "
                                u"verin.",
                                {0, 0}},
                      FaultCase{"number_taken_out_of_order",
                                Fault::NumberTakenOutOfOrder,
                                true,
                                u"Sipariş Tamamlandı",
                                {0}},
                      FaultCase{"marked_by_another_connection",
                                Fault::MarkedByAnotherConnection,
                                true,
                                u"Sipariş Tamamlandı",
                                {1}}),
    [](const auto &info) { return std::string(info.param.name); });

// Leaving the basket and coming back keeps the note and the delivery method; a sent order takes
// its note with it, so that it cannot slip into the next one.
TEST_F(OrderSubmissionTest, TheNoteAndDeliveryMethodOutliveTheWindowUntilTheOrderIsSent)
{
    putInBasket(addProduct(20, true), 2, 120);
    // Declared outside the windows because it has to outlive them: it carries the note and the
    // delivery method from one to the next.
    Orders::OrderDrafts drafts;
    const QString otherCaption
        = scalar(u"SELECT IZAH FROM GRUP WHERE ID = :ID"_s, {{u"ID"_s, m_otherDelivery}}).toString();
    {
        // The block ends the life of this window, so what the next one shows can come only from
        // the drafts or the database.
        Orders::TBasketForm form(m_dialogs, m_dm, &m_basketEvents);
        // Handed over before the window is shown, in the same sequence for each of the three
        // windows.
        form.setOrderDrafts(&drafts);
        form.show();
        for (QAbstractButton *button : form.deliveryMethodButtons()) {
            if (button->text() == otherCaption)
                button->click();
        }
        // Typed key by key, as a dealer would, and not followed by anything that saves the note
        // explicitly.
        QTest::keyClicks(form.noteEdit(), u"Sabah teslim"_s);
    }
    // Held by pointer so that it can be replaced by a third window further down.
    auto form = std::make_unique<Orders::TBasketForm>(m_dialogs, m_dm, &m_basketEvents);
    form->setOrderDrafts(&drafts);
    form->show();
    EXPECT_EQ(form->noteEdit()->toPlainText(), u"Sabah teslim"_s);
    EXPECT_EQ(form->deliveryMethodTag(), m_otherDelivery);

    m_dialogs.answerYes();
    form->sendButton()->click();
    const int id = scalar(u"SELECT MAX(ID) FROM SIPARIS"_s).toInt();
    // The restored note is not just displayed but sent with the order.
    EXPECT_EQ(field(order(id), 0, u"NOTLAR"_s).toString(), u"Sabah teslim\r\n"_s)
        << m_dialogs.texts().join(u'\n').toStdString();
    // Emptied in the open window at once, so that a second order from the same window would not
    // carry the old note.
    EXPECT_TRUE(form->noteEdit()->toPlainText().isEmpty());

    // The new window is constructed before the assignment destroys the old one, and gets the
    // drafts only after that.
    form = std::make_unique<Orders::TBasketForm>(m_dialogs, m_dm, &m_basketEvents);
    form->setOrderDrafts(&drafts);
    form->show();
    EXPECT_TRUE(form->noteEdit()->toPlainText().isEmpty());
    EXPECT_EQ(form->deliveryMethodTag(), m_otherDelivery); // the dealer's choice stays
}

// "5 adet" typed into the quantity cell and refused: the order does not go around it, whether the
// press on the button commits the editor or the click does.
TEST_F(OrderSubmissionTest, ARefusedQuantityEditStopsTheOrder)
{
    const int product = addProduct(20, true);
    putInBasket(product, 2, 120);
    Orders::TBasketForm form(m_dialogs, m_dm, &m_basketEvents);
    form.resize(1000, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QStringList before = snapshot();

    Widgets::DataGrid *grid = form.grid();
    QTableView *view = grid->view();
    const QModelIndex quantity = view->model()->index(0, grid->columnIndex(u"Miktar"_s));
    for (const bool pressMovesFocus : {false, true}) {
        SCOPED_TRACE(pressMovesFocus ? "mouse press on the button" : "click without focus change");
        m_dialogs.clear();
        view->setFocus();
        view->setCurrentIndex(quantity);
        if (!view->indexWidget(quantity))
            view->edit(quantity);
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(quantity));
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, u"5 adet"_s);
        if (pressMovesFocus)
            QTest::mouseClick(form.sendButton(), Qt::LeftButton);
        else
            form.sendButton()->click();

        EXPECT_EQ(m_dialogs.texts(), QStringList{u"Lütfen Miktar Alanına Sayısal Değer Yazınız"_s});
        EXPECT_EQ(snapshot(), before);
        EXPECT_DOUBLE_EQ(form.basket().dataset().value(0, u"MIKTAR"_s).toDouble(), 2.0);
    }
    EXPECT_EQ(m_announcedInTransaction, 0);
}

} // namespace
