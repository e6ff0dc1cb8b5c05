/*
 * Draws, measures and edits grid cells, choosing the way by the column kind that kindOf reads from
 * the index's GridFilterModel. paint narrows the option to contentRect, fills it with
 * initStyleOption and hands it to the painter for that kind; other cells are tried in
 * paintPlainText first and go to the base class when that declines. sizeHint lays wrapped text out
 * at the width and alignment the paint uses, so that row heights and drawn text agree. The detail
 * row, pressed button and search mark are state set from outside, and their setters ask for no
 * repaint.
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
#include <QtMath>

#include <algorithm>

namespace Widgets {

namespace {

constexpr int ButtonMargin = 2;
constexpr int ButtonTextPadding = 10;
constexpr int MemoEditorLines = 6;
constexpr int MemoEditorMinWidth = 260;
constexpr char16_t LastLatinLetter = 0x0250; // end of Latin Extended-B

// Null for an invalid index, an index of another kind of model or a column out of range, so
// callers must check before use.
const GridColumn *columnOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const GridFilterModel *>(index.model());
    if (!model || index.column() < 0 || index.column() >= model->columnCount())
        return nullptr;
    return &model->column(index.column());
}

GridColumn::Kind kindOf(const QModelIndex &index)
{
    const GridColumn *column = columnOf(index);
    return column ? column->kind : GridColumn::Kind::Text;
}

// The margin Qt's common style puts beside item text. Text drawn here must start at the same place
// as text left to the style, or cells would shift when they switch between the two ways.
int textMargin(const QWidget *widget)
{
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

QPalette::ColorGroup colourGroup(const QStyleOptionViewItem &option)
{
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return (option.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
}

} // namespace

GridDelegate::GridDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

// A negative row clears the space. The height is then stored as 0 too, and as a valid index has no
// negative row, contentRect leaves every cell whole.
void GridDelegate::setDetailSpace(int row, int height)
{
    m_detailRow = row;
    m_detailHeight = row >= 0 ? height : 0;
}

void GridDelegate::setSearchHighlight(const QModelIndex &index, int length)
{
    // Kept as a persistent index, so the mark follows its cell when rows are inserted or moved. A
    // length of 0 switches the mark off.
    m_searchIndex = index;
    m_searchLength = length;
}

QRect GridDelegate::contentRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QRect rect = option.rect;
    // Each cell of the detail row gives up the detail height: 200 pixels less 150 leave 50 at the
    // top. At least one pixel stays, so the height never becomes zero or negative here.
    if (index.row() == m_detailRow)
        rect.setHeight(qMax(1, rect.height() - m_detailHeight));
    return rect;
}

QRect GridDelegate::buttonRect(const QRect &cell, const QFontMetrics &metrics)
{
    // One line high however tall the row has grown, in the middle of the cell.
    QRect rect = cell.adjusted(ButtonMargin, ButtonMargin, -ButtonMargin, -ButtonMargin);
    // With a font height of 16, a cell 60 high from y 0 gives min(56, 26) = 26. The centre is 29,
    // so the button starts at 16 and ends at 41.
    const int height = qMin(rect.height(), metrics.height() + ButtonTextPadding);
    // setTop moves only the upper edge and so changes the height; setHeight has to come after it.
    rect.setTop(cell.center().y() - height / 2);
    rect.setHeight(height);
    return rect;
}

void GridDelegate::paint(QPainter *painter,
                         const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    opt.rect = contentRect(option, index);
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
        initStyleOption(&opt, index);
        if (!paintPlainText(painter, opt))
            QStyledItemDelegate::paint(painter, opt, index);
        if (m_searchLength > 0 && index == m_searchIndex)
            paintSearchHighlight(painter, opt);
    }
}

// False means only that the fit is not proven, not that the text is too wide. With a widest glyph
// of 20 and a width of 200, ten letters pass and eleven (220) do not, even if they are narrow
// ones. A line break fails as well, since text drawn at a point stays on one line.
bool GridDelegate::isShort(const QString &text, const QStyleOptionViewItem &option, int width)
{
    // No glyph is wider than the font's widest: such a text fits without being measured. Only
    // for Latin letters (Turkish ones included), which the font itself draws; another script may
    // come from a wider fallback font.
    if (text.size() * option.fontMetrics.maxWidth() > width)
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < LastLatinLetter && c != u'\n';
    });
}

Qt::Alignment GridDelegate::cellAlignment(const QStyleOptionViewItem &option,
                                          const QModelIndex &index)
{
    // sizeHint works on an option that initStyleOption has not filled, so the model's alignment is
    // read here the way initStyleOption would.
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    return alignment.isValid() ? Qt::Alignment(alignment.toInt()) : option.displayAlignment;
}

// Plain text, drawn here rather than by the style's general item layout, which lays the text out
// several times per cell (to place it, to elide it, to draw it) and so dominates a grid's paint.
// A text that needs eliding, and any decorated cell, is left to the style.
bool GridDelegate::paintPlainText(QPainter *painter, const QStyleOptionViewItem &option) const
{
    // Every refusal in this method comes before the first draw call. Keep it so, because after a
    // false the caller lets the base class paint the whole cell, background included.
    if (option.features
        & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator))
        return false;
    if (option.state & QStyle::State_Editing)
        return false;
    const QWidget *widget = option.widget;
    const int margin = textMargin(widget);
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    const QString &text = option.text;
    const Qt::Alignment horizontal = QStyle::visualAlignment(option.direction,
                                                             option.displayAlignment)
                                     & Qt::AlignHorizontal_Mask;
    // A short left-aligned text is drawn straight away; any other from its laid-out lines.
    const bool direct = text.isEmpty()
                        || (horizontal == Qt::AlignLeft && isShort(text, option, textRect.width()));
    const GridTextLayouts::Laid *laid = nullptr;
    if (!direct) {
        laid = &m_layouts.layout(text,
                                 option.font,
                                 textRect.width(),
                                 option.displayAlignment,
                                 option.direction);
        const bool wrap = option.features & QStyleOptionViewItem::WrapText;
        // This method cannot elide, so a text that overflows or is too tall goes to the style.
        // Without wrapping, a layout of more than one line is refused even if the cell is high
        // enough for it.
        if (laid->overflows || laid->size.height() > textRect.height()
            || (!wrap && laid->layout.lineCount() > 1)) {
            return false;
        }
    }

    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);

    if (!text.isEmpty()) {
        const QPalette::ColorGroup group = colourGroup(option);
        painter->setPen(option.palette.color(group,
                                             (option.state & QStyle::State_Selected)
                                                 ? QPalette::HighlightedText
                                                 : QPalette::Text));
        painter->setFont(option.font);
        // A direct text is one line high. In a cell 40 high, a centred line of 16 starts 20 - 8 =
        // 12 pixels down.
        const int height = laid ? qRound(laid->size.height()) : option.fontMetrics.height();
        const int top = QStyle::alignedRect(Qt::LayoutDirectionAuto,
                                            option.displayAlignment & Qt::AlignVertical_Mask,
                                            QSize(textRect.width(), height),
                                            textRect)
                            .top();
        // A layout is drawn from its top left corner, while drawText at a point expects the
        // baseline; hence the ascent in the second call.
        if (laid)
            laid->layout.draw(painter, QPointF(textRect.left(), top));
        else
            painter->drawText(QPoint(textRect.left(), top + option.fontMetrics.ascent()), text);
    }

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &option, widget);
        // Several styles draw a focus frame only when State_KeyboardFocusChange is set; without it
        // the current cell would show none there.
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = option.palette.color(colourGroup(option),
                                                     (option.state & QStyle::State_Selected)
                                                         ? QPalette::Highlight
                                                         : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    return true;
}

// Draws the background from a copy stripped of text and icon, then places the icon itself, so that
// it follows the cell's alignment instead of the decoration position.
void GridDelegate::paintIcon(QPainter *painter, const QStyleOptionViewItem &option) const
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem panel = option;
    panel.text.clear();
    panel.icon = QIcon();
    panel.features &= ~QStyleOptionViewItem::HasDecoration;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);
    if (option.icon.isNull())
        return;
    // The icon is square and stays inside low rows: a 16 pixel decoration in a row of 14 is drawn
    // at 12.
    const int side = qMin(option.decorationSize.height(), option.rect.height() - 2);
    const QSize size(side, side);
    const QRect target
        = QStyle::alignedRect(option.direction,
                              option.displayAlignment,
                              size,
                              option.rect.adjusted(textMargin(widget), 0, -textMargin(widget), 0));
    const QIcon::Mode mode = (option.state & QStyle::State_Enabled) ? QIcon::Normal
                                                                    : QIcon::Disabled;
    option.icon.paint(painter, target, Qt::AlignCenter, mode);
}

void GridDelegate::paintButton(QPainter *painter,
                               const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem panel = option;
    panel.text.clear();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);

    // The state is built afresh rather than taken from the cell, so selection and focus do not
    // reach the button. Raised or sunken, hovered or not, makes four states, which keeps the
    // stored pictures few.
    QStyle::State state = QStyle::State_Enabled;
    state |= index == m_pressedButton ? QStyle::State_Sunken : QStyle::State_Raised;
    if (option.state & QStyle::State_MouseOver)
        state |= QStyle::State_MouseOver;
    const QRect rect = buttonRect(option.rect, option.fontMetrics);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect.topLeft(), buttonPicture(option, rect.size(), state, ratio));
}

// Every row shows the same button: drawn once, then copied.
QPixmap GridDelegate::buttonPicture(const QStyleOptionViewItem &option,
                                    QSize size,
                                    QStyle::State state,
                                    qreal ratio) const
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // A picture is reused only when all seven values below match. The caption is compared before
    // eliding, which works because the size and font that decide the eliding are compared too.
    for (const ButtonPicture &picture : std::as_const(m_buttonPictures)) {
        if (picture.text == option.text && picture.size == size && picture.state == state
            && picture.palette == option.palette.cacheKey() && picture.style == style
            && picture.ratio == ratio && picture.font == option.font) {
            return picture.pixmap;
        }
    }
    QStyleOptionButton button;
    button.rect = QRect(QPoint(0, 0), size);
    button.text = option.fontMetrics.elidedText(option.text,
                                                Qt::ElideRight,
                                                size.width() - 2 * textMargin(widget));
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    button.direction = option.direction;
    button.state = state;
    // The pixmap is sized in device pixels and then told its ratio, so the painter works in
    // logical ones: 80 by 26 at 1.5 becomes 120 by 39. A new pixmap holds undefined pixels, hence
    // the transparent fill.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(option.font);
    style->drawControl(QStyle::CE_PushButton, &button, &painter, widget);
    painter.end();
    // A few captions in a few states; a new theme or font leaves the old pictures behind.
    if (m_buttonPictures.size() >= MaxButtonPictures)
        m_buttonPictures.removeFirst();
    // New pictures go to the end and the first is dropped at 16, so the one made longest ago
    // leaves, not the one least used.
    m_buttonPictures.append(
        {option.text, size, state, option.palette.cacheKey(), style, ratio, option.font, pixmap});
    return pixmap;
}

void GridDelegate::paintCheckBox(QPainter *painter,
                                 const QStyleOptionViewItem &option,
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
    // Clearing all three flags first leaves exactly one of them set, whatever the option brought
    // along. A partly checked value counts as off.
    check.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
    check.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                         : QStyle::State_Off;
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        check.state &= ~QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
}

// Lays a translucent mark over the painted text and draws the prefix again on top in the
// highlighted text colour. The mark is placed from the left text margin on a single line, so
// wrapped cells and those not aligned left get none.
void GridDelegate::paintSearchHighlight(QPainter *painter, const QStyleOptionViewItem &option) const
{
    if (option.features & QStyleOptionViewItem::WrapText)
        return;
    const Qt::Alignment horizontal = option.displayAlignment & Qt::AlignHorizontal_Mask;
    if (horizontal != Qt::AlignLeft)
        return;
    const int margin = textMargin(option.widget);
    const QString prefix = option.text.left(m_searchLength);
    const int width = option.fontMetrics.horizontalAdvance(prefix);
    const int height = option.fontMetrics.height();
    QRect mark(option.rect.left() + margin, option.rect.center().y() - height / 2, width, height);
    mark = mark.intersected(option.rect);
    QColor fill = option.palette.color(QPalette::Highlight);
    fill.setAlpha(90);
    painter->save();
    painter->fillRect(mark, fill);
    painter->setPen(option.palette.color(QPalette::HighlightedText));
    painter->setFont(option.font);
    painter->drawText(mark, Qt::AlignLeft | Qt::AlignVCenter, prefix);
    painter->restore();
}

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
        return {option.fontMetrics.horizontalAdvance(text) + 4 * margin + 2 * ButtonMargin + 8,
                option.fontMetrics.height() + 2 * ButtonMargin + 6};
    }
    default:
        break;
    }
    // The row-height measure of wrapped rows, laid out as the paint will draw it.
    if ((option.features & QStyleOptionViewItem::WrapText) && option.rect.width() > 2 * margin
        && GridColumn::showsText(kindOf(index))) {
        const QString text = displayText(index.data(Qt::DisplayRole), option.locale);
        const int width = option.rect.width() - 2 * margin;
        // One line is enough here, and an empty cell gets one too, so its row does not collapse.
        if (text.isEmpty() || isShort(text, option, width))
            return {option.rect.width(), option.fontMetrics.height()};
        const GridTextLayouts::Laid &laid = m_layouts.layout(text,
                                                             option.font,
                                                             width,
                                                             cellAlignment(option, index),
                                                             option.direction);
        // Rounded up on purpose: a text 32.4 high asks for 33. With 32, paintPlainText would find
        // the layout taller than the cell and refuse it.
        return {qCeil(laid.size.width()) + 2 * margin, qCeil(laid.size.height())};
    }
    return QStyledItemDelegate::sizeHint(option, index);
}

QWidget *GridDelegate::createEditor(QWidget *parent,
                                    const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QWidget *editor = nullptr;
    if (kindOf(index) == GridColumn::Kind::Memo) {
        auto *memo = new QPlainTextEdit(parent);
        memo->setTabChangesFocus(true);
        memo->setFrameShape(QFrame::Box);
        memo->setAutoFillBackground(true);
        editor = memo;
    } else {
        // This may be null when the base class has no editor for the value's type; both checks
        // below allow for that.
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setFrame(false);
    }
    // A screen reader names the editor by its column, as the header shows it.
    if (const GridColumn *column = columnOf(index); editor && column)
        editor->setAccessibleName(column->displayCaption());
    return editor;
}

void GridDelegate::updateEditorGeometry(QWidget *editor,
                                        const QStyleOptionViewItem &option,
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
    // At least 260 wide and six text lines plus 8 high: a line spacing of 16 gives 104, unless the
    // cell is taller.
    QRect rect(cell.topLeft(), QSize(qMax(cell.width(), MemoEditorMinWidth), height));
    if (const QWidget *area = editor->parentWidget()) {
        // In an area 300 high, a cell from 250 to 269 would push the bottom of a 104 pixel editor
        // to 353. As 269 - 104 is not negative, the editor grows upwards instead and covers 166 to
        // 269. With too little room on both sides it stays below.
        if (rect.bottom() > area->height() && cell.bottom() - height >= 0)
            rect.moveBottom(cell.bottom());
        // Shifted left to end at the area's edge, but with its own left edge kept at 0 or more: an
        // editor wider than the area runs over on the right.
        if (rect.right() > area->width())
            rect.moveRight(qMax(rect.width() - 1, area->width() - 1));
    }
    editor->setGeometry(rect);
    editor->raise();
}

bool GridDelegate::editorEvent(QEvent *event,
                               QAbstractItemModel *model,
                               const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    if (kindOf(index) != GridColumn::Kind::CheckBox)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
        return false;
    // A partly checked box becomes checked. The result is the model's answer, so a change the
    // model refuses is reported as an event not handled.
    const auto toggle = [&] {
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    };
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the content area counts, so a click in the detail space below toggles nothing. The
        // press before it falls to the default case and changes nothing.
        if (mouse->button() != Qt::LeftButton
            || !contentRect(option, index).contains(mouse->position().toPoint()))
            return false;
        return toggle();
    }
    case QEvent::MouseButtonDblClick:
        return true; // a double click is two clicks; never an editor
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
                // The value must be committed before the editor closes, since the view may delete
                // the editor on closing. Returning true keeps the key from the editor, which could
                // otherwise still act on it.
                Q_EMIT commitData(memo);
                Q_EMIT closeEditor(memo, QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
        } else if (enter) {
            // The base class runs first so that its queued call is posted before the timer is
            // started. With this as the context, the signal is dropped if the delegate is gone by
            // then.
            const bool handled = QStyledItemDelegate::eventFilter(object, event);
            // The base posts the value through a queued call; tell the grid after it.
            QTimer::singleShot(0, this, [this] { Q_EMIT editorReturnPressed(); });
            return handled;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace Widgets
