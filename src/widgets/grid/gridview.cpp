/*
 * Turns keys and mouse input on a table of grid rows into searches, button presses and cell moves,
 * and draws the grid lines and the empty text over the table view's own painting. Outside an
 * editor a key is offered to the row's button, then announced by keyPressed, then offered to the
 * incremental search, and last to the Enter handling or the table view. The search keeps its
 * prefix in m_searchText and hands its length to the delegate, which paints the mark; a change of
 * the current cell from elsewhere ends it. Cell and button areas come from the delegate, so hit
 * tests match what is painted.
 */
#include "gridview.h"

#include "../plaintext.h"

#include "gridaccessible.h"
#include "griddelegate.h"
#include "gridfiltermodel.h"

#include <common/turkishcase.h>

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <chrono>

namespace Widgets {

namespace {

// A pause in typing this long starts the incremental search afresh.
constexpr auto IncrementalSearchPause = std::chrono::milliseconds{1500};
constexpr int EmptyTextTopMargin = 8;
constexpr int GridLineWidth = 1;

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Icon columns stay searchable through their text. With the current cell in an excluded column,
// searchColumn gives -1 and typing is left to the table view.
bool isSearchable(GridColumn::Kind kind)
{
    return kind != GridColumn::Kind::Button && kind != GridColumn::Kind::CheckBox;
}

} // namespace

GridView::GridView(QWidget *parent)
    : QTableView(parent)
{
    installGridAccessibility();
    m_searchPause.setSingleShot(true);
    m_searchPause.setInterval(IncrementalSearchPause);
    connect(&m_searchPause, &QTimer::timeout, this, &GridView::resetSearch);
    // Without tracking, move events arrive only while a button is held, and mouseMoveEvent could
    // not change the cursor on hover.
    viewport()->setMouseTracking(true);
    // The grid lines are drawn here as one-pixel fills (see paintGridLines): the table view's own
    // lines go through the line stroker pixel by pixel and cost as much as the text of a page.
    setShowGrid(false);
}

// The table view adds the line's pixel to its row hint only while its own grid is shown. That is
// switched off here, so the pixel is added by hand: a hint of 23 gives a row of 24.
int GridView::contentHeightOfRow(int row) const
{
    return sizeHintForRow(row) + GridLineWidth;
}

void GridView::paintGridLines(const QRect &dirty)
{
    const QHeaderView *rows = verticalHeader();
    const QHeaderView *columns = horizontalHeader();
    if (!model() || rows->count() == 0 || columns->count() == 0)
        return;
    QStyleOptionViewItem option = itemOption();
    const QColor colour = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    QPainter painter(viewport());
    const int firstRow = rows->visualIndexAt(dirty.top());
    if (firstRow < 0)
        return; // below the last row
    // A dirty area that reaches below the last row gives -1 here, so the lines run to the last row
    // instead.
    int lastRow = rows->visualIndexAt(dirty.bottom());
    if (lastRow < 0)
        lastRow = rows->count() - 1;
    // Follows the end of the lowest row line drawn. It starts at the top of the dirty area, so
    // hidden rows alone give a height of 0 and no column lines. With a dirty area from 0 to 199
    // and rows ending at 120, the column lines are 120 pixels long.
    int bottom = dirty.top();
    for (int visual = firstRow; visual <= lastRow; ++visual) {
        const int row = rows->logicalIndex(visual);
        if (rows->isSectionHidden(row))
            continue;
        // The line takes the last pixel of the row: a row at 40 with height 24 is ruled at y 63.
        const int y = rowViewportPosition(row) + rowHeight(row) - GridLineWidth;
        painter.fillRect(QRect(dirty.left(), y, dirty.width(), GridLineWidth), colour);
        bottom = y + GridLineWidth;
    }
    // The columns' lines end with the last row, as the table view's do.
    const int height = qMin(dirty.bottom() + 1, bottom) - dirty.top();
    if (height <= 0)
        return;
    const bool rightToLeft = isRightToLeft();
    for (int visual = 0; visual < columns->count(); ++visual) {
        const int column = columns->logicalIndex(visual);
        if (columns->isSectionHidden(column))
            continue;
        const int left = columnViewportPosition(column);
        // A column at 100 that is 80 wide is ruled at x 179, or at x 100 in a right-to-left
        // layout, where its end is on the left.
        const int x = rightToLeft ? left : left + columnWidth(column) - GridLineWidth;
        if (x + GridLineWidth <= dirty.left() || x > dirty.right())
            continue;
        painter.fillRect(QRect(x, dirty.top(), GridLineWidth, height), colour);
    }
}

// Null when no model is set or it is of another class; callers here check for that and then do
// without the grid features.
GridFilterModel *GridView::gridModel() const
{
    return qobject_cast<GridFilterModel *>(model());
}

// The typed pointer is kept beside the view's own for the calls that only a GridDelegate has. The
// view does not take ownership, so the caller must keep the delegate alive while it is in use.
void GridView::setGridDelegate(GridDelegate *delegate)
{
    m_delegate = delegate;
    setItemDelegate(delegate);
}

void GridView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    viewport()->update();
}

