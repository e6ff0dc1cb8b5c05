#pragma once

#include <QImage>
#include <QWidget>

class QToolButton;

namespace Shell {

// The banner window the login shows once when the distributor has a banner: the picture on a
// borderless, see-through window, closed only by the button at its top right corner.
class TFBanner : public QWidget
{
    Q_OBJECT
public:
    explicit TFBanner(QWidget *parent = nullptr);

    // Sizes the window for the picture on its screen and centres it there.
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    QToolButton *closeButton() const { return m_closeButton; }

    // The window's size for a picture on a screen: a picture that fits the screen keeps its
    // own size; a larger one is scaled, keeping its proportions, to fit within two thirds of
    // the screen's width and height.
    static QSize windowSize(const QSize &picture, const QSize &screen);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void centre();

    QImage m_picture;
    QToolButton *m_closeButton = nullptr;
};

} // namespace Shell
