/*
 * Shows the bank account list in a fixed-size dialog whose context menu copies a field of the
 * current row. The constructor binds the grid to a dataset that is not yet open; showEvent() fills
 * it. Grid and copy actions work on that same dataset, so the grid's current row is handed to
 * m_accounts as it is.
 */
#include "bankahesap.h"

#include "data/dataset.h"
#include "widgets/grid/datagrid.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Account {

namespace {

constexpr QSize WindowSize{980, 260};

QList<Widgets::GridColumn> accountColumns()
{
    using Widgets::GridColumn;
    // The second text of each column is a dataset field; HESAP_NO and SUBE_KODU are also the
    // fields the copy actions read.
    return {
        GridColumn::text(u"Banka Adı"_s, u"BANKA_ADI"_s),
        GridColumn::text(u"Hesap No / Iban"_s, u"HESAP_NO"_s),
        GridColumn::text(u"Hesap Döviz Tipi"_s, u"DOVIZ_KODU"_s),
        GridColumn::text(u"Şube Kodu"_s, u"SUBE_KODU"_s),
        GridColumn::text(u"Şube Adı"_s, u"SUBE_ADI"_s),
    };
}

} // namespace

TBankaHesap::TBankaHesap(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_accounts(dialogs, dm)
{
    setObjectName(u"BankaHesap"_s);
    setWindowTitle(u"Banka Hesap"_s);
    setFixedSize(WindowSize);

    auto *layout = new QVBoxLayout(this);
    m_grid = new Widgets::DataGrid(this);
    m_grid->setAccessibleName(windowTitle());
    m_grid->setColumns(accountColumns());
    m_grid->setAutoWidth(true);
    m_grid->setModel(&m_accounts.accounts());
    layout->addWidget(m_grid);

    // The grid offers the menu over data cells only, with the clicked row made current.
    m_copyAccountNumber = m_grid->contextMenu()->addAction(u"Hesap No / Iban Kopyala"_s);
    m_copyBranchCode = m_grid->contextMenu()->addAction(u"Şube Kodu Kopyala"_s);
    connect(m_copyAccountNumber, &QAction::triggered, this, [this] {
        m_accounts.copyAccountNumber(m_grid->currentRow());
    });
    connect(m_copyBranchCode, &QAction::triggered, this, [this] {
        m_accounts.copyBranchCode(m_grid->currentRow());
    });
}

void TBankaHesap::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; they must neither move the dialog nor read the list again.
    if (event->spontaneous())
        return;
    // For a dialog of 980 x 260, rect().center() is (489, 129); on a free area of 1920 x 1040 at
    // the origin, centred at (959, 519), the dialog moves to (470, 390).
    if (const QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());
    // Column widths depend on the rows, so they are fitted only after a successful read; a failure
    // has already been reported by reopen().
    if (m_accounts.reopen())
        m_grid->bestFitColumns();
}

} // namespace Account
