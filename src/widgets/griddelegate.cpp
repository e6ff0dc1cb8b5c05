/*
 * Paints, measures and edits grid cells according to the kind of their column, which is looked up
 * through the GridFilterModel; kinds without special treatment go to the styled base delegate. The
 * view sets the state that painting reads: the pressed button, the search mark and the row with
 * extra detail space. contentRect cuts that space off, and painting, editor placement and clicks
 * all start from it. Values leave an editor through commitData and closeEditor, while check boxes
 * write to the model directly without one.
 */
#include "griddelegate.h"

#include "gridfiltermodel.h"
#include "gridformat.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>

namespace Widgets {

namespace {

constexpr int ButtonMargin = 2;
// Added to the font height to cap how tall a button grows, however high its row is.
constexpr int ButtonTextPadding = 10;
constexpr int MemoEditorLines = 6;
constexpr int MemoEditorMinWidth = 260;

// Null for an invalid index or a model of another class. The pointer leads into the model's own
// column, so use it at once and do not keep it.
const GridColumn *columnOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const GridFilterModel *>(index.model());
    if (!model || index.column() < 0 || index.column() >= model->columnCount())
        return nullptr;
    return &model->column(index.column());
}

// Cells without a known column count as text, which sends them to the base delegate.
GridColumn::Kind kindOf(const QModelIndex &index)
{
    const GridColumn *column = columnOf(index);
    return column ? column->kind : GridColumn::Kind::Text;
}

int textMargin(const QWidget *widget)
{
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

} // namespace

GridDelegate::GridDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// A negative row, as in (-1, 0), clears the space, since no valid index has that row. Nothing is
// repainted or resized here; that is left to the caller.
void GridDelegate::setDetailSpace(int row, int height)
{
    m_detailRow = row;
    m_detailHeight = row >= 0 ? height : 0;
}

void GridDelegate::setSearchHighlight(const QModelIndex &index, int length)
{
    m_searchIndex = index;
    m_searchLength = length;
}

QRect GridDelegate::contentRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QRect rect = option.rect;
    if (index.row() == m_detailRow)
        rect.setHeight(qMax(1, rect.height() - m_detailHeight));
    return rect;
}

QRect GridDelegate::buttonRect(const QRect &cell, const QFontMetrics &metrics)
{
    // One line high however tall the row has grown, in the middle of the cell.
    QRect rect = cell.adjusted(ButtonMargin, ButtonMargin, -ButtonMargin, -ButtonMargin);
    const int height = qMin(rect.height(), metrics.height() + ButtonTextPadding);
    // With a font height of 16, a cell 60 high at y 0 gives a button of 26 from y 16. In a cell 20
    // high, the margins limit it to 16. The view tests clicks against this same rectangle.
    rect.setTop(cell.center().y() - height / 2);
    rect.setHeight(height);
    return rect;
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    opt.rect = contentRect(option, index);
    // The special kinds fill the option themselves because they draw without the base, whose paint
    // fills its own copy.
    switch (kindOf(index)) {
    case GridColumn::Kind::Icon:
        initStyleOption(&opt, index);
        paintIcon(painter, opt);
        return;
    case GridColumn::Kind::Button:
        initStyleOption(&opt, index);
        paintButton(painter, opt, index);
        return;
    case GridColumn::Kind::CheckBox:
        initStyleOption(&opt, index);
        paintCheckBox(painter, opt, index);
        return;
    default:
        QStyledItemDelegate::paint(painter, opt, index);
        // The mark goes on after the text. The option is filled only now, for the one cell that
        // needs its text and alignment.
        if (m_searchLength > 0 && index == m_searchIndex) {
            initStyleOption(&opt, index);
            paintSearchHighlight(painter, opt);
        }
    }
}

