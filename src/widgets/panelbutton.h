#pragma once

#include <QToolButton>

namespace Widgets {

// A tool button of a themed bar: flat with a rounded highlight under the mouse, text in the
// bar's colours (ButtonText of the palette it inherits or is given).
class PanelButton : public QToolButton
{
    Q_OBJECT
public:
    explicit PanelButton(QWidget *parent = nullptr);

    // Paints the palette's Button colour behind the button at rest too (the "Kampanya" button).
    void setRestingBackground(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_restingBackground = false;
};

} // namespace Widgets
