#include "panelstatusbar.h"

#include "themedpanel.h"
#include "themes.h"

#include <QPainter>

namespace Widgets {

namespace {
// Where a temporary message stands, as QStatusBar places it.
constexpr int MessageLeft = 6;
constexpr int MessageRightRoom = 12;
} // namespace

PanelStatusBar::PanelStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    takeCurrentTheme();
    connect(&Themes::notifier(), &Themes::applied, this, &PanelStatusBar::takeCurrentTheme);
}

void PanelStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintPanel(painter, palette(), rect(), Qt::TopEdge);
    // The separator stands two pixels right of each panel shown, one pixel taller each way.
    const QColor line = palette().color(QPalette::Mid);
    for (const QWidget *item : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (item->isVisible()) {
            const QRect g = item->geometry();
            painter.fillRect(QRect(g.right() + 2, g.top() - 1, 1, g.height() + 2), line);
        }
    }
    // A temporary message hides the panels and stands in their place.
    const QString message = currentMessage();
    if (!message.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(MessageLeft, 0, width() - MessageLeft - MessageRightRoom, height()),
                         Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine,
                         message);
    }
}

void PanelStatusBar::takeCurrentTheme()
{
    setPalette(Themes::panelPalette(Themes::Panel::Bar, Themes::current()));
}

} // namespace Widgets
