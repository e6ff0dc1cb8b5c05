#pragma once

#include <QStatusBar>

namespace Widgets {

// The main window's status bar in the theme's bar look (Themes::Panel::Bar): gradient, a line
// along the top and one after each panel. It follows every theme change.
class PanelStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit PanelStatusBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void takeCurrentTheme();
};

} // namespace Widgets
