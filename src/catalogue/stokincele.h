#pragma once

#include "productdetail.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace Data {
struct SignInContext;
}
namespace Orders {
class BasketEvents;
}
namespace Widgets {
class PictureView;
}

namespace Catalogue {

class PictureLookup;

// "Ürün İncele": one product with its picture, prices and discount; takes the quantity and puts
// the product into the basket. Accepted means the basket changed.
class TStokIncele : public QDialog
{
    Q_OBJECT
public:
    TStokIncele(Common::Dialogs &dialogs,
                Data::TDM &dm,
                const Data::SignInContext &signIn,
                Orders::BasketEvents *basketEvents = nullptr,
                QWidget *parent = nullptr);
    ~TStokIncele() override;

    // Binds the window to a product. For advertisements, advertisementPicture is the
    // REKLAM_MEDIA row to show (0: none clicked yet).
    void setProduct(DetailOrigin origin, const ProductRow &product, int advertisementPicture = 0);

    QString fieldText(const QString &caption) const; // the value beside a caption
    QString pictureCaption() const;
    bool hasPicture() const;
    Widgets::PictureView *pictureView() const { return m_pictureView; }
    QDoubleSpinBox *quantityEditor() const { return m_quantity; }
    QPushButton *addButton() const { return m_add; }

public Q_SLOTS:
    void addToBasket(); // "Sepete Ekle"

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;
    void done(int result) override;

private:
    void showPicture();

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    Orders::BasketEvents *m_basketEvents;
    std::unique_ptr<PictureLookup> m_lookup;
    std::unique_ptr<Data::Dataset> m_picture;
    std::unique_ptr<ProductDetail> m_detail;
    int m_advertisementPicture = 0;
    QGroupBox *m_pictureBox = nullptr;
    Widgets::PictureView *m_pictureView = nullptr;
    QHash<QString, QLabel *> m_values;
    QLabel *m_unit = nullptr;
    QDoubleSpinBox *m_quantity = nullptr;
    QPushButton *m_add = nullptr;
};

} // namespace Catalogue
