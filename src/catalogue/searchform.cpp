/*
 * Builds the search page and carries a product from a query to the detail window. A free-text or
 * criteria search yields a dataset that becomes both the grid's model and the remembered result;
 * detail, picture and stock analysis take the focused product from it and pass it to callbacks set
 * from outside, which may be unset. The brand and group lists process events while they fill, so
 * counters tell an older fill to stop. Column choices are applied again after each reset of the
 * columns, and the basket docks in an inner main window.
 */
#include "searchform.h"

#include "catalogueconstants.h"
#include "producticons.h"
#include "searchbasketpanel.h"
#include "searchcolumns.h"

#include "common/dialogs.h"
#include "common/formats.h"
#include "data/dataset.h"
#include "data/logincontext.h"
#include "data/tdm.h"
#include "widgets/grid/datagrid.h"
#include "widgets/picturetransition.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace Catalogue {

namespace {

using SearchColumns::CodeField;
constexpr int AdvertisementMinimumWidth = 260;
const auto FoldCriteriaCaption = u"Kriterleri Gizle"_s;
const auto UnfoldCriteriaCaption = u"Kriterleri Göster"_s;
constexpr int BasketPanelHeight = 240;
constexpr int LegendIconSize = 16;

// The fields show and keep their text in upper case, as typed or pasted.
void keepUpperCase(QLineEdit *edit)
{
    // textEdited comes from user edits only, so the setText below does not call this lambda again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = ProductSearch::upperCase(text);
        // Text that is already upper case is left alone, because setText would also clear the
        // field's undo history.
        if (upper == text)
            return;
        // setText moves the cursor to the end, so its place is put back, capped at the new length.
        // Typing x after AB in ABCD gives ABxCD with the cursor at 3; the text becomes ABXCD and
        // the cursor returns to 3.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(qMin(cursor, int(upper.size())));
    });
}

// The chosen entry of a list; its blank first entry, or none, is no criterion.
QString chosen(const QComboBox *list)
{
    return list->currentIndex() > 0 ? list->currentText() : QString();
}

void emptyList(QComboBox *list, bool withBlank)
{
    // Clearing a list and adding its first entry both change the current index; unblocked, the
    // brand list would run brandChanged each time.
    const QSignalBlocker blocker(list);
    list->clear();
    if (withBlank)
        list->addItem(QString());
}

} // namespace

// The basket helper keeps `dialogs` and `dm` by reference, so both must outlive the form.
TSearchForm::TSearchForm(Common::Dialogs &dialogs,
                         Data::TDM &dm,
                         Orders::BasketEvents *basketEvents,
                         QWidget *parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
    , m_dm(dm)
    , m_search(dialogs, dm)
    , m_basket(dialogs, dm, basketEvents)
    , m_rotator(dialogs, dm)
{
    setObjectName(u"SearchForm"_s);
    setWindowTitle(u"SearchForm"_s);
    setAutoFillBackground(true);

    // A main window inside the page, only so that "Sepetim" can dock, float and come back.
    m_frame = new QMainWindow(this);
    m_frame->setWindowFlags(Qt::Widget); // its constructor always makes it a window of its own
    m_frame->setDockOptions(QMainWindow::AnimatedDocks);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    auto *page = new QWidget(m_frame);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 0);
    auto *upper = new QHBoxLayout;
    upper->addWidget(buildCriteria(page), 0, Qt::AlignTop);
    m_advertisementArea = new Widgets::PictureTransition(page);
    m_advertisementArea->setObjectName(u"advertisementArea"_s);
    m_advertisementArea->setAccessibleName(u"Reklam"_s);
    m_advertisementArea->setMinimumWidth(AdvertisementMinimumWidth);
    connect(m_advertisementArea,
            &Widgets::PictureTransition::clicked,
            this,
            &TSearchForm::advertisementClicked);
    connect(&m_rotator,
            &AdvertisementRotator::pictureChanged,
            m_advertisementArea,
            &Widgets::PictureTransition::setPicture);
    upper->addWidget(m_advertisementArea, 1);
    layout->addLayout(upper);
    buildResultGrid(page);
    layout->addWidget(m_grid, 1);
    m_frame->setCentralWidget(page);

    buildLegend();
    buildBasketPanel();

    m_progress = new QProgressDialog(this);
    m_progress->setCancelButton(nullptr);
    // With automatic reset and close off, the dialog stays up when the last group is counted, and
    // brandChanged hides it itself.
    m_progress->setAutoReset(false);
    m_progress->setAutoClose(false);
    m_progress->setMinimumDuration(0);
    m_progress->setWindowModality(Qt::WindowModal);
    // A new progress dialog runs a timer that would show it unasked. reset stops that timer, and
    // hide is still needed because automatic close is off.
    m_progress->reset();
    m_progress->hide();
}

