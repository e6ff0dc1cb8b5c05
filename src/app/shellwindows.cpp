/*
 * Links the main window with the pages and dialogs it opens. createPage builds a page and attaches
 * its hooks, after which pageShown completes the search page. Basket events from the search,
 * basket and orders pages go through one BasketEvents object, which watchBasket ties to the main
 * window's counter and notices. Choosing a customer leads on to the card payments still pending
 * for that customer. State that must survive a closed page, such as order drafts, the criteria
 * fold and the chosen advertisement, is held in ShellWindows and handed to the next page.
 */
#include "shellwindows.h"

#include "account/bankahesap.h"
#include "account/cari.h"
#include "account/extreform.h"
#include "account/statementreports.h"
#include "catalogue/advertisementpictures.h"
#include "catalogue/firsatform.h"
#include "catalogue/gorsel.h"
#include "catalogue/searchform.h"
#include "catalogue/stokanaliz.h"
#include "customerload.h"
#include "data/logincontext.h"
#include "data/tdm.h"
#include "loginini.h"
#include "messages/onerisikayet.h"
#include "orders/basketform.h"
#include "orders/myordersform.h"
#include "reports/exportprogresswindow.h"
#include "reports/qtreportviewer.h"
#include "shell/aboutbox.h"
#include "shell/b2bmain.h"
#include "shell/fbanner.h"
#include "virtualposwindows.h"
#include "widgets/grid/datagrid.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace App {

namespace {

// Key for both reading and saving the column choices; with a different text, choices already saved
// would no longer be found.
const auto SearchColumnsGrid = u"Arama"_s;

// QPointer turns null when its object is destroyed, so a window deleted elsewhere, for instance
// with its parent, is made again at the next call instead of leaving a dangling pointer.
template<typename T, typename Make>
T *once(QPointer<T> &instance, Make make)
{
    if (!instance)
        instance = make();
    return instance;
}

} // namespace

// Call it once for a given pair: a second call would connect the signals again and run each slot
// twice. The main window is the receiver, so the connections end with it.
void watchBasket(Orders::BasketEvents &events, Shell::TB2BMain &main)
{
    QObject::connect(&events,
                     &Orders::BasketEvents::changed,
                     &main,
                     &Shell::TB2BMain::countBasketSoon);
    QObject::connect(&events,
                     &Orders::BasketEvents::added,
                     &main,
                     &Shell::TB2BMain::showBasketNotice);
    QObject::connect(&events,
                     &Orders::BasketEvents::recountAsked,
                     &main,
                     &Shell::TB2BMain::startBasketCounter);
}

ShellWindows::ShellWindows(Common::Dialogs &dialogs,
                           Data::TDM &dm,
                           Shell::TB2BMain &main,
                           const Made &made)
    : m_dialogs(dialogs)
    , m_dm(dm)
    , m_main(main)
    , m_mainAlive(&main)
    , m_made(made)
    , m_basketCounter(dialogs, dm)
{
    // m_made is a copy, so the caller's struct keeps its null. Events supplied by the caller are
    // not connected here; whoever supplies them has to call watchBasket.
    if (!m_made.basketEvents) {
        m_made.basketEvents = &m_ownBasketEvents;
        watchBasket(m_ownBasketEvents, m_main);
    }
    m_main.setWindows(this);
    // The callback captures this object, which is why the destructor has to take it back.
    m_main.noticeTicker().setOpenProduct(
        [this](int productId) { openAdvertisedProduct(productId); });
}

ShellWindows::ShellWindows(Common::Dialogs &dialogs, Data::TDM &dm, Shell::TB2BMain &main)
    : ShellWindows(dialogs, dm, main, Made{})
{}

ShellWindows::~ShellWindows()
{
    // m_main is a plain reference and cannot tell that its window is gone. The QPointer can, and
    // without this check the two calls below would reach a destroyed object.
    if (!m_mainAlive)
        return;
    m_main.noticeTicker().setOpenProduct({});
    m_main.setWindows(nullptr);
}

// createSearch and createDeals pass the hook on only while they build a page, so set it before
// opening them. Advertisement clicks read it at the time of the click and follow a later change at
// once.
void ShellWindows::setProductDetail(Catalogue::OpenProductDetail open)
{
    m_openDetail = std::move(open);
}

