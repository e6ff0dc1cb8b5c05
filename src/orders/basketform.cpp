/*
 * Shows the basket in an editable grid, with the sending, quick order and export controls, the
 * delivery choice and the order note below it. The grid displays the Basket's own dataset, and
 * cell edits go back through Basket, which writes them at once. The note and delivery choice live
 * in a draft per customer, filled by the change handlers and put back whenever the window is
 * shown. Sending first commits an open cell editor, and a flag carries a refused edit from the
 * grid's signal to that step, so an order does not go out after a refusal.
 */
#include "basketform.h"

#include "basket.h"
#include "basketexport.h"
#include "orderdraft.h"
#include "ordersubmission.h"
#include "quickorderconstants.h"
#include "quickorderform.h"

#include "common/formats.h"
#include "data/dataset.h"
#include "data/tdm.h"
#include "widgets/grid/datagrid.h"
#include "widgets/windowprogress.h"

#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Orders {

namespace {

constexpr int RowHeight = 50;
constexpr int NoteMaxHeight = 110;
// Serves both as the column's caption and as the key by which showEvent() finds the column again.
const auto CodeColumn = u"Ürün Kodu"_s;
// Sums the rows whose ONAY is set: with a marked row of 100 and an unmarked one of 50 this shows
// 100, while the total beside it shows 150.
const auto MarkedTotalFormat = u"Onaylı Satırlar : #.00 TL"_s;

QList<Widgets::GridColumn> basketColumns()
{
    using Widgets::GridColumn;
    return {
        GridColumn::date(u"Sipariş Zamanı"_s, u"SAAT"_s, u"dd.mm.yyyy hh:nn"_s),
        GridColumn::text(CodeColumn, u"KODU"_s),
        GridColumn::text(u"Ürün Adı"_s, u"STOKADI"_s),
        GridColumn::number(u"Miktar"_s, u"MIKTAR"_s).setEditable(),
        GridColumn::number(u"Fiyat"_s, u"FIYAT"_s, QString::fromUtf16(Common::AmountPattern)),
        GridColumn::number(u"Tutar"_s, u"TUTAR"_s, QString::fromUtf16(Common::AmountPattern)),
        GridColumn::checkBox(u"Onay?"_s, u"ONAY"_s).setEditable(),
    };
}

} // namespace

// The submission works on the same Basket as the grid. The form's own drafts make m_drafts valid
// from the start, so the handlers need no null check even if setOrderDrafts() is not called.
TBasketForm::TBasketForm(Common::Dialogs &dialogs,
                         Data::TDM &dm,
                         BasketEvents *basketEvents,
                         QWidget *parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
    , m_dm(dm)
    , m_progress(std::make_unique<Widgets::WindowProgress>(this))
    , m_basket(new Basket(dialogs, dm, basketEvents, this))
    , m_submission(new OrderSubmission(dialogs, dm, *m_basket, this))
    , m_ownDrafts(std::make_unique<OrderDrafts>())
    , m_drafts(m_ownDrafts.get())
{
    m_submission->setProgress(m_progress.get());
    setObjectName(u"BasketForm"_s);
    setWindowTitle(u"BasketForm"_s);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    // Both builders must run before the rest of the constructor: they create the send button, the
    // note and the button group used below.
    buildGrid(layout);
    buildOrderGroup(layout);
    setSendOrder([this] { sendOrder(); });

    // Each keystroke is stored, so nothing has to be saved on closing. The flag keeps
    // restoreDraft(), whose setPlainText() also emits this signal, from writing back what it just
    // read.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        if (const std::optional<int> customer = m_basket->customerId();
            customer && !m_restoringDraft)
            m_drafts->setNote(*customer, m_note->toPlainText());
    });
    // Switching from one method to another toggles both buttons, first or last with checked false;
    // only the newly checked id is stored.
    connect(m_delivery, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (const std::optional<int> customer = m_basket->customerId();
            customer && checked && !m_restoringDraft)
            m_drafts->setDeliveryMethod(*customer, id);
    });
    // A sent note must not go out again with the next order.
    connect(m_submission, &OrderSubmission::submitted, this, [this] {
        if (const std::optional<int> customer = m_basket->customerId())
            m_drafts->orderSent(*customer);
        // Done even without a customer, so the text leaves the screen. Clearing a non-empty note
        // emits textChanged, so the handler above then stores the empty note as well.
        m_note->clear();
    });
}

