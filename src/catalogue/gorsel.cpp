/*
 * Shows a product's picture in a modal window. showFor() is the way in: load() looks the picture
 * up and decodes it, and the window opens only if that succeeded, so a product without a usable
 * picture gives false and no empty window.
 */
#include "gorsel.h"

#include "picturelookup.h"

#include "data/dataset.h"
#include "widgets/pictureview.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Catalogue {

namespace {
constexpr QSize WindowSize(640, 520);
} // namespace

TGorsel::TGorsel(Common::Dialogs &dialogs,
                 Data::TDM &dm,
                 const Data::SignInContext &signIn,
                 QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                  | Qt::WindowCloseButtonHint)
    , m_lookup(std::make_unique<PictureLookup>(dialogs, dm, signIn))
    , m_own(std::make_unique<Data::Dataset>(dm, u"GorselResim"_s, Data::Dataset::Kind::Query))
{
    setObjectName(u"Gorsel"_s);
    setWindowTitle(u"Ürüne Ait Görsel"_s);
    setModal(true);
    resize(WindowSize);

    auto *layout = new QVBoxLayout(this);
    auto *hint = new QLabel(u"Görseli Büyütmek İçin Üzerinde Çift Tıklayınız."_s, this);
    layout->addWidget(hint);

    m_view = new Widgets::PictureView(dialogs, this);
    m_view->pictureLabel()->setAccessibleName(windowTitle());
    layout->addWidget(m_view, 1);
}

// Defined here, where PictureLookup and Dataset are complete types, as the unique_ptr members need
// in order to delete them.
TGorsel::~TGorsel() = default;

bool TGorsel::load(const ProductRow &product)
{
    // Cleared before any check, so that a failed load can't leave the previous product's picture
    // in view.
    m_view->setPicture({});
    if (product.isEmpty())
        return false;
    const int id = product.value(u"ID"_s).toInt();
    const QString name = product.value(u"PROGRAM_ADI"_s).toString();
    if (m_lookup->lookUp(id, name, *m_own) != PictureLookup::Result::Found)
        return false;
    QPixmap picture;
    const QByteArray bytes = PictureLookup::picture(*m_own);
    // Bytes that Qt can't decode as an image count as no picture, just like an empty field.
    if (bytes.isEmpty() || !picture.loadFromData(bytes))
        return false;
    m_view->setPicture(picture);
    return true;
}

bool TGorsel::showFor(const ProductRow &product)
{
    if (!load(product))
        return false;
    // Blocks until the user closes the window; true therefore means that the picture was shown,
    // not how the dialog ended.
    exec();
    return true;
}

} // namespace Catalogue
