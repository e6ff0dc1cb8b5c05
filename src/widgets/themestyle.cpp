#include "themestyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

using namespace Qt::StringLiterals;

namespace Widgets {

namespace {
constexpr int PushButtonPaddingX = 14;
constexpr int PushButtonPaddingY = 4;
constexpr int PushButtonFrame = 1;
constexpr int DarkWindowLightness = 128;
} // namespace

ThemeStyle::ThemeStyle()
    : QProxyStyle(QStyleFactory::create(u"Fusion"_s))
{}

QSize ThemeStyle::sizeFromContents(ContentsType type,
                                   const QStyleOption *option,
                                   const QSize &contents,
                                   const QWidget *widget) const
{
    if (type == CT_PushButton)
        return contents
               + QSize(2 * (PushButtonPaddingX + PushButtonFrame),
                       2 * (PushButtonPaddingY + PushButtonFrame));
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

void ThemeStyle::drawPrimitive(PrimitiveElement element,
                               const QStyleOption *option,
                               QPainter *painter,
                               const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Fusion draws a text box's edge darker than the window: on a dark look that is the box's own
    // colour, and an empty box vanishes. A light edge keeps it in sight; focus draws its own.
    if (element != PE_FrameLineEdit || !option || (option->state & State_HasFocus)
        || option->palette.color(QPalette::Window).lightness() >= DarkWindowLightness)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(option->palette.color(QPalette::Light));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

} // namespace Widgets