TSearchForm::~TSearchForm() = default;

QWidget *TSearchForm::buildCriteria(QWidget *parent)
{
    auto *box = new QGroupBox(u"Arama Kriterleri"_s, parent);
    auto *column = new QVBoxLayout(box);
    // The fields fold away with the advertisement beside them; the free text stays.
    m_criteriaFields = new QWidget(box);
    // The fields are created as children of the box, but adding them to this layout moves them
    // into m_criteriaFields. Hiding that one widget therefore folds them all.
    auto *grid = new QGridLayout(m_criteriaFields);
    grid->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_criteriaFields);
    auto label = [box](const QString &text, QWidget *buddy) {
        auto *caption = new QLabel(text, box);
        caption->setBuddy(buddy);
        return caption;
    };
    auto textField = [box](const QString &caption) {
        auto *edit = new QLineEdit(box);
        // The accessible name is the caption up to the colon without its padding: "Ürün Kodu
        // :" gives "Ürün Kodu".
        edit->setAccessibleName(caption.section(u':', 0, 0).trimmed());
        keepUpperCase(edit);
        return edit;
    };

    m_brand = new QComboBox(box);
    m_brand->setAccessibleName(u"Ürün Markası"_s);
    m_brand->setMinimumContentsLength(22);
    m_group = new QComboBox(box);
    m_group->setAccessibleName(u"Ürün Grubu"_s);
    m_group->setMinimumContentsLength(22);
    m_subModel = new QComboBox(box);
    m_subModel->setAccessibleName(u"Araç Alt Modeli"_s);
    connect(m_brand, &QComboBox::currentIndexChanged, this, &TSearchForm::brandChanged);

    // The order has to follow the values of CriteriaText, which index m_criteria below; otherwise
    // a field would carry another field's accessible name.
    static const QString captions[CriteriaTextCount] = {
        u"Oem Kodu 3     :"_s,
        u"OEM Kodu              :"_s,
        u"Oem Kodu 2     :"_s,
        u"Ürün Kodu        :"_s,
        u"Ürün Adı           :"_s,
    };
    for (int i = 0; i < CriteriaTextCount; ++i) {
        m_criteria[i] = textField(captions[i]);
        m_criteria[i]->installEventFilter(this); // Enter runs the criteria search
    }
    m_brand->installEventFilter(this);
    m_group->installEventFilter(this);
    auto *oem3 = m_criteria[int(CriteriaText::Oem3)];
    auto *oem1 = m_criteria[int(CriteriaText::Oem1)];
    auto *oem2 = m_criteria[int(CriteriaText::Oem2)];
    auto *code = m_criteria[int(CriteriaText::Code)];
    auto *name = m_criteria[int(CriteriaText::Name)];

    m_campaignOnly = new QCheckBox(u"Kampanyalı"_s, box);
    auto *criteriaSearch = new QPushButton(u"Arama"_s, box);
    connect(criteriaSearch, &QPushButton::clicked, this, &TSearchForm::searchCriteria);

    // Left the lists and the product's own texts, right the OEM numbers and the button.
    grid->addWidget(label(u"Ürün Markası       :"_s, m_brand), 0, 0);
    grid->addWidget(m_brand, 0, 1);
    grid->addWidget(label(u"Ürün Grubu           :"_s, m_group), 1, 0);
    grid->addWidget(m_group, 1, 1);
    grid->addWidget(label(u"Ürün Kodu        :"_s, code), 2, 0);
    grid->addWidget(code, 2, 1);
    grid->addWidget(label(u"Ürün Adı           :"_s, name), 3, 0);
    grid->addWidget(name, 3, 1);
    grid->addWidget(label(u"OEM Kodu              :"_s, oem1), 0, 2);
    grid->addWidget(oem1, 0, 3);
    grid->addWidget(label(u"Oem Kodu 2     :"_s, oem2), 1, 2);
    grid->addWidget(oem2, 1, 3);
    grid->addWidget(label(u"Oem Kodu 3     :"_s, oem3), 2, 2);
    grid->addWidget(oem3, 2, 3);
    grid->addWidget(criteriaSearch, 3, 3, Qt::AlignRight);
    // Part of the window, never shown: their slots always go empty.
    QLabel *subModelCaption = label(u"Araç Alt Modeli :"_s, m_subModel);
    grid->addWidget(subModelCaption, 4, 0);
    grid->addWidget(m_subModel, 4, 1);
    grid->addWidget(m_campaignOnly, 4, 3);
    subModelCaption->hide();
    m_subModel->hide();
    m_campaignOnly->hide();

    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    column->addWidget(buildFreeText(box));
    return box;
}

