/*
 * Draws a horizontal header whose sections can hold a filter button, a sort arrow and a caption of
 * up to two lines. Size changes run through updateLines(), which decides for the header as a whole
 * whether a second line is needed and asks for a new height if that changes. Painting, hit testing
 * and width calculations share hasButton() and the same minimum width, so a button is clickable
 * where it is drawn. Presses on a button become filterButtonClicked() and are kept from
 * QHeaderView, which would otherwise treat them as section clicks.
 */
#include "gridheader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

namespace Widgets {

namespace {

constexpr int FilterButtonWidth = 16;
constexpr int SortMarkWidth = 12;
constexpr int LabelMargin = 4;

} // namespace

GridHeader::GridHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setMouseTracking(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionResized, this, &GridHeader::updateLines);
    connect(this, &QHeaderView::sectionCountChanged, this, &GridHeader::updateLines);
    connect(this, &QHeaderView::geometriesChanged, this, &GridHeader::updateLines);
}

// Takes margins, button and sort arrow off the section width. A sorted section of 100 pixels with
// a button leaves 100 - 8 - 20 - 12 = 60 for the caption; below 24 pixels no button is drawn, so
// none is deducted.
int GridHeader::labelWidth(int logicalIndex, int sectionWidth) const
{
    int width = sectionWidth - 2 * LabelMargin;
    if (hasButton(logicalIndex) && sectionWidth >= FilterButtonWidth + 2 * LabelMargin)
        width -= FilterButtonWidth + 4;
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex && width > SortMarkWidth)
        width -= SortMarkWidth;
    return width;
}

// At most two lines: the first takes the words that fit, the second the rest, cut short only
// when it still does not fit.
QStringList GridHeader::wrap(const QString &caption, int width) const
{
    const QFontMetrics metrics = fontMetrics();
    if (!m_twoLines || metrics.horizontalAdvance(caption) <= width)
        return {metrics.elidedText(caption, Qt::ElideRight, width)};
    const QStringList words = caption.split(u' ', Qt::SkipEmptyParts);
    QString first;
    qsizetype used = 0;
    // The first word is taken even if it is too wide, so the first line is never left empty by a
    // long word; it is elided below instead. If two of three words fit, used ends at 2 and the
    // third word forms the second line.
    for (; used < words.size(); ++used) {
        const QString candidate = first.isEmpty() ? words.at(used) : first + u' ' + words.at(used);
        if (!first.isEmpty() && metrics.horizontalAdvance(candidate) > width)
            break;
        first = candidate;
    }
    const QString rest = words.mid(used).join(u' ');
    QStringList lines{metrics.elidedText(first, Qt::ElideRight, width)};
    if (!rest.isEmpty())
        lines << metrics.elidedText(rest, Qt::ElideRight, width);
    return lines;
}

QStringList GridHeader::captionLines(int logicalIndex) const
{
    const QString caption = model() ? model()->headerData(logicalIndex, orientation()).toString()
                                    : QString();
    return wrap(caption, labelWidth(logicalIndex, sectionSize(logicalIndex)));
}

// The section width at which the longest single word still fits uncut, or 0 without a model or
// caption. A widest word of 50 gives 50 + 8 + 1 = 59, with a button 79, and 91 with the sort
// arrow. The arrow's room is counted for a column that is not sorted too, so sorting by it later
// does not cut the word.
int GridHeader::captionFloor(int logicalIndex) const
{
    if (!model())
        return 0;
    const QString caption = model()->headerData(logicalIndex, orientation()).toString();
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (const QString &word : caption.split(u' ', Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word));
    if (widest == 0)
        return 0;
    int width = widest + 2 * LabelMargin + 1;
    if (hasButton(logicalIndex))
        width += FilterButtonWidth + 4;
    if (isSortIndicatorShown())
        width += SortMarkWidth;
    return width;
}

bool GridHeader::needsTwoLines() const
{
    if (!model())
        return false;
    const QFontMetrics metrics = fontMetrics();
    for (int logical = 0; logical < count(); ++logical) {
        if (isSectionHidden(logical))
            continue;
        const QString caption = model()->headerData(logical, orientation()).toString();
        // A caption without a space cannot be wrapped, so it does not ask for a second line
        // however narrow its section is.
        if (caption.contains(u' ')
            && metrics.horizontalAdvance(caption) > labelWidth(logical, sectionSize(logical)))
            return true;
    }
    return false;
}

void GridHeader::updateLines()
{
    const bool twoLines = needsTwoLines();
    // A new height can make the header report changed geometry and lead back here; the early
    // return ends that round. The answer depends on widths, not on the height, so it does not flip
    // back.
    if (twoLines == m_twoLines)
        return;
    m_twoLines = twoLines;
    updateGeometry();
    viewport()->update();
}

QSize GridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (m_twoLines)
        size.setHeight(qMax(size.height(), size.height() + fontMetrics().lineSpacing()));
    return size;
}

void GridHeader::setFilterButtons(bool on)
{
    m_filterButtons = on;
    viewport()->update();
}

// Both functions are asked again at each paint or hit test and their answers are not stored.
// Without the first, each column gets a button; without the second, none is shown as filtered.
void GridHeader::setButtonQuery(std::function<bool(int)> hasButton,
                                std::function<bool(int)> isFiltered)
{
    m_hasButton = std::move(hasButton);
    m_isFiltered = std::move(isFiltered);
}

