#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}
namespace Widgets {
class DataGrid;
class WindowProgress;
} // namespace Widgets

namespace Orders {

class Basket;
class BasketEvents;
class OrderDrafts;
class OrderSubmission;

// Sepetim: the basket rows with their quantities and marks, the delivery method and the order
// note, as a page of the main window's work area.
class TBasketForm : public QWidget
{
    Q_OBJECT
public:
    TBasketForm(Common::Dialogs &dialogs,
                Data::TDM &dm,
                BasketEvents *basketEvents = nullptr,
                QWidget *parent = nullptr);
    ~TBasketForm() override;

    Basket &basket() const { return *m_basket; }
    OrderSubmission &orderSubmission() const { return *m_submission; }
    Widgets::DataGrid *grid() const { return m_grid; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *quickOrderButton() const { return m_quickOrder; }
    QPushButton *exportButton() const { return m_export; }
    QPlainTextEdit *noteEdit() const { return m_note; }

    // "Teslimat Şekli": the tag (GRUP.ID) of the chosen method, -1 when there is none.
    int deliveryMethodTag() const;
    QString deliveryMethodCaption() const;
    QList<QAbstractButton *> deliveryMethodButtons() const;

    // "Sipariş Gönder" sends the marked rows as an order unless another handler is set;
    // "Stok Analizi" is handled by the history window.
    void setSendOrder(std::function<void()> sendOrder);
    void setStockAnalysis(std::function<void()> openStockAnalysis);
    // Where the typed note and the chosen delivery method outlive this window (the program's
    // session); without it they last as long as the window.
    void setOrderDrafts(OrderDrafts *drafts);

public Q_SLOTS:
    void sendOrder();     // "Sipariş Gönder"
    void markCurrent();   // "İşaretle"
    void unmarkCurrent(); // "İşareti Kaldır"
    void removeCurrent(); // "Sil"
    // "Hızlı Sipariş": the quick order window, modal, with the given list already checked.
    void openQuickOrder(const QString &list = {});
    // "Excel'e Aktar": the rows as shown, written to an .xlsx the quick order reads back.
    void exportToSpreadsheet();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildGrid(QVBoxLayout *layout);
    void buildOrderGroup(QVBoxLayout *layout);
    void loadDeliveryMethods();
    void recalculateKeepingCurrentRow();
    // The customer's note and delivery method as he left them.
    void restoreDraft();
    // Posts a value still in its cell editor; false when the edit was refused.
    bool commitOpenEditor();

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    std::unique_ptr<Widgets::WindowProgress> m_progress;
    Basket *m_basket;
    OrderSubmission *m_submission;
    Widgets::DataGrid *m_grid = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_quickOrder = nullptr;
    QPushButton *m_export = nullptr;
    QGroupBox *m_deliveryBox = nullptr;
    QButtonGroup *m_delivery = nullptr;
    QPlainTextEdit *m_note = nullptr;
    std::unique_ptr<OrderDrafts> m_ownDrafts;
    OrderDrafts *m_drafts;
    bool m_restoringDraft = false;
    QAction *m_stockAnalysisAction = nullptr;
    // An edit refused (not a number, or not written) since the last accepted edit, cell change
    // or reopening: "Sipariş Gönder" must not order around it. A press on the button moves the
    // focus out of the editor, which commits it, before the click arrives.
    bool m_editRefused = false;
    std::function<void()> m_sendOrder;
    std::function<void()> m_openStockAnalysis;
};

} // namespace Orders
