/*
 * Drives a DataGrid through its mouse, keyboard, popup, dialog and accessibility paths and
 * compares what it shows, sums and writes back with the model behind it. The GridOnProducts
 * fixture builds 300 predictable rows, and its helpers work out the expected rows from a predicate
 * on the model. Two row numberings run through the tests: source rows count in the model, visual
 * rows count what is on view after filtering and sorting, and sourceRow() and visualRow()
 * translate between them. A few tests build a small grid of their own, and the last ones check the
 * table of Turkish texts.
 */
#include "support/modalguard.h"

#include <widgets/grid/customfilterdialog.h>
#include <widgets/grid/datagrid.h>
#include <widgets/grid/gridcustomisationpopup.h>
#include <widgets/grid/gridfilterpopup.h>
#include <widgets/grid/gridformat.h>
#include <widgets/grid/gridheader.h>
#include <widgets/grid/gridtexts.h>
#include <widgets/plaintext.h>

#include <QAbstractTableModel>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace Qt::StringLiterals;
using namespace Widgets;

namespace {

// A plain table model with field names in its horizontal header, as the data module's
// datasets are; it stores edits so the grid's write-back can be seen.
class TableModel : public QAbstractTableModel
{
public:
    // The order of the fields is the order of the model's columns. Each row needs a value for
    // every field, because data() and value() read with at(), which does not tolerate an index out
    // of range.
    QStringList fields;
    QList<QVariantList> rows;

    // A table has no children below its cells, so a valid parent gives 0; the same holds for
    // columnCount().
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(fields.size());
    }
    // Gives the raw value for showing and for editing alike, with no formatting. That "47,25 TL"
    // appears for 47.25 is therefore the grid's doing, which is what the tests want to see.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        return rows.at(index.row()).at(index.column());
    }
    // value() gives an empty text for a section out of range, where at() would assert.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return orientation == Qt::Horizontal && role == Qt::DisplayRole ? fields.value(section)
                                                                        : QVariant();
    }
    // Stores the value as it comes, so a test sees exactly what the grid wrote back. The model
    // does not override flags(), and the base class does not report cells as editable; that a cell
    // can be edited comes from the grid's column.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        rows[index.row()][index.column()] = value;
        // Attached views learn of the change only through this signal; without it the cell and the
        // footer could keep the old value.
        Q_EMIT dataChanged(index, index);
        return true;
    }
    // Reads by source row and field name. The field has to exist: an unknown one gives index -1,
    // which at() does not accept.
    QVariant value(int row, const QString &field) const
    {
        return rows.at(row).at(fields.indexOf(field));
    }
    // Replaces all rows between the two reset calls, so that attached views drop their old indexes
    // and read the model anew. Assigning to rows directly tells them nothing.
    void reset(const QList<QVariantList> &newRows)
    {
        beginResetModel();
        rows = newRows;
        endResetModel();
    }
};

// Row i gets name i % 8 and state i % 4. Because 8 is a multiple of 4, a name goes with one state:
// "FREN BALATASI" rows are all "VAR". The names mix dotted and dotless i, and one is in lower
// case, for the Turkish case rules; changing the order or the number of names shifts the rows that
// the tests expect.
const QStringList Names = {u"FREN BALATASI"_s,
                           u"FREN DİSKİ"_s,
                           u"YAKIT POMPASI"_s,
                           u"YAĞ FİLTRESİ"_s,
                           u"IŞIK MODÜLÜ"_s,
                           u"İSTİNAT ROTU"_s,
                           u"ÇAMURLUK"_s,
                           u"amortisör takımı"_s};
const QStringList States = {u"VAR"_s, u"YOK"_s, u"SINIRLI"_s, u"TEDARİK"_s};
constexpr int RowCount = 300;

// Types text as a keyboard would, Turkish letters included (they have no key code of their own).
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Qt's codes for Latin letters and digits equal their upper-case characters, so "k" is
        // sent as Key_K. Anything else, a blank and a comma included, goes out as Key_unknown and
        // is recognised by the text it carries.
        const Qt::Key key = c.unicode() < 0x80 && c.isLetterOrNumber()
                                ? Qt::Key(c.toUpper().unicode())
                                : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

// Runs `act` on the modal dialog the grid is about to show, once it is up; the dialog is closed
// afterwards if `act` left it open (a failed assertion), so the grid's exec() returns.
void onModalDialog(std::function<void(CustomFilterDialog *)> act, int tries = 300)
{
    // Has to be called before the grid opens its dialog: exec() does not return until the dialog
    // closes, and this timer fires inside its event loop. A dialog that is not up yet is looked
    // for again every 10 ms, for about 3 seconds with the default of 300 tries.
    QTimer::singleShot(10, [act, tries] {
        if (auto *dialog = qobject_cast<CustomFilterDialog *>(QApplication::activeModalWidget())) {
            const ModalGuard closeAtEnd(dialog);
            act(dialog);
        } else if (tries > 0) {
            onModalDialog(act, tries - 1);
        } else if (QWidget *other = QApplication::activeModalWidget()) {
            // The tries are used up and a modal window of another type is in the way; closing it
            // lets its exec() return, so the test fails instead of hanging.
            other->close();
        }
    });
}

class GridOnProducts : public ::testing::Test
{
protected:
    // Positions in the list of columns given to the grid in SetUp(), so both must change together.
    // They are not the model's columns: ColName is 2 here, while its field ADI is column 1 of the
    // model. ColStock and ColStockText both show the field MIKTAR.
    enum Column {
        ColStock,
        ColCode,
        ColName,
        ColPrice,
        ColMarked,
        ColDate,
        ColStockText,
        ColCampaign,
        ColButton
    };

