/*
 * Lays out the account statement page: date boxes and buttons on top, the statement grid in the
 * middle, a status line below. The constructor binds the grid once to the row model that
 * m_statement holds, so a query refills that model instead of giving the grid another one. query()
 * hands both dates to m_statement, then refits the columns and writes the invoice total. A click
 * on a row's button goes to openDetails(), which has m_statement load the invoice lines and shows
 * them in a TFatDetay. The report menus pass the same m_statement to the actions held in
 * m_reports.
 */
#include "extreform.h"

#include "fatdetay.h"

#include "data/dataset.h"
#include "widgets/grid/datagrid.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Account {

namespace {

const QColor InvoiceRowBackground(255, 240, 245);
const auto DateDisplay = u"dd.MM.yyyy"_s;

// Each column pairs a caption with the name of the field it reads. The first has no field: it only
// carries the button whose clicks reach openDetails().
QList<Widgets::GridColumn> statementColumns()
{
    using Widgets::GridColumn;
    // The amounts have no pattern: the shortest decimal form, ungrouped.
    return {
        GridColumn::button(u"Detaylar"_s).setCentredHeader(),
        GridColumn::text(u"Evrak Tipi"_s, u"HAR_FIS_TIPI"_s).setCentredHeader().setCentredCell(),
        GridColumn::text(u"Evrak No"_s, u"HAR_EVRAK_NO"_s).setCentredHeader().setCentredCell(),
        GridColumn::date(u"İşlem Tarihi"_s, u"HAR_ISLEM_TARIHI"_s)
            .setCentredHeader()
            .setCentredCell(),
        GridColumn::date(u"Vade Tarihi"_s, u"VADE_TARIHI"_s),
        GridColumn::text(u"B/A"_s, u"HAR_ISLEM_TIPI"_s).setCentredHeader().setCentredCell(),
        GridColumn::text(u"İşlem Açıklaması"_s, u"HAR_IZAH"_s).setCentredHeader().setCentredCell(),
        GridColumn::number(u"İşlem Tutarı (TL)"_s, u"HAR_TUTAR_YEREL"_s).setCentredHeader(),
        GridColumn::number(u"Bakiye (TL)"_s, u"KUMULATIF"_s).setCentredHeader(),
    };
}

QDateEdit *dateBox(QWidget *parent)
{
    auto *box = new QDateEdit(parent);
    box->setCalendarPopup(true);
    box->setDisplayFormat(DateDisplay);
    return box;
}

} // namespace

