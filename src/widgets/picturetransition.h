#pragma once

#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

namespace Widgets {

// Shows one picture centred and scaled proportionally to the area, and cross-fades from the
// previous picture when a new one is set. A click is reported, not handled.
class PictureTransition : public QWidget
{
    Q_OBJECT
public:
    explicit PictureTransition(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_current; }
    bool isFading() const { return m_fade.state() == QAbstractAnimation::Running; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_previous;
    QPixmap m_current;
    QVariantAnimation m_fade;
};

} // namespace Widgets
