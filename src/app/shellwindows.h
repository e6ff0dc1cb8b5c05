#pragma once

#include "account/virtualpos.h"
#include "catalogue/productdetail.h"
#include "orders/basketcounter.h"
#include "orders/basketevents.h"
#include "orders/orderdraft.h"
#include "shell/ishellwindows.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace Account {
class TCari;
}
namespace Account {
class StatementReports;
}
namespace Reports {
class ExportProgressWindow;
class QtReportViewer;
} // namespace Reports
namespace Catalogue {
class TGorsel;
class TStokAnaliz;
} // namespace Catalogue
namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}
namespace App {
class LoginIni;
class VirtualPosWindows;
} // namespace App
namespace Shell {
class TB2BMain;
}

namespace App {

// Every window the main window opens, made as the program makes them: the pages anew at each
// opening with their hooks to the detail, picture and history windows, the modal windows once.
// It gives itself to the main window for as long as it lives.
// The main window hears of the basket through the program's BasketEvents: a change is counted
// once, an addition's word goes to the status bar, a recount asked for starts the one-shot counter.
void watchBasket(Orders::BasketEvents &events, Shell::TB2BMain &main);

class ShellWindows : public Shell::IShellWindows
{
public:
    // The windows the program made at start. A modal window left null is made on first use
    // (bank accounts, suggestions, customer choice, about, banner) or not offered (themes); a page's hook to a
    // window left null is not set.
    struct Made
    {
        QDialog *themes = nullptr;
        QDialog *about = nullptr;
        QDialog *bankAccounts = nullptr;
        QDialog *suggestions = nullptr;
        Account::TCari *customerChoice = nullptr;
        Shell::TFBanner *banner = nullptr;
        Catalogue::TGorsel *picture = nullptr;
        Catalogue::TStokAnaliz *history = nullptr;
        // The wait window the card payment shows; one of its own when none.
        QWidget *wait = nullptr;
        Account::VirtualPosSettings payment;
        // Where the search results' column choices are kept; none: for this run only.
        LoginIni *loginIni = nullptr;
        // What the basket operations tell the main window; one of its own, which the main
        // window watches, when none.
        Orders::BasketEvents *basketEvents = nullptr;
    };

    ShellWindows(Common::Dialogs &dialogs, Data::TDM &dm, Shell::TB2BMain &main, const Made &made);
    ShellWindows(Common::Dialogs &dialogs, Data::TDM &dm, Shell::TB2BMain &main);
    ~ShellWindows() override;
    Q_DISABLE_COPY_MOVE(ShellWindows)

    Made &made() { return m_made; }
    // The advertisement picture last clicked in the search window (its REKLAM_MEDIA ID), which
    // the product detail window is opened with; 0 before any click.
    int chosenAdvertisement() const { return m_chosenAdvertisement; }
    void setChosenAdvertisement(int mediaId) { m_chosenAdvertisement = mediaId; }
    // The product detail window the pages and the advertisement column open.
    void setProductDetail(Catalogue::OpenProductDetail open);
    // A click on an advertisement of the main window's column: the product priced for the
    // customer's group, then its detail.
    void openAdvertisedProduct(int productId);

    QWidget *createPage(Page page) override;
    void pageShown(Page page, QWidget *window) override;
    QDialog *dialog(Dialog which) override;
    Shell::TFBanner *banner() override;
    std::optional<QString> countBasket() override;
    void selectCustomer() override;
    void startVirtualPos() override;
    // Checks the card payments of the current customer whose check the program did not
    // conclude before it last ended.
    void resumePendingPayments();

private:
    Account::VirtualPos &virtualPos();
    QWidget *createSearch();
    QWidget *createDeals();
    QWidget *createBasket();
    QWidget *createStatement();
    Account::TCari *customerChoice();

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    Shell::TB2BMain &m_main;
    QPointer<Shell::TB2BMain> m_mainAlive; // the main window may go first
    Made m_made;
    Catalogue::OpenProductDetail m_openDetail;
    Orders::BasketCounter m_basketCounter;
    Orders::BasketEvents m_ownBasketEvents;
    int m_chosenAdvertisement = 0;
    // The statement's reports outlive each statement window: the file last chosen is offered
    // again at the next export.
    std::unique_ptr<Reports::ExportProgressWindow> m_exportProgress;
    std::unique_ptr<Reports::QtReportViewer> m_reportViewer;
    // The basket window's note and delivery method per customer, kept while the program runs.
    Orders::OrderDrafts m_orderDrafts;
    bool m_searchCriteriaFolded = false;
    std::unique_ptr<Account::StatementReports> m_statementReports;
    // Made here on first use when the program made none.
    QPointer<QDialog> m_bankAccounts;
    QPointer<QDialog> m_suggestions;
    QPointer<QDialog> m_about;
    QPointer<Account::TCari> m_customerChoice;
    QPointer<Shell::TFBanner> m_banner;
    // The card payment, made at its first start; it lives on for its status check.
    std::unique_ptr<VirtualPosWindows> m_virtualPosWindows;
    std::unique_ptr<Account::VirtualPos> m_virtualPos;
};

} // namespace App
