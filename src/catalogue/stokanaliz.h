#pragma once

#include "producthistory.h"

#include <QDialog>

class QAction;
class QGroupBox;
class QPushButton;

namespace Orders {
class BasketEvents;
}
namespace Widgets {
class DataGrid;
}

namespace Catalogue {

// "Ürünle İlgili Geçmiş Hareketlerim": the customer's invoiced movements of one product. The
// window lives for the whole run; the query runs again at each showing.
class TStokAnaliz : public QDialog
{
    Q_OBJECT
public:
    TStokAnaliz(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent = nullptr);

    HistoryOrigin origin() const { return m_origin; }
    // Loads the product's history for the origin; false when the query failed.
    bool load(HistoryOrigin origin, int productId);
    // Loads and shows the window modally.
    void showFor(HistoryOrigin origin, int productId);

    QString groupCaption() const;
    Widgets::DataGrid *grid() const { return m_grid; }
    QPushButton *reorderButton() const { return m_reorder; }

    // The basket counter a reorder refreshes (none by default; not owned).
    void setBasketEvents(Orders::BasketEvents *basketEvents) { m_basketEvents = basketEvents; }

public Q_SLOTS:
    // "Tekrar Sipariş Ver" of the focused movement: the quick order window, modal, with its
    // product and quantity looked up and priced.
    void reorder();

private:
    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    Orders::BasketEvents *m_basketEvents = nullptr;
    ProductHistory m_history;
    HistoryOrigin m_origin = HistoryOrigin::Search;
    QGroupBox *m_group = nullptr;
    Widgets::DataGrid *m_grid = nullptr;
    QPushButton *m_reorder = nullptr;
    QAction *m_reorderAction = nullptr;
};

} // namespace Catalogue
