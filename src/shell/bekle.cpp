/*
 * Paints a small wait notice by hand, with no child widgets: a navy box, a lighter rounded panel
 * and one line of text. The constructor fixes the size that both later steps read through rect():
 * centring at each show event and drawing at each repaint.
 */
#include "bekle.h"

#include <QPainter>
#include <QPainterPath>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace Shell {

namespace {
constexpr QSize WindowSize(320, 96);
constexpr int InnerMargin = 8;
constexpr qreal InnerRadius = 8;
const QColor Navy(0x00, 0x00, 0x80);
const QColor InnerShape(0x1c, 0x3a, 0x9e);
} // namespace

TBekle::TBekle(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setWindowTitle(u"Bekle"_s);
    // The text is painted; a screen reader reads it from here.
    setAccessibleName(text());
    setFixedSize(WindowSize);
}

QString TBekle::text()
{
    return u"Lütfen Bekleyiniz..."_s;
}

void TBekle::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The available area leaves out space taken by taskbars. For 320 by 96, rect().center() is
    // (159, 47), the offset from the middle to the top left corner.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TBekle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Navy);
    QPainterPath inner;
    inner.addRoundedRect(QRectF(rect()).adjusted(InnerMargin,
                                                 InnerMargin,
                                                 -InnerMargin,
                                                 -InnerMargin),
                         InnerRadius,
                         InnerRadius);
    painter.fillPath(inner, InnerShape);

    // Enlarges a local copy, so the growth does not add up over repaints.
    QFont font = this->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace Shell
