#include "statuspanel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace Shell {

namespace {
constexpr int TextPadding = 6;
}

StatusPanel::StatusPanel(QWidget *parent)
    : QFrame(parent)
{
}

void StatusPanel::setText(const QString &text)
{
    m_text = text;
    setToolTip(text);
    update();
}

QSize StatusPanel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text) + 2 * TextPadding, fontMetrics().height() + 4};
}

QSize StatusPanel::minimumSizeHint() const
{
    return {2 * TextPadding, fontMetrics().height() + 4};
}

void StatusPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect room = contentsRect().adjusted(TextPadding, 0, -TextPadding, 0);
    const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, room.width());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace Shell
