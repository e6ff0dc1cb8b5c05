/*
 * Lays out the quick order's dialog and passes what the dealer does to a QuickOrder, which is also
 * the grid's model. Pasted text, a file or a scanned code goes into that model; its summaryChanged
 * and listReplaced signals bring the totals, the source text and the column question back to the
 * widgets. The form keeps no copy of the lines and asks the model again each time. The product box
 * follows the grid's current row, so handlers that may change the line under that row refresh it
 * themselves.
 */
#include "quickorderform.h"

#include "basket.h"
#include "quickorder.h"
#include "quickorderconstants.h"
#include "quickorderexport.h"

#include "common/dialogs.h"
#include "common/formats.h"
#include "widgets/grid/datagrid.h"
#include "widgets/windowprogress.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Orders {

namespace {

constexpr int ListHeight = 110;
constexpr QSize InitialSize(1100, 640);

// Columns are bound to the model through QuickOrder::fieldName, so the grid and the model agree on
// names without repeating them as text. Only the typed code and the quantity can be edited; the
// other columns show what the model worked out.
QList<Widgets::GridColumn> previewColumns()
{
    using Widgets::GridColumn;
    const QString money = QString::fromUtf16(Common::AmountPattern);
    return {
        GridColumn::number(u"Satır"_s, QuickOrder::fieldName(QuickOrder::ColLine)).setWidth(50),
        // A code that found nothing is typed again here; the model takes no other.
        GridColumn::text(u"Girilen Kod"_s, QuickOrder::fieldName(QuickOrder::ColTyped))
            .setWidth(110)
            .setEditable(),
        GridColumn::text(CodeCaption, QuickOrder::fieldName(QuickOrder::ColCode)).setWidth(100),
        GridColumn::text(NameCaption, QuickOrder::fieldName(QuickOrder::ColName)).setWidth(155),
        GridColumn::number(QuantityCaption, QuickOrder::fieldName(QuickOrder::ColQuantity))
            .setWidth(60)
            .setEditable(),
        GridColumn::text(u"Birim"_s, QuickOrder::fieldName(QuickOrder::ColUnit)).setWidth(55),
        GridColumn::number(u"Net Fiyat"_s, QuickOrder::fieldName(QuickOrder::ColPrice), money)
            .setWidth(85),
        GridColumn::number(AmountCaption, QuickOrder::fieldName(QuickOrder::ColAmount), money)
            .setWidth(85),
        GridColumn::text(u"Stok"_s, QuickOrder::fieldName(QuickOrder::ColStock)).setWidth(65),
        GridColumn::text(u"Durum"_s, QuickOrder::fieldName(QuickOrder::ColState)).setWidth(100),
        GridColumn::text(u"Açıklama"_s, QuickOrder::fieldName(QuickOrder::ColNote)).setWidth(205),
    };
}

} // namespace

