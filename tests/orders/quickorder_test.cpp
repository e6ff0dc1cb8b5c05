/*
 * Turns dealers' order lists, pasted or loaded from CSV, text and xlsx files, into preview lines,
 * and compares both the lines and the resulting basket rows with what is expected. Each test
 * starts from a database whose nine products were rewritten to provoke particular matches, and the
 * case tables name those products by their index in m_ids. The usual path is setText or loadFile,
 * then a look at the lines' state, note and quantity, then addToBasket and a query on TVK_BASKET.
 * The scripted dialogs stand in for the user, so an answer has to be queued before the call that
 * asks. The later tests drive the same list through its window, with keys, clicks and grid edits.
 */
#include "orders/basket.h"
#include "orders/orderconstants.h"
#include "orders/quickorder.h"
#include "orders/quickorderconstants.h"
#include "orders/quickorderexport.h"
#include "orders/quickorderlist.h"
#include "reports/spreadsheetreader.h"

#include "devdb/devdbconstants.h"

#include "support/devdbfixture.h"
#include "support/recordingbasketevents.h"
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
// sharing one OEM number (a code that fits two products), F and G whose codes are stored with
// Turkish letters, F's in small letters, G's in capitals with a small-letter OEM number; A2 whose
// code is A's with a 2 after it, and H, sold by the litre. Every other product is sold in pieces.
class QuickOrderErp : public DevDbTest::SmallErp
{
protected:
    // Order matters here: the base fixture comes first because the queries need its database, and
    // the ids are collected before the updates that rewrite those products.
    void SetUp() override
    {
        SmallErp::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be looked up here before any query runs.
        if (HasFatalFailure())
            return;
        logInDemoDealer();
        // basketRows counts the whole table without a customer filter, so rows left from the
        // seeded data would spoil the counts.
        run(u"DELETE FROM TVK_BASKET"_s);
        // Ordering by ID gives a product the same index in each run. In m_ids, A is 0, B 1, C 2, D
        // 3, E 4, F 5, G 6, A2 7 and H 8.
        const Data::ResultSet ids = run(u"SELECT ID FROM STOK WHERE DURUM=1 ORDER BY ID LIMIT 9"_s);
        // The updates below and the case tables use indexes up to 8, so fewer than nine active
        // products must stop the test here.
        ASSERT_EQ(ids.rowCount(), 9);
        for (int i = 0; i < 9; ++i)
            m_ids << ids.at(i, 0).toInt();
        // Pieces unless said otherwise; H is sold by the litre.
        run(u"UPDATE STK_BIRIM SET BIRIMID=(SELECT ID FROM GRUP WHERE TIP=:T AND IZAH='ADET') "
            "WHERE SIRANO=0"_s,
            {{u"T"_s, DevDb::GrupType::Unit}});
        // Has to follow the blanket update, which sets the SIRANO=0 unit of all products, H's
        // included. Without this row, 1,5 of YAG-5W30 would be refused as a fraction of a piece.
        run(u"UPDATE STK_BIRIM SET BIRIMID=(SELECT ID FROM GRUP WHERE TIP=:T AND IZAH=:U) "
            "WHERE SIRANO=0 AND STOKID=:I"_s,
            {{u"T"_s, DevDb::GrupType::Unit}, {u"U"_s, u"LİTRE"_s}, {u"I"_s, m_ids[8]}});
        run(u"UPDATE STOK SET KOD='FR-1001/A' WHERE ID=:I"_s, {{u"I"_s, m_ids[0]}});
        run(u"UPDATE STOK SET BARKOD='8690000000017' WHERE ID=:I"_s, {{u"I"_s, m_ids[1]}});
        // Stored with a blank and a dash on purpose: 7700500155, 7700.500 155 and 7700 500 155
        // must all lead to this product.
        run(u"UPDATE STOK SET OZELALAN1='7700 500-155', OZELALAN6=NULL WHERE ID=:I"_s,
            {{u"I"_s, m_ids[2]}});
        // One number on two products makes 0986452041 ambiguous. Index 3 also gets a code of its
        // own below, so it can still be found alone as ŞAFT-İ9.
        run(u"UPDATE STOK SET OZELALAN1='0 986 452 041' WHERE ID IN (:I, :J)"_s,
            {{u"I"_s, m_ids[3]}, {u"J"_s, m_ids[4]}});
        run(u"UPDATE STOK SET KOD='ŞAFT-İ9' WHERE ID=:I"_s, {{u"I"_s, m_ids[3]}});
        run(u"UPDATE STOK SET KOD=:K WHERE ID=:I"_s, {{u"K"_s, u"ışık-12"_s}, {u"I"_s, m_ids[5]}});
        run(u"UPDATE STOK SET KOD=:K, OZELALAN1=:O, OZELALAN6=NULL WHERE ID=:I"_s,
            {{u"K"_s, u"ÇÖĞÜŞ/İ9"_s}, {u"O"_s, u"ölçü 55-ğ"_s}, {u"I"_s, m_ids[6]}});
        // With separators ignored, the line "FR-1001/A 2" equals this code, while it can also be
        // read as two of FR-1001/A. The tests of double readings rest on this row.
        run(u"UPDATE STOK SET KOD='FR-1001/A2' WHERE ID=:I"_s, {{u"I"_s, m_ids[7]}});
        run(u"UPDATE STOK SET KOD='YAG-5W30' WHERE ID=:I"_s, {{u"I"_s, m_ids[8]}});
    }

    int basketRows() { return scalar(u"SELECT COUNT(*) FROM TVK_BASKET"_s).toInt(); }
    // Looks up by product without a customer, which is enough because SetUp emptied the table and
    // the tests write for the demo customer.
    double basketQuantity(int product)
    {
        return scalar(u"SELECT MIKTAR FROM TVK_BASKET WHERE STOKID=:S"_s, {{u"S"_s, product}})
            .toDouble();
    }
    // ISKONTOLUSU of the search procedure for the product: what the product detail would put.
    double searchedPrice(int product)
    {
        Data::ProcedureCall call(u"reklamsearch;1"_s);
        call.in(u"carigrupid"_s, demoCustomerId()).in(u"SFIELD"_s, product);
        Data::ResultSet row;
        Common::Error error;
        // An EXPECT, since the ASSERT macros return without a value and can't be used in a
        // function that returns a double.
        EXPECT_TRUE(m_dm.callProcedure(call, row, error)) << error.text.toStdString();
        return row.at(0, row.fieldIndex(u"ISKONTOLUSU"_s)).toDouble();
    }

    // Shared by the basket, the order and the window of a test. It hands out the queued answers
    // and records what was shown, so a test can also check that nothing was said.
    ScriptedDialogs m_dialogs;
    // Counts the basket's change announcements. It takes part only in tests that pass it to their
    // Basket.
    RecordingBasketEvents m_basketEvents;
    QList<int> m_ids;
};

