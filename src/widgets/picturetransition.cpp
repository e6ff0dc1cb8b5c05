/*
 * Keeps the current picture and, while a fade runs, the one before it. Replacing a picture on a
 * visible widget starts an animation whose value changes request repaints, and painting turns the
 * value into two opposite opacities. When the fade ends, the old picture is released.
 */
#include "picturetransition.h"

#include <QMouseEvent>
#include <QPainter>

namespace Widgets {

namespace {
constexpr int FadeMs = 700;

QRect fitted(const QSize &picture, const QRect &area)
{
    // A 200x100 picture in a 100x100 area is scaled to 100x50 and placed 25 pixels down.
    const QSize size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.topLeft()
                     + QPoint((area.width() - size.width()) / 2,
                              (area.height() - size.height()) / 2),
                 size);
}
} // namespace

PictureTransition::PictureTransition(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    m_fade.setDuration(FadeMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        m_previous = QPixmap();
        update();
    });
}

void PictureTransition::setPicture(const QPixmap &picture)
{
    m_fade.stop();
    // If a fade was still running, the picture coming in becomes the one going out, and the older
    // one is dropped.
    m_previous = m_current;
    m_current = picture;
    // With nothing to fade from, or while hidden, the new picture stands at full opacity at once.
    if (m_previous.isNull() || !isVisible()) {
        m_previous = QPixmap();
        update();
        return;
    }
    m_fade.start();
}

void PictureTransition::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double progress = isFading() ? m_fade.currentValue().toDouble() : 1.0;
    if (!m_previous.isNull() && progress < 1.0) {
        painter.setOpacity(1.0 - progress);
        painter.drawPixmap(fitted(m_previous.size(), rect()), m_previous);
    }
    if (!m_current.isNull()) {
        painter.setOpacity(progress);
        painter.drawPixmap(fitted(m_current.size(), rect()), m_current);
    }
}

void PictureTransition::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(event);
}

} // namespace Widgets
