/*
 * Paints a row of summary boxes under a table view, each lined up with its column's header
 * section. Two kinds of change are kept apart: moving, resizing and scrolling columns just
 * repaints, while changes of the model's rows, data or filter also mark the cached values stale.
 * The next value() or text() call, also one made by painting, recomputes them in one pass through
 * compute(), so a burst of model signals costs one calculation.
 */
#include "gridfooter.h"

#include "gridfiltermodel.h"
#include "gridformat.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QTableView>

#include <algorithm>

namespace Widgets {

namespace {

constexpr int CellMargin = 3;
constexpr int FooterPadding = 8;

} // namespace

GridFooter::GridFooter(QTableView *view, GridFilterModel *model, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_model(model)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const auto refresh = [this] { update(); };
    const auto changed = [this] { invalidate(); };
    QHeaderView *header = view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, refresh);
    connect(header, &QHeaderView::sectionMoved, this, refresh);
    connect(header, &QHeaderView::geometriesChanged, this, refresh);
    connect(header, &QHeaderView::sectionCountChanged, this, refresh);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &GridFilterModel::filterChanged, this, changed);
}

void GridFooter::setSummaries(const QList<GridSummary> &summaries)
{
    m_summaries = summaries;
    invalidate();
}

void GridFooter::invalidate()
{
    m_dirty = true;
    update();
}

// Fills m_values with one result per summary in the order of m_summaries, so one index serves both
// lists. It is const because the getters and painting call it; the cache members are mutable for
// that.
void GridFooter::compute() const
{
    if (!m_dirty)
        return;
    m_values.clear();
    for (const GridSummary &summary : m_summaries)
        m_values.append(m_model->summaryValue(summary));
    m_dirty = false;
}

QVariant GridFooter::value(int summary) const
{
    compute();
    // An index out of range yields an invalid QVariant here, which text() turns into an empty
    // string.
    return m_values.value(summary);
}

QString GridFooter::text(int summary) const
{
    const QVariant v = value(summary);
    if (!v.isValid() || summary < 0 || summary >= m_summaries.size())
        return {};
    const GridSummary &s = m_summaries.at(summary);
    // A count without a pattern is printed as a plain integer; everything else goes through the
    // number format.
    if (s.kind == GridSummary::Kind::Count && s.format.isEmpty())
        return QString::number(v.toInt());
    return GridFormat::number(v.toDouble(), s.format);
}

QSize GridFooter::sizeHint() const
{
    return {100, fontMetrics().height() + FooterPadding};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().topLeft(), rect().topRight());

    const QHeaderView *header = m_view->horizontalHeader();
    // Section positions are relative to the view's viewport, so the frame and the row header are
    // added to reach footer coordinates. This holds while the footer and the view share the same
    // left edge.
    int offset = m_view->frameWidth();
    if (m_view->verticalHeader()->isVisible())
        offset += m_view->verticalHeader()->width();
    const QRect area(offset, 0, m_view->viewport()->width(), height());
    painter.setClipRect(area);

    // Cells of the summaries, left to right, so a long text may reach into empty cells.
    struct Cell
    {
        int left;
        int right;
        int summary;
    };
    QList<Cell> cells;
    for (int i = 0; i < m_summaries.size(); ++i) {
        const int column = m_model->columnIndex(m_summaries.at(i).column);
        if (column < 0 || header->isSectionHidden(column))
            continue;
        // Both edges are inclusive pixels, hence the -1 here and the +1 where widths are taken
        // below.
        const int left = offset + header->sectionViewportPosition(column);
        cells.append({left, left + header->sectionSize(column) - 1, i});
    }
    // Summaries come in their own order and columns can be moved, so the cells are sorted by
    // screen position; previousRight below relies on that.
    std::sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
        return a.left < b.left;
    });

    int previousRight = offset;
    for (const Cell &cell : cells) {
        const QString value = text(cell.summary);
        // The frame's two pixels, the margins, and two for an advance rounded down: a box of
        // exactly the text's advance elides it.
        const int wanted = fontMetrics().horizontalAdvance(value) + 2 * CellMargin + 4;
        // A box too narrow for its text grows leftwards, at most to the previous cell. For a cell
        // from 100 to 149 and a text of 60 pixels, wanted is 70 and the left edge moves to 80; if
        // the previous cell ends at 89, it stops at 90 and the text is cut.
        int left = cell.left;
        if (cell.right - left + 1 < wanted)
            left = qMax(previousRight + 1, cell.right + 1 - wanted);
        const QRect box = QRect(QPoint(left + 1, 2), QPoint(cell.right - 1, height() - 3));
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = box;
        frame.lineWidth = 1;
        frame.state |= QStyle::State_Sunken;
        painter.fillRect(box, palette().color(QPalette::Base));
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        painter.setPen(palette().color(QPalette::Text));
        const QRect textBox = box.adjusted(CellMargin, 0, -CellMargin, 0);
        painter.drawText(textBox,
                         Qt::AlignRight | Qt::AlignVCenter,
                         // Cut on the right, where the cut shows: a number cut on the left
                         // would read as a smaller one.
                         fontMetrics().elidedText(value, Qt::ElideRight, textBox.width()));
        previousRight = cell.right;
    }
}

} // namespace Widgets