    void SetUp() override
    {
        // The default locale belongs to the whole process, so the old one is kept for TearDown().
        // The tests expect Turkish numbers, dates and upper and lower case, and the locale is set
        // before the grid gets its columns and its model.
        m_savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        model.fields = {u"KOD"_s,
                        u"ADI"_s,
                        u"MIKTAR"_s,
                        u"FIYAT"_s,
                        u"ONAY"_s,
                        u"PROGRAM_ADI"_s,
                        u"TARIH"_s,
                        u"KAMPANYADURUMU"_s};
        // Each value follows from the row number, so a test can say in advance which rows match.
        // Row 1 costs 10 + 37 + 0.25 = 47.25, and no other row does. ONAY is 1 on multiples of 3,
        // the date is 1 January 2024 plus i days, and KAMPANYADURUMU is filled on multiples of 7.
        // Prices are whole quarters, which a double holds exactly, so comparing them with ==
        // works.
        for (int i = 0; i < RowCount; ++i) {
            model.rows.append(
                QVariantList{u"K%1"_s.arg(i, 4, 10, QChar(u'0')),
                             QString(Names.at(i % Names.size()) + u' ' + QString::number(i)),
                             States.at(i % States.size()),
                             10 + (i * 37 % 500) + 0.25 * (i % 4),
                             i % 3 == 0 ? 1 : 0,
                             i % 5 == 0 ? QVariant() : QVariant(u"P%1.jpg"_s.arg(i)),
                             QDate(2024, 1, 1).addDays(i),
                             i % 7 == 0 ? u"KAMPANYALI"_s : QString()});
        }
        QPixmap dot(16, 16);
        dot.fill(Qt::green);
        // Keep this list in the order of the Column enum. It mixes the kinds the tests need: an
        // icon column, one editable check box, a hidden column that may be offered, a hidden one
        // that may not, and a button without a field.
        const QList<GridColumn> columns = {
            GridColumn::icon(u"Ana Depo"_s, u"MIKTAR"_s, {QIcon(dot)}, {{u"VAR"_s, 0}})
                .setCentredCell(),
            GridColumn::text(u"Ürün Kodu"_s, u"KOD"_s),
            GridColumn::text(u"Ürün Adı"_s, u"ADI"_s),
            GridColumn::number(u"Fiyat"_s, u"FIYAT"_s, u"#,##0.00 TL"_s),
            GridColumn::checkBox(u"Onay?"_s, u"ONAY"_s).setEditable(),
            GridColumn::date(u"Tarih"_s, u"TARIH"_s),
            GridColumn::text(u"Stok Durumu"_s, u"MIKTAR"_s).setHidden(),
            GridColumn::text(QString(), u"KAMPANYADURUMU"_s).setHidden().setNeverOffered(),
            GridColumn::button(u"Sepete Ekle"_s),
        };
        grid.setColumns(columns);
        // expectRows() relies on this order: summary 0 is the count and summary 1 the sum of
        // prices.
        grid.setSummaries(
            {GridSummary::count(u"KOD"_s), GridSummary::sum(u"FIYAT"_s, u"#,##0.00 TL"_s)});
        grid.setModel(&model);
        grid.resize(1000, 500);
        grid.show();
        // Clicks, cell positions and row heights need a window that is really shown. A fatal
        // failure here keeps the test's body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Runs after a failed assertion as well, so the Turkish locale does not leak into the next
    // test.
    void TearDown() override { QLocale::setDefault(m_savedLocale); }

    // The predicate gets source rows, so the expected number depends on the model alone and not on
    // the grid's own filtering.
    int expectedCount(const std::function<bool(int)> &keep) const
    {
        int n = 0;
        for (int r = 0; r < RowCount; ++r)
            n += keep(r) ? 1 : 0;
        return n;
    }
    double expectedSum(const std::function<bool(int)> &keep) const
    {
        double sum = 0;
        for (int r = 0; r < RowCount; ++r)
            sum += keep(r) ? model.value(r, u"FIYAT"_s).toDouble() : 0;
        return sum;
    }
    // Every visible row passes `keep`, and as many rows as pass it are visible.
    void expectRows(const std::function<bool(int)> &keep) const
    {
        // The equal count and the check of each visible row belong together: the first alone would
        // accept wrong rows, the second alone would accept missing ones. A failed ASSERT leaves
        // this helper but not the test that called it.
        ASSERT_EQ(grid.visibleRowCount(), expectedCount(keep));
        for (int row = 0; row < grid.visibleRowCount(); ++row)
            ASSERT_TRUE(keep(grid.sourceRow(row))) << "row " << row;
        // The footer has to follow the filter, so it is compared with totals over the matching
        // rows and not over all 300.
        EXPECT_EQ(grid.summaryValue(0).toInt(), expectedCount(keep));
        EXPECT_DOUBLE_EQ(grid.summaryValue(1).toDouble(), expectedSum(keep));
    }
    QString field(int row, const QString &name) const { return model.value(row, name).toString(); }
    // Takes a visual row, because the index is made in the view's own model. The rectangle is in
    // viewport coordinates, which is why the tests send their mouse events to the viewport.
    QRect cellRect(int visualRow, int column) const
    {
        return grid.view()->visualRect(grid.view()->model()->index(visualRow, column));
    }

    // Declared before the grid and so destroyed after it: the grid does not outlive the model it
    // shows.
    TableModel model;
    DataGrid grid;
    QLocale m_savedLocale;
};

// --- header filter list -------------------------------------------------------------------

struct PickCase
{
    const char *name;
    // Given as a number because the fixture's Column enum is protected and cannot be named in the
    // case tables: 0 is the stock icon, 3 the price, 5 the date and 7 the campaign.
    int column;
    QString entry; // text of the entry picked in the list
    std::function<bool(const TableModel &, int)> keep;
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure; without
// it, it would print the bytes of the struct.
void PrintTo(const PickCase &c, std::ostream *out)
{
    *out << c.name;
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HeaderFilterPick : public GridOnProducts, public ::testing::WithParamInterface<PickCase>
{};

TEST_P(HeaderFilterPick, HidesRowsAndTheFooterFollows)
{
    const PickCase &c = GetParam();
    expectRows([](int) { return true; });
    GridFilterPopup *popup = grid.showFilterPopup(c.column);
    ASSERT_NE(popup, nullptr);
    // indexOf gives -1 for a missing entry, and the assertion then prints the entries that were
    // offered, so that a wrong display format can be seen at once.
    const int entry = int(popup->texts().indexOf(c.entry));
    ASSERT_GE(entry, 0) << popup->texts().join(u" | "_s).toStdString();
    popup->choose(entry);

    expectRows([&](int r) { return c.keep(model, r); });
    EXPECT_TRUE(grid.hasFilter());
    EXPECT_EQ(grid.summaryText(0),
              QString::number(expectedCount([&](int r) { return c.keep(model, r); })));

    // "(All)" lifts it again.
    popup = grid.showFilterPopup(c.column);
    popup->choose(int(popup->texts().indexOf(u"Hepsi"_s)));
    expectRows([](int) { return true; });
    EXPECT_FALSE(grid.hasFilter());
}

// The price and date entries are looked up by their shown text but must match the stored value:
// "05.01.2024" is row 4 alone. Column 7 is hidden, and its list can still be opened from code. The
// case names are already valid test names, so they need no cleaning.
INSTANTIATE_TEST_SUITE_P(
    Picks,
    HeaderFilterPick,
    ::testing::Values(PickCase{"stock_icon_value",
                               0,
                               u"YOK"_s,
                               [](const TableModel &m, int r) {
                                   return m.value(r, u"MIKTAR"_s) == u"YOK"_s;
                               }},
                      PickCase{"price_value_in_its_display_format",
                               3,
                               u"47,25 TL"_s,
                               [](const TableModel &m, int r) {
                                   return m.value(r, u"FIYAT"_s).toDouble() == 47.25;
                               }},
                      PickCase{"blanks",
                               7,
                               u"(Boş olanlar)"_s,
                               [](const TableModel &m, int r) {
                                   return m.value(r, u"KAMPANYADURUMU"_s).toString().isEmpty();
                               }},
                      PickCase{"non_blanks",
                               7,
                               u"(Boş olmayanlar)"_s,
                               [](const TableModel &m, int r) {
                                   return !m.value(r, u"KAMPANYADURUMU"_s).toString().isEmpty();
                               }},
                      PickCase{"date_value",
                               5,
                               u"05.01.2024"_s,
                               [](const TableModel &m, int r) {
                                   return m.value(r, u"TARIH"_s).toDate() == QDate(2024, 1, 5);
                               }}),
    [](const auto &info) { return std::string(info.param.name); });

// A caption wider than its column goes on a second line, and the header grows for it; once every
// caption fits again the header is one line high.
TEST_F(GridOnProducts, ACaptionTooWideForItsColumnWrapsAndTheHeaderGrowsForIt)
{
    auto *header = qobject_cast<GridHeader *>(grid.view()->horizontalHeader());
    ASSERT_NE(header, nullptr);
    grid.setColumnWidth(ColName, 400);
    // Lets pending layout work run before the header's height is read; the same step follows each
    // change of width below.
    QCoreApplication::processEvents();
    const int oneLine = header->height();
    EXPECT_EQ(header->captionLines(ColName), QStringList{u"Ürün Adı"_s});

    // Room for the longer word and 40 pixels of margin, which is meant to be too little for both
    // words on one line.
    grid.setColumnWidth(ColName, header->fontMetrics().horizontalAdvance(u"Ürün"_s) + 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->captionLines(ColName), (QStringList{u"Ürün"_s, u"Adı"_s}));
    EXPECT_GE(header->height(), oneLine + header->fontMetrics().lineSpacing());

    grid.setColumnWidth(ColName, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->captionLines(ColName), QStringList{u"Ürün Adı"_s});
    EXPECT_EQ(header->height(), oneLine);
}

TEST_F(GridOnProducts, FilterListShowsTheTurkishEntriesThenTheSortedValues)
{
    // The list starts with four fixed entries (all, custom, blanks, non-blanks); the column's
    // distinct values follow in order, each once although 75 rows share it.
    GridFilterPopup *popup = grid.showFilterPopup(ColStock);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->texts(),
              (QStringList{u"Hepsi"_s,
                           u"Özel..."_s,
                           u"(Boş olanlar)"_s,
                           u"(Boş olmayanlar)"_s,
                           u"SINIRLI"_s,
                           u"TEDARİK"_s,
                           u"VAR"_s,
                           u"YOK"_s}));
    popup->close();
}

TEST_F(GridOnProducts, FilterListOffersOnlyValuesTheOtherFiltersLetThrough)
{
    // Both columns read MIKTAR, so a filter on the icon column must leave a single value in the
    // text column's list.
    grid.setColumnFilter(ColStock, GridFilter::value(u"VAR"_s));
    GridFilterPopup *popup = grid.showFilterPopup(ColStockText);
    ASSERT_NE(popup, nullptr);
    // Skips the four fixed entries at the head of the list.
    EXPECT_EQ(popup->texts().mid(4), QStringList{u"VAR"_s});
    popup->close();
}

TEST_F(GridOnProducts, FiltersOnTwoColumnsCombineAndSurviveSorting)
{
    grid.setColumnFilter(ColStock, GridFilter::value(u"VAR"_s));
    grid.setColumnFilter(ColMarked, GridFilter::value(1));
    // "VAR" falls on multiples of 4 and a ticked ONAY on multiples of 3, so the rows left are the
    // multiples of 12, 25 in all.
    const auto keep = [&](int r) {
        return field(r, u"MIKTAR"_s) == u"VAR"_s && model.value(r, u"ONAY"_s).toInt() == 1;
    };
    expectRows(keep);
    grid.sortByColumn(ColPrice, Qt::DescendingOrder);
    // Sorting may reorder the rows but not change which ones are visible, so the same predicate is
    // checked again before the order is.
    expectRows(keep);
    for (int row = 1; row < grid.visibleRowCount(); ++row) {
        EXPECT_GE(model.value(grid.sourceRow(row - 1), u"FIYAT"_s).toDouble(),
                  model.value(grid.sourceRow(row), u"FIYAT"_s).toDouble());
    }
    EXPECT_FALSE(grid.filterDescription().isEmpty());
}

TEST_F(GridOnProducts, FocusedRowStaysOnItsProductWhenAFilterLeavesIt)
{
    ASSERT_TRUE(grid.setCurrentRow(8)); // a "VAR" row
    // Row 8 passes this filter (8 % 4 is 0, "VAR"), so the focus stays on the same source row even
    // though its visual row is now 2. The next filter hides it, and the focus moves to the first
    // row still visible.
    grid.setColumnFilter(ColStock, GridFilter::value(u"VAR"_s));
    EXPECT_EQ(grid.currentRow(), 8);
    grid.setColumnFilter(ColStock, GridFilter::value(u"YOK"_s));
    EXPECT_EQ(grid.currentRow(), grid.sourceRow(0));
}

// --- custom filter dialog -------------------------------------------------------------------

struct CustomCase
{
    // One condition as a user would enter it: the values are typed text, which the dialog has to
    // read in Turkish form. The second value is filled for Between alone.
    const char *name;
    int column;
    FilterOperator op;
    QString value;
    QString secondValue;
    std::function<bool(const TableModel &, int)> keep;
};

void PrintTo(const CustomCase &c, std::ostream *out)
{
    *out << c.name;
}

class CustomFilter : public GridOnProducts, public ::testing::WithParamInterface<CustomCase>
{};

TEST_P(CustomFilter, DialogConditionFiltersTheRows)
{
    const CustomCase &c = GetParam();
    // Queued before showCustomFilter(), which returns only after the dialog has closed.
    onModalDialog([c](CustomFilterDialog *dialog) {
        dialog->setCondition(0, c.op, c.value, c.secondValue);
        dialog->accept();
        if (dialog->isVisible()) // refused: do not hang the test
            dialog->reject();
    });
    ASSERT_TRUE(grid.showCustomFilter(c.column));
    expectRows([&](int r) { return c.keep(model, r); });
}

// The value may be typed in Turkish form ("100,5") or as the column shows it ("250,00 TL"). In
// Like, an underscore stands for one character, so "K00_5" finds K0005, K0015 and so on to K0095;
// a percent sign stands for any series. In separates its values with semicolons, and the expected
// result of Between includes both limits.
INSTANTIATE_TEST_SUITE_P(
    Conditions,
    CustomFilter,
    ::testing::Values(
        // Turkish-aware and case-blind: "fren" finds "FREN", "iş" does not find "IŞIK".
        CustomCase{"contains_lower_case",
                   2,
                   FilterOperator::Contains,
                   u"fren"_s,
                   {},
                   [](const TableModel &m, int r) {
                       return m.value(r, u"ADI"_s).toString().startsWith(u"FREN"_s);
                   }},
        CustomCase{"contains_dotted_i",
                   2,
                   FilterOperator::Contains,
                   u"iş"_s,
                   {},
                   [](const TableModel &, int) { return false; }},
        CustomCase{"contains_dotless_i",
                   2,
                   FilterOperator::Contains,
                   u"ış"_s,
                   {},
                   [](const TableModel &m, int r) {
                       return m.value(r, u"ADI"_s).toString().startsWith(u"IŞIK"_s);
                   }},
        CustomCase{"contains_matches_lower_case_data",
                   2,
                   FilterOperator::Contains,
                   u"AMORTİSÖR"_s,
                   {},
                   [](const TableModel &m, int r) {
                       return m.value(r, u"ADI"_s).toString().startsWith(u"amortisör"_s);
                   }},
        CustomCase{"like_with_single_character",
                   1,
                   FilterOperator::Like,
                   u"K00_5"_s,
                   {},
                   [](const TableModel &, int r) { return r < 100 && r % 10 == 5; }},
        CustomCase{"not_like_with_series",
                   2,
                   FilterOperator::NotLike,
                   u"%POMPASI%"_s,
                   {},
                   [](const TableModel &m, int r) {
                       return !m.value(r, u"ADI"_s).toString().contains(u"POMPASI"_s);
                   }},
        CustomCase{"between_prices_in_turkish_form",
                   3,
                   FilterOperator::Between,
                   u"100,5"_s,
                   u"200"_s,
                   [](const TableModel &m, int r) {
                       const double p = m.value(r, u"FIYAT"_s).toDouble();
                       return p >= 100.5 && p <= 200;
                   }},
        CustomCase{"greater_than_a_shown_price",
                   3,
                   FilterOperator::Greater,
                   u"250,00 TL"_s,
                   {},
                   [](const TableModel &m, int r) {
                       return m.value(r, u"FIYAT"_s).toDouble() > 250;
                   }},
        CustomCase{"in_list",
                   6,
                   FilterOperator::In,
                   u"VAR; SINIRLI"_s,
                   {},
                   [](const TableModel &m, int r) {
                       const QString s = m.value(r, u"MIKTAR"_s).toString();
                       return s == u"VAR"_s || s == u"SINIRLI"_s;
                   }},
        CustomCase{"date_before",
                   5,
                   FilterOperator::Less,
                   u"10.01.2024"_s,
                   {},
                   [](const TableModel &m, int r) {
                       return m.value(r, u"TARIH"_s).toDate() < QDate(2024, 1, 10);
                   }},
        CustomCase{"is_blank",
                   7,
                   FilterOperator::Blank,
                   {},
                   {},
                   [](const TableModel &m, int r) {
                       return m.value(r, u"KAMPANYADURUMU"_s).toString().isEmpty();
                   }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GridOnProducts, CustomFilterJoinsTwoConditionsWithOr)
{
    onModalDialog([](CustomFilterDialog *dialog) {
        dialog->setCondition(0, FilterOperator::BeginsWith, u"fren d"_s);
        // The blank before the 7 matters: names end in their row number, so " 7" finds row 7 alone
        // and not 17 or 27. With the 38 "FREN DİSKİ" rows of the other condition, 39 rows remain.
        dialog->setCondition(1, FilterOperator::EndsWith, u" 7"_s);
        dialog->setJoin(GridFilter::Join::Or);
        dialog->accept();
    });
    ASSERT_TRUE(grid.showCustomFilter(ColName));
    expectRows([&](int r) {
        const QString name = field(r, u"ADI"_s);
        return name.startsWith(u"FREN DİSKİ"_s) || name.endsWith(u" 7"_s);
    });
}

TEST_F(GridOnProducts, CustomFilterRefusesAValueTheColumnCannotHoldAndKeepsTheRows)
{
    QString refusal;
    onModalDialog([&refusal](CustomFilterDialog *dialog) {
        // "on beş" is a number in words, which a price column cannot read.
        dialog->setCondition(0, FilterOperator::Equals, u"on beş"_s);
        dialog->accept();
        // Read while the dialog is still open: a refused accept() leaves it up with the reason.
        // The reject() that follows lets exec() return, and showCustomFilter() then reports false.
        refusal = dialog->errorText();
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    });
    EXPECT_FALSE(grid.showCustomFilter(ColPrice));
    EXPECT_EQ(refusal, u"Geçersiz değer"_s);
    EXPECT_FALSE(grid.hasFilter());
    EXPECT_EQ(grid.visibleRowCount(), RowCount);
}

TEST_F(GridOnProducts, CustomEntryOfTheListOpensTheDialogWithTheTurkishConditions)
{
    QStringList conditions;
    QString title;
    onModalDialog([&](CustomFilterDialog *dialog) {
        title = dialog->windowTitle();
        // The box of conditions is the one that cannot be edited; editable boxes are passed over.
        // Only the first such box that has entries is taken, since the dialog has a second
        // condition as well.
        for (QComboBox *combo : dialog->findChildren<QComboBox *>()) {
            if (!combo->isEditable() && conditions.isEmpty()) {
                for (int i = 0; i < combo->count(); ++i)
                    conditions.append(combo->itemText(i));
            }
        }
        dialog->reject();
    });
    GridFilterPopup *popup = grid.showFilterPopup(ColName);
    popup->choose(int(popup->texts().indexOf(u"Özel..."_s)));
    // Waits for the callback above to have run, so the test does not depend on choose() opening
    // the dialog before it returns. The callback writes to this test's local variables, which must
    // still exist when it runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !title.isEmpty(); }));
    EXPECT_EQ(title, u"Özel Filtre"_s);
    // "içerir" is the operator like and "içeren" is contains: two conditions whose Turkish names
    // are easily confused.
    for (const QString &expected :
         {u"eşit"_s, u"içerir"_s, u"içeren"_s, u"boşluk"_s, u"arasında"_s, u"ile başlayan"_s})
        EXPECT_TRUE(conditions.contains(expected)) << expected.toStdString();
    EXPECT_FALSE(conditions.contains(u"bugün"_s)); // date periods only for dates
}

// --- incremental search ---------------------------------------------------------------------

TEST_F(GridOnProducts, TypingMovesToTheFirstRowStartingWithTheText)
{
    // Typed keys build up one search text in the focused column, so focus, row and column are set
    // first.
    grid.view()->setFocus();
    grid.setCurrentRow(0);
    grid.setCurrentColumn(ColName);
    const auto nameOfCurrent = [&] { return field(grid.currentRow(), u"ADI"_s); };

    type(grid.view(), u"ya"_s);
    EXPECT_EQ(nameOfCurrent(), u"YAKIT POMPASI 2"_s);
    // Added to "ya", this makes "yağ", which row 2 no longer matches; the search moves on to row
    // 3.
    type(grid.view(), u"ğ"_s);
    EXPECT_EQ(nameOfCurrent(), u"YAĞ FİLTRESİ 3"_s);
    EXPECT_EQ(grid.incrementalSearchText(), u"yağ"_s);

    // Row 2 lies above row 3, so a shorter text has to search from the top again and not from the
    // current row.
    QTest::keyClick(grid.view(), Qt::Key_Backspace); // back to "ya": the first such row again
    EXPECT_EQ(nameOfCurrent(), u"YAKIT POMPASI 2"_s);
    // Ends the search. Without it the next letters would be added to "ya" and match nothing.
    QTest::keyClick(grid.view(), Qt::Key_Escape);
    EXPECT_TRUE(grid.incrementalSearchText().isEmpty());

    // Turkish capitals: "i" is "İ", "ı" is "I"; lower-case data is found by upper-case typing.
    type(grid.view(), u"is"_s);
    EXPECT_EQ(nameOfCurrent(), u"İSTİNAT ROTU 5"_s);
    QTest::keyClick(grid.view(), Qt::Key_Escape);
    type(grid.view(), u"ış"_s);
    EXPECT_EQ(nameOfCurrent(), u"IŞIK MODÜLÜ 4"_s);
    QTest::keyClick(grid.view(), Qt::Key_Escape);
    type(grid.view(), u"AMORTİ"_s);
    EXPECT_EQ(nameOfCurrent(), u"amortisör takımı 7"_s);

    // A letter that matches nothing leaves the row and the typed text as they were.
    type(grid.view(), u"x"_s);
    EXPECT_EQ(nameOfCurrent(), u"amortisör takımı 7"_s);
    EXPECT_EQ(grid.incrementalSearchText(), u"AMORTİ"_s);
}

TEST_F(GridOnProducts, SearchLooksAtTheFocusedColumnAndItsShownText)
{
    grid.view()->setFocus();
    grid.setCurrentRow(0);
    grid.setCurrentColumn(ColCode);
    // Lower-case "k" has to find the code K0123, which belongs to source row 123.
    type(grid.view(), u"k0123"_s);
    EXPECT_EQ(grid.currentRow(), 123);
    QTest::keyClick(grid.view(), Qt::Key_Escape);

    grid.setCurrentColumn(ColPrice);
    // Row 40 holds 10 + (1480 % 500) = 490, and the text is taken from the grid so that the test
    // does not depend on the exact format. Searching works on this shown text, not on the stored
    // number.
    const QString shown = grid.displayText(grid.visualRow(40), ColPrice); // "1.490,00 TL" or so
    // The blank before "TL" is sent by type() without the code of the Space key, so it counts as
    // typed text and not as a press of the row's button.
    type(grid.view(), shown);
    EXPECT_EQ(grid.displayText(grid.visualRow(grid.currentRow()), ColPrice), shown);
}

// --- quick customisation --------------------------------------------------------------------

TEST_F(GridOnProducts, CustomisationOffersHiddenColumnsButNeverTheNeverOffered)
{
    GridCustomisationPopup *popup = grid.showCustomisation();
    ASSERT_NE(popup, nullptr);
    const QStringList captions = popup->captions();
    // Eight captions for nine columns: "Stok Durumu" is hidden but offered, while the campaign
    // column is left out because of setNeverOffered().
    EXPECT_EQ(captions,
              (QStringList{u"Ana Depo"_s,
                           u"Ürün Kodu"_s,
                           u"Ürün Adı"_s,
                           u"Fiyat"_s,
                           u"Onay?"_s,
                           u"Tarih"_s,
                           u"Stok Durumu"_s,
                           u"Sepete Ekle"_s}));
    EXPECT_FALSE(popup->isTicked(u"Stok Durumu"_s));
    EXPECT_TRUE(popup->isTicked(u"Ürün Adı"_s));

    // A tick takes effect at once, so the grid is checked while the popup is still open.
    popup->setTicked(u"Stok Durumu"_s, true);
    EXPECT_TRUE(grid.isColumnVisible(ColStockText));
    popup->setTicked(u"Ürün Adı"_s, false);
    EXPECT_FALSE(grid.isColumnVisible(ColName));
    EXPECT_FALSE(grid.isColumnVisible(ColCampaign));
    popup->close();
}

// --- editing --------------------------------------------------------------------------------

TEST_F(GridOnProducts, CheckBoxColumnWritesOneAndZero)
{
    QSignalSpy edited(&grid, &DataGrid::valueEdited);
    // Row 1 is not a multiple of 3 and so starts unticked.
    const int row = 1; // ONAY 0
    ASSERT_EQ(model.value(row, u"ONAY"_s).toInt(), 0);
    const QRect cell = cellRect(grid.visualRow(row), ColMarked);
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
    // Compared as a QVariant and not as a number, since the grid is to write 1 and 0 into the
    // field.
    EXPECT_EQ(model.value(row, u"ONAY"_s), QVariant(1));
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(model.value(row, u"ONAY"_s), QVariant(0));
    // Sent without choosing a cell first: the clicks have left the focus on the check box.
    QTest::keyClick(grid.view(), Qt::Key_Space);
    EXPECT_EQ(model.value(row, u"ONAY"_s), QVariant(1));

    // One signal for each of the three changes, carrying the source row, the field name and the
    // new value.
    ASSERT_EQ(edited.size(), 3);
    EXPECT_EQ(edited.at(0).at(0).toInt(), row);
    EXPECT_EQ(edited.at(0).at(1).toString(), u"ONAY"_s);
    EXPECT_EQ(edited.at(0).at(2), QVariant(1));
    EXPECT_EQ(edited.at(1).at(2), QVariant(0));
    // The footer follows the edit of another field only; the count stays.
    EXPECT_EQ(grid.summaryValue(0).toInt(), RowCount);
}

TEST_F(GridOnProducts, ReadOnlyColumnsTakeNoEditsAndACheckBoxNeedsTheColumnsWord)
{
    // columns() is worked on as a copy; the change reaches the grid only through setColumns().
    QList<GridColumn> columns = grid.columns();
    columns[ColMarked].editable = false;
    grid.setColumns(columns);
    const QRect cell = cellRect(0, ColMarked);
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
    // Row 0 starts ticked (0 is a multiple of 3), so a click that got through would have made it
    // 0.
    EXPECT_EQ(model.value(0, u"ONAY"_s), QVariant(1));
    // The check box was the only editable column, so with it switched off the view has no way left
    // to open an editor.
    EXPECT_EQ(grid.view()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(grid.view()->model()->flags(grid.view()->model()->index(0, ColName))
                 & Qt::ItemIsEditable);
}

TEST_F(GridOnProducts, RowButtonReportsTheProductOfItsRowThroughAFilter)
{
    grid.setColumnFilter(ColStock, GridFilter::value(u"YOK"_s));
    QSignalSpy clicked(&grid, &DataGrid::buttonClicked);
    // The "YOK" rows are 1, 5, 9 and so on, so visual row 2 is source row 9. A grid that reported
    // the visual number would name row 2, a "SINIRLI" product.
    const QRect cell = cellRect(2, ColButton);
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), grid.sourceRow(2));
    EXPECT_EQ(field(clicked.at(0).at(0).toInt(), u"MIKTAR"_s), u"YOK"_s);
    EXPECT_EQ(grid.currentRow(), grid.sourceRow(2)); // the window reads the focused row
}

// A button in a cell is pressed without a mouse: Space on the focused row, Enter on the button's
// own cell, and the "Press" action a screen reader finds on the cell. Each reports its row, and
// the row it reports is the focused one, as after a click.
TEST_F(GridOnProducts, ARowButtonIsPressedByKeysAndThroughTheAccessibilityLayer)
{
    QSignalSpy clicked(&grid, &DataGrid::buttonClicked);
    QTableView *view = grid.view();
    const auto lastClickedRow = [&] { return clicked.last().at(0).toInt(); };

    // The focus is on the name, not on the button: Space presses the button of the row from
    // another cell.
    view->setCurrentIndex(view->model()->index(1, ColName));
    QTest::keyClick(view, Qt::Key_Space);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(lastClickedRow(), grid.sourceRow(1));
    // The second argument of the signal is the column, which tells several button columns apart.
    EXPECT_EQ(clicked.last().at(1).toInt(), ColButton);

    // Enter, unlike Space, needs the focus on the button's own cell.
    view->setCurrentIndex(view->model()->index(2, ColButton));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(lastClickedRow(), grid.sourceRow(2));

    // Space on the check box still ticks it; Enter on another cell is not a press.
    view->setCurrentIndex(view->model()->index(0, ColMarked));
    // Remembered so that the test asks only whether Space changed the tick, whatever it was
    // before.
    const QVariant marked = model.value(grid.sourceRow(0), u"ONAY"_s);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_NE(model.value(grid.sourceRow(0), u"ONAY"_s), marked);
    view->setCurrentIndex(view->model()->index(0, ColName));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(clicked.size(), 2);

    // From here on the grid is used as a screen reader uses it, through the table interface of the
    // view, without any mouse or key events.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), view->model()->rowCount());
    QAccessibleInterface *button = table->tableInterface()->cellAt(3, ColButton);
    ASSERT_NE(button, nullptr);
    // The name has to be the caption on the button, since the column has no field whose text could
    // be read out.
    EXPECT_EQ(button->text(QAccessible::Name), u"Sepete Ekle"_s);
    EXPECT_EQ(button->role(), QAccessible::Button);
    ASSERT_NE(button->actionInterface(), nullptr);
    EXPECT_TRUE(button->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    // Must lead to the same signal and the same focused row as a click does.
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(clicked.size(), 3);
    EXPECT_EQ(lastClickedRow(), grid.sourceRow(3));
    EXPECT_EQ(grid.currentRow(), grid.sourceRow(3));

    // A text cell reads its text and offers no press; the table numbers its children as the view
    // numbers them in its focus events.
    QAccessibleInterface *name = table->tableInterface()->cellAt(3, ColName);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(QAccessible::Name), view->model()->index(3, ColName).data().toString());
    EXPECT_FALSE(
        name->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Number and child have to agree in both directions, or a focus event would make the screen
    // reader announce another cell.
    EXPECT_EQ(table->child(table->indexOfChild(name)), name);
    // Asking again for a cell has to give the same interface object and not a new one.
    EXPECT_EQ(table->tableInterface()->cellAt(3, ColName), name);
}

TEST(GridLines, UnderEachRowAndRightOfEachColumnDownToTheLastRow)
{
    TableModel model;
    model.fields = {u"KODU"_s, u"ADI"_s};
    model.rows = {{u"A"_s, u"BİR"_s}, {u"B"_s, u"İKİ"_s}, {u"C"_s, u"ÜÇ"_s}};
    DataGrid grid;
    grid.setColumns(
        {GridColumn::text(u"Ürün Kodu"_s, u"KODU"_s), GridColumn::text(u"Ürün Adı"_s, u"ADI"_s)});
    grid.setModel(&model);
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTableView *view = grid.view();
    // The lines are checked on the painted picture, since no property of the view would show where
    // they were really drawn.
    const QImage image = view->viewport()->grab().toImage();
    QStyleOptionViewItem option;
    option.initFrom(view);
    // The colour is asked from the style, so the test holds under any theme. The hint comes as an
    // int; rgb() on both sides drops differences in transparency before comparing.
    const QRgb line = QColor::fromRgba(
                          static_cast<QRgb>(view->style()->styleHint(QStyle::SH_Table_GridLineColor,
                                                                     &option,
                                                                     view)))
                          .rgb();
    const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)).rgb(); };