// The rectangle in this option belongs to no cell. Callers that measure a cell set it from
// visualRect first.
QStyleOptionViewItem GridView::itemOption() const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return option;
}

void GridView::resetSearch()
{
    m_searchPause.stop();
    // Reset is called on each focus loss, mouse press and outside change of cell, so an empty
    // search returns here without repainting or emitting.
    if (m_searchText.isEmpty())
        return;
    m_searchText.clear();
    updateSearchHighlight();
    Q_EMIT searchTextChanged(m_searchText);
}

void GridView::updateSearchHighlight()
{
    if (!m_delegate)
        return;
    // A length of 0, as after a reset, switches the mark off, since the delegate paints it only
    // for a positive length.
    m_delegate->setSearchHighlight(currentIndex(), int(m_searchText.size()));
    viewport()->update();
}

int GridView::searchColumn() const
{
    const GridFilterModel *grid = gridModel();
    if (!grid)
        return -1;
    int column = currentIndex().column();
    // With no current cell, the first visible searchable column in the order on screen is used,
    // which can differ from the model's order once columns are moved.
    if (column < 0) {
        for (int visual = 0; visual < horizontalHeader()->count(); ++visual) {
            const int logical = horizontalHeader()->logicalIndex(visual);
            if (!isColumnHidden(logical) && isSearchable(grid->column(logical).kind)) {
                column = logical;
                break;
            }
        }
    }
    if (column < 0 || !isSearchable(grid->column(column).kind))
        return -1;
    return column;
}

// Makes the first row at or after fromRow whose text starts with the given prefix current. On a
// miss it returns false and leaves the current cell and the old prefix as they were.
bool GridView::searchFor(const QString &text, int fromRow)
{
    const GridFilterModel *grid = gridModel();
    const int column = searchColumn();
    if (!grid || column < 0)
        return false;
    const QString wanted = Common::turkishUpper(text);
    const qsizetype length = wanted.size();
    const int rows = grid->rowCount();
    for (int row = qMax(0, fromRow); row < rows; ++row) {
        const QString cell = grid->data(grid->index(row, column), GridFilterModel::TextRole)
                                 .toString();
        // Only the start of the cell is compared, with both sides in Turkish upper case: "an" has
        // length 2, so "Ankara" is cut to "An" and matches as "AN".
        if (cell.size() < length || Common::turkishUpper(cell.left(length)) != wanted)
            continue;
        // setCurrentIndex calls currentChanged, which would otherwise take the move for the user's
        // and clear the prefix being built.
        m_searching = true;
        const QModelIndex found = grid->index(row, column);
        setCurrentIndex(found);
        scrollTo(found);
        m_searching = false;
        m_searchText = text;
        updateSearchHighlight();
        Q_EMIT searchTextChanged(m_searchText);
        return true;
    }
    return false;
}

bool GridView::searchKey(QKeyEvent *event)
{
    if (!m_incrementalSearch || searchColumn() < 0)
        return false;
    const QModelIndex current = currentIndex();
    if (current.isValid() && (current.flags() & Qt::ItemIsEditable))
        return false; // typing edits such a cell
    // Shift comes with capital letters and the keypad flag with its digits, so neither stops a
    // search. Ctrl or Alt leaves the key to the shortcuts and the table view.
    const Qt::KeyboardModifiers modifiers = event->modifiers()
                                            & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::NoModifier)
        return false;

    if (event->key() == Qt::Key_Escape) {
        if (m_searchText.isEmpty())
            return false;
        resetSearch();
        return true;
    }
    if (event->key() == Qt::Key_Backspace) {
        if (m_searchText.isEmpty())
            return false;
        // A shorter prefix may match an earlier row, so the search starts again from the top.
        // Taking away the last character ends the search.
        const QString shorter = m_searchText.left(m_searchText.size() - 1);
        if (shorter.isEmpty() || !searchFor(shorter, 0))
            resetSearch();
        else
            m_searchPause.start();
        return true;
    }
    const QString typed = event->text();
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    // A longer prefix can only match at or after the row the shorter one found.
    const int from = m_searchText.isEmpty() ? 0 : qMax(0, current.row());
    // The result is not needed: a letter that matches nothing is dropped, the old prefix and row
    // stay, and the key still counts as used. The current row is searched too, so it stays current
    // while it matches.
    searchFor(m_searchText + typed, from);
    m_searchPause.start();
    return true;
}