// "Arama": the free-text field with its buttons.
QWidget *TSearchForm::buildFreeText(QWidget *parent)
{
    auto *freeText = new QGroupBox(u"Arama"_s, parent);
    auto *row = new QHBoxLayout(freeText);
    m_searchEdit = new QLineEdit(freeText);
    m_searchEdit->setAccessibleName(u"Arama"_s);
    keepUpperCase(m_searchEdit);
    // Enter searches and goes no further.
    m_searchEdit->installEventFilter(this);
    row->addWidget(m_searchEdit, 1);
    auto addButton = [freeText, row](const QString &caption) {
        auto *button = new QPushButton(caption, freeText);
        row->addWidget(button);
        return button;
    };
    connect(addButton(u"Arama"_s), &QPushButton::clicked, this, &TSearchForm::searchText);
    connect(addButton(u"Ürün  Detayları"_s), &QPushButton::clicked, this, &TSearchForm::openDetail);
    m_basketButton = addButton(u"Sepetim"_s);
    connect(m_basketButton, &QPushButton::clicked, this, &TSearchForm::showBasketPanel);
    connect(addButton(u"Ekranı  Temizle"_s), &QPushButton::clicked, this, &TSearchForm::clearScreen);
    m_foldButton = addButton(FoldCriteriaCaption);
    m_foldButton->setToolTip(u"Kriter alanlarını ve reklamı gizler; sonuçlara yer açar."_s);
    connect(m_foldButton, &QPushButton::clicked, this, [this] {
        setCriteriaFolded(!isCriteriaFolded());
    });
    m_precise = new QCheckBox(u"Hassas Arama"_s, freeText);
    // Hidden, yet searchText reads this box, so the state set here decides the precise flag of a
    // free-text search.
    m_precise->setChecked(true);
    m_precise->hide();
    return freeText;
}

void TSearchForm::buildResultGrid(QWidget *parent)
{
    m_grid = new Widgets::DataGrid(parent);
    m_grid->setAccessibleName(u"Arama Sonuçları"_s);
    m_grid->setEmptyText(u"Arama Sonuçları"_s);
    m_grid->setAutoWidth(true);
    m_grid->setWrapRows(true);
    m_grid->setHints(true);
    m_grid->setIncrementalSearch(true);
    m_grid->setFilterButtons(true);
    m_grid->setQuickCustomisation(true);
    setResultColumns();
    connect(m_grid, &Widgets::DataGrid::columnChosen, this, &TSearchForm::keepColumnChoice);

    connect(m_grid, &Widgets::DataGrid::rowDoubleClicked, this, [this](int row, int) {
        openDetailOfRow(row);
    });
    // Enter on a result does what a double-click does (on the button's own cell the grid presses
    // the button, which opens the same window).
    connect(m_grid, &Widgets::DataGrid::keyPressed, this, [this](int key, Qt::KeyboardModifiers) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_grid->currentRow() >= 0)
            openDetailOfRow(m_grid->currentRow());
    });
    connect(m_grid, &Widgets::DataGrid::buttonClicked, this, [this](int row, int column) {
        // The button writes nothing to the basket itself. Like a double-click it opens the detail
        // window, whose callback reports whether the product was added.
        if (column == m_grid->columnIndex(SearchColumns::AddToBasket))
            openDetailOfRow(row);
    });

    QMenu *menu = m_grid->contextMenu();
    m_pictureAction = menu->addAction(u"Ürün Görseli"_s);
    connect(m_pictureAction, &QAction::triggered, this, &TSearchForm::showPicture);
    connect(menu->addAction(u"Sepete Ekle"_s), &QAction::triggered, this, &TSearchForm::openDetail);
    m_stockAnalysisAction = menu->addAction(u"Stok Analizi"_s);
    // Stays disabled until setStockAnalysis brings a callback.
    m_stockAnalysisAction->setEnabled(false);
    connect(m_stockAnalysisAction, &QAction::triggered, this, &TSearchForm::openStockAnalysis);
    connect(m_grid, &Widgets::DataGrid::contextMenuAboutToShow, this, [this](int row) {
        // Decided at each opening of the menu, because the picture depends on the row and the
        // callback may be set long after the menu is built.
        const QVariant picture = m_grid->value(row, u"PROGRAM_ADI"_s);
        m_pictureAction->setEnabled(bool(m_showPicture) && !picture.isNull() && picture.isValid());
    });
}