void GridDelegate::paintIcon(QPainter *painter, const QStyleOptionViewItem &option) const
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem panel = option;
    // Text and icon are taken out of the copy, so the panel gives just the background and
    // selection; the icon is placed by hand below.
    panel.text.clear();
    panel.icon = QIcon();
    panel.features &= ~QStyleOptionViewItem::HasDecoration;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);
    if (option.icon.isNull())
        return;
    // The icon shrinks with a low row: a decoration height of 16 in a row 15 high gives 13,
    // leaving a pixel above and below.
    const int side = qMin(option.decorationSize.height(), option.rect.height() - 2);
    const QSize size(side, side);
    const QRect target = QStyle::alignedRect(option.direction, option.displayAlignment, size,
                                             option.rect.adjusted(textMargin(widget), 0,
                                                                  -textMargin(widget), 0));
    const QIcon::Mode mode = (option.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
    option.icon.paint(painter, target, Qt::AlignCenter, mode);
}

void GridDelegate::paintButton(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem panel = option;
    panel.text.clear();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);

    QStyleOptionButton button;
    button.rect = buttonRect(option.rect, option.fontMetrics);
    // The text is shortened to the button's inner width, so a narrow column shows an ellipsis
    // rather than text running over the edge.
    button.text = option.fontMetrics.elidedText(option.text, Qt::ElideRight,
                                                button.rect.width() - 2 * textMargin(widget));
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    button.direction = option.direction;
    button.state = QStyle::State_Enabled;
    // The view sets the pressed index on a mouse press and clears it on release, repainting the
    // cell each time.
    if (index == m_pressedButton)
        button.state |= QStyle::State_Sunken;
    else
        button.state |= QStyle::State_Raised;
    if (option.state & QStyle::State_MouseOver)
        button.state |= QStyle::State_MouseOver;
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

void GridDelegate::paintCheckBox(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem panel = option;
    panel.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    panel.text.clear();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);

    QStyleOptionViewItem check = option;
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget));
    check.rect = QStyle::alignedRect(option.direction, option.displayAlignment, size, option.rect);
    // The copied state may already hold one of these flags, and they exclude each other, so they
    // are cleared before one is set. A partly checked value is drawn as off.
    check.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
    check.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                          : QStyle::State_Off;
    // A cell the user cannot toggle is drawn disabled, in line with editorEvent, which refuses it.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        check.state &= ~QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
}

void GridDelegate::paintSearchHighlight(QPainter *painter, const QStyleOptionViewItem &option) const
{
    // The mark assumes one line that starts at the left margin. Wrapped, centred or right-aligned
    // text starts elsewhere, so it gets no mark.
    if (option.features & QStyleOptionViewItem::WrapText)
        return;
    const Qt::Alignment horizontal = option.displayAlignment & Qt::AlignHorizontal_Mask;
    if (horizontal != Qt::AlignLeft)
        return;
    const int margin = textMargin(option.widget);
    // Taken from the cell's own text, so the mark keeps its spelling: typing "an" marks "An" in
    // "Ankara".
    const QString prefix = option.text.left(m_searchLength);
    const int width = option.fontMetrics.horizontalAdvance(prefix);
    const int height = option.fontMetrics.height();
    QRect mark(option.rect.left() + margin, option.rect.center().y() - height / 2, width, height);
    mark = mark.intersected(option.rect);
    QColor fill = option.palette.color(QPalette::Highlight);
    // The fill is partly transparent but still dulls the text below it, so the prefix is drawn
    // again on top in the highlight's text colour.
    fill.setAlpha(90);
    painter->save();
    painter->fillRect(mark, fill);
    painter->setPen(option.palette.color(QPalette::HighlightedText));
    painter->setFont(option.font);
    painter->drawText(mark, Qt::AlignLeft | Qt::AlignVCenter, prefix);
    painter->restore();
}