QModelIndex GridView::buttonForKeys() const
{
    const GridFilterModel *grid = gridModel();
    const QModelIndex current = currentIndex();
    if (!grid || !current.isValid())
        return {};
    const GridColumn::Kind kind = grid->column(current.column()).kind;
    if (kind == GridColumn::Kind::Button)
        return current;
    // On another cell of the row, the row's one button, unless the cell takes the key itself.
    if (kind == GridColumn::Kind::CheckBox || (current.flags() & Qt::ItemIsEditable)
        || !m_searchText.isEmpty())
        return {};
    // Hidden button columns do not count. One visible button is the answer, and a second one makes
    // the result invalid.
    int button = -1;
    for (int column = 0; column < grid->columnCount(); ++column) {
        if (isColumnHidden(column) || grid->column(column).kind != GridColumn::Kind::Button)
            continue;
        if (button >= 0)
            return {}; // which one is meant is not for the key to guess
        button = column;
    }
    return button < 0 ? QModelIndex() : grid->index(current.row(), button);
}

void GridView::pressButton(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The window reads the focused row, as after a click.
    const QModelIndex current = currentIndex();
    // Only the row changes and the focused column is kept, and this happens before the signal so
    // that its receivers read the new row.
    if (current.row() != index.row())
        setCurrentIndex(current.isValid() ? index.siblingAtColumn(current.column()) : index);
    Q_EMIT buttonClicked(index);
}

// Shift, Ctrl or Alt rules the press out, but the keypad flag does not, because the keypad's Enter
// carries it. While a prefix is being typed on a text cell, buttonForKeys gives nothing, so a
// space goes into the search.
bool GridView::pressButtonKey(QKeyEvent *event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const int key = event->key();
    const QModelIndex button = buttonForKeys();
    if (!button.isValid())
        return false;
    // Space presses the button of the focused row; Enter only on the button's own cell, where
    // it has no other meaning.
    const bool onButtonCell = button == currentIndex();
    if (key != Qt::Key_Space && !(isEnter(key) && onButtonCell && !m_enterMovesToNextCell))
        return false;
    pressButton(button);
    return true;
}

// Moves in the order on screen and wraps to the next row: from the last column of row 3 to the
// first visible column of row 4. Without a current cell it starts before the first column of row
// 0, and at the end of the last row it stays put.
void GridView::moveToNextCell()
{
    const QAbstractItemModel *m = model();
    if (!m || m->rowCount() == 0)
        return;
    QModelIndex current = currentIndex();
    int row = qMax(0, current.row());
    int visual = current.isValid() ? horizontalHeader()->visualIndex(current.column()) : -1;
    const int count = horizontalHeader()->count();
    // Two passes over the columns cover the rest of this row and the whole next one; the limit
    // ends the loop when all columns are hidden.
    for (int step = 0; step < count * 2; ++step) {
        ++visual;
        if (visual >= count) {
            visual = 0;
            if (row + 1 >= m->rowCount())
                return;
            ++row;
        }
        const int logical = horizontalHeader()->logicalIndex(visual);
        if (!isColumnHidden(logical)) {
            setCurrentIndex(m->index(row, logical));
            return;
        }
    }
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // An open editor keeps its keys: no button press, signal or search happens. Enter is accepted
    // so that it does not travel on to a parent, such as a dialog with a default button.
    if (state() == EditingState) {
        QTableView::keyPressEvent(event);
        if (isEnter(event->key()))
            event->accept();
        return;
    }
    // This comes before keyPressed, so a key that presses a button is not announced as well.
    if (pressButtonKey(event)) {
        event->accept();
        return;
    }
    Q_EMIT keyPressed(event->key(), event->modifiers());
    if (searchKey(event)) {
        event->accept();
        return;
    }
    if (isEnter(event->key())) {
        if (m_enterMovesToNextCell)
            moveToNextCell();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!m_searching)
        resetSearch();
}

