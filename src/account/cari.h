#pragma once

#include "customerselection.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace Widgets {
class DataGrid;
}

namespace Account {

// "Cari": the sales representative's customer choice, shown modally; accepted when a customer
// was chosen. Made once: the last list stays until the next search.
class TCari : public QDialog
{
    Q_OBJECT
public:
    TCari(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent = nullptr);

    CustomerSelection &selection() { return m_selection; }
    QLineEdit *searchBox() const { return m_search; }
    Widgets::DataGrid *grid() const { return m_grid; }
    QPushButton *searchButton() const { return m_searchButton; }
    QPushButton *chooseButton() const { return m_chooseButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

public Q_SLOTS:
    // "Ara" and Enter in the search box.
    void search();
    // "Seç", a double-click or Enter in the grid: accepted with a customer, else cancelled.
    void choose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool typeInSearchBox(QKeyEvent *key);

    CustomerSelection m_selection;
    QLineEdit *m_search = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_chooseButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    Widgets::DataGrid *m_grid = nullptr;
};

} // namespace Account
