#include "orders/basket.h"
#include "orders/orderconstants.h"
#include "orders/quickorder.h"
#include "orders/quickorderconstants.h"
#include "orders/quickorderlist.h"

#include "support/devdbfixture.h"
#include "support/recordingbasketcounter.h"
#include "support/scripteddialogs.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Orders::QuickOrder;
using Orders::QuickOrderLine;
using State = Orders::QuickOrderLine::State;

namespace {

// The demo dealer on a fresh small ERP with an empty basket, and the products the cases name:
// A by its code, B by its barcode, C by an OEM number stored with blanks and dashes, D and E
// sharing one OEM number (a code that fits two products), and F and G whose codes are stored
// with Turkish letters, F's in small letters, G's in capitals with a small-letter OEM number.
class QuickOrderErp : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        if (HasFatalFailure())
            return;
        logInDemoDealer();
        run(u"DELETE FROM TVK_BASKET"_s);
        const Data::ResultSet ids = run(u"SELECT ID FROM STOK WHERE DURUM=1 ORDER BY ID LIMIT 7"_s);
        ASSERT_EQ(ids.rowCount(), 7);
        for (int i = 0; i < 7; ++i)
            m_ids << ids.at(i, 0).toInt();
        run(u"UPDATE STOK SET KOD='FR-1001/A' WHERE ID=:I"_s, {{u"I"_s, m_ids[0]}});
        run(u"UPDATE STOK SET BARKOD='8690000000017' WHERE ID=:I"_s, {{u"I"_s, m_ids[1]}});
        run(u"UPDATE STOK SET OZELALAN1='7700 500-155', OZELALAN6=NULL WHERE ID=:I"_s, {{u"I"_s, m_ids[2]}});
        run(u"UPDATE STOK SET OZELALAN1='0 986 452 041' WHERE ID IN (:I, :J)"_s,
            {{u"I"_s, m_ids[3]}, {u"J"_s, m_ids[4]}});
        run(u"UPDATE STOK SET KOD='ŞAFT-İ9' WHERE ID=:I"_s, {{u"I"_s, m_ids[3]}});
        run(u"UPDATE STOK SET KOD=:K WHERE ID=:I"_s, {{u"K"_s, u"ışık-12"_s}, {u"I"_s, m_ids[5]}});
        run(u"UPDATE STOK SET KOD=:K, OZELALAN1=:O, OZELALAN6=NULL WHERE ID=:I"_s,
            {{u"K"_s, u"ÇÖĞÜŞ/İ9"_s}, {u"O"_s, u"ölçü 55-ğ"_s}, {u"I"_s, m_ids[6]}});
    }

    int basketRows() { return scalar(u"SELECT COUNT(*) FROM TVK_BASKET"_s).toInt(); }
    double basketQuantity(int product)
    {
        return scalar(u"SELECT MIKTAR FROM TVK_BASKET WHERE STOKID=:S"_s, {{u"S"_s, product}}).toDouble();
    }
    // ISKONTOLUSU of the search procedure for the product: what the product detail would put.
    double searchedPrice(int product)
    {
        Data::ProcedureCall call(u"reklamsearch;1"_s);
        call.in(u"carigrupid"_s, demoCustomerId()).in(u"SFIELD"_s, product);
        Data::ResultSet row;
        Data::DbError error;
        EXPECT_TRUE(m_dm.callProcedure(call, row, error)) << error.text.toStdString();
        return row.at(0, row.fieldIndex(u"ISKONTOLUSU"_s)).toDouble();
    }

    ScriptedDialogs m_dialogs;
    RecordingBasketCounter m_counter;
    QList<int> m_ids;
};

struct PasteCase
{
    const char *name;
    const char *line;
    State state;
    int product;         // index into m_ids; -1 none
    double quantity;     // 0: not valid
};

class PastedLine : public QuickOrderErp, public ::testing::WithParamInterface<PasteCase>
{
};

