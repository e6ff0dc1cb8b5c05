/*
 * Shows the campaign products in a grid and passes the user's choice on to callbacks. Each opening
 * by the program runs the query again through Deals; the grid displays that dataset directly, and
 * its row numbers serve as the dataset's rows. Opening a detail or a product's history is left to
 * functions set from outside, and without them those actions do nothing.
 */
#include "firsatform.h"

#include "producticons.h"

#include "common/formats.h"
#include "data/dataset.h"
#include "widgets/grid/datagrid.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Catalogue {

namespace {

// The second argument of a column is the field name and must match an alias in the Deals query.
// Hidden columns show nothing at first but stay part of the grid: ID, for one, carries the row
// count of the summary.
QList<Widgets::GridColumn> dealColumns()
{
    using Widgets::GridColumn;
    return {
        GridColumn::text(u"Ürün Kodu"_s, u"KOD"_s).setWholeWords(),
        GridColumn::text(u"Ürün Adı"_s, u"ADI"_s),
        GridColumn::text(u"Oem No"_s, u"OZELALAN1"_s).setWholeWords(),
        GridColumn::text(u"OZELALAN6"_s, u"OZELALAN6"_s).setHidden(),
        GridColumn::number(u"FIYATI"_s, u"FIYATI"_s, QString::fromUtf16(Common::AmountPattern))
            .setHidden(),
        GridColumn::text(u"SEMBOL"_s, u"SEMBOL"_s).setHidden(),
        GridColumn::number(u"Liste Fiyatı (KDV Dahil)"_s,
                           u"DOVIZLITL"_s,
                           QString::fromUtf16(Common::AmountPattern)),
        GridColumn::text(u"Stok Durumu"_s, u"MIKTAR"_s),
        GridColumn::text(u"Marka"_s, u"MARKA"_s),
        GridColumn::text(u"Birim"_s, u"BIRIM"_s),
        GridColumn::icon(u"Resim"_s,
                         u"RESIMDURUM"_s,
                         ProductIcons::picture(),
                         ProductIcons::pictureIndex()),
        GridColumn::button(u"Sepete Ekle"_s),
        GridColumn::number(u"ID"_s, u"ID"_s).setHidden(),
    };
}

} // namespace

TFirsatForm::TFirsatForm(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent)
    : QWidget(parent)
    , m_deals(dialogs, dm)
{
    setObjectName(u"FirsatForm"_s);
    setWindowTitle(u"FirsatForm"_s);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(u"Fırsat Ürünleri"_s, this);
    auto *boxLayout = new QVBoxLayout(box);
    m_grid = new Widgets::DataGrid(box);
    m_grid->setAccessibleName(box->title());
    m_grid->setColumns(dealColumns());
    // "Sepete Ekle" at the right edge stays in sight without a side scroll.
    m_grid->setAutoWidth(true);
    m_grid->setEmptyText(u"Arama Sonuçları"_s);
    m_grid->setQuickCustomisation(true);
    m_grid->setSummaries({Widgets::GridSummary::count(u"ID"_s)});
    // Looks up the stock text by row number whenever a style is asked for, so the colours follow
    // the data after a reload without being set again.
    m_grid->setRowStyle([this](int row) {
        const Deals::RowColours colours = Deals::coloursFor(
            m_deals.dataset().value(row, u"MIKTAR"_s).toString());
        return Widgets::GridCellStyle{colours.background, colours.foreground};
    });
    m_grid->setModel(&m_deals.dataset());
    boxLayout->addWidget(m_grid);
    layout->addWidget(box);

    connect(m_grid, &Widgets::DataGrid::rowDoubleClicked, this, &TFirsatForm::openDetailOfCurrent);
    // The button takes the same path as a double click: it opens the detail window and does not
    // itself put anything in the basket.
    connect(m_grid, &Widgets::DataGrid::buttonClicked, this, &TFirsatForm::openDetailOfCurrent);
    m_historyAction = m_grid->contextMenu()->addAction(u"Stok Analizi"_s);
    // Stays disabled until setOpenHistory() supplies a function to call.
    m_historyAction->setEnabled(false);
    connect(m_historyAction, &QAction::triggered, this, &TFirsatForm::openHistoryOfCurrent);
}

void TFirsatForm::setOpenDetail(OpenProductDetail openDetail)
{
    m_openDetail = std::move(openDetail);
}

void TFirsatForm::setOpenHistory(std::function<void(int productId)> openHistory)
{
    m_openHistory = std::move(openHistory);
    // An empty function disables the menu entry again.
    m_historyAction->setEnabled(bool(m_openHistory));
}

void TFirsatForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A restored main window shows its pages again: only the dealer's opening reads the deals.
    if (event->spontaneous())
        return;
    reload();
}

void TFirsatForm::reload()
{
    // A failure has already been reported by open(), so the result isn't checked; the columns are
    // set up either way.
    m_deals.open();
    m_grid->setColumns(dealColumns()); // the captions again after each opening
    // Comes after the opening and the new columns, since the widths are measured on the rows now
    // loaded.
    m_grid->bestFitColumns();
}

void TFirsatForm::openDetailOfCurrent()
{
    const int row = m_grid->currentRow();
    if (!m_openDetail || row < 0)
        return;
    // ProductRow::currentOf() reads the dataset's current row, so that must first be moved to the
    // grid's focused row, or the detail could show another product.
    m_deals.dataset().setCurrentRow(row);
    m_openDetail(DetailOrigin::Deals,
                 ProductRow::currentOf(m_deals.dataset())); // the result changes nothing here
}

void TFirsatForm::openHistoryOfCurrent()
{
    // The row is below 0 when nothing is focused, as in an empty list. Unlike the detail, the
    // history needs just the ID, read by row number without moving the dataset.
    const int row = m_grid->currentRow();
    if (m_openHistory && row >= 0)
        m_openHistory(m_deals.dataset().value(row, u"ID"_s).toInt());
}

} // namespace Catalogue