// A null pointer goes back to the form's own drafts. Drafts passed in stay the caller's and must
// outlive their use here. A hidden form does not need refreshing, since showEvent() restores the
// draft anyway.
void TBasketForm::setOrderDrafts(OrderDrafts *drafts)
{
    m_drafts = drafts ? drafts : m_ownDrafts.get();
    if (isVisible())
        restoreDraft();
}

// Defined here because destroying the unique_ptr members needs the complete types, which this file
// includes.
TBasketForm::~TBasketForm() = default;

void TBasketForm::buildGrid(QVBoxLayout *layout)
{
    auto *box = new QGroupBox(u"Sepetim"_s, this);
    auto *boxLayout = new QVBoxLayout(box);
    m_grid = new Widgets::DataGrid(box);
    m_grid->setAccessibleName(u"Sepetim"_s);
    m_grid->setColumns(basketColumns());
    // What "Sipariş Gönder" would send beside what the basket holds; under the product's name,
    // so the whole total may still reach left over the price and quantity.
    m_grid->setSummaries({Widgets::GridSummary::sum(u"TUTAR"_s, u"Toplam Tutar : #.00 TL"_s),
                          Widgets::GridSummary::sum(u"STOKADI"_s, MarkedTotalFormat)
                              .setField(u"TUTAR"_s)
                              .setOnlyWhere(u"ONAY"_s)});
    m_grid->setRowHeight(RowHeight);
    m_grid->setAutoWidth(true);
    m_grid->setAlwaysShowEditor(true);
    m_grid->setEnterMovesToNextCell(true);
    m_grid->setIncrementalSearch(true);
    m_grid->setFilterButtons(true);
    // The model is the dataset itself, not a copy, so a reopened basket appears in the grid
    // without being handed over again.
    m_grid->setModel(&m_basket->dataset());
    boxLayout->addWidget(m_grid);
    layout->addWidget(box, 1);

    connect(m_grid,
            &Widgets::DataGrid::valueEdited,
            this,
            [this](int row, const QString &field, const QVariant &value) {
                // The flag is assigned after postEdit() returns, so a refusal stays recorded even
                // if the basket was reopened inside the call and the opened handler below cleared
                // the flag meanwhile. A later successful edit clears it.
                m_editRefused = !m_basket->postEdit(row, field, value);
            });
    // A refusal concerns the row being edited; moving to another row or reopening the basket drops
    // it, so it cannot block a later order.
    connect(m_grid, &Widgets::DataGrid::currentRowChanged, this, [this] { m_editRefused = false; });
    connect(&m_basket->dataset(), &Data::Dataset::opened, this, [this] { m_editRefused = false; });
    connect(m_grid,
            &Widgets::DataGrid::keyPressed,
            this,
            [this](int key, Qt::KeyboardModifiers modifiers) {
                if (key == Qt::Key_Return || key == Qt::Key_Enter)
                    recalculateKeepingCurrentRow();
                else if (key == Qt::Key_Delete && modifiers == Qt::NoModifier)
                    removeCurrent(); // asks first, as the menu entry does
            });
    // A list copied from a spreadsheet goes to the quick order; a single value is the cell's.
    connect(m_grid,
            &Widgets::DataGrid::keyPressed,
            this,
            [this](int key, Qt::KeyboardModifiers modifiers) {
                if (key != Qt::Key_V || !(modifiers & Qt::ControlModifier))
                    return;
                const QString text = QGuiApplication::clipboard()->text();
                // Trimming first ignores the line break that spreadsheets put after a single
                // copied cell: "A1\n" is left to the cell, while "A1\nB2" opens the quick order.
                if (text.trimmed().contains(u'\n'))
                    openQuickOrder(text);
            });

    QMenu *menu = m_grid->contextMenu();
    connect(menu->addAction(u"İşaretle"_s), &QAction::triggered, this, &TBasketForm::markCurrent);
    connect(menu->addAction(u"İşareti Kaldır"_s),
            &QAction::triggered,
            this,
            &TBasketForm::unmarkCurrent);
    connect(menu->addAction(u"Sil"_s), &QAction::triggered, this, &TBasketForm::removeCurrent);
    // Stays disabled until setStockAnalysis() supplies a callback. The handler checks for a
    // current row as well, because the menu entry's state does not depend on one.
    m_stockAnalysisAction = menu->addAction(u"Stok Analizi"_s);
    m_stockAnalysisAction->setEnabled(false);
    connect(m_stockAnalysisAction, &QAction::triggered, this, [this] {
        if (m_openStockAnalysis && m_grid->currentRow() >= 0)
            m_openStockAnalysis();
    });
}

