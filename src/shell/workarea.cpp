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
}

WorkArea::WorkArea(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"workArea"_s);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    m_advertisementColumn = new Widgets::ThemedPanel(Widgets::Themes::Panel::Column, Qt::LeftEdge, this);
    m_advertisementColumn->setObjectName(u"advertisementColumn"_s);
    m_advertisementColumn->setFixedWidth(AdvertisementColumnWidth);
    layout->addWidget(m_advertisementColumn);
}

void WorkArea::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void WorkArea::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_picture.isNull())
        return;
    const QRect room = rect().adjusted(PictureMargin, PictureMargin,
                                       -AdvertisementColumnWidth - PictureMargin, -PictureMargin);
    if (room.width() <= 0 || room.height() <= 0)
        return;
    const QSize size = m_picture.size().scaled(room.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), size);
    target.moveCenter(room.center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_picture);
}

void WorkArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Q_EMIT resized();
}

} // namespace Shell
