/*
 * Shows the basket query's rows in a dockable grid and turns its row buttons and context menu into
 * calls on the basket object. Both routes end in the same two slots, which work on the grid's
 * current row. The panel copies no basket data: its grid reads the basket's own dataset.
 */
#include "searchbasketpanel.h"

#include "productsearchbasket.h"
#include "searchcolumns.h"

#include "common/formats.h"
#include "data/dataset.h"
#include "widgets/grid/datagrid.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace Catalogue {

SearchBasketPanel::SearchBasketPanel(ProductSearchBasket &basket, QWidget *parent)
    : QDockWidget(u"Sepetim"_s, parent)
    , m_basket(basket)
{
    setObjectName(u"basketPanel"_s);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                | QDockWidget::DockWidgetFloatable);
    m_grid = new Widgets::DataGrid(this);
    m_grid->setAccessibleName(u"Sepetim"_s);
    m_grid->setColumns(SearchColumns::basket());
    m_grid->setSummaries(
        {Widgets::GridSummary::sum(u"TUTAR"_s, QString::fromUtf16(Common::ShortMoneyPattern))});
    m_grid->setAutoWidth(true);
    m_grid->setModel(&m_basket.dataset());
    setWidget(m_grid);

    connect(m_grid, &Widgets::DataGrid::buttonClicked, this, [this](int row, int column) {
        // The slots read the current row, not the pressed one, so a press whose row cannot become
        // current is dropped.
        if (!m_grid->setCurrentRow(row))
            return;
        if (column == m_grid->columnIndex(SearchColumns::ChangeQuantity))
            changeQuantity();
        else if (column == m_grid->columnIndex(SearchColumns::Remove))
            removeRow();
    });
    QMenu *menu = m_grid->contextMenu();
    connect(menu->addAction(u"Sil"_s), &QAction::triggered, this, &SearchBasketPanel::removeRow);
    connect(menu->addAction(u"Miktar Değiştir"_s),
            &QAction::triggered,
            this,
            &SearchBasketPanel::changeQuantity);
}

void SearchBasketPanel::changeQuantity()
{
    // A row outside the dataset, such as -1, is turned down by the basket before it asks for a
    // quantity.
    m_basket.changeQuantity(m_grid->currentRow());
}

void SearchBasketPanel::removeRow()
{
    m_basket.removeRow(m_grid->currentRow());
}

} // namespace Catalogue