void TBasketForm::buildOrderGroup(QVBoxLayout *layout)
{
    auto *box = new QGroupBox(u"Sepetim"_s, this);
    auto *boxLayout = new QHBoxLayout(box);

    m_send = new QPushButton(u"Sipariş Gönder"_s, box);
    // Enabled by setSendOrder(), which the constructor calls once this group is built.
    m_send->setEnabled(false);
    connect(m_send, &QPushButton::clicked, this, [this] {
        if (m_sendOrder)
            m_sendOrder();
    });
    boxLayout->addWidget(m_send, 0, Qt::AlignTop);
    m_quickOrder = new QPushButton(QuickOrderCaption, box);
    connect(m_quickOrder, &QPushButton::clicked, this, [this] { openQuickOrder(); });
    boxLayout->addWidget(m_quickOrder, 0, Qt::AlignTop);
    m_export = new QPushButton(u"Excel'e Aktar"_s, box);
    connect(m_export, &QPushButton::clicked, this, &TBasketForm::exportToSpreadsheet);
    boxLayout->addWidget(m_export, 0, Qt::AlignTop);

    m_deliveryBox = new QGroupBox(u"Teslimat Şekli"_s, box);
    // Constructing the layout with the box as parent installs it there; loadDeliveryMethods()
    // later fetches it through layout() to add the radio buttons.
    new QVBoxLayout(m_deliveryBox);
    m_delivery = new QButtonGroup(this);
    boxLayout->addWidget(m_deliveryBox);

    auto *noteBox = new QGroupBox(u"Siparişinize Not Ekleyebilirsiniz"_s, box);
    auto *noteLayout = new QVBoxLayout(noteBox);
    m_note = new QPlainTextEdit(noteBox);
    m_note->setAccessibleName(noteBox->title());
    m_note->setMaximumHeight(NoteMaxHeight);
    noteLayout->addWidget(m_note);
    boxLayout->addWidget(noteBox, 1);

    // As tall as the delivery methods need; the grid takes the rest.
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(box);
}

void TBasketForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_basket->reopen();
    // The methods are read once and kept for later showings; if none came back, the next showing
    // asks again. This has to precede restoreDraft(), which can only check a button that exists.
    if (m_delivery->buttons().isEmpty())
        loadDeliveryMethods();
    restoreDraft();
    m_grid->setCurrentColumn(m_grid->columnIndex(CodeColumn));
}

// The basket is read again after a recalculation; the dealer stays on the row he edited.
void TBasketForm::recalculateKeepingCurrentRow()
{
    // ID and column are taken before the recalculation, because rereading the basket replaces the
    // rows and may move them. If ID 42 was on row 3 and is now on row 2, row 2 becomes current.
    const QVariant id = m_grid->currentValue(u"ID"_s);
    const int column = m_grid->currentColumn();
    m_basket->recalculate();
    const Data::Dataset &rows = m_basket->dataset();
    // With no current row the ID is invalid and the loop does not run; if the row is gone, the
    // selection is left as the reopening set it.
    for (int row = 0; id.isValid() && row < rows.recordCount(); ++row) {
        if (rows.value(row, u"ID"_s) == id) {
            m_grid->setCurrentRow(row);
            m_grid->setCurrentColumn(column);
            break;
        }
    }
}

// Without a customer a default draft is shown, which keeps one customer's note from staying on
// screen for another.
void TBasketForm::restoreDraft()
{
    const std::optional<int> customer = m_basket->customerId();
    const OrderDraft draft = customer ? m_drafts->draft(*customer) : OrderDraft();
    // Holds until the function returns, so neither the note nor the delivery choice set below is
    // stored as if the dealer had entered it.
    const QScopedValueRollback restoring(m_restoringDraft, true);
    // A stored method that is not among the buttons falls back to the first one. Because of the
    // guard this only changes the display; the draft keeps its own value until the dealer chooses.
    if (QAbstractButton *chosen = m_delivery->button(draft.deliveryMethod))
        chosen->setChecked(true);
    else if (!m_delivery->buttons().isEmpty())
        m_delivery->buttons().constFirst()->setChecked(true);
    // Replacing the text resets the cursor and the undo history, so an unchanged note is left
    // alone.
    if (m_note->toPlainText() != draft.note)
        m_note->setPlainText(draft.note);
}

