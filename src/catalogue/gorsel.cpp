#include "gorsel.h"

#include "picturelookup.h"

#include "common/dialogs.h"
#include "data/dataset.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Catalogue {

namespace {
constexpr QSize WindowSize(640, 520);
constexpr int ZoomMinimum = 10;
constexpr int ZoomMaximum = 400;
constexpr int ZoomFit = 100;
} // namespace

TGorsel::TGorsel(Common::Dialogs &dialogs, Data::TDM &dm, std::function<int()> userNumber,
                 QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                          | Qt::WindowCloseButtonHint)
    , m_dialogs(dialogs)
    , m_lookup(std::make_unique<PictureLookup>(dialogs, dm, std::move(userNumber)))
    , m_own(std::make_unique<Data::Dataset>(dm, u"GorselResim"_s, Data::Dataset::Kind::Query))
{
    setObjectName(u"Gorsel"_s);
    setWindowTitle(u"Ürüne Ait Görsel"_s);
    setModal(true);
    resize(WindowSize);

    auto *layout = new QVBoxLayout(this);
    auto *hint = new QLabel(u"Görseli Büyütmek İçin Üzerinde Çift Tıklayınız."_s, this);
    layout->addWidget(hint);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_picture = new QLabel(m_scroll);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setAccessibleName(windowTitle());
    m_picture->setContextMenuPolicy(Qt::CustomContextMenu);
    m_picture->installEventFilter(this);
    m_scroll->setWidget(m_picture);
    m_scroll->setWidgetResizable(false);
    layout->addWidget(m_scroll, 1);

    m_zoom = new QSlider(Qt::Horizontal, this);
    m_zoom->setRange(ZoomMinimum, ZoomMaximum);
    m_zoom->setValue(ZoomFit);
    m_zoom->setAccessibleName(u"Yakınlaştırma"_s);
    connect(m_zoom, &QSlider::valueChanged, this, &TGorsel::render);
    layout->addWidget(m_zoom);

    auto *menu = new QMenu(this);
    connect(menu->addAction(u"Kopyala"_s), &QAction::triggered, this, &TGorsel::copyPicture);
    connect(menu->addAction(u"Farklı Kaydet..."_s), &QAction::triggered, this, &TGorsel::savePicture);
    connect(m_picture, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(m_picture->mapToGlobal(at)); });
}

TGorsel::~TGorsel() = default;

bool TGorsel::load(const Data::Dataset &source)
{
    m_pixmap = QPixmap();
    if (source.eof())
        return false;
    const int product = source.fieldByName(u"ID"_s).toInt();
    const QString name = source.fieldByName(u"PROGRAM_ADI"_s).toString();
    if (m_lookup->lookUp(product, name, *m_own) != PictureLookup::Result::Found)
        return false;
    const QByteArray bytes = PictureLookup::picture(*m_own);
    if (bytes.isEmpty() || !m_pixmap.loadFromData(bytes))
        return false;
    m_zoom->setValue(ZoomFit);
    render();
    return true;
}

bool TGorsel::showFor(const Data::Dataset &source)
{
    if (!load(source))
        return false;
    exec();
    return true;
}

void TGorsel::toggleStretch()
{
    m_stretched = !m_stretched;
    render();
}

int TGorsel::zoomPercent() const
{
    return m_zoom->value();
}

void TGorsel::setZoomPercent(int percent)
{
    m_zoom->setValue(percent);
}

void TGorsel::render()
{
    if (m_pixmap.isNull()) {
        m_picture->clear();
        return;
    }
    const QSize area = m_scroll->viewport()->size();
    QSize size = m_stretched ? area : m_pixmap.size().scaled(area, Qt::KeepAspectRatio);
    size = size * (double(m_zoom->value()) / ZoomFit);
    m_picture->setPixmap(m_pixmap.scaled(size.expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation));
    m_picture->resize(m_picture->pixmap().size().expandedTo(area));
}

bool TGorsel::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_picture && event->type() == QEvent::MouseButtonDblClick) {
        toggleStretch();
        return true;
    }
    return QDialog::eventFilter(object, event);
}

void TGorsel::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    render();
}

void TGorsel::copyPicture()
{
    if (!m_pixmap.isNull())
        QApplication::clipboard()->setPixmap(m_pixmap);
}

void TGorsel::savePicture()
{
    if (m_pixmap.isNull())
        return;
    QString path = m_dialogs.saveFile(u"Görseli Kaydet"_s, u"urun.png"_s,
                                      u"PNG Dosyası (*.png);;JPEG Dosyası (*.jpg)"_s);
    if (path.isEmpty())
        return;
    if (!path.endsWith(u".png"_s, Qt::CaseInsensitive) && !path.endsWith(u".jpg"_s, Qt::CaseInsensitive))
        path += u".png"_s;
    if (!m_pixmap.save(path))
        m_dialogs.error(u"Görsel kaydedilemedi: "_s + path);
}

} // namespace Catalogue