void TSearchForm::buildLegend()
{
    // The grid's own icons explain themselves.
    auto stock = [](const QString &state) {
        // The legend takes its icons from the same list and index as the stock columns, so a
        // changed icon changes in both places.
        return ProductIcons::stock().at(ProductIcons::stockIndex().value(state));
    };
    const struct
    {
        QIcon icon;
        QString text;
    } entries[] = {
        {stock(StockAvailable), u"Ürün Var"_s},
        {stock(StockNone), u"Ürün Yok"_s},
        {stock(StockLimited), u"Sınırlı Sayıda"_s},
        {ProductIcons::campaign().at(ProductIcons::campaignIndex().value(OnCampaign)),
         u"Kampanyalı"_s},
        {stock(StockSupply), u"Sipariş Üzerine"_s},
    };
    QStatusBar *bar = m_frame->statusBar();
    bar->setSizeGripEnabled(false);
    for (const auto &entry : entries) {
        auto *item = new QWidget(bar);
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(6, 0, 10, 0);
        row->setSpacing(4);
        auto *glyph = new QLabel(item);
        glyph->setPixmap(entry.icon.pixmap(LegendIconSize, LegendIconSize));
        row->addWidget(glyph);
        row->addWidget(new QLabel(entry.text, item));
        item->setAccessibleName(entry.text);
        bar->addWidget(item);
    }
}

void TSearchForm::buildBasketPanel()
{
    m_basketPanel = new SearchBasketPanel(m_basket, m_frame);
    // Under the results, where its eight columns have the page's width.
    m_frame->addDockWidget(Qt::BottomDockWidgetArea, m_basketPanel);
    m_frame->resizeDocks({m_basketPanel}, {BasketPanelHeight}, Qt::Vertical);
    // Hidden until "Sepetim" is pressed; showEvent hides it again at each real opening of the
    // page.
    m_basketPanel->hide();
}

// results() returns the columns in their starting state, so the user's choices must be applied
// last. Without that call each new search would undo them.
void TSearchForm::setResultColumns()
{
    m_grid->setColumns(SearchColumns::results());
    m_grid->setSummaries({Widgets::GridSummary::count(CodeField)});
    applyColumnChoices();
}

void TSearchForm::setColumnChoices(const ColumnChoices &choices,
                                   std::function<void(const ColumnChoices &)> store)
{
    // The choices take effect at once and after each later column reset. `store` is not called
    // here, only when a column choice is made in the grid. Columns missing from `choices` keep the
    // visibility they have now.
    m_columnChoices = choices;
    m_storeColumnChoices = std::move(store);
    applyColumnChoices();
}

void TSearchForm::applyColumnChoices()
{
    const QList<Widgets::GridColumn> &columns = m_grid->columns();
    for (int c = 0; c < columns.size(); ++c) {
        // Columns the list never offers stay as the search sets them.
        if (columns.at(c).neverOffered)
            continue;
        // Looked up by name, so a choice still fits when columns change places. An entry "Stok
        // Durumu" set to true shows that column although it starts hidden; a column without an
        // entry is left alone.
        const auto choice = m_columnChoices.constFind(columns.at(c).effectiveName());
        if (choice != m_columnChoices.cend())
            m_grid->setColumnVisible(c, *choice);
    }
}

void TSearchForm::keepColumnChoice(int column, bool shown)
{
    const QList<Widgets::GridColumn> &columns = m_grid->columns();
    if (column < 0 || column >= columns.size())
        return;
    // A later choice for the same column replaces the earlier one. The callback receives the whole
    // map, not just the change; without a callback the choice lasts as long as the form.
    m_columnChoices.insert(columns.at(column).effectiveName(), shown);
    if (m_storeColumnChoices)
        m_storeColumnChoices(m_columnChoices);
}