void TBasketForm::loadDeliveryMethods()
{
    for (const DeliveryMethod &method : m_basket->deliveryMethods()) {
        auto *radio = new QRadioButton(method.caption, m_deliveryBox);
        // The tag becomes the button's id in the group, the value that drafts store,
        // restoreDraft() looks up and submit() receives.
        m_delivery->addButton(radio, method.tag);
        m_deliveryBox->layout()->addWidget(radio);
        radio->show(); // the box may be on screen already
    }
}

int TBasketForm::deliveryMethodTag() const
{
    // -1 means that no method is chosen, for instance when none could be loaded.
    return m_delivery->checkedButton() ? m_delivery->checkedId() : -1;
}

QString TBasketForm::deliveryMethodCaption() const
{
    return m_delivery->checkedButton() ? m_delivery->checkedButton()->text() : QString();
}

QList<QAbstractButton *> TBasketForm::deliveryMethodButtons() const
{
    return m_delivery->buttons();
}

// Replaces the action set by the constructor, including its check for a refused edit. An empty
// function disables the button.
void TBasketForm::setSendOrder(std::function<void()> sendOrder)
{
    m_sendOrder = std::move(sendOrder);
    m_send->setEnabled(bool(m_sendOrder));
}

void TBasketForm::setStockAnalysis(std::function<void()> openStockAnalysis)
{
    m_openStockAnalysis = std::move(openStockAnalysis);
    m_stockAnalysisAction->setEnabled(bool(m_openStockAnalysis));
}

// An edit may have been refused before the click, or be refused now as the open editor is
// committed; either stops the order. An earlier refusal skips the commit altogether. The flag is
// cleared before returning, so the next press tries again.
void TBasketForm::sendOrder()
{
    // The refusal has been shown; the row shows what is stored, and nothing is sent.
    const bool refused = m_editRefused || !commitOpenEditor();
    m_editRefused = false;
    if (refused)
        return;
    m_submission->submit(deliveryMethodTag(), m_note->toPlainText());
}

// A quantity still in its cell editor is posted before the order reads the basket.
bool TBasketForm::commitOpenEditor()
{
    QTableView *view = m_grid->view();
    QWidget *editor = view->indexWidget(view->currentIndex());
    // With no editor open there is nothing to post, which counts as success.
    if (!editor)
        return true;
    // Reset so that the result reflects this commit alone; the valueEdited handler sets it again
    // if postEdit() refuses.
    m_editRefused = false;
    // commitData() is a protected slot of the view, hence the call by name, which the compiler
    // does not check. The direct connection runs it before this line returns, so the flag can be
    // read right after.
    QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
    return !m_editRefused;
}

// The dialog writes through this form's Basket and is modal, so control comes back only when it
// closes. A pasted list is previewed before the dialog appears; without one it opens with no
// preview.
void TBasketForm::openQuickOrder(const QString &list)
{
    TQuickOrderForm form(m_dialogs, m_dm, *m_basket, this);
    if (!list.isEmpty()) {
        form.listEdit()->setPlainText(list);
        form.preview();
    }
    form.exec();
}

void TBasketForm::exportToSpreadsheet()
{
    // A quantity still in its editor belongs in the file.
    commitOpenEditor();
    // The file is made from the dataset, not from the grid's cells, so it holds what the basket
    // has after the commit.
    BasketExport::exportToFile(m_dialogs, m_basket->dataset());
}

// The grid's current row is passed on as a row of the dataset's current opening, the same
// numbering that recalculateKeepingCurrentRow() relies on when it selects a row.
void TBasketForm::markCurrent()
{
    m_basket->setMarked(m_grid->currentRow(), true);
}

void TBasketForm::unmarkCurrent()
{
    m_basket->setMarked(m_grid->currentRow(), false);
}

void TBasketForm::removeCurrent()
{
    m_basket->removeRow(m_grid->currentRow());
}

} // namespace Orders