TEST_P(PastedLine, IsLookedUpAndChecked)
{
    const PasteCase &c = GetParam();
    Orders::Basket basket(m_dialogs, m_dm);
    QuickOrder order(m_dialogs, m_dm, basket, &m_counter);
    ASSERT_TRUE(order.setText(QString::fromUtf8(c.line))) << m_dialogs.texts().join(u'\n').toStdString();
    ASSERT_EQ(order.lines().size(), 1);
    const QuickOrderLine &line = order.lines().constFirst();
    EXPECT_EQ(line.state(), c.state) << line.note().toStdString();
    if (c.product >= 0) {
        ASSERT_NE(line.product(), nullptr);
        EXPECT_EQ(line.product()->id, m_ids[c.product]);
        ASSERT_TRUE(line.price.has_value());
        EXPECT_DOUBLE_EQ(line.price->price, searchedPrice(m_ids[c.product]));
    }
    if (c.quantity > 0) {
        ASSERT_TRUE(line.quantity.has_value());
        EXPECT_DOUBLE_EQ(*line.quantity, c.quantity);
    } else {
        EXPECT_FALSE(line.note().isEmpty());
    }
    EXPECT_TRUE(m_dialogs.texts().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    QuickOrder, PastedLine,
    ::testing::Values(
        PasteCase{"code_tab", "FR-1001/A\t3", State::Found, 0, 3},
        PasteCase{"code_semicolon_lower_case_no_separators", "fr1001a;2", State::Found, 0, 2},
        PasteCase{"code_comma_blank", "FR-1001/A, 4", State::Found, 0, 4},
        PasteCase{"code_blanks", "FR-1001/A   5", State::Found, 0, 5},
        PasteCase{"no_quantity_means_one", "FR-1001/A", State::Found, 0, 1},
        PasteCase{"decimal_comma", "FR-1001/A\t1,5", State::Found, 0, 1.5},
        PasteCase{"decimal_point", "FR-1001/A;2.5", State::Found, 0, 2.5},
        PasteCase{"barcode", "8690000000017\t2", State::Found, 1, 2},
        PasteCase{"oem_without_separators", "7700500155;1", State::Found, 2, 1},
        PasteCase{"oem_with_blanks_and_dots", "7700.500 155\t6", State::Found, 2, 6},
        PasteCase{"oem_with_blanks_whole_line", "7700 500 155", State::Found, 2, 1},
        PasteCase{"turkish_letters_folded", "şaft-i9\t2", State::Found, 3, 2},
        PasteCase{"stored_small_turkish_pasted_capitals", "IŞIK12\t2", State::Found, 5, 2},
        PasteCase{"stored_small_turkish_pasted_small", "ışık-12;3", State::Found, 5, 3},
        PasteCase{"stored_small_turkish_pasted_dotted_capitals", "İŞİK 12\t1", State::Found, 5, 1},
        PasteCase{"stored_capitals_pasted_small_turkish", "çöğüş/i9\t4", State::Found, 6, 4},
        PasteCase{"stored_small_oem_pasted_capitals", "ÖLÇÜ55Ğ\t1", State::Found, 6, 1},
        PasteCase{"turkish_letter_is_not_its_latin_twin", "ISIK12\t1", State::NotFound, -1, 1},
        PasteCase{"not_found", "YOKBOYLEKOD-1\t1", State::NotFound, -1, 1},
        PasteCase{"two_products_share_the_oem", "0986452041\t1", State::Ambiguous, -1, 1},
        PasteCase{"quantity_zero", "FR-1001/A\t0", State::BadQuantity, 0, 0},
        PasteCase{"quantity_negative", "FR-1001/A\t-2", State::BadQuantity, 0, 0},
        PasteCase{"quantity_huge", "FR-1001/A\t1e9", State::BadQuantity, 0, 0},
        PasteCase{"quantity_not_a_number", "FR-1001/A\tabc", State::BadQuantity, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QuickOrderErp, BadListsGetOneMessageAndTakeNothing)
{
    Orders::Basket basket(m_dialogs, m_dm);
    QuickOrder order(m_dialogs, m_dm, basket, &m_counter);
    ASSERT_TRUE(order.setText(u"FR-1001/A\t2"_s));

    EXPECT_FALSE(order.setText(u"  \n\t\n"_s));
    EXPECT_EQ(m_dialogs.lastMessage(), Orders::EmptyListMessage);

    QString huge;
    for (int i = 0; i < 100000; ++i)
        huge += u"KOD%1\t1\n"_s.arg(i);
    EXPECT_FALSE(order.setText(huge));
    EXPECT_TRUE(m_dialogs.lastMessage().contains(u"100000 satır"_s)) << m_dialogs.lastMessage().toStdString();

    const QString binary = m_dir.filePath(u"resim.xlsx"_s);
    QFile file(binary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    file.close();
    EXPECT_FALSE(order.loadFile(binary));
    EXPECT_EQ(m_dialogs.lastMessage(), Orders::NotWorkbookMessage.arg(u"resim.xlsx"_s));
    const QString binaryCsv = m_dir.filePath(u"resim.csv"_s);
    ASSERT_TRUE(QFile::copy(binary, binaryCsv));
    EXPECT_FALSE(order.loadFile(binaryCsv));
    EXPECT_EQ(m_dialogs.lastMessage(), Orders::NotTextMessage.arg(u"resim.csv"_s));

    // The list before the bad ones is still there, untouched.
    ASSERT_EQ(order.lines().size(), 1);
    EXPECT_EQ(order.lines().constFirst().state(), State::Found);
    EXPECT_EQ(basketRows(), 0);
}

TEST_F(QuickOrderErp, CsvWithEitherSeparatorAndAHeader)
{
    Orders::Basket basket(m_dialogs, m_dm);
    QuickOrder order(m_dialogs, m_dm, basket, &m_counter);
    for (const QByteArray &text :
         {QByteArray("Ürün Kodu;Miktar\r\nFR-1001/A;1,5\r\n8690000000017;2\r\n"),
          QByteArray("Kod,Adet\n\"FR-1001/A\",1.5\n8690000000017,2\n")}) {
        const QString file = m_dir.filePath(u"liste.csv"_s);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
        out.close();
        ASSERT_TRUE(order.loadFile(file)) << m_dialogs.texts().join(u'\n').toStdString();
        ASSERT_EQ(order.lines().size(), 2) << text.constData();
        EXPECT_EQ(order.lines().at(0).product()->id, m_ids[0]);
        EXPECT_DOUBLE_EQ(*order.lines().at(0).quantity, 1.5);
        EXPECT_EQ(order.lines().at(1).product()->id, m_ids[1]);
        EXPECT_DOUBLE_EQ(*order.lines().at(1).quantity, 2);
    }
}

struct AnswerCase
{
    const char *name;
    ScriptedDialogs::Button answer;
    double expectedFirst;    // quantity of the product that was in the basket with 4
    int expectedRows;
};

class AlreadyInBasket : public QuickOrderErp, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(AlreadyInBasket, AsksOnceForAllSuchLines)
{
    const AnswerCase &c = GetParam();
    Orders::Basket basket(m_dialogs, m_dm, &m_counter);
    for (int product : {m_ids[0], m_ids[1]}) {
        Orders::BasketRowWrite row;
        row.customerId = demoCustomerId();
        row.productId = product;
        row.quantity = 4;
        row.price = 10;
        row.amount = 40;
        ASSERT_TRUE(basket.write(row));
    }
    QuickOrder order(m_dialogs, m_dm, basket, &m_counter);
    ASSERT_TRUE(order.setText(u"FR-1001/A\t2\n8690000000017\t3\n7700500155\t1\nYOKKOD\t1\nFR-1001/A\tabc"_s));
    m_dialogs.answer(c.answer);

    const QuickOrder::AddOutcome outcome = order.addToBasket();

    ASSERT_EQ(m_dialogs.questions().size(), 1);
    EXPECT_TRUE(m_dialogs.questions().constFirst().text.contains(u"2 ürün"_s));
    EXPECT_EQ(basketRows(), c.expectedRows);
    EXPECT_DOUBLE_EQ(basketQuantity(m_ids[0]), c.expectedFirst);
    if (outcome == QuickOrder::AddOutcome::Added) {
        EXPECT_DOUBLE_EQ(basketQuantity(m_ids[2]), 1);
        const double price = searchedPrice(m_ids[2]);
        EXPECT_DOUBLE_EQ(scalar(u"SELECT FIYAT FROM TVK_BASKET WHERE STOKID=:S"_s, {{u"S"_s, m_ids[2]}}).toDouble(), price);
        EXPECT_EQ(scalar(u"SELECT ONAY FROM TVK_BASKET WHERE STOKID=:S"_s, {{u"S"_s, m_ids[2]}}).toInt(), 1);
        // The lines not added stay to be corrected; the counter was refreshed.
        ASSERT_EQ(order.lines().size(), 2);
        EXPECT_EQ(order.lines().at(0).state(), State::NotFound);
        EXPECT_EQ(order.lines().at(1).state(), State::BadQuantity);
        EXPECT_EQ(m_counter.refreshed, 1);
        EXPECT_EQ(basket.dataset().recordCount(), 3);
    } else {
        EXPECT_EQ(order.lines().size(), 5);
        EXPECT_EQ(m_counter.refreshed, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    QuickOrder, AlreadyInBasket,
    ::testing::Values(AnswerCase{"yes_adds_the_quantities", ScriptedDialogs::Button::Yes, 6, 3},
                      AnswerCase{"no_replaces_them", ScriptedDialogs::Button::No, 2, 3},
                      AnswerCase{"cancel_adds_nothing", ScriptedDialogs::Button::Cancel, 4, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QuickOrderErp, AFailureHalfWayLeavesTheBasketAsItWas)
{
    Orders::Basket basket(m_dialogs, m_dm, &m_counter);
    Orders::BasketRowWrite row;
    row.customerId = demoCustomerId();
    row.productId = m_ids[0];
    row.quantity = 4;
    row.price = 10;
    row.amount = 40;
    ASSERT_TRUE(basket.write(row));
    const Data::StandIn real = *m_dm.standIns().find(Orders::BasketProcedure);
    m_dm.standIns().add(Orders::BasketProcedure,
                        [real, calls = 0](sqlite3 *db, const Data::ProcedureCall &call,
                                          Data::ResultSet &result, Data::DbError &error) mutable {
                            if (++calls == 3) {
                                error = Data::DbError{u"sepet satırı yazılamadı"_s, call.name()};
                                return false;
                            }
                            return real(db, call, result, error);
                        });
    QuickOrder order(m_dialogs, m_dm, basket, &m_counter);
    ASSERT_TRUE(order.setText(u"FR-1001/A\t2\n8690000000017\t3\n7700500155\t1"_s));
    m_dialogs.answerYes();

    EXPECT_EQ(order.addToBasket(), QuickOrder::AddOutcome::Failed);

    EXPECT_EQ(m_dialogs.errors().constLast(), Orders::BasketUnchangedMessage);
    EXPECT_EQ(basketRows(), 1);
    EXPECT_DOUBLE_EQ(basketQuantity(m_ids[0]), 4);
    EXPECT_EQ(order.lines().size(), 3);
    EXPECT_EQ(m_counter.refreshed, 0);
}

} // namespace

// --- the window -------------------------------------------------------------------------------

#include "orders/quickorderform.h"
#include "support/screenshot.h"
#include "widgets/datagrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

TEST_F(QuickOrderErp, WindowPreviewsPicksScansAndAdds)
{
    Orders::Basket basket(m_dialogs, m_dm, &m_counter);
    Orders::TQuickOrderForm form(m_dialogs, m_dm, basket, &m_counter);
    form.show();
    form.listEdit()->setPlainText(u"FR-1001/A\t2\n0986452041\t1\nYOKKOD\t1\nFR-1001/A\t0"_s);
    form.preview();
    ASSERT_EQ(form.grid()->visibleRowCount(), 4);
    EXPECT_TRUE(form.summaryLabel()->text().contains(u"Sepete eklenecek satır: 1"_s));

    // One scan is one line.
    QTest::keyClicks(form.scanEdit(), u"8690000000017"_s);
    QTest::keyClick(form.scanEdit(), Qt::Key_Return);
    ASSERT_EQ(form.quickOrder().lines().size(), 5);
    EXPECT_TRUE(form.scanEdit()->text().isEmpty());

    // The ambiguous line offers its two products.
    form.grid()->setCurrentRow(1);
    ASSERT_TRUE(form.productChoice()->isEnabled());
    ASSERT_EQ(form.productChoice()->count(), 2);
    form.productChoice()->setCurrentIndex(1);
    Q_EMIT form.productChoice()->activated(1);
    EXPECT_EQ(form.quickOrder().lines().at(1).state(), State::Found);
    EXPECT_TRUE(form.summaryLabel()->text().contains(u"Sepete eklenecek satır: 3"_s));

    saveScreenshot(form, m_dir.path(), u"quickorder.png"_s);
    const QModelIndex note = form.quickOrder().index(2, QuickOrder::ColNote);
    EXPECT_FALSE(note.data(Qt::ToolTipRole).toString().isEmpty());
    EXPECT_EQ(note.data(Qt::ToolTipRole), note.data(Qt::DisplayRole));

    form.addButton()->click();
    EXPECT_EQ(basketRows(), 3);
    EXPECT_EQ(form.grid()->visibleRowCount(), 2);
}

// The total below the preview is written as the amounts in it are: with the user's separators.
TEST_F(QuickOrderErp, SummaryTotalUsesTheUsersSeparators)
{
    const QLocale saved;
    Orders::Basket basket(m_dialogs, m_dm, &m_counter);
    QuickOrder order(m_dialogs, m_dm, basket, &m_counter);
    order.setText(u"FR-1001/A\t5000"_s);
    ASSERT_EQ(order.lines().at(0).state(), State::Found);
    const double total = order.lines().at(0).amount();
    for (const QLocale &locale : {QLocale(QLocale::Turkish, QLocale::Turkey), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        EXPECT_TRUE(order.summary().contains(u"Toplam: "_s + locale.toString(total, 'f', 2)))
            << order.summary().toStdString();
    }
    QLocale::setDefault(saved);
}

// "Dosyadan Yükle" asks through the program's dialogs; a cancelled choice changes nothing.
TEST_F(QuickOrderErp, WindowLoadsTheFileTheDealerPicks)
{
    const QString file = m_dir.filePath(u"liste.csv"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("FR-1001/A;3\n8690000000017;1\n");
    out.close();
    Orders::Basket basket(m_dialogs, m_dm, &m_counter);
    Orders::TQuickOrderForm form(m_dialogs, m_dm, basket, &m_counter);

    m_dialogs.answerOpenFile(file);
    form.loadFile();
    ASSERT_EQ(form.quickOrder().lines().size(), 2);
    const QList<ScriptedDialogs::Shown> picks = m_dialogs.shown(ScriptedDialogs::Kind::OpenFile);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks.first().caption, u"Listeyi Yükle"_s);
    EXPECT_TRUE(picks.first().filter.contains(u"*.xlsx"_s));

    m_dialogs.answerOpenFile(QString());   // cancelled
    form.loadFile();
    EXPECT_EQ(form.quickOrder().lines().size(), 2);
}

} // namespace
