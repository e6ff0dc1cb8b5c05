/*
 * Draws the narrow header left of the grid's rows and turns clicks on its expand box into a
 * signal. The setters store which row is current, which one is expanded and how tall its own
 * content is, then ask for a repaint that reads those values back. Painting and mouse handling
 * both take the box from the same geometry helper, so the box is hit where it is drawn. A click
 * only emits expandClicked; the row shows as expanded once setExpandedRow is called.
 */
#include "gridrowindicator.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

namespace Widgets {

namespace {

constexpr int MarkWidth = 12;
constexpr int ExpandWidth = 16;
constexpr int BoxSide = 9;

} // namespace

GridRowIndicator::GridRowIndicator(QWidget *parent)
    : QHeaderView(Qt::Vertical, parent)
{
    // Fixed sections keep the user from dragging row heights here.
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(true);
    setHighlightSections(false);
}

void GridRowIndicator::setCurrentRow(int row)
{
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    viewport()->update();
}

// The width from sizeHint depends on this flag, 12 pixels without the box and 28 with it, so the
// geometry has to be refreshed along with the picture.
void GridRowIndicator::setExpandable(bool on)
{
    m_expandable = on;
    updateGeometry();
    viewport()->update();
}

// The default row of -1 matches no section, so it stands for no expanded row.
void GridRowIndicator::setExpandedRow(int row, int contentHeight)
{
    m_expandedRow = row;
    m_expandedContentHeight = contentHeight;
    viewport()->update();
}

QSize GridRowIndicator::sizeHint() const
{
    // Only the width counts for a row header; the base would measure a sample of every row's
    // caption (there are none) after each new set of rows.
    return {MarkWidth + (m_expandable ? ExpandWidth : 0), defaultSectionSize()};
}

QRect GridRowIndicator::expandBox(const QRect &section, int logicalIndex) const
{
    // An expanded section also spans its detail area, so the box is centred on the content part
    // alone. With a content height of 20 in a section 120 high it sits 10 below the top, not 60.
    // For a section starting at x = 0 the centre falls at 12 + 8 - 1 = 19, so the box covers x 15
    // to 23.
    const int height = logicalIndex == m_expandedRow ? m_expandedContentHeight : section.height();
    QRect box(0, 0, BoxSide, BoxSide);
    box.moveCenter(QPoint(section.left() + MarkWidth + ExpandWidth / 2 - 1,
                          section.top() + qMin(height, section.height()) / 2));
    return box;
}

void GridRowIndicator::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.text.clear();
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);

    const int contentHeight = logicalIndex == m_expandedRow ? m_expandedContentHeight
                                                            : rect.height();
    // Same middle as in expandBox, so the mark and the box line up.
    const int middle = rect.top() + qMin(contentHeight, rect.height()) / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (logicalIndex == m_currentRow) {
        QPainterPath mark;
        const double x = rect.left() + 3.5;
        mark.moveTo(x, middle - 4);
        mark.lineTo(x + 5, middle);
        mark.lineTo(x, middle + 4);
        mark.closeSubpath();
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::WindowText));
        painter->drawPath(mark);
    }
    if (m_expandable) {
        const QRect box = expandBox(rect, logicalIndex);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(palette().color(QPalette::Dark));
        painter->setBrush(palette().color(QPalette::Base));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so
        // shrinking by one keeps it inside the 9-pixel box.
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        painter->setPen(palette().color(QPalette::WindowText));
        const QPoint c = box.center();
        painter->drawLine(c.x() - 2, c.y(), c.x() + 2, c.y());
        // The upright stroke turns the minus into a plus, for rows that are not expanded.
        if (logicalIndex != m_expandedRow)
            painter->drawLine(c.x(), c.y() - 2, c.x(), c.y() + 2);
    }
    painter->restore();
}

void GridRowIndicator::mousePressEvent(QMouseEvent *event)
{
    if (m_expandable && event->button() == Qt::LeftButton) {
        const int row = logicalIndexAt(event->position().toPoint());
        if (row >= 0) {
            const QRect section(0, sectionViewportPosition(row), width(), sectionSize(row));
            // Three extra pixels on each side make a 15-pixel target. A hit returns before the
            // base class, so it does not also count as a press on the section.
            if (expandBox(section, row).adjusted(-3, -3, 3, 3).contains(event->position().toPoint())) {
                event->accept();
                Q_EMIT expandClicked(row);
                return;
            }
        }
    }
    QHeaderView::mousePressEvent(event);
}

} // namespace Widgets
