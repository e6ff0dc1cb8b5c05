#pragma once

#include <QDockWidget>

namespace Widgets {
class DataGrid;
}

namespace Catalogue {

class ProductSearchBasket;

// "Sepetim" docked under the search results: the basket rows with "Miktar Değiştir" and "Sil"
// as row buttons and in the context menu; it can float and come back.
class SearchBasketPanel : public QDockWidget
{
    Q_OBJECT
public:
    SearchBasketPanel(ProductSearchBasket &basket, QWidget *parent = nullptr);

    Widgets::DataGrid *grid() const { return m_grid; }

public Q_SLOTS:
    void changeQuantity(); // of the focused row
    void removeRow();      // of the focused row

private:
    ProductSearchBasket &m_basket;
    Widgets::DataGrid *m_grid = nullptr;
};

} // namespace Catalogue
