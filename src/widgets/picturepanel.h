#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace Widgets {

// A picture with a word-wrapped caption under it, on the background of the widget it sits in;
// a click on the picture is reported. The panel is painted once into a picture of its own and
// then only copied, so moving many of them (a scrolling column) stays cheap.
class PicturePanel : public QWidget
{
    Q_OBJECT
public:
    // The picture is stretched to the panel's width and `pictureHeight`; the caption fills the
    // rest in `captionPointSize` points.
    PicturePanel(const QImage &picture,
                 const QString &caption,
                 QSize size,
                 int pictureHeight,
                 int captionPointSize,
                 QWidget *parent = nullptr);

    const QString &caption() const { return m_caption; }
    const QImage &picture() const { return m_picture; }
    QRect pictureRect() const { return {0, 0, width(), m_pictureHeight}; }

Q_SIGNALS:
    void pictureClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void render();

    QImage m_picture;
    QString m_caption;
    int m_pictureHeight;
    int m_captionPointSize;
    QPixmap m_rendered;
    bool m_pressed = false;
};

} // namespace Widgets
