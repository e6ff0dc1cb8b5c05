/*
 * Paints the background of the work area: a picture scaled into the room left of the advertisement
 * column and, over it, an optional hint on a plate. The setters store the value and ask for a
 * repaint, and paintEvent works everything out anew from the current size. The column itself is a
 * child widget, kept at the right edge by the layout.
 */
#include "workarea.h"

#include "shellconstants.h"

#include "widgets/themedpanel.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace Shell {

namespace {
// Room around the picture so it does not touch the bars or the column.
constexpr int PictureMargin = 24;
constexpr double HintScale = 1.4;
constexpr int HintPadding = 16;
} // namespace

WorkArea::WorkArea(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"workArea"_s);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the spare width and so pushes the column to the right edge.
    layout->addStretch(1);
    m_advertisementColumn = new Widgets::ThemedPanel(Widgets::Themes::Panel::Column,
                                                     Qt::LeftEdge,
                                                     this);
    m_advertisementColumn->setObjectName(u"advertisementColumn"_s);
    m_advertisementColumn->setFixedWidth(AdvertisementColumnWidth);
    layout->addWidget(m_advertisementColumn);
}

void WorkArea::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void WorkArea::setHint(const QString &text)
{
    if (text == m_hint)
        return;
    m_hint = text;
    // The hint is only painted, so a screen reader gets it from here.
    setAccessibleDescription(text);
    update();
}

void WorkArea::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // An area of 1000 by 600 leaves 767 by 552: 24 off each side and 185 more for the column.
    // Without any room left, neither picture nor hint is drawn.
    const QRect room = rect().adjusted(PictureMargin,
                                       PictureMargin,
                                       -AdvertisementColumnWidth - PictureMargin,
                                       -PictureMargin);
    if (room.width() <= 0 || room.height() <= 0)
        return;
    QPainter painter(this);
    if (!m_picture.isNull()) {
        // Small pictures are enlarged too: 400 by 400 becomes 552 by 552 in that room.
        const QSize size = m_picture.size().scaled(room.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(), size);
        target.moveCenter(room.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, m_picture);
    }
    if (m_hint.isEmpty())
        return;
    // On a plate of its own, readable over any picture and theme.
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * HintScale);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    QRect plate(QPoint(),
                metrics.size(Qt::TextSingleLine, m_hint) + QSize(2 * HintPadding, 2 * HintPadding));
    plate.moveCenter(room.center());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(plate, HintPadding / 2, HintPadding / 2);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(plate, Qt::AlignCenter, m_hint);
}

void WorkArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Q_EMIT resized();
}

} // namespace Shell
