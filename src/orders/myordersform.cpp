/*
 * Lays out a row of report buttons above a two-level grid, orders outside and their lines inside,
 * and turns what the user does there into calls on m_orders. The form keeps no rows of its own:
 * both levels show the data module's datasets, which are filled each time the page is shown. A
 * typed note goes to editValue at once and is posted when the row changes, the page is hidden or
 * an action needs it stored. Focusing another order also reloads the lines.
 */
#include "myordersform.h"

#include "orderdetailform.h"
#include "quickorderconstants.h"
#include "quickorderform.h"

#include "common/formats.h"
#include "data/dataset.h"
#include "data/tdm.h"
#include "reports/qtreportviewer.h"
#include "widgets/grid/datagrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Orders {

namespace {

const auto NoteCaption = u"Notlar (Ekleyebilirsiniz) :"_s;

// The editable column has to be one that MyOrders can write: editValue ignores an edit of another
// field, so it would never reach the database. The same holds for the line columns.
QList<Widgets::GridColumn> orderColumns()
{
    using Widgets::GridColumn;
    const QString money = QString::fromUtf16(Common::MoneyPattern);
    return {
        GridColumn::text(u"Fiş No :"_s, u"FISNO"_s),
        GridColumn::date(u"Fiş Tarihi :"_s, u"FISTAR"_s, QString::fromUtf16(Common::DatePattern)),
        GridColumn::date(u"Fiş Saati :"_s, u"FISSAAT"_s, u"hh:nn"_s),
        GridColumn::number(u"İskonto Toplamı :"_s, u"KALEMISKTOPLAM"_s, money),
        GridColumn::number(u"Ara Toplam :"_s, u"ARATOPLAM"_s, money),
        GridColumn::number(u"Kdv Tutarı :"_s, u"FISKDVTUTARI"_s, money),
        GridColumn::number(u"Genel Toplam :"_s, u"GENELTOPLAM"_s, money),
        GridColumn::memo(NoteCaption, u"NOTLAR"_s).setEditable(),
    };
}

QList<Widgets::GridColumn> lineColumns()
{
    using Widgets::GridColumn;
    const QString money = QString::fromUtf16(Common::MoneyPattern);
    return {
        GridColumn::text(u"Ürün Adı :"_s, u"STOKADI"_s),
        GridColumn::number(u"Miktar :"_s, u"MIKTAR"_s),
        GridColumn::number(u"Fiyat :"_s, u"FIYAT"_s, money),
        GridColumn::number(u"Kdv Oranı :"_s, u"KDVORANI"_s),
        GridColumn::number(u"Tutar :"_s, u"TUTAR"_s, money),
        GridColumn::text(NoteCaption, u"ACIKLAMA"_s).setEditable(),
    };
}

void setUpLevel(Widgets::DataGrid *grid)
{
    grid->setAutoWidth(true);
    grid->setFilterButtons(true);
    grid->setIncrementalSearch(true);
}

} // namespace