// Detail space is not included, so a row that carries it needs that height on top of this hint.
QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QWidget *widget = option.widget;
    const int margin = textMargin(widget);
    switch (kindOf(index)) {
    case GridColumn::Kind::Icon:
        return {option.decorationSize.width() + 2 * margin + 4, option.decorationSize.height() + 2};
    case GridColumn::Kind::CheckBox: {
        const QStyle *style = widget ? widget->style() : QApplication::style();
        const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
        return {side + 4 * margin, side + 2};
    }
    case GridColumn::Kind::Button: {
        const QString text = index.data(Qt::DisplayRole).toString();
        // With a text width of 40, a margin of 3 and a font height of 16, the hint is 64 by 26.
        return {option.fontMetrics.horizontalAdvance(text) + 4 * margin + 2 * ButtonMargin + 8,
                option.fontMetrics.height() + 2 * ButtonMargin + 6};
    }
    default:
        return QStyledItemDelegate::sizeHint(option, index);
    }
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QWidget *editor = nullptr;
    if (kindOf(index) == GridColumn::Kind::Memo) {
        auto *memo = new QPlainTextEdit(parent);
        // Tab leaves the editor as it does in other cells, instead of typing a tab character into
        // the text.
        memo->setTabChangesFocus(true);
        memo->setFrameShape(QFrame::Box);
        // The editor covers neighbouring cells, so it needs a filled background to keep them from
        // showing through.
        memo->setAutoFillBackground(true);
        editor = memo;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The cell already has its grid lines, and a frame would take room from the text. The base
        // may also return another kind of editor or none, which the cast lets pass.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setFrame(false);
    }
    // A screen reader names the editor by its column, as the header shows it.
    if (const GridColumn *column = columnOf(index); editor && column)
        editor->setAccessibleName(column->displayCaption());
    return editor;
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const QRect cell = contentRect(option, index);
    if (kindOf(index) != GridColumn::Kind::Memo) {
        QStyleOptionViewItem opt = option;
        opt.rect = cell;
        QStyledItemDelegate::updateEditorGeometry(editor, opt, index);
        return;
    }
    // The multi-line editor pops up over the rows below, or above when it would not fit.
    const int height = qMax(cell.height(), option.fontMetrics.lineSpacing() * MemoEditorLines + 8);
    QRect rect(cell.topLeft(), QSize(qMax(cell.width(), MemoEditorMinWidth), height));
    if (const QWidget *area = editor->parentWidget()) {
        // In an area 200 high, a cell from 170 to 193 would push a 104-pixel editor past the
        // bottom, so its lower edge moves to 193 and it starts at 90. Without enough room above,
        // it stays below.
        if (rect.bottom() > area->height() && cell.bottom() - height >= 0)
            rect.moveBottom(cell.bottom());
        if (rect.right() > area->width())
            rect.moveRight(qMax(rect.width() - 1, area->width() - 1));
    }
    editor->setGeometry(rect);
    editor->raise();
}

bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                               const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (kindOf(index) != GridColumn::Kind::CheckBox)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
        return false;
    const auto toggle = [&] {
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // The model's answer becomes the event's result, so a refused change is reported as not
        // handled. A partly checked box becomes checked.
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    };
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A click anywhere in the cell's content toggles it, not just on the indicator, but a
        // click in the detail space below does not.
        if (mouse->button() != Qt::LeftButton || !contentRect(option, index).contains(mouse->position().toPoint()))
            return false;
        return toggle();
    }
    case QEvent::MouseButtonDblClick:
        return true;   // a double click is two clicks; never an editor
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        return toggle();
    }
    default:
        return false;
    }
}

bool GridDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (auto *memo = qobject_cast<QPlainTextEdit *>(object)) {
            // Enter starts a new line in a note; Ctrl+Enter posts it.
            if (enter && (key->modifiers() & Qt::ControlModifier)) {
                // The value must be committed before the editor is closed, because closing ends
                // the edit. Plain Enter goes on to the base filter.
                Q_EMIT commitData(memo);
                Q_EMIT closeEditor(memo, QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
        } else if (enter) {
            const bool handled = QStyledItemDelegate::eventFilter(object, event);
            // The base posts the value through a queued call; tell the grid after it.
            QTimer::singleShot(0, this, [this] { Q_EMIT editorReturnPressed(); });
            return handled;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace Widgets
