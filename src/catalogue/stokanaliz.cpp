/*
 * Shows one product's past purchase movements in a modal dialog and lets the focused one be
 * ordered again. The constructor binds the grid once to the dataset of m_history; each load then
 * reopens that dataset for another product and refreshes the title and the reorder controls.
 * showFor is load followed by the modal loop. A reorder hands the focused row to the quick order
 * window, together with the basket events set from outside.
 */
#include "stokanaliz.h"

#include "common/formats.h"
#include "data/dataset.h"
#include "orders/quickorderconstants.h"
#include "orders/quickorderform.h"
#include "widgets/grid/datagrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Catalogue {

namespace {
constexpr QSize WindowSize(760, 420);
}

TStokAnaliz::TStokAnaliz(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_dialogs(dialogs)
    , m_dm(dm)
    , m_history(dialogs, dm)
{
    setObjectName(u"StokAnaliz"_s);
    setWindowTitle(u"Ürünle İlgili Geçmiş Hareketlerim"_s);
    setModal(true);
    // A fixed dialog border.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(WindowSize);

    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(
        u"Bu analiz sadece satın alma işlemi tamamlanmış olan faturalanmış ürün geçmişinizi görüntüler."_s,
        this);
    note->setWordWrap(true);
    layout->addWidget(note);

    m_group = new QGroupBox(this);
    auto *groupLayout = new QVBoxLayout(m_group);
    m_grid = new Widgets::DataGrid(m_group);
    // Reads the title back, so it has to come after setWindowTitle.
    m_grid->setAccessibleName(windowTitle());
    using Widgets::GridColumn;
    const QString quantity = QString::fromUtf16(Common::QuantityPattern);
    m_grid->setColumns({
        GridColumn::text(u"Fatura No"_s, u"FISNO"_s),
        GridColumn::date(u"Fatura Tarihi"_s, u"FISTAR"_s, u"dd.mm.yyyyy"_s),
        GridColumn::text(u"Stok Kodu"_s, u"KOD"_s),
        GridColumn::text(u"Stok Adı"_s, u"ADI"_s),
        GridColumn::number(u"Miktar"_s, u"MIKTAR"_s, quantity),
    });
    // The sum shares the column's pattern, so the total reads like the quantities above it.
    m_grid->setSummaries({Widgets::GridSummary::sum(u"MIKTAR"_s, quantity)});
    m_grid->setModel(&m_history.dataset());
    groupLayout->addWidget(m_grid);
    layout->addWidget(m_group, 1);

    m_reorderAction = m_grid->contextMenu()->addAction(Orders::ReorderCaption);
    connect(m_reorderAction, &QAction::triggered, this, &TStokAnaliz::reorder);
    m_reorder = new QPushButton(Orders::ReorderCaption, this);
    // Without this, Enter inside a dialog could press the button and start an order.
    m_reorder->setAutoDefault(false);
    connect(m_reorder, &QPushButton::clicked, this, &TStokAnaliz::reorder);
    auto *close = new QPushButton(u"Kapat"_s, this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_reorder);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

// The group title is set whether or not the query succeeded. The result tells only about the
// query: a product with no movements returns true, yet both reorder controls are disabled.
bool TStokAnaliz::load(HistoryOrigin origin, int productId)
{
    m_origin = origin;
    const bool opened = m_history.open(productId);
    m_group->setTitle(m_history.caption());
    // A product never bought has no movement to order again.
    const bool rows = opened && !m_history.dataset().isEmpty();
    // Button and menu entry lead to the same slot and must be switched together.
    m_reorder->setEnabled(rows);
    m_reorderAction->setEnabled(rows);
    return opened;
}

void TStokAnaliz::reorder()
{
    Orders::TQuickOrderForm::reorder(m_dialogs,
                                     m_dm,
                                     m_basketEvents,
                                     m_history.reorderList(m_grid->currentRow()),
                                     this);
}

// The result of load is not looked at: after a failed query the window still opens, with
// reordering disabled. Returns when the dialog is closed.
void TStokAnaliz::showFor(HistoryOrigin origin, int productId)
{
    load(origin, productId);
    exec();
}

QString TStokAnaliz::groupCaption() const
{
    return m_group->title();
}

} // namespace Catalogue