TQuickOrderForm::TQuickOrderForm(Common::Dialogs &dialogs,
                                 Data::TDM &dm,
                                 Basket &basket,
                                 QWidget *parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_progress(std::make_unique<Widgets::WindowProgress>(this))
    , m_order(new QuickOrder(dialogs, dm, basket, this))
{
    m_order->setProgress(m_progress.get());
    setObjectName(u"QuickOrderForm"_s);
    setWindowTitle(QuickOrderCaption);
    resize(InitialSize);

    auto *layout = new QVBoxLayout(this);

    auto *input = new QGroupBox(u"Ürün Listesi (her satıra ürün kodu ve miktar)"_s, this);
    auto *inputLayout = new QHBoxLayout(input);
    m_list = new QPlainTextEdit(input);
    m_list->setAccessibleName(input->title());
    m_list->setPlaceholderText(
        u"Excel'den kopyalayıp yapıştırın ya da yazın, örneğin:\nFR-1001/A\t2\n7700 500 155; 1,5"_s);
    m_list->setMinimumHeight(ListHeight);
    inputLayout->addWidget(m_list, 1);
    auto *inputButtons = new QVBoxLayout;
    auto *check = new QPushButton(u"Listeyi Kontrol Et"_s, input);
    auto *load = new QPushButton(u"Dosyadan Yükle"_s, input);
    auto *makeTemplate = new QPushButton(TemplateCaption, input);
    auto *failed = new QPushButton(FailedLinesCaption, input);
    inputButtons->addWidget(check);
    inputButtons->addWidget(load);
    inputButtons->addWidget(makeTemplate);
    inputButtons->addWidget(failed);
    inputButtons->addWidget(new QLabel(u"Barkod okutun:"_s, input));
    m_scan = new QLineEdit(input);
    m_scan->setAccessibleName(u"Barkod okutun"_s);
    inputButtons->addWidget(m_scan);
    inputButtons->addStretch();
    inputLayout->addLayout(inputButtons);
    layout->addWidget(input);

    // What the list was read from and, when a file leaves the quantity in doubt, the column the
    // dealer names for it.
    auto *sourceRow = new QHBoxLayout;
    m_source = new QLabel(this);
    m_source->setWordWrap(true);
    sourceRow->addWidget(m_source, 1);
    m_quantityColumnLabel = new QLabel(u"Miktar sütunu:"_s, this);
    sourceRow->addWidget(m_quantityColumnLabel);
    m_quantityColumn = new QComboBox(this);
    m_quantityColumn->setAccessibleName(u"Miktar sütunu"_s);
    m_quantityColumn->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_quantityColumnLabel->setBuddy(m_quantityColumn);
    sourceRow->addWidget(m_quantityColumn);
    layout->addLayout(sourceRow);

    m_grid = new Widgets::DataGrid(this);
    m_grid->setAccessibleName(QuickOrderCaption);
    m_grid->setColumns(previewColumns());
    m_grid->setModel(m_order);
    // The grid has the only stretch in the outer layout, so height gained by enlarging the window
    // goes to the lines and not to the input box.
    layout->addWidget(m_grid, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"Ürün seçimi:"_s, this));
    m_choice = new QComboBox(this);
    m_choice->setAccessibleName(u"Ürün seçimi"_s);
    // Room for about 40 characters is kept even while the box is empty, so it does not collapse on
    // a row without a choice.
    m_choice->setMinimumContentsLength(40);
    m_choice->setEnabled(false);
    bottom->addWidget(m_choice);
    m_summary = new QLabel(this);
    bottom->addWidget(m_summary, 1);
    m_add = new QPushButton(u"Sepete Ekle"_s, this);
    auto *close = new QPushButton(u"Kapat"_s, this);
    bottom->addWidget(m_add);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // Enter belongs to the scan box: a scanner ends every code with it, and it must not press
    // a button of the dialog as well.
    for (QPushButton *button : {check, load, makeTemplate, failed, m_add, close})
        button->setAutoDefault(false);
    connect(check, &QPushButton::clicked, this, &TQuickOrderForm::preview);
    connect(load, &QPushButton::clicked, this, &TQuickOrderForm::loadFile);
    connect(makeTemplate, &QPushButton::clicked, this, &TQuickOrderForm::saveTemplate);
    connect(failed, &QPushButton::clicked, this, &TQuickOrderForm::exportFailedLines);
    connect(m_add, &QPushButton::clicked, this, &TQuickOrderForm::addToBasket);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_scan, &QLineEdit::returnPressed, this, &TQuickOrderForm::scanEntered);
    connect(m_order, &QuickOrder::summaryChanged, this, &TQuickOrderForm::updateSummary);
    connect(m_order, &QuickOrder::listReplaced, this, &TQuickOrderForm::updateSource);
    // The activated signal comes from the dealer's pick alone, so updateSource can clear and
    // refill the box without setting a column in the model. The item's data, not its position, is
    // the column number.
    connect(m_quantityColumn, &QComboBox::activated, this, [this](int item) {
        m_order->setQuantityColumn(m_quantityColumn->itemData(item).toInt());
        updateChoice();
    });
    connect(m_grid, &Widgets::DataGrid::currentRowChanged, this, &TQuickOrderForm::updateChoice);
    // A line the dealer gives up on leaves the list: the Delete key or the menu.
    QAction *remove = m_grid->contextMenu()->addAction(RemoveLineCaption);
    connect(remove, &QAction::triggered, this, &TQuickOrderForm::removeCurrentLine);
    connect(m_grid,
            &Widgets::DataGrid::keyPressed,
            this,
            [this](int key, Qt::KeyboardModifiers modifiers) {
                // Delete counts only without a modifier; Shift+Delete or Ctrl+Delete leaves the
                // line where it is.
                if (key == Qt::Key_Delete && modifiers == Qt::NoModifier)
                    removeCurrentLine();
            });
    // A quantity not read as a number is said at once; the line keeps what it had.
    connect(m_grid,
            &Widgets::DataGrid::valueEdited,
            this,
            [this](int, const QString &field, const QVariant &value) {
                // The field is checked as well as the type because the typed code is editable too
                // and is rightly a string; without this check, correcting a code would bring up
                // the quantity message.
                if (field == QuickOrder::fieldName(QuickOrder::ColQuantity)
                    && value.typeId() == QMetaType::QString)
                    m_dialogs.message(QuantityNotNumberNote.arg(value.toString()));
            });
    connect(m_grid, &Widgets::DataGrid::rowDoubleClicked, this, [this] {
        if (m_choice->isEnabled())
            m_choice->showPopup();
    });
    // The item's position serves as the candidate's index, which holds because updateChoice adds
    // one item per candidate in the model's order. Sorting or skipping items there would choose
    // the wrong product here.
    connect(m_choice, &QComboBox::activated, this, [this](int candidate) {
        const int row = m_grid->currentRow();
        if (m_order->choose(row, candidate))
            updateChoice();
    });
    // The signals have only just been connected, so the first state is set by hand: nothing to add
    // yet, and the quantity column box hidden until a list asks for it.
    updateSummary();
    updateSource();
}