void ShellWindows::openAdvertisedProduct(int productId)
{
    // The column prices the product for the customer's group; its click leaves the chosen
    // advertisement alone, which is the search window's.
    const Catalogue::ProductRow product
        = Catalogue::AdvertisementPictures::findProduct(m_dialogs,
                                                        m_dm,
                                                        Data::currentCustomerGroup(m_dm),
                                                        productId);
    // With no product found, or no detail hook set, the click opens nothing.
    if (!product.isEmpty() && m_openDetail)
        m_openDetail(Catalogue::DetailOrigin::Advertisement, product);
}

// The page is made without a parent and no pointer to it is kept, so the caller has to take
// ownership. A value outside the enum gives null.
QWidget *ShellWindows::createPage(Page page)
{
    switch (page) {
    case Page::Search:
        return createSearch();
    case Page::Deals:
        return createDeals();
    case Page::Basket:
        return createBasket();
    case Page::Statement:
        return createStatement();
    case Page::MyOrders: {
        auto *orders = new Orders::TMyOrdersForm(m_dialogs, m_dm);
        // A reorder puts rows into the basket: the button counts them.
        orders->setBasketEvents(m_made.basketEvents);
        return orders;
    }
    }
    return nullptr;
}

// Several hooks capture this object or a raw pointer from m_made, so those must live as long as
// the page can call them.
QWidget *ShellWindows::createSearch()
{
    auto *search = new Catalogue::TSearchForm(m_dialogs, m_dm, m_made.basketEvents);
    if (m_openDetail)
        search->setProductDetail(m_openDetail);
    if (Catalogue::TGorsel *picture = m_made.picture)
        search->setPictureWindow(
            [picture](const Catalogue::ProductRow &product) { picture->showFor(product); });
    search->setAdvertisementChosen([this](int mediaId) { m_chosenAdvertisement = mediaId; });
    if (Catalogue::TStokAnaliz *history = m_made.history) {
        search->setStockAnalysis([history](const Catalogue::ProductRow &product) {
            history->showFor(Catalogue::HistoryOrigin::Search, product.value(u"ID"_s).toInt());
        });
    }
    // The page is the receiver, so closing and deleting it ends the connection, and old pages do
    // not pile up as listeners.
    QObject::connect(&m_main,
                     &Shell::TB2BMain::basketCaptionChanged,
                     search,
                     &Catalogue::TSearchForm::setBasketCaption);
    // The dealer's columns, kept per user across searches and starts.
    if (LoginIni *ini = m_made.loginIni) {
        // The saved choices go in together with the callback that saves later ones, both under the
        // same key.
        search->setColumnChoices(ini->columnChoices(SearchColumnsGrid),
                                 [ini](const Catalogue::TSearchForm::ColumnChoices &choices) {
                                     ini->setColumnChoices(SearchColumnsGrid, choices);
                                 });
    }
    // The page is made anew at each opening; the dealer's fold stays as he left it.
    search->setCriteriaFolded(m_searchCriteriaFolded);
    QObject::connect(search->foldButton(), &QPushButton::clicked, search, [this, search] {
        m_searchCriteriaFolded = search->isCriteriaFolded();
    });
    return search;
}

// The deals page passes a bare product ID to the history window, whereas the search page passes a
// row from which the ID is read.
QWidget *ShellWindows::createDeals()
{
    auto *deals = new Catalogue::TFirsatForm(m_dialogs, m_dm);
    if (m_openDetail)
        deals->setOpenDetail(m_openDetail);
    if (Catalogue::TStokAnaliz *history = m_made.history) {
        deals->setOpenHistory([history](int productId) {
            history->showFor(Catalogue::HistoryOrigin::Deals, productId);
        });
    }
    return deals;
}

QWidget *ShellWindows::createBasket()
{
    auto *basket = new Orders::TBasketForm(m_dialogs, m_dm, m_made.basketEvents);
    // The drafts belong to this object and not to the page, so a basket opened again finds what
    // was entered before.
    basket->setOrderDrafts(&m_orderDrafts);
    if (Catalogue::TStokAnaliz *history = m_made.history) {
        basket->setStockAnalysis([history, basket] {
            // The product is read when the hook runs, so it is the row current at that moment. A
            // value that is not a number becomes 0.
            const QVariant product = basket->grid()->currentValue(u"STOKID"_s);
            history->showFor(Catalogue::HistoryOrigin::Basket, product.toInt());
        });
    }
    return basket;
}