    // The last pixel of a column or a row, where its line is drawn: position plus size, minus 1.
    const int right = view->columnViewportPosition(0) + view->columnWidth(0) - 1;
    for (int row = 0; row < 3; ++row) {
        const int bottom = view->rowViewportPosition(row) + view->rowHeight(row) - 1;
        // Taken 20 pixels to the right of the column's line, so that only the line under the row
        // can give this colour.
        EXPECT_EQ(at(right + 20, bottom), line) << "under row " << row;
        // Taken 2 pixels above the row's line, so that only the line of the column can give it.
        EXPECT_EQ(at(right, bottom - 2), line) << "right of the first column, row " << row;
    }
    const int belowRows = view->rowViewportPosition(2) + view->rowHeight(2) + 10;
    // Makes sure the window leaves empty space under the three rows; otherwise the pixel read next
    // would lie outside the picture.
    ASSERT_LT(belowRows, image.height());
    EXPECT_NE(at(right, belowRows), line) << "no column line below the last row";
}

TEST(GridEditing, EditedTextIsPostedAndEnterIsReported)
{
    // A default-constructed QLocale is the current default, kept here because this test does not
    // use the fixture that restores it.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    TableModel model;
    model.fields = {u"KODU"_s, u"MIKTAR"_s};
    model.rows = {{u"A"_s, 1.0}, {u"B"_s, 2.0}};
    DataGrid grid;
    grid.setColumns({GridColumn::text(u"Ürün Kodu"_s, u"KODU"_s),
                     GridColumn::number(u"Miktar"_s, u"MIKTAR"_s).setEditable()});
    grid.setSummaries({GridSummary::sum(u"MIKTAR"_s, u"Toplam : ##.## Adet"_s)});
    grid.setModel(&model);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy edited(&grid, &DataGrid::valueEdited);
    QSignalSpy keys(&grid, &DataGrid::keyPressed);

    grid.setCurrentRow(1);
    grid.setCurrentColumn(1);
    QTest::keyClick(grid.view(), Qt::Key_2, {}, 0); // typing opens the editor on an editable cell
    // The view creates the editor as a child of its viewport when the first key is typed. That key
    // has to end up in the text too: "2" and then ",5" give "2,5".
    auto *editor = grid.view()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    type(editor, u",5"_s);
    EXPECT_EQ(editor->text(), u"2,5"_s);
    // Forgets the keys typed so far, so that the wait below is ended by Enter and not by an
    // earlier key.
    keys.clear();
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !keys.isEmpty(); }));

    // "2,5" was read with the Turkish decimal comma and written to the model as a number. The
    // footer adds 1.0 and 2.5 and shows 3,5 inside the text of its format.
    EXPECT_EQ(model.value(1, u"MIKTAR"_s).toDouble(), 2.5);
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited.at(0).at(1).toString(), u"MIKTAR"_s);
    EXPECT_EQ(keys.last().at(0).toInt(), int(Qt::Key_Return));
    EXPECT_EQ(grid.summaryText(0), u"Toplam : 3,5 Adet"_s);
    QLocale::setDefault(saved);
}