TExtreForm::TExtreForm(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent)
    : QWidget(parent)
    , m_statement(dialogs, dm)
{
    setObjectName(u"ExtreForm"_s);
    setWindowTitle(u"ExtreForm"_s);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);

    auto *options = new QGroupBox(u"Seçenekler"_s, this);
    auto *row = new QHBoxLayout(options);
    auto *startLabel = new QLabel(u"Başlangıç :"_s, options);
    m_start = dateBox(options);
    startLabel->setBuddy(m_start);
    m_start->setAccessibleName(startLabel->text());
    auto *endLabel = new QLabel(u"Bitiş :"_s, options);
    m_end = dateBox(options);
    endLabel->setBuddy(m_end);
    m_end->setAccessibleName(endLabel->text());
    // Each opening is a new window: the year so far.
    const QDate today = QDate::currentDate();
    m_start->setDate(StatementQuery::defaultStart(today));
    m_end->setDate(today);
    m_queryButton = new QPushButton(u"Sorgula"_s, options);
    // The menus are built here while m_reports is still empty. Each one keeps a pointer to a
    // member of StatementReportActions, not the action itself, so setReportActions() can come
    // later.
    m_pdfButton = reportButton(u"PDF"_s,
                               &StatementReportActions::detailedPdf,
                               &StatementReportActions::summaryPdf);
    m_spreadsheetButton = reportButton(u"Excel"_s,
                                       &StatementReportActions::detailedSpreadsheet,
                                       &StatementReportActions::summarySpreadsheet);
    row->addWidget(startLabel);
    row->addWidget(m_start);
    row->addSpacing(12);
    row->addWidget(endLabel);
    row->addWidget(m_end);
    row->addSpacing(12);
    row->addWidget(m_queryButton);
    row->addWidget(m_pdfButton);
    row->addWidget(m_spreadsheetButton);
    // The stretch takes the spare width and keeps the controls together at the leading edge.
    row->addStretch(1);
    layout->addWidget(options);

    auto *box = new QGroupBox(u"Ekstre"_s, this);
    auto *boxLayout = new QVBoxLayout(box);
    m_grid = new Widgets::DataGrid(box);
    m_grid->setAccessibleName(box->title());
    m_grid->setColumns(statementColumns());
    // The rows stand in the procedure's order.
    m_grid->setSortingEnabled(false);
    // The text colour is set along with the pale background, so a light text colour from the
    // palette cannot end up on it. Other rows get an empty style.
    m_grid->setRowStyle([this](int gridRow) {
        if (StatementQuery::isDomesticInvoice(m_grid->value(gridRow, u"HAR_FIS_TIPI"_s).toString()))
            return Widgets::GridCellStyle{InvoiceRowBackground, Qt::black};
        return Widgets::GridCellStyle{};
    });
    m_grid->setModel(&m_statement.shownRows());
    boxLayout->addWidget(m_grid);
    layout->addWidget(box, 1);

    auto *bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    m_status = new QLabel(bar);
    bar->addWidget(m_status, 1);
    layout->addWidget(bar);

    connect(m_queryButton, &QPushButton::clicked, this, &TExtreForm::query);
    // Ties the total to the rows it was computed from: when the statement is emptied, the text
    // goes as well.
    connect(&m_statement, &StatementQuery::cleared, m_status, &QLabel::clear);
    // The second argument is dropped because the grid has a single button column, so the row alone
    // decides what opens.
    connect(m_grid, &Widgets::DataGrid::buttonClicked, this, [this](int gridRow, int) {
        openDetails(gridRow);
    });
}

// The button starts as a child of the page, and the options layout later reparents it to the group
// box. InstantPopup opens the menu on a plain click, since the button has no action of its own.
QToolButton *TExtreForm::reportButton(const QString &caption,
                                      ReportEntry detailed,
                                      ReportEntry summary)
{
    auto *button = new QToolButton(this);
    button->setText(caption);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *menu = new QMenu(button);
    for (const auto &[text, entry] :
         {std::pair{u"Detaylı Ekstre"_s, detailed}, std::pair{u"Detaysız Ekstre"_s, summary}}) {
        // entry is captured by value because the list it comes from is gone after the loop. The
        // member is looked up at each trigger, so the action set at that moment runs.
        connect(menu->addAction(text), &QAction::triggered, this, [this, entry] {
            if (const StatementReportActions::Action &action = m_reports.*entry)
                action(m_statement);
        });
    }
    button->setMenu(menu);
    return button;
}

void TExtreForm::setReportActions(StatementReportActions actions)
{
    m_reports = std::move(actions);
}

QString TExtreForm::statusText() const
{
    return m_status->text();
}

void TExtreForm::query()
{
    // A failed run also clears the total, so the figure of an earlier query does not stay beside
    // it.
    if (!m_statement.run(m_start->date(), m_end->date())) {
        m_status->clear();
        return;
    }
    m_grid->bestFitColumns();
    // Paints at once instead of at the next turn of the event loop, before the total is asked for.
    repaint();
    m_status->setText(StatementQuery::invoiceTotalText(m_statement.invoiceTotal()));
}

void TExtreForm::openDetails(int gridRow)
{
    // A grid row is translated to a row of the statement first; a negative result means there is
    // none, and nothing opens.
    const int row = m_statement.statementRow(gridRow);
    if (row < 0 || !m_statement.openInvoiceLines(row))
        return;
    // exec() blocks until the dialog closes, so the dialog can live on the stack and borrow the
    // lines model from m_statement.
    TFatDetay detail(this);
    detail.setLines(&m_statement.invoiceLines());
    detail.exec();
}

} // namespace Account