// One pasted line and the single preview line it must give. The name becomes part of the test's
// name, so it keeps to letters, digits and underscores and must be unique.
struct PasteCase
{
    const char *name;
    const char *line;
    State state;
    int product;     // index into m_ids; -1 none
    double quantity; // 0: not valid
};

// WithParamInterface adds the parameter to a fixture that already derives from the test class, so
// each case gets its own SetUp and its own prepared products.
class PastedLine : public QuickOrderErp, public ::testing::WithParamInterface<PasteCase>
{};

// Checks the product and the quantity separately, because a line can have one without the other:
// "FR-1001/A\tabc" has its product and price but no usable quantity, "YOKBOYLEKOD-1\t1" has a
// quantity but no product.
TEST_P(PastedLine, IsLookedUpAndChecked)
{
    const PasteCase &c = GetParam();
    Orders::Basket basket(m_dialogs, m_dm);
    QuickOrder order(m_dialogs, m_dm, basket);
    ASSERT_TRUE(order.setText(QString::fromUtf8(c.line)))
        << m_dialogs.texts().join(u'\n').toStdString();
    ASSERT_EQ(order.lines().size(), 1);
    const QuickOrderLine &line = order.lines().constFirst();
    EXPECT_EQ(line.state(), c.state) << line.note().toStdString();
    // Bad quantities with a known product come through here too, so the product and its price must
    // be filled in even when the line can't be added.
    if (c.product >= 0) {
        ASSERT_NE(line.product(), nullptr);
        EXPECT_EQ(line.product()->id, m_ids[c.product]);
        ASSERT_TRUE(line.price.has_value());
        // The expected price is asked from the search procedure at run time instead of being
        // written down, so the test doesn't depend on the seeded prices.
        EXPECT_DOUBLE_EQ(line.price->price, searchedPrice(m_ids[c.product]));
    }
    // A case with quantity 0 expects a refusal, and then the line must explain itself in its note.
    if (c.quantity > 0) {
        ASSERT_TRUE(line.quantity.has_value());
        EXPECT_DOUBLE_EQ(*line.quantity, c.quantity);
    } else {
        EXPECT_FALSE(line.note().isEmpty());
    }
    // Problems of a single line belong in its note; a message box for them would fail here.
    EXPECT_TRUE(m_dialogs.texts().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
}

// Codes match without regard to case and separators, so fr1001a finds FR-1001/A. Turkish letters
// fold among themselves, so IŞIK12 and İŞİK 12 both find ışık-12, but ISIK12 doesn't, since S is
// not Ş. A line without a quantity means 1, and "7700 500 155" is one OEM number with quantity 1,
// not 155 of "7700 500". Zero, negative, huge (1e9) and non-numeric quantities keep the product
// but are refused.
INSTANTIATE_TEST_SUITE_P(
    QuickOrder,
    PastedLine,
    ::testing::Values(
        PasteCase{"code_tab", "FR-1001/A\t3", State::Found, 0, 3},
        PasteCase{"code_semicolon_lower_case_no_separators", "fr1001a;2", State::Found, 0, 2},
        PasteCase{"code_comma_blank", "FR-1001/A, 4", State::Found, 0, 4},
        PasteCase{"code_blanks", "FR-1001/A   5", State::Found, 0, 5},
        PasteCase{"no_quantity_means_one", "FR-1001/A", State::Found, 0, 1},
        PasteCase{"decimal_comma", "YAG-5W30\t1,5", State::Found, 8, 1.5},
        PasteCase{"decimal_point", "YAG-5W30;2.5", State::Found, 8, 2.5},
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

// --- traps: what a dealer's list may hold that a careless reader gets wrong -------------------

struct LineExpect
{
    State state;
    QString note;    // exactly; empty: none
    int product;     // index into m_ids; -1 none
    double quantity; // 0: no valid quantity
    // The default lets the pasted and text cases end after the quantity; the workbook cases fill
    // it in to show that skipped rows don't shift the numbering.
    int row = 0;     // the sheet row it came from; 0: not checked
};

using BasketExpect = std::vector<std::pair<int, double>>; // product index, quantity

// The preview's lines, each with its state and note, and the basket after "Sepete Ekle".
class QuickOrderPreview : public QuickOrderErp
{
protected:
    // Checks the preview first and then adds it to the basket itself, so it changes the order and
    // is meant to be the last step of a test. The order's basket must be empty beforehand, or the
    // row count at the end won't match.
    void expectPreviewAndBasket(QuickOrder &order,
                                const std::vector<LineExpect> &lines,
                                const BasketExpect &expectedBasket)
    {
        // Fatal, because the loop reads order.lines() by the indexes of the expected list.
        ASSERT_EQ(order.lines().size(), qsizetype(lines.size()));
        for (size_t i = 0; i < lines.size(); ++i) {
            const QuickOrderLine &line = order.lines().at(qsizetype(i));
            const LineExpect &expected = lines.at(i);
            // Names the line, counted from 1, in the failures below, which otherwise would all
            // point to the same source lines.
            SCOPED_TRACE("line " + std::to_string(i + 1));
            if (expected.row > 0) {
                EXPECT_EQ(line.entry.number, expected.row);
            }
            EXPECT_EQ(line.state(), expected.state);
            EXPECT_EQ(line.note(), expected.note);
            // The note is read a second time through the model, so that what the grid shows can't
            // drift from what the line holds.
            EXPECT_EQ(order.index(int(i), QuickOrder::ColNote).data().toString(), expected.note);
            if (expected.product >= 0) {
                ASSERT_NE(line.product(), nullptr);
                EXPECT_EQ(line.product()->id, m_ids[expected.product]);
            }
            // An expected 0 leaves the quantity unchecked; the state and the note already say why
            // the line is refused.
            if (expected.quantity > 0) {
                ASSERT_TRUE(line.quantity.has_value());
                EXPECT_DOUBLE_EQ(*line.quantity, expected.quantity);
            }
        }
        // The outcome isn't checked, since some cases have nothing to add. The table's contents
        // decide.
        order.addToBasket();
        // The count together with the quantities below shows that no refused line slipped in. Two
        // lines of one product share a row, so it counts products, not lines.
        EXPECT_EQ(basketRows(), int(expectedBasket.size()));
        for (const auto &[product, quantity] : expectedBasket)
            EXPECT_DOUBLE_EQ(basketQuantity(m_ids[product]), quantity) << "product " << product;
    }
};

// One list with the lines and the basket it must give. The content is written as UTF-8 here and
// converted when the case asks for a UTF-16 file.
struct TrapCase
{
    const char *name;
    const char *fileName; // nullptr: pasted
    const char *content;  // UTF-8
    bool utf16;           // written as UTF-16 with its byte order mark
    std::vector<LineExpect> lines;
    BasketExpect basket;
};

// GoogleTest finds this overload by the argument's type and prints the name in failures instead of
// dumping the struct's bytes.
void PrintTo(const TrapCase &c, std::ostream *out)
{
    *out << c.name;
}

// Combines the preview and basket check with a case table, so each list runs against a fresh
// database and an empty basket.
class ListTrap : public QuickOrderPreview, public ::testing::WithParamInterface<TrapCase>
{};

// The preview says what it read, line by line; only what it could take reaches the basket.
TEST_P(ListTrap, PreviewSaysWhatItReadAndOnlyThatIsAdded)
{
    const TrapCase &c = GetParam();
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    QuickOrder order(m_dialogs, m_dm, basket);
    const QString content = QString::fromUtf8(c.content);
    // The same kind of content can behave differently by its way in: a barcode and a quantity
    // pasted with a tab are accepted, while "8690000000017;2" from a CSV file waits for the
    // quantity column to be chosen.
    if (c.fileName) {
        const QString file = m_dir.filePath(QString::fromUtf8(c.fileName));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (c.utf16) {
            // FF FE is the little-endian byte order mark. The length is given because these are
            // raw bytes, not text to be measured.
            out.write("\xFF\xFE", 2);
            // utf16() gives the string's units in the machine's byte order, which has to agree
            // with the mark above. size() counts units of two bytes, hence the doubling.
            out.write(reinterpret_cast<const char *>(content.utf16()), content.size() * 2);
        } else {
            out.write(content.toUtf8());
        }
        // Closing flushes the buffered bytes; loadFile opens the file by its name and would
        // otherwise see it short or empty.
        out.close();
        ASSERT_TRUE(order.loadFile(file)) << m_dialogs.texts().join(u'\n').toStdString();
    } else {
        ASSERT_TRUE(order.setText(content)) << m_dialogs.texts().join(u'\n').toStdString();
    }
    expectPreviewAndBasket(order, c.lines, c.basket);
}

// Doubt is reported, not resolved by a guess. "FR-1001/A;120,50;3" has two numeric columns and no
// headings, so no quantity is taken; with the heading Adet the 3 is chosen over the price. "1.000"
// may be 1000 or 1 and "2.500" may be 2500 or 2,5, so both are refused with the two readings in
// the note. 1,5 is refused for a product sold in pieces and accepted for litres. "8,69E+12" is no
// longer the full code, so the line is unreadable. A bad first row, "FR-1001/A;x", stays a line
// and isn't mistaken for headings.
INSTANTIATE_TEST_SUITE_P(
    QuickOrder,
    ListTrap,
    ::testing::Values(
        TrapCase{"headings_pick_the_quantity_not_the_price",
                 nullptr,
                 "Parça Kodu\tBirim Fiyat\tAdet\nFR-1001/A\t120,50\t3",
                 false,
                 {{State::Found, {}, 0, 3}},
                 {{0, 3}}},
        TrapCase{"headings_without_turkish_letters",
                 "liste.csv",
                 "KOD;MIKTAR\nFR-1001/A;4",
                 false,
                 {{State::Found, {}, 0, 4}},
                 {{0, 4}}},
        TrapCase{"order_quantity_heading",
                 nullptr,
                 "Ürün Kodu\tSipariş Adedi\nFR-1001/A\t5",
                 false,
                 {{State::Found, {}, 0, 5}},
                 {{0, 5}}},
        TrapCase{"title_and_sep_line_above_the_headings",
                 "liste.csv",
                 "sep=;\nAvrel Sipariş Listesi\nStok Kodu;Miktarı\nFR-1001/A;2\n",
                 false,
                 {{State::Found, {}, 0, 2}},
                 {{0, 2}}},
        TrapCase{"code_column_without_quantity_column",
                 "liste.csv",
                 "Ürün Kodu;Açıklama\nFR-1001/A;acil",
                 false,
                 {{State::BadQuantity, Orders::QuantityColumnNotChosenNote, 0, 0}},
                 {}},
        TrapCase{"unit_values_are_not_headings",
                 "liste.csv",
                 "FR-1001/A;2;ADET",
                 false,
                 {{State::BadQuantity, Orders::QuantityColumnNotChosenNote, 0, 0}},
                 {}},
        TrapCase{"two_numeric_columns_without_headings",
                 "liste.csv",
                 "FR-1001/A;120,50;3",
                 false,
                 {{State::BadQuantity, Orders::QuantityColumnNotChosenNote, 0, 0}},
                 {}},
        TrapCase{"barcode_and_quantity_without_headings",
                 "liste.csv",
                 "8690000000017;2",
                 false,
                 {{State::BadQuantity, Orders::QuantityColumnNotChosenNote, 1, 0}},
                 {}},
        TrapCase{"first_row_is_not_dropped_for_a_bad_quantity",
                 "liste.csv",
                 "FR-1001/A;x\n8690000000017;3",
                 false,
                 {{State::BadQuantity, Orders::QuantityNotNumberNote.arg(u"x"_s), 0, 0},
                  {State::Found, {}, 1, 3}},
                 {{1, 3}}},
        TrapCase{"thousands_point",
                 nullptr,
                 "FR-1001/A\t1.000\n8690000000017\t2",
                 false,
                 {{State::BadQuantity,
                   Orders::QuantityThousandsNote.arg(u"1.000"_s, u"1000"_s, u"1"_s),
                   0,
                   0},
                  {State::Found, {}, 1, 2}},
                 {{1, 2}}},
        TrapCase{"thousands_comma",
                 "liste.csv",
                 "FR-1001/A;1,000",
                 false,
                 {{State::BadQuantity,
                   Orders::QuantityThousandsNote.arg(u"1,000"_s, u"1000"_s, u"1"_s),
                   0,
                   0}},
                 {}},
        TrapCase{"thousands_or_two_and_a_half",
                 nullptr,
                 "YAG-5W30 2.500",
                 false,
                 {{State::BadQuantity,
                   Orders::QuantityThousandsNote.arg(u"2.500"_s, u"2500"_s, u"2,5"_s),
                   8,
                   0}},
                 {}},
        TrapCase{"fraction_of_pieces",
                 nullptr,
                 "FR-1001/A\t1,5",
                 false,
                 {{State::BadQuantity, Orders::FractionForPieceNote.arg(u"ADET"_s, u"1,5"_s), 0, 0}},
                 {}},
        TrapCase{"fraction_of_litres",
                 nullptr,
                 "YAG-5W30\t1,5",
                 false,
                 {{State::Found, {}, 8, 1.5}},
                 {{8, 1.5}}},
        TrapCase{"non_breaking_space_separates",
                 nullptr,
                 "8690000000017\u00a02",
                 false,
                 {{State::Found, {}, 1, 2}},
                 {{1, 2}}},
        TrapCase{"tab_separated_text_file",
                 "liste.txt",
                 "FR-1001/A\t2\n8690000000017\t3\n",
                 false,
                 {{State::Found, {}, 0, 2}, {State::Found, {}, 1, 3}},
                 {{0, 2}, {1, 3}}},
        TrapCase{"empty_column_between_code_and_quantity",
                 nullptr,
                 "FR-1001/A\t\t3",
                 false,
                 {{State::Found, {}, 0, 3}},
                 {{0, 3}}},
        TrapCase{"whole_line_and_code_with_quantity_both_match",
                 nullptr,
                 "FR-1001/A 2",
                 false,
                 {{State::Ambiguous, Orders::TwoReadingsNote, -1, 0}},
                 {}},
        TrapCase{"whole_line_only",
                 nullptr,
                 "7700 500 155",
                 false,
                 {{State::Found, {}, 2, 1}},
                 {{2, 1}}},
        TrapCase{"utf16_text_file",
                 "liste.csv",
                 "Ürün Kodu;Miktar\r\nŞAFT-İ9;2\r\n",
                 true,
                 {{State::Found, {}, 3, 2}},
                 {{3, 2}}},
        TrapCase{"exponent_form_code",
                 "liste.csv",
                 "Ürün Kodu;Miktar\n8,69E+12;2",
                 false,
                 {{State::Unreadable, Orders::CodeExponentNote.arg(u"8,69E+12"_s), -1, 0}},
                 {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A file that leaves the quantity in doubt adds nothing until the dealer names its column.
TEST_F(QuickOrderErp, QuantityColumnIsTheDealersChoice)
{
    const QString file = m_dir.filePath(u"liste.csv"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Columns B and C could both hold the quantity: B has 120,50 and 45, C has 3 and x. Without
    // headings nothing tells them apart.
    out.write("FR-1001/A;120,50;3\n8690000000017;45;x\n");
    out.close();
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    QuickOrder order(m_dialogs, m_dm, basket);
    ASSERT_TRUE(order.loadFile(file));
    EXPECT_EQ(order.source(), u"liste.csv"_s);
    EXPECT_EQ(order.notice(), Orders::QuantityColumnNotice);
    ASSERT_EQ(order.quantityColumns().size(), 2);
    // A column without a heading is named by its letter, as in a spreadsheet. A holds the codes,
    // so the choices begin with B.
    EXPECT_EQ(order.quantityColumns().at(0).caption, u"B sütunu"_s);
    EXPECT_EQ(order.addableCount(), 0);
    // With the column unchosen, adding must end here with its own outcome.
    EXPECT_EQ(order.addToBasket(), QuickOrder::AddOutcome::NothingToAdd);

    // Column C: the first line now has 3, the second has x and names it in its note.
    order.setQuantityColumn(order.quantityColumns().at(1).column);
    EXPECT_EQ(order.lines().at(0).state(), State::Found);
    EXPECT_DOUBLE_EQ(*order.lines().at(0).quantity, 3);
    EXPECT_EQ(order.lines().at(1).state(), State::BadQuantity);
    EXPECT_EQ(order.lines().at(1).note(), Orders::QuantityNotNumberNote.arg(u"x"_s));

    // Declaring that there is no quantity column makes each line count as one, so the line with x
    // becomes addable too.
    order.setQuantityColumn(QuickOrder::NoQuantityColumn);
    EXPECT_EQ(order.addableCount(), 2);
    EXPECT_DOUBLE_EQ(*order.lines().at(1).quantity, 1);

    // Going back to column C must bring back 3 and the refusal of x, so changing the column has to
    // start from the cells as read, not from the previous choice. The basket then gets one row.
    order.setQuantityColumn(order.quantityColumns().at(1).column);
    ASSERT_EQ(order.addToBasket(), QuickOrder::AddOutcome::Added);
    EXPECT_EQ(basketRows(), 1);
    EXPECT_DOUBLE_EQ(basketQuantity(m_ids[0]), 3);
}

// A line read two ways offers both; the dealer's choice decides the product and the quantity.
TEST_F(QuickOrderErp, EitherReadingOfALineCanBeChosen)
{
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    QuickOrder order(m_dialogs, m_dm, basket);
    // The same line twice, so that each of its two readings can be chosen once within one order.
    ASSERT_TRUE(order.setText(u"FR-1001/A 2\nFR-1001/A 2"_s));
    ASSERT_EQ(order.lines().at(0).candidates.size(), 2);
    // The reading of the whole line as a code comes first (A2), the reading as code and quantity
    // second (A). choose takes the line and then the position in this list, so the order matters.
    EXPECT_EQ(order.lines().at(0).candidates.at(0).id, m_ids[7]);
    EXPECT_EQ(order.lines().at(0).candidates.at(1).id, m_ids[0]);
    ASSERT_TRUE(order.choose(0, 0));
    ASSERT_TRUE(order.choose(1, 1));
    EXPECT_EQ(order.lines().at(0).state(), State::Found);
    // The quantity follows the reading: as the code FR-1001/A2 the line has none written and means
    // 1; as FR-1001/A its last part is the quantity 2.
    EXPECT_DOUBLE_EQ(*order.lines().at(0).quantity, 1);
    EXPECT_DOUBLE_EQ(*order.lines().at(1).quantity, 2);
    ASSERT_EQ(order.addToBasket(), QuickOrder::AddOutcome::Added);
    EXPECT_DOUBLE_EQ(basketQuantity(m_ids[7]), 1);
    EXPECT_DOUBLE_EQ(basketQuantity(m_ids[0]), 2);
}

// Without the mark the bytes of this text alternate between a character and a zero. The file must
// be refused as a whole, with a message that names it, rather than be read as garbled codes.
TEST_F(QuickOrderErp, Utf16WithoutItsMarkIsRefusedSayingSo)
{
    const QString file = m_dir.filePath(u"liste.txt"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const QString text = u"FR-1001/A\t2\r\n"_s;
    out.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    out.close();
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    QuickOrder order(m_dialogs, m_dm, basket);
    EXPECT_FALSE(order.loadFile(file));
    EXPECT_EQ(m_dialogs.lastMessage(), Orders::Utf16WithoutMarkMessage.arg(u"liste.txt"_s));
}

// --- workbooks written by other programs --------------------------------------------------------

struct WorkbookCase
{
    const char *name;
    const char *file;   // under tests/data
    const char *source; // what the preview names
    std::vector<LineExpect> lines;
    BasketExpect basket;
};

void PrintTo(const WorkbookCase &c, std::ostream *out)
{
    *out << c.name;
}

// Runs workbooks kept under tests/data, since their cell forms come from the programs that wrote
// them and not from the project's own export.
class ForeignWorkbook : public QuickOrderPreview, public ::testing::WithParamInterface<WorkbookCase>
{};

TEST_P(ForeignWorkbook, ReadsTheActiveSheetAndFlagsWhatItCannotTake)
{
    const WorkbookCase &c = GetParam();
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    QuickOrder order(m_dialogs, m_dm, basket);
    // B2B_SOURCE_DIR has to be a string literal, since it is joined to the path by literal
    // concatenation at compile time.
    ASSERT_TRUE(
        order.loadFile(QStringLiteral(B2B_SOURCE_DIR "/tests/data/") + QString::fromUtf8(c.file)))
        << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(order.source(), QString::fromUtf8(c.source));
    // The headings settle the quantity column, so the dealer isn't asked.
    EXPECT_TRUE(order.quantityColumns().isEmpty());
    expectPreviewAndBasket(order, c.lines, c.basket);
}

// The last number of a line is its sheet row: in the first workbook the list starts at row 3,
// below a title and the headings. Product 1 appears there twice, with 3 and with 1, and ends as
// one basket row of 4. A formula without a stored value and a date in the quantity column are
// refused though the product is known. 1.23456789012346e+16 stands for a 17-digit number of which
// only 15 digits are left, so the code is unreadable and isn't looked up with made-up digits.
INSTANTIATE_TEST_SUITE_P(
    QuickOrder,
    ForeignWorkbook,
    ::testing::Values(
        // A hidden first sheet, the second active; a merged title over the headings; inline
        // strings; a formula without a value; a date; a barcode and a short code kept as numbers.
        WorkbookCase{"openpyxl",
                     "quickorder-openpyxl.xlsx",
                     "quickorder-openpyxl.xlsx, \"Sipariş\" sayfası",
                     {{State::Found, {}, 0, 2, 3},
                      {State::Found, {}, 1, 3, 4},
                      {State::BadQuantity, Orders::FormulaNote, 2, 0, 5},
                      {State::BadQuantity, Orders::DateQuantityNote.arg(u"01.03.2024"_s), 0, 0, 6},
                      {State::Unreadable,
                       Orders::CodeDigitsLostNote.arg(u"1.23456789012346e+16"_s),
                       -1,
                       0,
                       7},
                      {State::Found, {}, 1, 1, 8},
                      {State::Unreadable, Orders::MergedNote, -1, 0, 9},
                      {State::NotFound, Orders::CodeKeptAsNumberNote, -1, 0, 10}},
                     {{0, 2}, {1, 4}}},
        // Shared strings with a rich-text code, a formula with its value, a date, a barcode kept
        // as a number and a code merged over two rows.
        WorkbookCase{"libreoffice_calc",
                     "quickorder-libreoffice.xlsx",
                     "quickorder-libreoffice.xlsx, \"Sipariş\" sayfası",
                     {{State::Found, {}, 0, 2, 2},
                      {State::Found, {}, 1, 3, 3},
                      {State::BadQuantity, Orders::DateQuantityNote.arg(u"01.03.2024"_s), 2, 0, 4},
                      {State::Found, {}, 3, 1, 5},
                      {State::Unreadable, Orders::MergedNote, -1, 0, 6}},
                     {{0, 2}, {1, 3}, {3, 1}}}),
    [](const auto &info) { return std::string(info.param.name); });

// --- the quick order's own workbooks -------------------------------------------------------------

TEST_F(QuickOrderErp, TemplateAndFailedLinesReadBack)
{
    // The chosen name has no ending, and the export must add .xlsx and return the name it really
    // wrote. The failed-lines file below already has the ending and must come back unchanged.
    const QString templateFile = m_dir.filePath(u"sablon"_s);
    m_dialogs.answerSaveFile(templateFile);
    ASSERT_EQ(Orders::QuickOrderExport::saveTemplate(m_dialogs), templateFile + u".xlsx"_s);
    const Reports::SheetReadResult empty = Reports::readActiveSheet(templateFile + u".xlsx"_s, 10);
    ASSERT_TRUE(empty.sheet.has_value());
    // The template holds nothing but its heading row, so a dealer can fill it in from the second
    // row.
    ASSERT_EQ(empty.sheet->rows.size(), 1);
    EXPECT_EQ(empty.sheet->rows.at(0).cells.value(0).text, Orders::CodeCaption);
    EXPECT_EQ(empty.sheet->rows.at(0).cells.value(1).text, Orders::QuantityCaption);

    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    QuickOrder order(m_dialogs, m_dm, basket);
    // One good line, one unknown code and one doubtful quantity: the report must hold the last two
    // and leave the first out.
    ASSERT_TRUE(order.setText(u"FR-1001/A\t2\n0042\t1\nFR-1001/A\t1.000"_s));
    const QString failedFile = m_dir.filePath(u"hatali.xlsx"_s);
    m_dialogs.answerSaveFile(failedFile);
    ASSERT_EQ(Orders::QuickOrderExport::saveFailedLines(m_dialogs, order.lines()), failedFile);
    const Reports::SheetReadResult failed = Reports::readActiveSheet(failedFile, 10);
    ASSERT_TRUE(failed.sheet.has_value());
    // The heading row and the two failed lines.
    ASSERT_EQ(failed.sheet->rows.size(), 3);
    // The captions as written, not through their constants: one of them once shared its name
    // with another caption, and the linker kept the other's text for both.
    const QStringList captions{u"Satır"_s, u"Ürün Kodu"_s, u"Miktar"_s, u"Durum"_s, u"Açıklama"_s};
    for (int column = 0; column < captions.size(); ++column)
        EXPECT_EQ(failed.sheet->rows.at(0).cells.value(column).text, captions.at(column)) << column;
    const QMap<int, Reports::SheetCell> zeros = failed.sheet->rows.at(1).cells;
    // The line's number in the dealer's list, not its position in the report: 0042 was the second
    // line and is the first one reported.
    EXPECT_EQ(zeros.value(0).text, u"2"_s);
    EXPECT_EQ(zeros.value(1).text, u"0042"_s); // a code of digits keeps its zeros
    EXPECT_EQ(zeros.value(3).text, Orders::LineNotFound);
    const QMap<int, Reports::SheetCell> doubt = failed.sheet->rows.at(2).cells;
    EXPECT_EQ(doubt.value(2).text, u"1.000"_s); // as the dealer wrote it
    EXPECT_EQ(doubt.value(3).text, Orders::LineBadQuantity);
    EXPECT_EQ(doubt.value(4).text, order.lines().at(2).note());

    // The report is a list the quick order reads back, lines and doubts alike.
    ASSERT_TRUE(order.loadFile(failedFile));
    // The heading row isn't counted as a line, and the extra columns Satır, Durum and Açıklama
    // don't confuse the choice of the code and quantity columns.
    ASSERT_EQ(order.lines().size(), 2);
    EXPECT_EQ(order.lines().at(0).entry.code, u"0042"_s);
    EXPECT_EQ(order.lines().at(1).note(),
              Orders::QuantityThousandsNote.arg(u"1.000"_s, u"1000"_s, u"1"_s));

    // Nothing to report: said, no file asked for.
    ASSERT_TRUE(order.setText(u"FR-1001/A\t2"_s));
    EXPECT_TRUE(Orders::QuickOrderExport::saveFailedLines(m_dialogs, order.lines()).isEmpty());
    EXPECT_EQ(m_dialogs.lastMessage(), Orders::NoFailedLinesMessage);
}

TEST_F(QuickOrderErp, BadListsGetOneMessageAndTakeNothing)
{
    Orders::Basket basket(m_dialogs, m_dm);
    QuickOrder order(m_dialogs, m_dm, basket);
    // A good list goes in first, so that the checks at the end have something that a refused list
    // could have wiped out.
    ASSERT_TRUE(order.setText(u"FR-1001/A\t2"_s));

    // Blanks, tabs and line ends alone count as an empty list, which gets a message instead of an
    // empty preview.
    EXPECT_FALSE(order.setText(u"  \n\t\n"_s));
    EXPECT_EQ(m_dialogs.lastMessage(), Orders::EmptyListMessage);

    QString huge;
    // Builds 100000 distinct, well-formed lines, so the number of lines is the only ground for
    // refusing them. The message must state that number.
    for (int i = 0; i < 100000; ++i)
        huge += u"KOD%1\t1\n"_s.arg(i);
    EXPECT_FALSE(order.setText(huge));
    EXPECT_TRUE(m_dialogs.lastMessage().contains(u"100000 satır"_s))
        << m_dialogs.lastMessage().toStdString();

    const QString binary = m_dir.filePath(u"resim.xlsx"_s);
    QFile file(binary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the data contains zero bytes, at which a plain C string would
    // end: 8 bytes of PNG signature, 4 of length and 4 of IHDR make 16.
    file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    file.close();
    EXPECT_FALSE(order.loadFile(binary));
    EXPECT_EQ(m_dialogs.lastMessage(), Orders::NotWorkbookMessage.arg(u"resim.xlsx"_s));
    const QString binaryCsv = m_dir.filePath(u"resim.csv"_s);
    // The same bytes under another ending: as .xlsx they are reported as no workbook, as .csv as
    // no text. QFile::copy doesn't overwrite, so the target name must be unused.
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
    QuickOrder order(m_dialogs, m_dm, basket);
    // The separator has to be worked out per file. In the first, the semicolon separates and the
    // comma is the decimal sign, so 1,5 stays one value; in the second, the comma separates, the
    // point is the decimal sign and the code stands in quotes.
    for (const QByteArray &text :
         {QByteArray("Ürün Kodu;Miktar\r\nFR-1001/A;1,5\r\n8690000000017;2\r\n"),
          QByteArray("Kod,Adet\n\"FR-1001/A\",1.5\n8690000000017,2\n")}) {
        const QString file = m_dir.filePath(u"liste.csv"_s);
        QFile out(file);
        // Both rounds write to the same name, so the second must cut off what the first left.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
        out.close();
        ASSERT_TRUE(order.loadFile(file)) << m_dialogs.texts().join(u'\n').toStdString();
        ASSERT_EQ(order.lines().size(), 2) << text.constData();
        EXPECT_EQ(order.lines().at(0).product()->id, m_ids[0]);
        // A is sold in pieces, so 1.5 can't be ordered, yet the number read is kept on the line. A
        // filled quantity therefore doesn't mean that the line can be added; the state decides
        // that.
        EXPECT_DOUBLE_EQ(*order.lines().at(0).quantity, 1.5);
        EXPECT_EQ(order.lines().at(1).product()->id, m_ids[1]);
        EXPECT_DOUBLE_EQ(*order.lines().at(1).quantity, 2);
    }
}

// The button pressed when products are already in the basket, and the first product's quantity and
// the row count that must follow.
struct AnswerCase
{
    const char *name;
    ScriptedDialogs::Button answer;
    double expectedFirst; // quantity of the product that was in the basket with 4
    int expectedRows;
};

class AlreadyInBasket : public QuickOrderErp, public ::testing::WithParamInterface<AnswerCase>
{};

TEST_P(AlreadyInBasket, AsksOnceForAllSuchLines)
{
    const AnswerCase &c = GetParam();
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    // Puts two products into the basket beforehand with 4 each. The amount is quantity times
    // price, 4 × 10 = 40.
    for (int product : {m_ids[0], m_ids[1]}) {
        Orders::BasketRowWrite row;
        row.customerId = demoCustomerId();
        row.productId = product;
        row.quantity = 4;
        row.price = 10;
        row.amount = 40;
        ASSERT_TRUE(basket.write(row));
    }
    QuickOrder order(m_dialogs, m_dm, basket);
    // Five lines for the possible fates: two products already in the basket, one new product, one
    // unknown code and one bad quantity.
    ASSERT_TRUE(order.setText(
        u"FR-1001/A\t2\n8690000000017\t3\n7700500155\t1\nYOKKOD\t1\nFR-1001/A\tabc"_s));
    m_dialogs.answer(c.answer);
    // Taken after the two rows above were written, so that only what addToBasket announces is
    // compared.
    const int changes = m_basketEvents.changes;

    const QuickOrder::AddOutcome outcome = order.addToBasket();

    // Two lines meet products already in the basket, but one question covers both and names how
    // many there are.
    ASSERT_EQ(m_dialogs.questions().size(), 1);
    EXPECT_TRUE(m_dialogs.questions().constFirst().text.contains(u"2 ürün"_s));
    // The buttons say what they do; none of them is a Yes or No to be guessed.
    EXPECT_EQ(m_dialogs.questions().constFirst().choices,
              (QStringList{u"Ekle"_s, u"Değiştir"_s, u"İptal"_s}));
    EXPECT_EQ(basketRows(), c.expectedRows);
    EXPECT_DOUBLE_EQ(basketQuantity(m_ids[0]), c.expectedFirst);
    if (outcome == QuickOrder::AddOutcome::Added) {
        EXPECT_DOUBLE_EQ(basketQuantity(m_ids[2]), 1);
        // The new row must carry the price the search gives, not the 10 used for the rows prepared
        // above.
        const double price = searchedPrice(m_ids[2]);
        EXPECT_DOUBLE_EQ(scalar(u"SELECT FIYAT FROM TVK_BASKET WHERE STOKID=:S"_s,
                                {{u"S"_s, m_ids[2]}})
                             .toDouble(),
                         price);
        EXPECT_EQ(scalar(u"SELECT ONAY FROM TVK_BASKET WHERE STOKID=:S"_s, {{u"S"_s, m_ids[2]}})
                      .toInt(),
                  1);
        // The lines not added stay to be corrected; the counter was refreshed.
        ASSERT_EQ(order.lines().size(), 2);
        EXPECT_EQ(order.lines().at(0).state(), State::NotFound);
        EXPECT_EQ(order.lines().at(1).state(), State::BadQuantity);
        EXPECT_EQ(m_basketEvents.changes, changes + 1); // once, after the commit
        // The basket's own dataset shows the two old products and the new one, so it was read
        // again after the write.
        EXPECT_EQ(basket.dataset().recordCount(), 3);
    } else {
        // Cancelling abandons the whole addition: the new product isn't written either, and all
        // five lines stay in the preview.
        EXPECT_EQ(order.lines().size(), 5);
        EXPECT_EQ(m_basketEvents.changes, changes);
    }
}

// The dialog's Yes, No and Cancel stand for Ekle, Değiştir and İptal. The first product has 4 in
// the basket and 2 in the list: adding gives 6, replacing gives 2, cancelling leaves 4. The third
// row is the new product, which cancelling leaves out.
INSTANTIATE_TEST_SUITE_P(
    QuickOrder,
    AlreadyInBasket,
    ::testing::Values(AnswerCase{"ekle_adds_the_quantities", ScriptedDialogs::Button::Yes, 6, 3},
                      AnswerCase{"degistir_replaces_them", ScriptedDialogs::Button::No, 2, 3},
                      AnswerCase{"iptal_adds_nothing", ScriptedDialogs::Button::Cancel, 4, 2}),
    [](const auto &info) { return std::string(info.param.name); });

// Makes the basket procedure fail after some of its calls have succeeded, to show that the
// addition is one transaction: the basket, the preview and the announcements must be as if nothing
// had been tried.
TEST_F(QuickOrderErp, AFailureHalfWayLeavesTheBasketAsItWas)
{
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    Orders::BasketRowWrite row;
    row.customerId = demoCustomerId();
    row.productId = m_ids[0];
    row.quantity = 4;
    row.price = 10;
    row.amount = 40;
    ASSERT_TRUE(basket.write(row));
    const Data::StandIn real = *m_dm.standIns().find(Orders::BasketProcedure);
    m_dm.standIns().add(Orders::BasketProcedure,
                        [real, calls = 0](sqlite3 *db,
                                          const Data::ProcedureCall &call,
                                          Data::ResultSet &result,
                                          Common::Error &error) mutable {
                            // The first two calls reach the real procedure, so there is written
                            // data to undo when the third fails. The basket.write above ran before
                            // the exchange and isn't counted. The count lives in the lambda, which
                            // is why it is mutable.
                            if (++calls == 3) {
                                error = Common::Error{u"sepet satırı yazılamadı"_s, call.name()};
                                return false;
                            }
                            return real(db, call, result, error);
                        });
    QuickOrder order(m_dialogs, m_dm, basket);
    ASSERT_TRUE(order.setText(u"FR-1001/A\t2\n8690000000017\t3\n7700500155\t1"_s));
    // The first product is already in the basket, so addToBasket asks before it writes; without
    // this answer the failing call wouldn't be reached.
    m_dialogs.answerYes();
    const int changes = m_basketEvents.changes;

    EXPECT_EQ(order.addToBasket(), QuickOrder::AddOutcome::Failed);

    EXPECT_EQ(m_dialogs.errors().constLast(), Orders::BasketUnchangedMessage);
    EXPECT_EQ(basketRows(), 1);
    // Still 4: the 2 to be added to it must have been undone with the rest.
    EXPECT_DOUBLE_EQ(basketQuantity(m_ids[0]), 4);
    EXPECT_EQ(order.lines().size(), 3);
    EXPECT_EQ(m_basketEvents.changes, changes); // rolled back: nothing to announce
}

} // namespace

// --- the window -------------------------------------------------------------------------------

#include "orders/quickorderform.h"
#include "support/screenshot.h"
#include "widgets/grid/datagrid.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

TEST_F(QuickOrderErp, WindowPreviewsPicksScansAndAdds)
{
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    Orders::TQuickOrderForm form(m_dialogs, m_dm, basket);
    form.show();
    // One line that can be added, one code that fits two products, one unknown code and one zero
    // quantity, so the summary begins with a single addable line.
    form.listEdit()->setPlainText(u"FR-1001/A\t2\n0986452041\t1\nYOKKOD\t1\nFR-1001/A\t0"_s);
    form.preview();
    ASSERT_EQ(form.grid()->visibleRowCount(), 4);
    EXPECT_TRUE(form.summaryLabel()->text().contains(u"Sepete eklenecek satır: 1"_s));

    // One scan is one line.
    QTest::keyClicks(form.scanEdit(), u"8690000000017"_s);
    // Return ends a scan. It must append the line to the list already there, so four become five,
    // and empty the box for the next scan.
    QTest::keyClick(form.scanEdit(), Qt::Key_Return);
    ASSERT_EQ(form.quickOrder().lines().size(), 5);
    EXPECT_TRUE(form.scanEdit()->text().isEmpty());

    // The ambiguous line offers its two products.
    form.grid()->setCurrentRow(1);
    ASSERT_TRUE(form.productChoice()->isEnabled());
    ASSERT_EQ(form.productChoice()->count(), 2);
    // Setting the index from code doesn't emit activated, which Qt keeps for the user's own
    // choice, so the next line emits it by hand.
    form.productChoice()->setCurrentIndex(1);
    Q_EMIT form.productChoice()->activated(1);
    EXPECT_EQ(form.quickOrder().lines().at(1).state(), State::Found);
    // Three: the first line, the ambiguous one now decided, and the scanned barcode.
    EXPECT_TRUE(form.summaryLabel()->text().contains(u"Sepete eklenecek satır: 3"_s));

    saveScreenshot(form, m_dir.path(), u"quickorder.png"_s);
    const QModelIndex note = form.quickOrder().index(2, QuickOrder::ColNote);
    EXPECT_FALSE(note.data(Qt::ToolTipRole).toString().isEmpty());
    // The tooltip repeats the cell's text, so a note wider than its column can still be read in
    // full.
    EXPECT_EQ(note.data(Qt::ToolTipRole), note.data(Qt::DisplayRole));

    form.addButton()->click();
    EXPECT_EQ(basketRows(), 3);
    // The added lines leave the preview; the unknown code and the zero quantity stay to be
    // corrected.
    EXPECT_EQ(form.grid()->visibleRowCount(), 2);
}

// The preview is the dealer's to correct before anything is added: a quantity typed in its cell,
// a code typed again for a line that found nothing, a line given up with Delete or the menu. A
// heading line pasted with the list is no line at all.
TEST_F(QuickOrderErp, ThePreviewIsEditedInItsGrid)
{
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    Orders::TQuickOrderForm form(m_dialogs, m_dm, basket);
    form.show();
    // The key press further down needs a window that is really on the screen to take the focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Parts are separated by blanks here, and the heading "Ürün Kodu" contains one itself, so the
    // heading line has to be recognised without tabs to split it.
    form.listEdit()->setPlainText(u"Ürün Kodu Miktar\nFR-1001/A 0\nYOKKOD 3\nYAG-5W30 1"_s);
    form.preview();
    const QuickOrder &order = form.quickOrder();
    ASSERT_EQ(order.lines().size(), 3) << "the heading line is not a line";
    EXPECT_EQ(order.lines().at(0).state(), State::BadQuantity);
    EXPECT_EQ(order.lines().at(1).state(), State::NotFound);

    QTableView *view = form.grid()->view();
    // Edits go through the model the grid's view uses, the way a cell editor would, so the test
    // also covers what lies between the view and the order.
    const QModelIndex quantity = view->model()->index(0, QuickOrder::ColQuantity);
    ASSERT_TRUE(view->model()->flags(quantity) & Qt::ItemIsEditable);
    ASSERT_TRUE(view->model()->setData(quantity, u"4"_s));
    // The corrected quantity is checked at once: 0 was refused, 4 makes the line addable without a
    // new preview.
    EXPECT_EQ(order.lines().at(0).state(), State::Found);
    EXPECT_DOUBLE_EQ(*order.lines().at(0).quantity, 4);

    // The line that found nothing takes a code typed again, and is looked up and priced.
    ASSERT_TRUE(
        view->model()->setData(view->model()->index(1, QuickOrder::ColTyped), u"fr-1001/a2"_s));
    ASSERT_EQ(order.lines().at(1).state(), State::Found);
    EXPECT_EQ(order.lines().at(1).product()->id, m_ids[7]);
    // The quantity typed with the unknown code, 3, outlives the change of code.
    EXPECT_DOUBLE_EQ(*order.lines().at(1).quantity, 3);
    EXPECT_DOUBLE_EQ(order.lines().at(1).price->price, searchedPrice(m_ids[7]));
    // A found line's code stays as it was found.
    EXPECT_FALSE(order.flags(order.index(1, QuickOrder::ColTyped)) & Qt::ItemIsEditable);

    // Delete acts on the current row, so the row is chosen and the view given the focus before the
    // key is sent.
    form.grid()->setCurrentRow(2);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    ASSERT_EQ(order.lines().size(), 2);
    bool removeOffered = false;
    for (QAction *action : form.grid()->contextMenu()->actions())
        removeOffered = removeOffered || action->text() == u"Satırı Sil"_s;
    EXPECT_TRUE(removeOffered);

    form.addButton()->click();
    EXPECT_DOUBLE_EQ(basketQuantity(m_ids[0]), 4);
    EXPECT_DOUBLE_EQ(basketQuantity(m_ids[7]), 3);
    // The line given up with Delete, YAG-5W30, must not have reached the basket.
    EXPECT_EQ(basketRows(), 2);
}

// The total below the preview is written as the amounts in it are: with the user's separators.
TEST_F(QuickOrderErp, SummaryTotalUsesTheUsersSeparators)
{
    // A default-constructed QLocale copies the current default. That default belongs to the whole
    // process, so it is put back at the end for the tests that follow.
    const QLocale saved;
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    QuickOrder order(m_dialogs, m_dm, basket);
    // The large quantity is there to bring the total into the thousands, where the two locales
    // differ in both signs: 1.234,50 in Turkish and 1,234.50 in US English.
    order.setText(u"FR-1001/A\t5000"_s);
    ASSERT_EQ(order.lines().at(0).state(), State::Found);
    const double total = order.lines().at(0).amount();
    for (const QLocale &locale : {QLocale(QLocale::Turkish, QLocale::Turkey),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        // An EXPECT, so a mismatch doesn't leave the test before the saved locale is restored. The
        // order was filled before the locale changed, so the summary has to be formatted when it
        // is asked for.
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
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    Orders::TQuickOrderForm form(m_dialogs, m_dm, basket);

    // Queued first, because loadFile asks for the name while it runs.
    m_dialogs.answerOpenFile(file);
    form.loadFile();
    ASSERT_EQ(form.quickOrder().lines().size(), 2);
    // Read before the second loadFile, so that it holds just the first file question.
    const QList<ScriptedDialogs::Shown> picks = m_dialogs.shown(ScriptedDialogs::Kind::OpenFile);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks.first().caption, u"Listeyi Yükle"_s);
    EXPECT_TRUE(picks.first().filter.contains(u"*.xlsx"_s));

    m_dialogs.answerOpenFile(QString()); // cancelled
    form.loadFile();
    EXPECT_EQ(form.quickOrder().lines().size(), 2);
}

} // namespace

namespace {

// Above the grid: what was read, and the quantity column when the file leaves it in doubt.
TEST_F(QuickOrderErp, WindowNamesTheSheetAndAsksForTheQuantityColumn)
{
    const QString file = m_dir.filePath(u"liste.csv"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Prices in column B and quantities in C, with no headings. The fractions differ by unit: 1,5
    // belongs to a product sold in pieces, 2,5 to the one sold by the litre.
    out.write("FR-1001/A;120,50;3\n8690000000017;45;1,5\nYAG-5W30;310;2,5\n");
    out.close();
    Orders::Basket basket(m_dialogs, m_dm, &m_basketEvents);
    Orders::TQuickOrderForm form(m_dialogs, m_dm, basket);
    form.resize(1280, 800);
    // Shown before the visibility checks, since isVisible is false for a child of a hidden window
    // whatever its own setting.
    form.show();
    EXPECT_FALSE(form.quantityColumnChoice()->isVisible());

    m_dialogs.answerOpenFile(file);
    form.loadFile();
    QComboBox *columns = form.quantityColumnChoice();
    ASSERT_TRUE(columns->isVisible());
    // The entry for no choice yet, columns B and C, and the entry for a list without quantities.
    // Column A holds the codes and isn't offered.
    ASSERT_EQ(columns->count(), 4);
    EXPECT_EQ(columns->currentText(), Orders::QuantityColumnUnchosen);
    EXPECT_EQ(columns->itemText(3), Orders::QuantityColumnNone);
    EXPECT_TRUE(form.sourceLabel()->text().contains(Orders::QuantityColumnNotice));
    // While the column is open no line can be added, so the button stays disabled.
    EXPECT_FALSE(form.addButton()->isEnabled());

    // Entry 2 is column C. As with the product choice, activated has to be emitted by hand,
    // because setting the index alone doesn't do it.
    columns->setCurrentIndex(2);
    Q_EMIT columns->activated(2);
    EXPECT_EQ(form.quickOrder().addableCount(), 2); // 1,5 of a product sold in pieces waits
    EXPECT_EQ(form.quickOrder().index(1, QuickOrder::ColUnit).data().toString(), u"ADET"_s);
    EXPECT_EQ(form.quickOrder().index(1, QuickOrder::ColState).data().toString(),
              Orders::LineBadQuantity);
    saveScreenshot(form, m_dir.path(), u"quickorder-columns.png"_s);

    // A workbook with headings after a file without them: the column box must disappear again, and
    // the label must name the sheet that was read.
    m_dialogs.answerOpenFile(QStringLiteral(B2B_SOURCE_DIR "/tests/data/quickorder-openpyxl.xlsx"));
    form.loadFile();
    EXPECT_FALSE(columns->isVisible());
    EXPECT_TRUE(form.sourceLabel()->text().contains(u"\"Sipariş\" sayfası"_s))
        << form.sourceLabel()->text().toStdString();
    saveScreenshot(form, m_dir.path(), u"quickorder-sheet.png"_s);
}

} // namespace