// --- rows that grow, master-detail ------------------------------------------------------------

TEST_F(GridOnProducts, WrappedRowsGrowOnlyWhereTheyAreOnScreen)
{
    // Index 1 is ADI in the model's order, while the same field is ColName, 2, in the grid's. Four
    // repeats make the text far too long for one line of 140 pixels.
    for (QVariantList &row : model.rows)
        row[1] = QString(row[1].toString() + u" ÇOK UZUN BİR AÇIKLAMA METNİ"_s.repeated(4));
    grid.setColumnWidth(ColName, 140);
    grid.setWrapRows(true);
    QHeaderView *rows = grid.view()->verticalHeader();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->sectionSize(0) > grid.rowHeight(); }));
    EXPECT_GT(rows->sectionSize(1), grid.rowHeight());
    // Only rows on screen are measured, which keeps a long list quick; the last row keeps the
    // plain height until it is scrolled into view.
    EXPECT_EQ(rows->sectionSize(RowCount - 1), grid.rowHeight()); // never looked at

    grid.view()->scrollToBottom();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->sectionSize(RowCount - 1) > grid.rowHeight(); }));
}

// Records the height of the first row each time the rows are painted.
class RowPaints : public QObject
{
public:
    explicit RowPaints(QHeaderView *rows)
        : m_rows(rows)
    {}
    QList<int> firstRowHeights;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            firstRowHeights.append(m_rows->sectionSize(0));
        // False passes the event on; true would keep the rows from being painted at all.
        return false;
    }