// Defined here, where WindowProgress is a complete type, as the unique_ptr needs in order to
// delete it.
TQuickOrderForm::~TQuickOrderForm() = default;

void TQuickOrderForm::removeCurrentLine()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    // The row number may stay the same while the next line moves up into it, so the product box is
    // refreshed without waiting for the grid to report a row change.
    m_order->removeLine(row);
    updateChoice();
}

void TQuickOrderForm::reorder(Common::Dialogs &dialogs,
                              Data::TDM &dm,
                              BasketEvents *basketEvents,
                              const QuickOrderList &list,
                              QWidget *parent)
{
    // The basket is declared before the form that uses it, so it is destroyed after the form. Both
    // live until exec returns, that is, until the window closes.
    Basket basket(dialogs, dm, basketEvents);
    TQuickOrderForm form(dialogs, dm, basket, parent);
    // The list is set before the window is shown; when the model refuses it, no window opens at
    // all.
    if (form.quickOrder().setList(list))
        form.exec();
}

void TQuickOrderForm::preview()
{
    m_scans = 0;
    m_order->setText(m_list->toPlainText());
}

void TQuickOrderForm::loadFile()
{
    const QString file
        = m_dialogs.openFile(u"Listeyi Yükle"_s,
                             u"Excel, CSV ya da Metin Dosyaları (*.xlsx *.csv *.txt *.tsv)"_s);
    if (!file.isEmpty())
        m_order->loadFile(file);
}

void TQuickOrderForm::scanEntered()
{
    const QString code = m_scan->text().trimmed();
    if (code.isEmpty())
        return;
    QuickOrderList list;
    QuickOrderEntry entry;
    entry.number = int(m_order->lines().size()) + 1;
    entry.code = code;
    list.entries << entry;
    // The box is emptied only when the model took the code, ready for the next scan; a refused
    // code stays in it to be read or corrected.
    if (m_order->append(list))
        m_scan->clear();
    ++m_scans;
}

