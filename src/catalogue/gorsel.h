#pragma once

#include "productrow.h"

#include "widgets/pictureview.h"

#include <QDialog>
#include <QPixmap>

#include <functional>
#include <memory>

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
struct SignInContext;
class TDM;
} // namespace Data

namespace Catalogue {

class PictureLookup;

// "Ürüne Ait Görsel": a product's picture on its own. The window lives for the whole run; a
// double-click switches between the proportional fit and stretching, and the choice stays.
class TGorsel : public QDialog
{
    Q_OBJECT
public:
    TGorsel(Common::Dialogs &dialogs,
            Data::TDM &dm,
            const Data::SignInContext &signIn,
            QWidget *parent = nullptr);
    ~TGorsel() override;

    // Looks the product's picture up and shows the window modally when there is one;
    // otherwise nothing is shown or reported. True when it was shown.
    bool showFor(const ProductRow &product);
    // The lookup alone, without showing: true when there is a picture to show.
    bool load(const ProductRow &product);

    bool isStretched() const { return m_view->isStretched(); }
    void toggleStretch() { m_view->toggleStretch(); }
    int zoomPercent() const { return m_view->zoomPercent(); }
    void setZoomPercent(int percent) { m_view->setZoomPercent(percent); }
    const QPixmap &picture() const { return m_view->picture(); }
    Widgets::PictureView *pictureView() const { return m_view; }

private:
    std::unique_ptr<PictureLookup> m_lookup;
    std::unique_ptr<Data::Dataset> m_own;
    Widgets::PictureView *m_view = nullptr;
};

} // namespace Catalogue
