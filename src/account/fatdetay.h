#pragma once

#include <QDialog>

class QAbstractItemModel;

namespace Widgets {
class DataGrid;
}

namespace Account {

// "Fatura Detayları": the lines of one invoice, opened from the statement. It owns no data: it
// shows the lines model it is given while it is open.
class TFatDetay : public QDialog
{
    Q_OBJECT
public:
    explicit TFatDetay(QWidget *parent = nullptr);

    // Binds the grid to the invoice lines (FatHarEkstre) and fits the column widths.
    void setLines(QAbstractItemModel *lines);
    Widgets::DataGrid *grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Widgets::DataGrid *m_grid = nullptr;
};

} // namespace Account
