#include "panelbutton.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace Widgets {

namespace {
// The caption and icon sit this far inside the button's edge (a 1-pixel border included).
constexpr int InsetX = 5;
constexpr int InsetY = 4;
// Room the button adds around its contents beyond the insets, as the bar buttons always had.
constexpr int ExtraRoom = 3;
// Radius of the corners, measured on the line through the outermost pixels.
constexpr qreal CornerRadius = 2.5;
constexpr int HoverAlpha = 60;
constexpr int PressedAlpha = 110;
} // namespace

PanelButton::PanelButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
}

void PanelButton::setRestingBackground(bool on)
{
    m_restingBackground = on;
    update();
}

QSize PanelButton::sizeHint() const
{
    // QToolButton measures icon and caption, then lets the style add its frame; take the
    // style's frame off again and put the bar's insets in its place.
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QSize styleFrame = style()->sizeFromContents(QStyle::CT_ToolButton,
                                                       &option,
                                                       QSize(0, 0),
                                                       this);
    return QToolButton::sizeHint() - styleFrame
           + QSize(2 * InsetX + ExtraRoom, 2 * InsetY + ExtraRoom);
}

QSize PanelButton::minimumSizeHint() const
{
    return sizeHint();
}

void PanelButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);

    const bool enabled = option.state.testFlag(QStyle::State_Enabled);
    const bool pressed = enabled && (option.state & (QStyle::State_Sunken | QStyle::State_On));
    const bool hovered = enabled && option.state.testFlag(QStyle::State_MouseOver);
    // Through the middle of the outermost pixels, which the antialiasing then half covers.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (pressed || hovered) {
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlpha(pressed ? PressedAlpha : HoverAlpha);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(palette().color(QPalette::Highlight));
        painter.setBrush(fill);
        painter.drawRoundedRect(frame, CornerRadius, CornerRadius);
        painter.setRenderHint(QPainter::Antialiasing, false);
    } else if (m_restingBackground) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().brush(QPalette::Button));
        painter.drawRoundedRect(frame, CornerRadius, CornerRadius);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    option.rect = rect().adjusted(InsetX, InsetY, -InsetX, -InsetY);
    painter.drawControl(QStyle::CE_ToolButtonLabel, option);
}

} // namespace Widgets
