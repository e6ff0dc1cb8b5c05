#pragma once

#include <QDialog>
#include <QPixmap>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QSlider;

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
class TDM;
}

namespace Catalogue {

class PictureLookup;

// "Ürüne Ait Görsel": a product's picture on its own. The window lives for the whole run; a
// double-click switches between the proportional fit and stretching, and the choice stays.
class TGorsel : public QDialog
{
    Q_OBJECT
public:
    TGorsel(Common::Dialogs &dialogs, Data::TDM &dm, std::function<int()> userNumber = {},
            QWidget *parent = nullptr);
    ~TGorsel() override;

    // Looks the picture of the source's current row up and shows the window modally when there
    // is one; otherwise nothing is shown or reported. True when it was shown.
    bool showFor(const Data::Dataset &source);
    // The lookup alone, without showing: true when there is a picture to show.
    bool load(const Data::Dataset &source);

    bool isStretched() const { return m_stretched; }
    void toggleStretch();
    int zoomPercent() const;
    void setZoomPercent(int percent);
    const QPixmap &picture() const { return m_pixmap; }
    QLabel *pictureLabel() const { return m_picture; }

public Q_SLOTS:
    void copyPicture();
    void savePicture();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();

    Common::Dialogs &m_dialogs;
    std::unique_ptr<PictureLookup> m_lookup;
    std::unique_ptr<Data::Dataset> m_own;
    QPixmap m_pixmap;
    QLabel *m_picture = nullptr;
    QScrollArea *m_scroll = nullptr;
    QSlider *m_zoom = nullptr;
    bool m_stretched = false;
};

} // namespace Catalogue