bool GridHeader::hasButton(int logicalIndex) const
{
    // The index test comes before the query, so the callback is not handed the -1 that
    // logicalIndexAt() returns outside the sections.
    return m_filterButtons && logicalIndex >= 0 && (!m_hasButton || m_hasButton(logicalIndex));
}

// Centres a square button vertically, two pixels in from the right edge. In a section from x = 0
// to 99 and 24 high, the side is 16 and the button covers 82 to 97; a low header shrinks it to the
// height less 4.
QRect GridHeader::buttonRectIn(const QRect &section) const
{
    const int side = qMin(FilterButtonWidth, section.height() - 4);
    QRect rect(0, 0, side, side);
    rect.moveCenter(QPoint(section.right() - 2 - side / 2, section.center().y()));
    return rect;
}

QRect GridHeader::filterButtonRect(int logicalIndex) const
{
    if (!hasButton(logicalIndex) || isSectionHidden(logicalIndex))
        return {};
    const QRect section(sectionViewportPosition(logicalIndex),
                        0,
                        sectionSize(logicalIndex),
                        height());
    if (section.width() < FilterButtonWidth + 2 * LabelMargin)
        return {};
    return buttonRectIn(section);
}

int GridHeader::buttonAt(const QPoint &pos) const
{
    const int logical = logicalIndexAt(pos);
    // An empty rectangle contains no point, so columns without a button, hidden ones and narrow
    // ones all end as -1.
    const QRect rect = filterButtonRect(logical);
    return rect.contains(pos) ? logical : -1;
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    opt.rect = rect;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);

    // The label's room is cut from the right, first for the button and then for the arrow, so the
    // caption is wrapped to what is left and runs under neither.
    QRect labelRect = rect.adjusted(LabelMargin, 0, -LabelMargin, 0);
    const bool button = hasButton(logicalIndex)
                        && rect.width() >= FilterButtonWidth + 2 * LabelMargin;
    const QRect buttonRect = buttonRectIn(rect);
    if (button)
        labelRect.setRight(buttonRect.left() - 2);
    if (opt.sortIndicator != QStyleOptionHeader::None && labelRect.width() > SortMarkWidth) {
        QStyleOptionHeader arrow = opt;
        arrow.rect = QRect(labelRect.right() - SortMarkWidth + 1,
                           rect.top(),
                           SortMarkWidth,
                           rect.height());
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
        labelRect.setRight(labelRect.right() - SortMarkWidth);
    }
    QStyleOptionHeader label = opt;
    label.rect = labelRect;
    label.text = wrap(opt.text, labelRect.width()).join(u'\n');
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);

    if (!button)
        return;
    const bool filtered = m_isFiltered && m_isFiltered(logicalIndex);
    const bool hover = m_hoverButton == logicalIndex;
    // Pen, brush and antialiasing are changed from here on, and the painter belongs to the caller.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (hover || filtered) {
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlpha(hover ? 70 : 40);
        painter->setPen(palette().color(QPalette::Mid));
        painter->setBrush(fill);
        // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps it sharp
        // under antialiasing.
        painter->drawRoundedRect(QRectF(buttonRect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }
    // A small down arrow; blue and filled when the column is filtered.
    const QPointF c = QRectF(buttonRect).center();
    QPainterPath arrow;
    arrow.moveTo(c.x() - 4, c.y() - 2);
    arrow.lineTo(c.x() + 4, c.y() - 2);
    arrow.lineTo(c.x(), c.y() + 3);
    arrow.closeSubpath();
    const QColor colour = filtered ? palette().color(QPalette::Highlight)
                                   : palette().color(QPalette::WindowText);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawPath(arrow);
    painter->restore();
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    // Adds the same 20 pixels that labelWidth() takes off, so a section sized to its contents
    // still has room for the whole caption.
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (hasButton(logicalIndex))
        size.setWidth(size.width() + FilterButtonWidth + 4);
    return size;
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    const int logical = event->button() == Qt::LeftButton ? buttonAt(event->position().toPoint())
                                                          : -1;
    if (logical >= 0) {
        // Set before the signal, because a receiver may run its own event loop and the release may
        // arrive during it. QHeaderView did not see this press, so it must not see the release
        // either.
        m_swallowRelease = true;
        event->accept();
        Q_EMIT filterButtonClicked(logical);
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_swallowRelease) {
        m_swallowRelease = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a quick pair arrives as a double click, not a press; on a button it is
    // dropped so that the base class does not act on it.
    if (buttonAt(event->position().toPoint()) >= 0) {
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent *event)
{
    const int hover = buttonAt(event->position().toPoint());
    // Repaints when the pointer enters or leaves a button, not on each move. The base class still
    // gets the event, as it handles resizing and the cursor.
    if (hover != m_hoverButton) {
        m_hoverButton = hover;
        viewport()->update();
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::leaveEvent(QEvent *event)
{
    // No further move arrives once the pointer is outside, so the highlight has to be cleared
    // here.
    if (m_hoverButton >= 0) {
        m_hoverButton = -1;
        viewport()->update();
    }
    QHeaderView::leaveEvent(event);
}

} // namespace Widgets
