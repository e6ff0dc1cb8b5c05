// The grid draws and measures plain text cells itself; what it draws must stand where the
// style would put it, and a wrapped row must be as tall as the style would make it.

#include <widgets/grid/datagrid.h>
#include <widgets/grid/gridfiltermodel.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;
using namespace Widgets;

namespace {

// Column 0 holds the case's text and column 1 a number worked out from the row. Changing texts
// sends no model signal, so it has to be filled before the model is handed to a grid, as SetUp()
// does.
class OneColumn : public QAbstractTableModel
{
public:
    QStringList texts;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(texts.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 2;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Roles other than DisplayRole get an empty QVariant, so this source supplies no font,
        // colour or alignment of its own.
        if (role != Qt::DisplayRole)
            return {};
        // Row 0 gives 12.5 * (0 + 1) = 12.5, the value the number case draws.
        return index.column() == 0 ? QVariant(texts.at(index.row()))
                                   : QVariant(12.5 * (index.row() + 1));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // These are the same strings as the second arguments of the GridColumns in SetUp(); change
        // both together.
        return section == 0 ? u"ADI"_s : u"FIYAT"_s;
    }
};

struct CellCase
{
    const char *name;
    QString text;
    int width;  // of the cell
    int height; // of the cell, for the paint
    // Picks the column in cell(): a Number case leaves its text empty and draws column 1.
    enum class Kind { Text, Number } kind = Kind::Text;
    enum class State { Plain, Selected, Focused } state = State::Plain;
};

std::ostream &operator<<(std::ostream &os, const CellCase &c)
{
    // GoogleTest prints a parameter through this operator, so a failure shows the case's name and
    // not the bytes of the struct.
    return os << c.name;
}

// The smallest rectangle holding every pixel that differs from the background.
QRect inkOf(const QImage &image, QRgb background)
{
    // Starts as a null rectangle, which an image without ink returns unchanged. Pixels at (3, 2)
    // and (7, 5) give left 3, top 2, right 7 and bottom 5, since QRect's right and bottom are
    // inclusive.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a line as QRgb needs a 32-bit format, which drawn() provides.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != background)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

class CellDrawing : public ::testing::TestWithParam<CellCase>
{
protected:
    void SetUp() override
    {
        const CellCase &c = GetParam();
        // The list has one entry even when the text is empty, so row 0 exists for the number case
        // too.
        model.texts = {c.text};
        grid.setColumns({GridColumn::text(u"Ürün Adı"_s, u"ADI"_s),
                         GridColumn::number(u"Fiyat"_s, u"FIYAT"_s, u"#,##0.00 TL"_s)});
        grid.setModel(&model);
        grid.setWrapRows(true);
        grid.resize(600, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QModelIndex cell() const
    {
        const int column = GetParam().kind == CellCase::Kind::Number ? 1 : 0;
        // The index comes from the view's model, not from the source model, because that is the
        // kind the view passes to its delegate.
        return grid.view()->model()->index(0, column);
    }

    // The option the view gives a cell of the case's size.
    QStyleOptionViewItem option(int width, int height) const
    {
        QStyleOptionViewItem option;
        // This has to come first: it fills the state and the rectangle from the live widget, and
        // both are replaced below.
        option.initFrom(grid.view()->viewport());
        option.widget = grid.view();
        option.font = grid.view()->font();
        option.fontMetrics = QFontMetrics(option.font);
        option.features |= QStyleOptionViewItem::WrapText;
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.decorationSize = QSize(16, 16);
        option.showDecorationSelected = true; // as a table view sets it
        // A plain assignment drops what initFrom() read from the window, such as real focus or a
        // mouse over it, so only the case decides whether the cell is selected or focused.
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        if (GetParam().state == CellCase::State::Selected)
            option.state |= QStyle::State_Selected;
        if (GetParam().state == CellCase::State::Focused)
            option.state |= QStyle::State_HasFocus;
        option.rect = QRect(0, 0, width, height);
        return option;
    }

    QImage drawn(QAbstractItemDelegate *delegate) const
    {
        const CellCase &c = GetParam();
        QImage image(c.width, c.height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Both delegates get an equal option and the same index on a fresh white image, so the two
        // pictures differ only by how the delegate paints.
        delegate->paint(&painter, option(c.width, c.height), cell());
        painter.end();
        return image;
    }

    // Declared before the grid, so it is destroyed after the grid that points to it.
    OneColumn model;
    DataGrid grid;
};

TEST_P(CellDrawing, RowHeightIsTheStylesForTheWrappedText)
{
    const CellCase &c = GetParam();
    QStyledItemDelegate style;
    QAbstractItemDelegate *own = grid.view()->itemDelegate();
    const QStyleOptionViewItem measure = option(c.width, c.height);
    EXPECT_EQ(own->sizeHint(measure, cell()).height() > measure.fontMetrics.height(),
              style.sizeHint(measure, cell()).height() > measure.fontMetrics.height())
        << "one line or more";
    // A single line never decides a row (rows are at least one line and padding tall); more
    // lines must measure as the style measures them.
    if (style.sizeHint(measure, cell()).height() > measure.fontMetrics.height()) {
        EXPECT_EQ(own->sizeHint(measure, cell()).height(), style.sizeHint(measure, cell()).height());
    }
}

TEST_P(CellDrawing, TextStandsWhereTheStyleDrawsIt)
{
    QStyledItemDelegate style;
    const QImage own = drawn(grid.view()->itemDelegate());
    const QImage reference = drawn(&style);
    // Taken from a corner the text is not expected to reach. In a selected row this is the fill
    // the style paints, so the fill does not count as ink; a grid that filled with another colour
    // would have ink over its whole fill and fail on the edges.
    const QRgb background = reference.pixel(reference.width() - 1, reference.height() - 1);
    const QRect ownInk = inkOf(own, background);
    const QRect referenceInk = inkOf(reference, background);
    // Without this, two blank images would give equal null rectangles and pass the four
    // comparisons below.
    ASSERT_FALSE(referenceInk.isEmpty());
    // Glyphs may land a pixel apart (the two round differently); lines and alignment may not.
    EXPECT_LE(qAbs(ownInk.left() - referenceInk.left()), 1)
        << ownInk.left() << " / " << referenceInk.left();
    EXPECT_LE(qAbs(ownInk.right() - referenceInk.right()), 1)
        << ownInk.right() << " / " << referenceInk.right();
    EXPECT_LE(qAbs(ownInk.top() - referenceInk.top()), 1)
        << ownInk.top() << " / " << referenceInk.top();
    EXPECT_LE(qAbs(ownInk.bottom() - referenceInk.bottom()), 1)
        << ownInk.bottom() << " / " << referenceInk.bottom();
}

// Each case runs through both tests above. With no naming function the tests are numbered, and the
// case's name shows only through operator<<.
INSTANTIATE_TEST_SUITE_P(
    Cells,
    CellDrawing,
    ::testing::Values(
        CellCase{"short_word", u"VAR"_s, 120, 30},
        CellCase{"turkish_letters", u"ŞİŞE ÇĞÜÖ"_s, 160, 30},
        CellCase{"another_script", u"ΦΡΕΝΟ ДИСК"_s, 160, 30},
        CellCase{"two_lines", u"AMORTİSÖR ÖN SAĞ RENAULT CLIO"_s, 120, 60},
        CellCase{"three_lines", u"FREN BALATASI ARKA TAKIM DİSKLİ TİP UZUN AÇIKLAMA"_s, 110, 90},
        CellCase{"line_break", u"BİRİNCİ SATIR\nİKİNCİ"_s, 200, 60},
        CellCase{"word_wider_than_cell", u"ÇOKUZUNTEKKELİMELİKMETİN"_s, 60, 30},
        CellCase{"too_tall_for_its_row", u"BİR İKİ ÜÇ DÖRT BEŞ ALTI YEDİ SEKİZ"_s, 60, 24},
        CellCase{"number_right_aligned", {}, 120, 30, CellCase::Kind::Number},
        CellCase{"selected_row",
                 u"SEÇİLİ SATIR"_s,
                 160,
                 30,
                 CellCase::Kind::Text,
                 CellCase::State::Selected},
        CellCase{"focused_cell",
                 u"ODAKTAKİ HÜCRE"_s,
                 160,
                 30,
                 CellCase::Kind::Text,
                 CellCase::State::Focused}));

} // namespace