Widgets::DataGrid *TSearchForm::basketGrid() const
{
    return m_basketPanel->grid();
}

QMenu *TSearchForm::resultMenu() const
{
    return m_grid->contextMenu();
}

// --- wiring --------------------------------------------------------------------------------

void TSearchForm::setBasketCaption(const QString &caption)
{
    m_basketButton->setText(caption);
}

QString TSearchForm::basketCaption() const
{
    return m_basketButton->text();
}

void TSearchForm::startAdvertisementWorker()
{
    m_rotator.start();
}

void TSearchForm::setAdvertisementChosen(std::function<void(int mediaId)> choose)
{
    m_chooseAdvertisement = std::move(choose);
}

void TSearchForm::advertisementStep()
{
    m_rotator.step();
}

void TSearchForm::advertisementClicked()
{
    // No advertisement on show means the click has nothing to open.
    const std::optional<AdvertisementPictures::Advertisement> shown = m_rotator.pictures().current();
    if (!shown)
        return;
    // The search window prices the advertised product for the customer's own ID.
    const std::optional<int> customer = Data::currentCustomerId(m_dm);
    // Without a customer ID the lookup gets a null variant rather than a number such as 0.
    const ProductRow product = AdvertisementPictures::findProduct(m_dialogs,
                                                                  m_dm,
                                                                  customer ? QVariant(*customer)
                                                                           : QVariant(),
                                                                  shown->productId);
    // When the product is not found, neither callback runs, so the advertisement is not reported
    // as chosen.
    if (product.isEmpty())
        return;
    if (m_chooseAdvertisement)
        m_chooseAdvertisement(shown->id);
    // The answer is ignored, unlike in openDetailOfRow: no keyword led to this product, so there
    // is no search to book a success on.
    if (m_openDetail)
        m_openDetail(DetailOrigin::Advertisement, product);
}

void TSearchForm::setProductDetail(OpenProductDetail open)
{
    m_openDetail = std::move(open);
}

void TSearchForm::setPictureWindow(RowAction show)
{
    m_showPicture = std::move(show);
}

void TSearchForm::setCriteriaFolded(bool folded)
{
    // Folding only hides: the criteria keep their texts and choices for when they come back.
    m_criteriaFields->setVisible(!folded);
    m_advertisementArea->setVisible(!folded);
    m_foldButton->setText(folded ? UnfoldCriteriaCaption : FoldCriteriaCaption);
}

bool TSearchForm::isCriteriaFolded() const
{
    // isHidden tells whether the fields themselves were hidden. isVisible would also be false
    // while the window is not on screen, and the fold button would then go the wrong way.
    return m_criteriaFields->isHidden();
}

void TSearchForm::setStockAnalysis(RowAction open)
{
    m_openStockAnalysis = std::move(open);
    // An empty function disables the menu entry again.
    m_stockAnalysisAction->setEnabled(bool(m_openStockAnalysis));
}

bool TSearchForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Modifiers are not looked at, so Shift+Enter searches as well.
        if (enter && watched == m_searchEdit) {
            searchText();
            return true;
        }
        // The watched object is compared by address with the two lists and the text fields. Other
        // keys, other events and other objects go on to QWidget.
        const bool criteriaBox = watched == m_brand || watched == m_group
                                 || std::find(std::begin(m_criteria), std::end(m_criteria), watched)
                                        != std::end(m_criteria);
        if (enter && criteriaBox) {
            searchCriteria();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- showing ---------------------------------------------------------------------------------

void TSearchForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A restored main window shows its children again; only a real opening counts.
    if (event->spontaneous())
        return;
    // Each real opening starts with fresh columns, a hidden basket panel and newly filled lists,
    // while the typed criteria texts stay as they were.
    setResultColumns();
    m_basketPanel->hide();
    {
        // The blocker inside emptyList ends when that call returns; this one also covers the
        // setCurrentIndex below.
        const QSignalBlocker blocker(m_brand);
        emptyList(m_brand, true);
        m_brand->setCurrentIndex(0);
    }
    emptyList(m_group, true);
    emptyList(m_subModel, true);
    // The group lists are emptied before this call, because the fill processes events and the user
    // can already pick one of the brands listed so far.
    fillBrands();
    m_searchEdit->setFocus();
}

