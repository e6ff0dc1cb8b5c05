/*
 * Shows one pixmap in a scroll area and redraws it through render() whenever the picture, the
 * slider, the stretch mode or the available room changes. Each redraw scales from the untouched
 * m_pixmap, so repeated zooming loses no quality, and copying and saving use the full-size
 * picture. The slider holds the zoom value itself; there is no second copy to keep in step.
 * updateActions() has to follow each change of m_pixmap or m_readOnly, as the menu's enabled
 * states come from these two.
 */
#include "pictureview.h"

#include "common/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Widgets {

PictureView::PictureView(Common::Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_label = new QLabel(m_scroll);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setContextMenuPolicy(Qt::CustomContextMenu);
    m_label->installEventFilter(this);
    m_scroll->setWidget(m_label);
    m_scroll->setWidgetResizable(false);
    // The fit follows the room the picture has: at the first showing the view's own resize comes
    // before its scroll area has been laid out.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    m_zoom = new QSlider(Qt::Horizontal, this);
    m_zoom->setRange(ZoomMinimum, ZoomMaximum);
    // Set before valueChanged is connected, so building the view triggers no render.
    m_zoom->setValue(ZoomFit);
    m_zoom->setAccessibleName(u"Yakınlaştırma"_s);
    connect(m_zoom, &QSlider::valueChanged, this, &PictureView::render);
    layout->addWidget(m_zoom);

    m_menu = new QMenu(this);
    m_cut = m_menu->addAction(u"Kes"_s);
    m_copy = m_menu->addAction(u"Kopyala"_s);
    m_save = m_menu->addAction(u"Farklı Kaydet..."_s);
    connect(m_cut, &QAction::triggered, this, &PictureView::cutPicture);
    connect(m_copy, &QAction::triggered, this, &PictureView::copyPicture);
    connect(m_save, &QAction::triggered, this, &PictureView::savePicture);
    connect(m_label, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        m_menu->popup(m_label->mapToGlobal(at));
    });
    updateActions();
}

void PictureView::setPicture(const QPixmap &picture)
{
    m_pixmap = picture;
    // m_pixmap is already the new one here, since a changed slider value renders at once. With the
    // slider already at 100 no signal comes, hence the explicit render() below.
    m_zoom->setValue(ZoomFit);
    updateActions();
    render();
}

void PictureView::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateActions();
}

void PictureView::updateActions()
{
    const bool has = !m_pixmap.isNull();
    m_cut->setEnabled(has && !m_readOnly);
    m_copy->setEnabled(has);
    m_save->setEnabled(has);
}

void PictureView::toggleStretch()
{
    m_stretched = !m_stretched;
    render();
}

int PictureView::zoomPercent() const
{
    return m_zoom->value();
}

void PictureView::setZoomPercent(int percent)
{
    // The slider clamps to 10..400, so 1000 becomes 400; its valueChanged does the redraw.
    m_zoom->setValue(percent);
}

void PictureView::render()
{
    if (m_pixmap.isNull()) {
        m_label->clear();
        m_label->resize(m_scroll->viewport()->size());
        return;
    }
    const QSize area = m_scroll->viewport()->size();
    // An 800x600 picture in a 400x400 area fits as 400x300, and 200 % makes that 800x600. Smaller
    // pictures are enlarged to fit as well.
    QSize size = m_stretched ? area : m_pixmap.size().scaled(area, Qt::KeepAspectRatio);
    size = size * (double(m_zoom->value()) / ZoomFit);
    // At least 1x1: scaling to an empty size would give a null pixmap.
    m_label->setPixmap(m_pixmap.scaled(size.expandedTo(QSize(1, 1)),
                                       Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation));
    // Never smaller than the viewport, so a small picture stays centred and the empty room around
    // it still takes the double-click and the context menu.
    m_label->resize(m_label->pixmap().size().expandedTo(area));
}

bool PictureView::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_label && event->type() == QEvent::MouseButtonDblClick) {
        toggleStretch();
        return true;
    }
    if (object == m_scroll->viewport() && event->type() == QEvent::Resize)
        render();
    return QWidget::eventFilter(object, event);
}

void PictureView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    render();
}

void PictureView::cutPicture()
{
    // Checked again because the slot is public: a disabled menu entry doesn't stop a direct call.
    if (m_pixmap.isNull() || m_readOnly)
        return;
    // Copy first, as setPicture({}) drops the pixmap; the signal comes last, so its receivers
    // already find picture() null.
    copyPicture();
    setPicture({});
    Q_EMIT pictureCut();
}

void PictureView::copyPicture()
{
    if (!m_pixmap.isNull())
        QApplication::clipboard()->setPixmap(m_pixmap);
}

void PictureView::savePicture()
{
    if (m_pixmap.isNull())
        return;
    QString path = m_dialogs.saveFile(u"Görseli Kaydet"_s,
                                      u"urun.png"_s,
                                      u"PNG Dosyası (*.png);;JPEG Dosyası (*.jpg)"_s);
    if (path.isEmpty())
        return;
    // QPixmap::save picks the format from the suffix, so "urun" becomes "urun.png".
    if (!path.endsWith(u".png"_s, Qt::CaseInsensitive)
        && !path.endsWith(u".jpg"_s, Qt::CaseInsensitive))
        path += u".png"_s;
    if (!m_pixmap.save(path))
        m_dialogs.error(u"Görsel kaydedilemedi: "_s + path);
}

} // namespace Widgets