void GridView::focusOutEvent(QFocusEvent *event)
{
    resetSearch();
    QTableView::focusOutEvent(event);
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    resetSearch();
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    const GridFilterModel *grid = gridModel();
    if (event->button() == Qt::LeftButton && index.isValid() && grid && m_delegate
        && grid->column(index.column()).kind == GridColumn::Kind::Button) {
        QStyleOptionViewItem option = itemOption();
        option.rect = visualRect(index);
        if (GridDelegate::buttonRect(m_delegate->contentRect(option, index), option.fontMetrics)
                .contains(pos)) {
            // A persistent index follows its row if the model is sorted between press and release.
            m_pressedButton = index;
            m_delegate->setPressedButton(index);
            viewport()->update(visualRect(index));
        }
    }
    QTableView::mousePressEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (!m_pressedButton.isValid())
        return;
    // The pressed state is cleared before the signal, so a receiver that runs its own event loop
    // does not find the button still held down.
    const QModelIndex pressed = m_pressedButton;
    m_pressedButton = QModelIndex();
    if (m_delegate)
        m_delegate->setPressedButton({});
    viewport()->update(visualRect(pressed));
    const QPoint pos = event->position().toPoint();
    // The release must fall on the same button as the press, so dragging off it cancels the click.
    if (indexAt(pos) == pressed && m_delegate) {
        QStyleOptionViewItem option = itemOption();
        option.rect = visualRect(pressed);
        if (GridDelegate::buttonRect(m_delegate->contentRect(option, pressed), option.fontMetrics)
                .contains(pos))
            Q_EMIT buttonClicked(pressed);
    }
}

void GridView::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    const GridFilterModel *grid = gridModel();
    if (grid && index.isValid() && grid->column(index.column()).kind == GridColumn::Kind::Button)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

bool GridView::isTruncated(const QModelIndex &index) const
{
    const GridFilterModel *grid = gridModel();
    if (!grid || !index.isValid() || !m_delegate)
        return false;
    if (!GridColumn::showsText(grid->column(index.column()).kind))
        return false;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return false;
    QStyleOptionViewItem option = itemOption();
    option.rect = visualRect(index);
    const QRect cell = m_delegate->contentRect(option, index);
    // The same margin as the delegate's textMargin. With a margin of 3, a cell 100 wide leaves 94
    // for the text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int available = cell.width() - 2 * margin;
    const QFontMetrics metrics(font());
    // The huge height leaves only the width to limit the layout. The width is checked as well
    // because a single long word cannot be wrapped.
    if (wordWrap()) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, available, 1 << 20),
                                                  Qt::TextWordWrap,
                                                  text);
        return needed.height() > cell.height() || needed.width() > available;
    }
    return text.contains(u'\n') || metrics.horizontalAdvance(text) > available;
}

bool GridView::viewportEvent(QEvent *event)
{
    // With hints on, the event ends here and the table view shows no tip of its own. A cell whose
    // text fits also hides the tip left by its neighbour.
    if (event->type() == QEvent::ToolTip && m_hints) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (isTruncated(index)) {
            QToolTip::showText(help->globalPos(),
                               plainToolTip(index.data(Qt::DisplayRole).toString()),
                               viewport(),
                               visualRect(index));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QTableView::viewportEvent(event);
}

void GridView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // The lines go over the finished cells, rectangle by rectangle, so a small update does not
    // redraw lines across the whole viewport. Each call's painter is gone before the next one
    // opens on the viewport.
    for (const QRect &dirty : event->region())
        paintGridLines(dirty);
    if (m_emptyText.isEmpty() || (model() && model()->rowCount() > 0))
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(4, EmptyTextTopMargin, -4, 0),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     m_emptyText);
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    Q_EMIT viewportChanged();
}

// Qt's own resize handling also calls updateGeometries, so one resize can emit viewportChanged
// more than once.
void GridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    Q_EMIT viewportChanged();
}

void GridView::rowsResized()
{
    // Order matters: scroll ranges are brought up to date first, and open editors are then placed
    // by the new row positions.
    updateGeometries();
    updateEditorGeometries();
    viewport()->update();
}

void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    Q_EMIT viewportChanged();
}

} // namespace Widgets