void TSearchForm::fillBrands()
{
    // Each fill takes its own number, so a fill started from within processEvents ends the older
    // one. If fill 4 is waiting there when the page is shown again, m_brandFill becomes 5 and the
    // list is rebuilt. Back in the older loop 4 differs from 5, and it stops instead of adding its
    // remaining brands a second time.
    const int fill = ++m_brandFill;
    const std::optional<QStringList> brands = m_search.brands();
    // Without an answer the list keeps just its blank entry.
    if (!brands)
        return;
    const QPointer<TSearchForm> self(this);
    for (const QString &brand : *brands) {
        {
            const QSignalBlocker blocker(m_brand);
            m_brand->addItem(ProductSearch::upperCase(brand));
        }
        // The window answers the user while the list fills.
        QCoreApplication::processEvents();
        // The window may be deleted while events are processed, so `self` is tested before the
        // member m_brandFill is read.
        if (!self || fill != m_brandFill)
            return;
    }
}

void TSearchForm::emptyGroups()
{
    // Raising the counter stops a group fill that is still waiting in processEvents, so it cannot
    // add old groups to the emptied list.
    ++m_groupFill;
    emptyList(m_group, false);
    emptyList(m_subModel, false);
}

void TSearchForm::brandChanged(int index)
{
    // Comes before the index test, so going back to the blank brand also removes the groups of the
    // previous one.
    emptyGroups();
    // 0 is the blank entry and -1 an empty list; neither has groups to ask for.
    if (index <= 0)
        return;
    // Read after emptyGroups has raised it, so the number belongs to this fill. Had it been read
    // before, with 5 raised to 6, the first comparison in the loop would already end the fill.
    const int fill = m_groupFill;
    // Copied now, because the brand list may be rebuilt while events are processed further down.
    const QString brand = m_brand->itemText(index);
    const std::optional<QStringList> groups = m_search.groups(brand);
    if (!groups)
        return;
    m_progress->setRange(0, int(groups->size()));
    m_progress->setValue(0);
    m_progress->setLabelText(GroupProgressText);
    m_progress->setWindowTitle(brand + GroupProgressCaptionSuffix);
    m_progress->show();
    const QPointer<TSearchForm> self(this);
    // The blank entry is added only once the groups are known; when the query gives no answer, the
    // list stays without entries.
    emptyList(m_group, true);
    int done = 0;
    for (const QString &group : *groups) {
        {
            const QSignalBlocker blocker(m_group);
            m_group->addItem(ProductSearch::upperCase(group));
        }
        // On a modal dialog setValue processes events too, so another brand choice can arrive here
        // as well as in the next call. That is why the checks come after both.
        m_progress->setValue(++done);
        QCoreApplication::processEvents();
        // Has to come before the counter test, which reads a member of the window.
        if (!self)
            return;
        if (fill != m_groupFill)
            break;
    }
    if (fill == m_groupFill)
        m_progress->hide();
}

// --- searches --------------------------------------------------------------------------------

void TSearchForm::searchText()
{
    const ProductSearch::FreeTextSearch search = m_search.searchText(m_searchEdit->text(),
                                                                     m_precise->isChecked());
    // The field takes over the text the search returns, even when no dataset comes back.
    // openDetailOfRow later books a success under the field's text, so it should match the keyword
    // that was searched.
    m_searchEdit->setText(search.text);
    // Without a dataset the earlier result stays in the grid.
    if (!search.dataset)
        return;
    // An empty result is shown too, before the message; otherwise the old rows would stand behind
    // the news that nothing was found.
    showResult(search.dataset);
    if (search.dataset->isEmpty())
        m_dialogs.message(NothingFoundMessage);
}

SearchCriteria TSearchForm::criteria() const
{
    SearchCriteria given;
    // A list emptied by emptyGroups has index -1 and gives an empty string, just as its blank
    // entry at index 0 does.
    given.brand = chosen(m_brand);
    given.group = chosen(m_group);
    given.subModel = chosen(m_subModel);
    given.oem3 = m_criteria[int(CriteriaText::Oem3)]->text();
    given.oem1 = m_criteria[int(CriteriaText::Oem1)]->text();
    given.oem2 = m_criteria[int(CriteriaText::Oem2)]->text();
    given.campaignOnly = m_campaignOnly->isChecked();
    given.code = m_criteria[int(CriteriaText::Code)]->text();
    given.name = m_criteria[int(CriteriaText::Name)]->text();
    return given;
}

