#pragma once

#include "deals.h"
#include "productdetail.h"

#include <QWidget>

#include <functional>

namespace Widgets {
class DataGrid;
}

namespace Catalogue {

// "Fırsat Ürünleri": the products with a campaign price, coloured by stock state, as a page of
// the main window's work area. The query runs at each showing.
class TFirsatForm : public QWidget
{
    Q_OBJECT
public:
    TFirsatForm(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent = nullptr);

    // Double-click and "Sepete Ekle" open the detail with the deals origin; "Stok Analizi"
    // opens the history of the focused product.
    void setOpenDetail(OpenProductDetail openDetail);
    void setOpenHistory(std::function<void(int productId)> openHistory);

    Widgets::DataGrid *grid() const { return m_grid; }
    Data::Dataset &dataset() const { return m_deals.dataset(); }

public Q_SLOTS:
    void reload();
    void openDetailOfCurrent();
    void openHistoryOfCurrent();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Deals m_deals;
    Widgets::DataGrid *m_grid = nullptr;
    QAction *m_historyAction = nullptr;
    OpenProductDetail m_openDetail;
    std::function<void(int productId)> m_openHistory;
};

} // namespace Catalogue