void TQuickOrderForm::addToBasket()
{
    m_order->addToBasket();
    // The lines may differ after the attempt, so the product box is filled again from whatever the
    // current row now holds.
    updateChoice();
}

void TQuickOrderForm::updateChoice()
{
    // Cleared before anything is decided, so a row without a choice never shows the products of
    // the row before it.
    m_choice->clear();
    const int row = m_grid->currentRow();
    // The row is checked at both ends: it is negative when no row is current, and it must not
    // reach past a list that has become shorter. A single candidate leaves nothing to choose, so
    // the box stays empty and disabled.
    const bool several = row >= 0 && row < m_order->lines().size()
                         && m_order->lines().at(row).candidates.size() > 1;
    m_choice->setEnabled(several);
    if (!several)
        return;
    const QuickOrderLine &line = m_order->lines().at(row);
    for (qsizetype i = 0; i < line.candidates.size(); ++i) {
        const QuickOrderProduct &product = line.candidates.at(i);
        QString item = product.code + u" - "_s + product.name;
        // A line read two ways: each product with the quantity its reading gives.
        if (!line.readings.isEmpty()) {
            // When a line has readings, there must be one for each candidate, in the same order,
            // since both are read with the same index. A reading without a quantity counts as one:
            // an empty text shows "× 1", a text of "2" shows "× 2".
            const QString quantity = line.readings.at(i).quantityText;
            item += u"  × "_s + (quantity.isEmpty() ? u"1"_s : quantity);
        }
        m_choice->addItem(item);
    }
    // Setting the index from code does not send activated, so showing the line's present choice
    // does not choose it again.
    m_choice->setCurrentIndex(line.chosen);
}

void TQuickOrderForm::saveTemplate()
{
    QuickOrderExport::saveTemplate(m_dialogs);
}

void TQuickOrderForm::exportFailedLines()
{
    // The lines are taken from the model as they stand now, so those corrected or removed in the
    // grid since the list was read are not written as failed.
    QuickOrderExport::saveFailedLines(m_dialogs, m_order->lines());
}

void TQuickOrderForm::updateSource()
{
    QStringList texts;
    if (!m_order->source().isEmpty())
        texts << u"Okunan: "_s + m_order->source();
    if (!m_order->notice().isEmpty())
        texts << m_order->notice();
    m_source->setText(texts.join(u"  "_s));
    // With neither a source nor a notice the label is hidden, so it leaves no blank strip above
    // the grid.
    m_source->setVisible(!texts.isEmpty());
    m_quantityColumn->clear();
    // The model offers columns only when the quantity is in doubt; an empty list of them hides
    // both the label and the box.
    const bool choose = !m_order->quantityColumns().isEmpty();
    m_quantityColumnLabel->setVisible(choose);
    m_quantityColumn->setVisible(choose);
    if (!choose)
        return;
    // Two names that look alike: the first is the caption shown, the second, qualified by the
    // class, is the value the model receives. It and NoQuantityColumn share the item data with
    // real column numbers, so they must differ from any of those.
    m_quantityColumn->addItem(QuantityColumnUnchosen, QuickOrder::QuantityColumnUnchosen);
    for (const QuickOrderColumn &column : m_order->quantityColumns())
        m_quantityColumn->addItem(column.caption, column.column);
    m_quantityColumn->addItem(QuantityColumnNone, QuickOrder::NoQuantityColumn);
    // Each new list starts at the unchosen item, so a column picked for an earlier file is not
    // carried over to this one.
    m_quantityColumn->setCurrentIndex(0);
}

void TQuickOrderForm::updateSummary()
{
    m_summary->setText(m_order->summary());
    // One addable line is enough to enable the button; lines with faults do not hold back the
    // others.
    m_add->setEnabled(m_order->addableCount() > 0);
}

} // namespace Orders
