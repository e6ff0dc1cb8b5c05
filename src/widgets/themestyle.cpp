#include "themestyle.h"

#include <QStyleFactory>

using namespace Qt::StringLiterals;

namespace Widgets {

namespace {
constexpr int PushButtonPaddingX = 14;
constexpr int PushButtonPaddingY = 4;
constexpr int PushButtonFrame = 1;
}

ThemeStyle::ThemeStyle()
    : QProxyStyle(QStyleFactory::create(u"Fusion"_s))
{
}

QSize ThemeStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                   const QSize &contents, const QWidget *widget) const
{
    if (type == CT_PushButton)
        return contents + QSize(2 * (PushButtonPaddingX + PushButtonFrame),
                                2 * (PushButtonPaddingY + PushButtonFrame));
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

} // namespace Widgets