private:
    QHeaderView *m_rows;
};

TEST_F(GridOnProducts, NewRowsAreLaidOutBeforeTheirFirstPaintAndPaintedOnce)
{
    grid.setColumnWidth(ColName, 140);
    grid.setWrapRows(true);
    QHeaderView *rows = grid.view()->verticalHeader();
    // The short names still fit on one line at this width, so the test starts from plain rows. The
    // pause after it lets paints that are already due go by before counting starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->sectionSize(0) == grid.rowHeight(); }));
    QTest::qWait(50);

    RowPaints paints(rows);
    grid.view()->viewport()->installEventFilter(&paints);
    QList<QVariantList> longer = model.rows;
    for (QVariantList &row : longer)
        row[1] = QString(row[1].toString() + u" ÇOK UZUN BİR AÇIKLAMA METNİ"_s.repeated(3));
    model.reset(longer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.firstRowHeights.isEmpty(); }));
    QTest::qWait(100); // a late second paint would come from a timer

    // One paint, already at the full height: a first paint with low rows and a second one after
    // measuring would be seen as a flicker.
    ASSERT_EQ(paints.firstRowHeights.size(), 1);
    EXPECT_GT(paints.firstRowHeights.first(), grid.rowHeight());
}

TEST_F(GridOnProducts, MasterRowExpandsToItsDetailRowsWithTheirOwnFooter)
{
    TableModel lines;
    lines.fields = {u"FISID"_s, u"STOKADI"_s, u"TUTAR"_s};
    int askedFor = -1;
    // The grid asks for the detail rows when a master row is opened and passes its source row. The
    // same model is filled anew for each master row, and askedFor records which one was wanted.
    grid.setDetailProvider([&](int masterRow) -> QAbstractItemModel * {
        askedFor = masterRow;
        QList<QVariantList> rows;
        // The amounts are 10, 20 and 30, so the footer of the detail has to read 60,00 TL.
        for (int i = 0; i < 3; ++i)
            rows.append({masterRow, u"Satır %1"_s.arg(i), 10.0 * (i + 1)});
        lines.reset(rows);
        return &lines;
    });
    DataGrid *detail = grid.detailGrid();
    detail->setColumns({GridColumn::text(u"Ürün Adı :"_s, u"STOKADI"_s),
                        GridColumn::number(u"Tutar :"_s, u"TUTAR"_s, u"#,##0.00 TL"_s)});
    detail->setSummaries({GridSummary::sum(u"TUTAR"_s, u"#,##0.00 TL"_s)});

    QSignalSpy expanded(&grid, &DataGrid::rowExpanded);
    ASSERT_TRUE(grid.expandRow(4));
    EXPECT_EQ(askedFor, 4);
    EXPECT_EQ(grid.expandedRow(), 4);
    EXPECT_EQ(expanded.size(), 1);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->visibleRowCount(), 3);
    EXPECT_EQ(detail->summaryText(0), u"60,00 TL"_s);

    // The detail sits under its master row, inside the grid, and the row made room for it.
    const QRect master = cellRect(grid.visualRow(4), ColCode);
    QHeaderView *rows = grid.view()->verticalHeader();
    EXPECT_GT(rows->sectionSize(grid.visualRow(4)), grid.rowHeight() + detail->height());
    // Brought into viewport coordinates, the ones cellRect() uses, so that the two rectangles can
    // be compared.
    const QRect placed(detail->mapTo(grid.view()->viewport(), QPoint(0, 0)), detail->size());
    // The detail starts below the master row's own line of text and ends inside the row, which has
    // grown to hold it.
    EXPECT_GE(placed.top(), master.top() + grid.rowHeight());
    EXPECT_LE(placed.bottom(), master.bottom());

    EXPECT_EQ(grid.currentRow(), 4);

    ASSERT_TRUE(grid.expandRow(9)); // one row open at a time
    EXPECT_EQ(askedFor, 9);
    // The row opened before has to shrink back to the plain height, or a gap would stay where its
    // detail was.
    EXPECT_EQ(rows->sectionSize(grid.visualRow(4)), grid.rowHeight());
    grid.collapse();
    EXPECT_FALSE(detail->isVisible());
    EXPECT_EQ(grid.expandedRow(), -1);

    // Focusing another master row closes the detail: its rows are about to be reopened.
    ASSERT_TRUE(grid.expandRow(9));
    grid.setCurrentRow(10);
    EXPECT_EQ(grid.expandedRow(), -1);
    EXPECT_FALSE(detail->isVisible());
}

