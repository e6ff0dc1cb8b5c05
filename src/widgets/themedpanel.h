#pragma once

#include "themes.h"

#include <QWidget>

namespace Widgets {

// A surface of the main window painted from its theme palette (Themes::panelPalette): the
// background and a one-pixel border line on the given edges. It follows every theme change.
// Children inherit the panel's text colours.
class ThemedPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ThemedPanel(Themes::Panel panel, Qt::Edges borders = {}, QWidget *parent = nullptr);

    Themes::Panel panel() const { return m_panel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void takeCurrentTheme();

    const Themes::Panel m_panel;
    const Qt::Edges m_borders;
};

// Paints a panel's background into `rect` and its border lines along the given edges.
void paintPanel(QPainter &painter, const QPalette &palette, const QRect &rect, Qt::Edges borders);

} // namespace Widgets
