#pragma once

#include <QPixmap>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QSlider;

namespace Common {
class Dialogs;
}

namespace Widgets {

// A picture with a zoom slider under it and a context menu to cut, copy and save it. Fitted to
// its area at 100 %; a double-click switches between the proportional fit and stretching.
// Read-only, the picture cannot be cut out of it ("Kes" stays disabled).
class PictureView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ZoomMinimum = 10;
    static constexpr int ZoomMaximum = 400;
    static constexpr int ZoomFit = 100;

    explicit PictureView(Common::Dialogs &dialogs, QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture); // a null one shows nothing
    const QPixmap &picture() const { return m_pixmap; }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    bool isStretched() const { return m_stretched; }
    void toggleStretch();
    int zoomPercent() const;
    void setZoomPercent(int percent);

    QLabel *pictureLabel() const { return m_label; }
    QSlider *zoomSlider() const { return m_zoom; }
    QMenu *contextMenu() const { return m_menu; }

public Q_SLOTS:
    void cutPicture();
    void copyPicture();
    void savePicture();

Q_SIGNALS:
    void pictureCut();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void updateActions();

    Common::Dialogs &m_dialogs;
    QPixmap m_pixmap;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_label = nullptr;
    QSlider *m_zoom = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_cut = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_save = nullptr;
    bool m_readOnly = true;
    bool m_stretched = false;
};

} // namespace Widgets