// --- hints, context menu, widths -----------------------------------------------------------

TEST_F(GridOnProducts, HintShowsTheWholeTextOfATruncatedCellOnly)
{
    // Sends the tooltip event itself instead of resting the mouse over the cell, so there is no
    // delay to wait for. An empty result means no hint is shown.
    const auto hintAt = [&](int row, int column) {
        const QPoint pos = cellRect(row, column).center();
        QHelpEvent event(QEvent::ToolTip, pos, grid.view()->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(grid.view()->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_TRUE(hintAt(1, ColCode).isEmpty()); // "K0001" fits
    grid.setColumnWidth(ColName, 40);
    // The whole text, shown as plain text whatever it holds.
    EXPECT_EQ(hintAt(1, ColName), Widgets::plainToolTip(field(1, u"ADI"_s)));
    // The tooltip is shared by the whole application and would otherwise still be visible to a
    // later test.
    QToolTip::hideText();
}

TEST_F(GridOnProducts, ContextMenuOpensOnDataCellsOnlyAndFocusesTheRow)
{
    grid.contextMenu()->addAction(u"Stok Analizi"_s);
    QSignalSpy asked(&grid, &DataGrid::contextMenuAboutToShow);
    const auto rightClick = [&](const QPoint &pos) {
        // Set up before the event is sent: while the menu is open it can hold up the call below,
        // and this timer closes it after 50 ms.
        QTimer::singleShot(50, grid.contextMenu(), &QMenu::close);
        QContextMenuEvent event(QContextMenuEvent::Mouse,
                                pos,
                                grid.view()->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(grid.view()->viewport(), &event);
    };
    rightClick(cellRect(6, ColName).center());
    ASSERT_EQ(asked.size(), 1);
    // Without a filter or sorting, the visual row clicked and the source row reported are both 6.
    EXPECT_EQ(asked.at(0).at(0).toInt(), 6);
    EXPECT_EQ(grid.currentRow(), 6);

    grid.setColumnFilter(ColCode, GridFilter::value(u"K0001"_s)); // one row, then empty space
    // Five pixels above the lower edge, far below the single row left by the filter. The count of
    // signals must stay at 1.
    rightClick(QPoint(cellRect(0, ColName).center().x(), grid.view()->viewport()->height() - 5));
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(GridOnProducts, BestFitWidensToTheTextAndSharedWidthsFillTheGrid)
{
    grid.setColumnWidth(ColName, 30);
    grid.bestFitColumn(ColName);
    const QFontMetrics metrics(grid.view()->font());
    // A lower limit for the fitted width: the names repeat every 8 rows, so 20 rows include each
    // of them, and the cell's margins come on top.
    int widest = 0;
    for (int r = 0; r < 20; ++r)
        widest = qMax(widest, metrics.horizontalAdvance(field(r, u"ADI"_s)));
    EXPECT_GE(grid.columnWidth(ColName), widest);

    grid.setAutoWidth(true);
    // Hidden columns are left out, since they take no room; the others together have to fill the
    // viewport to the pixel.
    const auto visibleWidth = [&] {
        int sum = 0;
        for (int c = 0; c < grid.columns().size(); ++c)
            sum += grid.isColumnVisible(c) ? grid.columnWidth(c) : 0;
        return sum;
    };
    EXPECT_EQ(visibleWidth(), grid.view()->viewport()->width());
    grid.resize(700, 400);
    // The new size reaches the view through events, so the widths are waited for here, while
    // showing a column shares them out again at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleWidth() == grid.view()->viewport()->width(); }));
    grid.setColumnVisible(ColStockText, true);
    EXPECT_EQ(visibleWidth(), grid.view()->viewport()->width());

    // Squeezed, a header caption wraps but the button keeps its text whole.
    const int squeezed = grid.columnWidth(ColName);
    grid.resize(640, 400);
    // The name column has to have given up room first, otherwise the check of the button would
    // prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.columnWidth(ColName) < squeezed; }));
    EXPECT_GE(grid.columnWidth(ColButton), metrics.horizontalAdvance(u"Sepete Ekle"_s) + 20);
}

// A part number has no blank to wrap at: with the room shared out, its column still shows the
// widest one whole, and follows the rows the grid is given.
TEST(GridWholeWords, ACodeColumnIsNeverNarrowerThanItsWidestWord)
{
    TableModel model;
    model.fields = {u"KOD"_s, u"ADI"_s, u"OEM"_s};
    const QString longest = u"76848-1E000-XYZ"_s;
    for (int i = 0; i < 40; ++i)
        model.rows.append(QVariantList{u"K%1"_s.arg(i),
                                       u"FREN BALATASI ON SOL UZUN BIR AD %1"_s.arg(i),
                                       i == 17 ? longest : u"123 456"_s});
    DataGrid grid;
    grid.setColumns({GridColumn::text(u"Kod"_s, u"KOD"_s),
                     GridColumn::text(u"Ürün Adı"_s, u"ADI"_s).setWidth(400),
                     GridColumn::text(u"Oem"_s, u"OEM"_s).setWidth(60).setWholeWords()});
    grid.setAutoWidth(true);
    grid.setWrapRows(true);
    grid.setModel(&model);
    grid.resize(420, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const int oem = grid.columnIndex(u"OEM"_s);
    const int wanted = grid.view()->fontMetrics().horizontalAdvance(longest);
    EXPECT_GE(grid.columnWidth(oem), wanted);
    EXPECT_EQ(grid.displayText(grid.visualRow(17), oem), longest);

    // Rows without it: the column gives the room back.
    QList<QVariantList> without = model.rows;
    // Changes the one row that needed the width. The reset has to make the grid measure again, or
    // the column would keep the old width for a text that is gone.
    without[17][2] = u"123 456"_s;
    model.reset(without);
    EXPECT_LT(grid.columnWidth(oem), wanted);
}

// --- texts ----------------------------------------------------------------------------------

struct TextCase
{
    // One entry of the translation table: the English text is the key that the lookup takes.
    const char *name;
    QString english;
    QString turkish;
};

void PrintTo(const TextCase &c, std::ostream *out)
{
    *out << c.name;
}

class GridTextTable : public ::testing::TestWithParam<TextCase>
{};

TEST_P(GridTextTable, GivesTheSystemsTurkishText)
{
    EXPECT_EQ(GridTexts::text(GetParam().english), GetParam().turkish);
}

// A sample from the different areas of the table. The texts are compared letter by letter, blanks
// and punctuation included, as in "Kayıt silinsin mi ?".
INSTANTIATE_TEST_SUITE_P(
    TellingRows,
    GridTextTable,
    ::testing::Values(
        TextCase{"no_data", u"<No data to display>"_s, u"<Gösterilecek kayıt yok>"_s},
        TextCase{"group_box",
                 u"Drag a column header here to group by that column"_s,
                 u"Gruplamak istediğiniz kolonu buraya sürükleyin"_s},
        TextCase{"delete_record", u"Delete record?"_s, u"Kayıt silinsin mi ?"_s},
        TextCase{"delete_selected",
                 u"Delete all selected records?"_s,
                 u"Seçili tüm kayıtlar silinsin mi ?"_s},
        TextCase{"new_row",
                 u"Click here to add a new row"_s,
                 u"Yeni satır eklemek için buraya tıklayın"_s},
        TextCase{"filter_empty", u"<Filter is Empty>"_s, u"<Filtre boş>"_s},
        TextCase{"customize", u"Customize..."_s, u"Özelleştir"_s},
        TextCase{"show_hide",
                 u"Click here to show/hide/move columns"_s,
                 u"Görünür sütunları seçmek için tıklayın"_s},
        TextCase{"equals", u"equals"_s, u"eşit"_s},
        TextCase{"like", u"like"_s, u"içerir"_s},
        TextCase{"contains", u"contains"_s, u"içeren"_s},
        TextCase{"is_blank", u"is blank"_s, u"boşluk"_s},
        TextCase{"all", u"(All)"_s, u"Hepsi"_s},
        TextCase{"custom", u"(Custom...)"_s, u"Özel..."_s},
        TextCase{"blanks", u"(Blanks)"_s, u"(Boş olanlar)"_s},
        TextCase{"not_and", u"NOT AND"_s, u"VE DEĞİL"_s},
        TextCase{"show_rows", u"Show rows where:"_s, u"Satırları goster"_s},
        TextCase{"builder", u"Filter builder"_s, u"Filtre hazırlayıcı"_s},
        TextCase{"untitled", u"untitled.flt"_s, u"isimsiz.flt"_s},
        TextCase{"ok", u"OK"_s, u"Tamam"_s},
        TextCase{"cancel", u"Cancel"_s, u"İptal"_s},
        TextCase{"file_types", u"Filters (*.flt)|*.flt"_s, u"Filtreler (*.flt)|*.flt"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GridTextTableShape, HoldsTheInstalledRowsInTheirOrderEachTranslated)
{
    const QList<GridTexts::Entry> &entries = GridTexts::entries();
    // Stops the test before at() could read past the end of a short table; further entries may
    // follow the installed ones.
    ASSERT_GE(entries.size(), GridTexts::InstalledCount);
    // The entries are stored as UTF-16 text ending in a zero, hence the conversion. Checking
    // positions 0, 55 and the last installed one catches a row that was added, dropped or moved in
    // between.
    EXPECT_EQ(QString::fromUtf16(entries.at(0).english), u"You cannot create recursive levels"_s);
    EXPECT_EQ(QString::fromUtf16(entries.at(GridTexts::InstalledCount - 1).english),
              u"Filters (*.flt)|*.flt"_s);
    EXPECT_EQ(QString::fromUtf16(entries.at(55).english), u"(All)"_s);
    for (const GridTexts::Entry &entry : entries) {
        const QString english = QString::fromUtf16(entry.english);
        const QString turkish = QString::fromUtf16(entry.turkish);
        EXPECT_FALSE(turkish.isEmpty()) << english.toStdString();
        // Only the file name pattern and the format placeholder may stay as they are.
        if (!english.contains(u"*.flt"_s)) {
            EXPECT_NE(turkish, english) << english.toStdString();
        }
    }
}

} // namespace