void TSearchForm::searchCriteria()
{
    // A null dataset leaves the earlier result in place. An empty one replaces it, and this method
    // adds no message of its own.
    if (Data::Dataset *dataset = m_search.searchCriteria(criteria()))
        showResult(dataset);
}

void TSearchForm::showResult(Data::Dataset *dataset)
{
    // m_result and the grid's model must be the same dataset, because focusedProduct takes a row
    // number from the grid and applies it to m_result.
    m_result = dataset;
    m_grid->setModel(dataset);
    setResultColumns();
}

// --- the focused product ---------------------------------------------------------------------

ProductRow TSearchForm::focusedProduct() const
{
    // clearScreen closes the dataset but keeps the pointer, so a result that is set may still be
    // closed.
    if (!m_result || !m_result->isOpen() || m_result->isEmpty())
        return {};
    const int row = m_grid->currentRow();
    // The product is read from the dataset's current row, so the dataset is first moved to the
    // grid's row. The method is const, but this move is a side effect that other users of the
    // dataset can see.
    if (row < 0 || !m_result->setCurrentRow(row))
        return {};
    return ProductRow::currentOf(*m_result);
}

void TSearchForm::openDetail()
{
    openDetailOfRow(m_grid->currentRow());
}

void TSearchForm::openDetailOfRow(int sourceRow)
{
    if (!m_openDetail || sourceRow < 0)
        return;
    // focusedProduct works on the grid's current row, and a double-click or button press names its
    // row separately, so the two are brought together first.
    m_grid->setCurrentRow(sourceRow);
    const ProductRow product = focusedProduct();
    if (product.isEmpty())
        return;
    // The callback is outside code during which this window may be deleted; `self` shows that
    // before a member is touched again.
    const QPointer<TSearchForm> self(this);
    const bool added = m_openDetail(DetailOrigin::Search, product);
    // Only a product that was really added counts as a success, and an empty search field leaves
    // no keyword to book it under.
    if (!self || !added || m_searchEdit->text().isEmpty())
        return;
    // Booked on the newest log row of the keyword, whichever search the row came from.
    m_search.bookSuccess(m_searchEdit->text(), m_grid->currentValue(CodeField).toString());
}

void TSearchForm::showPicture()
{
    // Repeats the menu entry's conditions, since the slot can also be reached without the menu
    // having been opened for this row.
    if (const ProductRow product = focusedProduct();
        !product.isEmpty() && m_showPicture && !product.value(u"PROGRAM_ADI"_s).isNull())
        m_showPicture(product);
}

void TSearchForm::openStockAnalysis()
{
    if (const ProductRow product = focusedProduct(); !product.isEmpty() && m_openStockAnalysis)
        m_openStockAnalysis(product);
}

// --- buttons -----------------------------------------------------------------------------------

void TSearchForm::showBasketPanel()
{
    m_basketPanel->show();
    // show does nothing for a panel that is already visible; raise brings it forward when it
    // floats behind another window.
    m_basketPanel->raise();
}

// Closes the result and empties the criteria, but keeps the brand entries. The brand list signals
// only when its index really changes, so with the blank brand already chosen, or no entries at
// all, the groups have to be emptied directly.
void TSearchForm::clearScreen()
{
    if (m_result && m_result->isOpen())
        m_result->close();
    // The blank brand empties the group and sub-model lists through the brand change.
    if (m_brand->count() > 0 && m_brand->currentIndex() != 0)
        m_brand->setCurrentIndex(0);
    else
        emptyGroups();
    m_searchEdit->clear();
    for (QLineEdit *edit : m_criteria)
        edit->clear();
    // The box is hidden, but criteria() still reads it, so it is reset with the rest.
    m_campaignOnly->setChecked(false);
}

void TSearchForm::changeBasketQuantity()
{
    // Goes through the panel because its grid knows the focused row. That grid exists from
    // construction on, so the panel need not be visible.
    m_basketPanel->changeQuantity();
}

void TSearchForm::removeBasketRow()
{
    m_basketPanel->removeRow();
}

} // namespace Catalogue