QWidget *ShellWindows::createStatement()
{
    auto *statement = new Account::TExtreForm(m_dialogs, m_dm);
    // This one pointer stands for all three objects. The progress window and the viewer come first
    // because the reports object is given both; it is also declared after them, so it is destroyed
    // before them.
    if (!m_statementReports) {
        m_exportProgress = std::make_unique<Reports::ExportProgressWindow>(&m_main);
        m_reportViewer = std::make_unique<Reports::QtReportViewer>(m_dialogs, &m_main);
        m_statementReports = std::make_unique<Account::StatementReports>(m_dialogs,
                                                                         *m_exportProgress,
                                                                         m_reportViewer.get());
    }
    statement->setReportActions(m_statementReports->actions());
    return statement;
}

void ShellWindows::pageShown(Page page, QWidget *window)
{
    if (page != Page::Search)
        return;
    // The cast is unchecked: the window passed for Page::Search must be the one createSearch made.
    auto *search = static_cast<Catalogue::TSearchForm *>(window);
    // The signal connected in createSearch brings only later captions; without this call a new
    // page would lack the present one until the next change.
    search->setBasketCaption(m_main.basketCaption());
    search->startAdvertisementWorker();
}

// A window supplied in m_made wins over one made here. Themes has no fallback, so callers must
// expect null. Windows made here have the main window as parent and are deleted with it.
QDialog *ShellWindows::dialog(Dialog which)
{
    switch (which) {
    case Dialog::BankAccounts:
        return m_made.bankAccounts ? m_made.bankAccounts : once(m_bankAccounts, [this] {
            return new Account::TBankaHesap(m_dialogs, m_dm, &m_main);
        });
    case Dialog::Suggestions:
        return m_made.suggestions ? m_made.suggestions : once(m_suggestions, [this] {
            return new Messages::TOneriSikayet(m_dialogs, m_dm, &m_main);
        });
    case Dialog::About:
        return m_made.about ? m_made.about
                            : once(m_about, [this] { return new Shell::TAboutBox(&m_main); });
    case Dialog::Themes:
        return m_made.themes;
    }
    return nullptr;
}

Shell::TFBanner *ShellWindows::banner()
{
    return m_made.banner ? m_made.banner
                         : once(m_banner, [this] { return new Shell::TFBanner(&m_main); });
}

std::optional<QString> ShellWindows::countBasket()
{
    // The test is for a missing count, not for zero: a count of 0 still gets a caption, while no
    // count returns nullopt so that the caller can tell them apart.
    const std::optional<int> count = m_basketCounter.count();
    if (!count)
        return std::nullopt;
    return Orders::BasketCounter::caption(*count);
}

Account::TCari *ShellWindows::customerChoice()
{
    return m_made.customerChoice ? m_made.customerChoice : once(m_customerChoice, [this] {
        return new Account::TCari(m_dialogs, m_dm, &m_main);
    });
}

// "Cari Seçimi": a cancelled choice changes nothing; a chosen customer is loaded whole or not
// at all.
void ShellWindows::selectCustomer()
{
    Account::TCari *choice = customerChoice();
    if (choice->exec() != QDialog::Accepted)
        return;
    // Pending payments are looked up by the current customer in m_dm, so they are resumed only
    // after the load has succeeded.
    if (CustomerLoad(m_dm, m_dialogs, m_main).selectCustomer(choice->selection().chosenCode()))
        resumePendingPayments();
}

// Made on first use and then kept. The windows object is created first and declared first because
// the flow is given a reference to it, so it also outlives the flow. A wait window changed through
// made() after that is not picked up.
Account::VirtualPos &ShellWindows::virtualPos()
{
    if (!m_virtualPos) {
        m_virtualPosWindows = std::make_unique<VirtualPosWindows>(m_main, m_made.wait);
        m_virtualPos = std::make_unique<Account::VirtualPos>(m_dialogs,
                                                             m_dm,
                                                             *m_virtualPosWindows,
                                                             m_made.payment);
    }
    return *m_virtualPos;
}

void ShellWindows::startVirtualPos()
{
    virtualPos().start();
}

// Does nothing without a current customer. An existing flow is asked directly, as || stops there;
// otherwise the pending file is consulted first, and an empty list for this customer leaves the
// flow unmade.
void ShellWindows::resumePendingPayments()
{
    const std::optional<int> customer = Data::currentCustomerId(m_dm);
    // The flow is made only for a customer who has something to check.
    if (customer
        && (m_virtualPos
            || !Account::PendingPayments(m_made.payment.pendingFile).of(*customer).isEmpty()))
        virtualPos().resumePending();
}

} // namespace App
