/*
 * Draws the picture and caption once into a pixmap at the screen's pixel ratio and answers paint
 * events by copying from it. The first paint fills that pixmap, and so does the first one after a
 * palette or font change. A click counts only when the left button both goes down and comes up
 * over the picture; the caption does not react.
 */
#include "picturepanel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace Widgets {

PicturePanel::PicturePanel(const QImage &picture,
                           const QString &caption,
                           QSize size,
                           int pictureHeight,
                           int captionPointSize,
                           QWidget *parent)
    : QWidget(parent)
    , m_picture(picture)
    , m_caption(caption)
    , m_pictureHeight(pictureHeight)
    , m_captionPointSize(captionPointSize)
{
    // The panel paints its own background: a move is then a copy of pixels, not a repaint of
    // what lies behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(caption);
}

void PicturePanel::paintEvent(QPaintEvent *event)
{
    if (m_rendered.isNull())
        render();
    QPainter painter(this);
    const QRect area = event->rect();
    // The target is in widget coordinates, the source in the pixmap's device pixels: at ratio 2 an
    // area at (10, 20) of 30x40 is copied from (20, 40) of 60x80.
    painter.drawPixmap(area,
                       m_rendered,
                       QRectF(area.topLeft() * m_rendered.devicePixelRatio(),
                              area.size() * m_rendered.devicePixelRatio()));
}

void PicturePanel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton
                && pictureRect().contains(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void PicturePanel::mouseReleaseEvent(QMouseEvent *event)
{
    // Worked out before the flag is cleared, since any release ends the press.
    const bool clicked = m_pressed && event->button() == Qt::LeftButton
                         && pictureRect().contains(event->position().toPoint());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (clicked)
        Q_EMIT pictureClicked();
}

void PicturePanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        // Dropping the pixmap is enough: the next paint finds it null and renders again with the
        // new colours or font.
        m_rendered = QPixmap();
        update();
    }
}

void PicturePanel::render()
{
    const qreal ratio = devicePixelRatioF();
    QPixmap rendered(size() * ratio);
    rendered.setDevicePixelRatio(ratio);
    QPainter painter(&rendered);
    painter.fillRect(rect(), palette().window());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_picture);

    QFont captionFont = font();
    captionFont.setPointSize(m_captionPointSize);
    painter.setFont(captionFont);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect captionRect(0, m_pictureHeight, width(), height() - m_pictureHeight);
    painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_caption);
    painter.end();
    m_rendered = rendered;
}

} // namespace Widgets
