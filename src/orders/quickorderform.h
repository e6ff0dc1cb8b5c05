#pragma once

#include "quickorderlist.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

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
class QuickOrder;

// "Hızlı Sipariş": a list typed, pasted, scanned or loaded from a file, previewed with the
// products found and their prices, and put into the basket at once.
class TQuickOrderForm : public QDialog
{
    Q_OBJECT
public:
    TQuickOrderForm(Common::Dialogs &dialogs,
                    Data::TDM &dm,
                    Basket &basket,
                    QWidget *parent = nullptr);
    ~TQuickOrderForm() override;

    // "Tekrar Sipariş Ver" of any window: this window, modal, with the list looked up and
    // priced, on a basket of its own; the counter is refreshed after an addition. A list that
    // gives a message (no line) shows it and opens nothing.
    static void reorder(Common::Dialogs &dialogs,
                        Data::TDM &dm,
                        BasketEvents *basketEvents,
                        const QuickOrderList &list,
                        QWidget *parent);

    QuickOrder &quickOrder() const { return *m_order; }
    Widgets::DataGrid *grid() const { return m_grid; }
    QPlainTextEdit *listEdit() const { return m_list; }
    QLineEdit *scanEdit() const { return m_scan; }
    QComboBox *productChoice() const { return m_choice; }
    QLabel *summaryLabel() const { return m_summary; }
    QPushButton *addButton() const { return m_add; }
    QLabel *sourceLabel() const { return m_source; }
    QComboBox *quantityColumnChoice() const { return m_quantityColumn; }

public Q_SLOTS:
    void preview();           // "Listeyi Kontrol Et": the text box's lines
    void loadFile();          // "Dosyadan Yükle"
    void addToBasket();       // "Sepete Ekle"
    void scanEntered();       // Enter in the scan box: one line per scan
    void saveTemplate();      // "Şablon İndir"
    void exportFailedLines(); // "Hatalı Satırları Aktar"
    void removeCurrentLine(); // "Satırı Sil", the Delete key

private:
    void updateChoice();
    void updateSummary();
    void updateSource();

    Common::Dialogs &m_dialogs;
    std::unique_ptr<Widgets::WindowProgress> m_progress;
    QuickOrder *m_order;
    Widgets::DataGrid *m_grid = nullptr;
    QPlainTextEdit *m_list = nullptr;
    QLineEdit *m_scan = nullptr;
    QComboBox *m_choice = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_source = nullptr;
    QLabel *m_quantityColumnLabel = nullptr;
    QComboBox *m_quantityColumn = nullptr;
    QPushButton *m_add = nullptr;
    int m_scans = 0;
};

} // namespace Orders
