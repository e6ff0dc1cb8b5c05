/*
 * Paints flat panels whose colours come entirely from a palette. ThemedPanel fetches that palette
 * at construction and again on each Themes::applied, and its paintEvent hands it to paintPanel.
 */
#include "themedpanel.h"

#include <QPainter>

namespace Widgets {

void paintPanel(QPainter &painter, const QPalette &palette, const QRect &rect, Qt::Edges borders)
{
    // A bar's gradient spans the whole panel; the lines are drawn over its ends.
    painter.fillRect(rect, palette.window());
    // Themes::panelPalette puts the look's border colour in the Mid role.
    const QColor line = palette.color(QPalette::Mid);
    if (borders.testFlag(Qt::TopEdge))
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), line);
    // QRect::bottom() is top + height - 1, so the line lies inside the rectangle.
    if (borders.testFlag(Qt::BottomEdge))
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
    if (borders.testFlag(Qt::LeftEdge))
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), line);
    if (borders.testFlag(Qt::RightEdge))
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), line);
}

ThemedPanel::ThemedPanel(Themes::Panel panel, Qt::Edges borders, QWidget *parent)
    : QWidget(parent)
    , m_panel(panel)
    , m_borders(borders)
{
    // Needed besides the connection: the signal tells only of later changes.
    takeCurrentTheme();
    connect(&Themes::notifier(), &Themes::applied, this, &ThemedPanel::takeCurrentTheme);
}

void ThemedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintPanel(painter, palette(), rect(), m_borders);
}

void ThemedPanel::takeCurrentTheme()
{
    setPalette(Themes::panelPalette(m_panel, Themes::current()));
}

} // namespace Widgets