TMyOrdersForm::TMyOrdersForm(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
    , m_dm(dm)
    , m_orders(dialogs, dm)
    , m_ownViewer(std::make_unique<Reports::QtReportViewer>(dialogs, this))
    , m_noteWindow(new TOrderDetailForm(dialogs, dm, this))
{
    setObjectName(u"MyOrdersForm"_s);
    setWindowTitle(u"MyOrdersForm"_s);
    setAutoFillBackground(true);
    m_orders.setReportViewer(m_ownViewer.get());

    // Installs itself as the form's layout. It has to exist before the two build calls, which add
    // their boxes through layout(), and the order of those calls puts the buttons on top.
    new QVBoxLayout(this);
    buildButtons();
    buildGrid();
}

// The viewer's unique_ptr is destroyed here, where the include gives the full type that its
// deleter needs.
TMyOrdersForm::~TMyOrdersForm() = default;

void TMyOrdersForm::buildButtons()
{
    auto *box = new QGroupBox(u"İşlemler"_s, this);
    auto *row = new QHBoxLayout(box);
    const auto button = [&](const QString &caption, MyOrders::ReportAction action) {
        auto *pushButton = new QPushButton(caption, box);
        // `this` and `action` are captured by value because the click comes long after
        // buildButtons has returned; the outer lambda may use references, as it runs only during
        // this call.
        connect(pushButton, &QPushButton::clicked, this, [this, action] { runReport(action); });
        row->addWidget(pushButton);
        return pushButton;
    };
    m_pdf = button(u"PDF Aktar"_s, MyOrders::ReportAction::Pdf);
    m_spreadsheet = button(u"Excel Aktar"_s, MyOrders::ReportAction::Spreadsheet);
    m_preview = button(u"Rapor Görüntüle"_s, MyOrders::ReportAction::Preview);
    m_print = button(u"Yazdır"_s, MyOrders::ReportAction::Print);
    row->addStretch(1);
    // The fixed height leaves the spare room of the page to the grid below.
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout()->addWidget(box);
}

void TMyOrdersForm::buildGrid()
{
    auto *box = new QGroupBox(u"Siparişlerim"_s, this);
    auto *boxLayout = new QVBoxLayout(box);
    m_grid = new Widgets::DataGrid(box);
    m_grid->setAccessibleName(u"Siparişlerim"_s);
    m_grid->setColumns(orderColumns());
    m_grid->setSummaries(
        {Widgets::GridSummary::sum(u"GENELTOPLAM"_s, QString::fromUtf16(Common::MoneyPattern))});
    setUpLevel(m_grid);
    // Bound before anything is loaded; the rows arrive when showEvent opens the dataset.
    m_grid->setModel(&m_orders.orders());
    m_grid->setDetailProvider([this](int orderRow) { return linesOf(orderRow); });

    Widgets::DataGrid *lines = m_grid->detailGrid();
    lines->setColumns(lineColumns());
    lines->setSummaries(
        {Widgets::GridSummary::sum(u"TUTAR"_s, QString::fromUtf16(Common::MoneyPattern))});
    setUpLevel(lines);
    connect(lines->contextMenu()->addAction(u"Açıklama-Not Ekleyin"_s),
            &QAction::triggered,
            this,
            &TMyOrdersForm::addLineNote);
    // The menu decides the level: on the outer grid the whole focused order is reordered, on the
    // inner grid only the focused line.
    connect(m_grid->contextMenu()->addAction(ReorderCaption), &QAction::triggered, this, [this] {
        reorder(MyOrders::Level::Orders);
    });
    connect(lines->contextMenu()->addAction(ReorderCaption), &QAction::triggered, this, [this] {
        reorder(MyOrders::Level::Lines);
    });

    boxLayout->addWidget(m_grid);
    layout()->addWidget(box);

    // Notes are written when the focus leaves their row; the lines follow the focused order.
    connect(m_grid,
            &Widgets::DataGrid::valueEdited,
            this,
            [this](int row, const QString &field, const QVariant &value) {
                m_orders.editValue(MyOrders::Level::Orders, row, field, value);
            });
    connect(lines,
            &Widgets::DataGrid::valueEdited,
            this,
            [this](int row, const QString &field, const QVariant &value) {
                m_orders.editValue(MyOrders::Level::Lines, row, field, value);
            });
    // Order notes are posted here and line notes inside openLines, before it reloads, so a change
    // of order writes both levels.
    connect(m_grid, &Widgets::DataGrid::currentRowChanged, this, [this](int row) {
        m_orders.postEdits(MyOrders::Level::Orders);
        m_orders.openLines(row);
    });
    // Moving between lines posts line notes only; a note typed on the order stays queued.
    connect(lines, &Widgets::DataGrid::currentRowChanged, this, [this] {
        m_orders.postEdits(MyOrders::Level::Lines);
    });
}

Widgets::DataGrid *TMyOrdersForm::lineGrid() const
{
    return m_grid->detailGrid();
}

QAbstractItemModel *TMyOrdersForm::linesOf(int orderRow)
{
    // Focusing the row has normally reopened its lines already.
    Data::Dataset &lines = m_orders.lines();
    const QVariant order = m_orders.orders().value(orderRow, u"ID"_s);
    // The ID the lines were last opened with tells whose they are: with 12 loaded and 15 on the
    // asked row they are reopened, with 15 loaded they are used as they are. One dataset serves
    // all orders, so the returned model holds the lines of one order at a time.
    if (!lines.isOpen() || lines.param(u"ID"_s) != order)
        m_orders.openLines(orderRow);
    return &lines;
}

void TMyOrdersForm::setReportViewer(Reports::IReportViewer *viewer)
{
    // Null brings back the form's own viewer, so preview and print keep working. A viewer passed
    // in is held as a plain pointer and must outlive its use here.
    m_orders.setReportViewer(viewer ? viewer : m_ownViewer.get());
}

void TMyOrdersForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs at each showing, so the orders are read afresh, and before the fitting below, so that
    // the columns are fitted to the rows just loaded.
    m_orders.open();
    m_grid->bestFitColumns();
    lineGrid()->bestFitColumns();
}

void TMyOrdersForm::hideEvent(QHideEvent *event)
{
    // Hiding the page need not change the focused row, so the row change handlers cannot be relied
    // on to post the last note.
    m_orders.postEdits(MyOrders::Level::Lines);
    m_orders.postEdits(MyOrders::Level::Orders);
    QWidget::hideEvent(event);
}

void TMyOrdersForm::addLineNote()
{
    // The note window writes the same ACIKLAMA column. A grid note still queued would be posted
    // after it and overwrite the text saved there.
    m_orders.postEdits(MyOrders::Level::Lines);
    // Saving a note closes the lines and opens them again; if that opening failed they are still
    // closed, and are reopened here for the focused order.
    if (!m_orders.lines().isOpen() && !m_orders.openLines(m_grid->currentRow()))
        return;
    const int line = lineGrid()->currentRow();
    if (line < 0)
        return;
    m_noteWindow->editLineNote(line);
}

void TMyOrdersForm::reorder(MyOrders::Level level)
{
    m_orders.postEdits(level);
    const int row = level == MyOrders::Level::Orders ? m_grid->currentRow()
                                                     : lineGrid()->currentRow();
    // Without a focused row reorderList gets -1 and returns a checked empty list, which is passed
    // on like any other.
    TQuickOrderForm::reorder(m_dialogs, m_dm, m_basketEvents, m_orders.reorderList(level, row), this);
}

void TMyOrdersForm::runReport(MyOrders::ReportAction action)
{
    const int row = m_orders.runReport(action, m_grid->currentRow());
    // -1 means the order is no longer listed, and the grid's focus is then left alone.
    if (row >= 0)
        m_grid->setCurrentRow(row);
}

} // namespace Orders
