#pragma once

#include <QProxyStyle>

namespace Widgets {

// Qt's Fusion style with the program's push-button proportions: the caption's size plus a fixed
// padding, with no minimum width, so short captions ("Giriş", "İptal") give short buttons; on a
// dark look a text box keeps an edge that shows.
class ThemeStyle : public QProxyStyle
{
    Q_OBJECT
public:
    ThemeStyle();

    QSize sizeFromContents(ContentsType type,
                           const QStyleOption *option,
                           const QSize &contents,
                           const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element,
                       const QStyleOption *option,
                       QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

} // namespace Widgets
