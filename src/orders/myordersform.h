#pragma once

#include "myorders.h"

#include <QWidget>

#include <memory>

class QAbstractItemModel;
class QPushButton;

namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}
namespace Reports {
class IReportViewer;
}
namespace Widgets {
class DataGrid;
}

namespace Orders {

class BasketEvents;
class TOrderDetailForm;

// Siparişlerim: the open orders with their lines, notes and the order report, as a page of the
// main window's work area.
class TMyOrdersForm : public QWidget
{
    Q_OBJECT
public:
    TMyOrdersForm(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent = nullptr);
    ~TMyOrdersForm() override;

    MyOrders &orders() { return m_orders; }
    Widgets::DataGrid *grid() const { return m_grid; }
    Widgets::DataGrid *lineGrid() const;
    TOrderDetailForm *noteWindow() const { return m_noteWindow; }
    QPushButton *pdfButton() const { return m_pdf; }
    QPushButton *spreadsheetButton() const { return m_spreadsheet; }
    QPushButton *previewButton() const { return m_preview; }
    QPushButton *printButton() const { return m_print; }

    // The preview and print windows; the program's own unless replaced (not owned).
    void setReportViewer(Reports::IReportViewer *viewer);
    // The basket counter a reorder refreshes (none by default; not owned).
    void setBasketEvents(BasketEvents *basketEvents) { m_basketEvents = basketEvents; }

public Q_SLOTS:
    void addLineNote(); // "Açıklama-Not Ekleyin"
    void runReport(Orders::MyOrders::ReportAction action);
    // "Tekrar Sipariş Ver" of the focused order (all its lines) or line: the quick order
    // window, modal, with those lines looked up and priced.
    void reorder(Orders::MyOrders::Level level);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildButtons();
    void buildGrid();
    QAbstractItemModel *linesOf(int orderRow);

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    BasketEvents *m_basketEvents = nullptr;
    MyOrders m_orders;
    std::unique_ptr<Reports::IReportViewer> m_ownViewer;
    Widgets::DataGrid *m_grid = nullptr;
    TOrderDetailForm *m_noteWindow;
    QPushButton *m_pdf = nullptr;
    QPushButton *m_spreadsheet = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_print = nullptr;
};

} // namespace Orders
