#pragma once

#include "shell/advertisements.h"
#include "shell/mainshell.h"
#include "shell/notices.h"
#include "catalogue/productdetail.h"
#include "orders/basketcounter.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QToolButton;

namespace Catalogue {
class TSearchForm;
}
namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}
namespace Widgets {
class DesktopAlertStack;
class Marquee;
class PicturePanel;
}

namespace Shell {

class StatusPanel;
class TFBanner;
class WorkArea;

// The application shell: announcement strip, toolbar, work area with the embedded windows and
// the advertisement column, status bar with the current customer.
class TB2BMain : public QMainWindow, public Shell::IMainShell, public Orders::IBasketCounterDisplay
{
    Q_OBJECT
public:
    enum class Button {
        CustomerSelection,
        Search,
        Campaign,
        Basket,
        Statement,
        BankAccounts,
        VirtualPos,
        MyOrders,
        Suggestions,
        About,
        Themes,
        Exit,
    };
    static constexpr int ButtonCount = int(Button::Exit) + 1;

    // The windows embedded in the work area.
    enum class Page { Search, Deals, Basket, Statement, MyOrders };
    static constexpr int PageCount = int(Page::MyOrders) + 1;

    // The timers of the distributor's notices.
    enum class NoticeTimer { AdvertisementScroll, AdvertisementReload, Announcement, ReplyCheck };

    // How the windows behind the buttons are made. An embedded page is made anew at each
    // opening and handed over without a parent; a modal window is made once and shown again
    // (a provider returns the same instance each time). The defaults make the program's own
    // windows; the program entry and tests replace them. The theme window needs the login's
    // settings file, so only the program entry provides it.
    struct Windows
    {
        std::function<Catalogue::TSearchForm *()> search;
        std::function<QWidget *()> deals;
        std::function<QWidget *()> basket;
        std::function<QWidget *()> statement;
        std::function<QWidget *()> myOrders;
        std::function<QDialog *()> bankAccounts;
        std::function<QDialog *()> suggestions;
        std::function<QDialog *()> about;
        std::function<QDialog *()> themes;
        std::function<TFBanner *()> banner;
        std::function<void()> selectCustomer;   // "Cari Seçimi"
        std::function<void()> virtualPos;       // "SANAL POS"
    };

    // programFolder holds the "Temp" picture cache; empty: the executable's folder.
    TB2BMain(Common::Dialogs &dialogs, Data::TDM &dm, const QString &programFolder = {},
             QWidget *parent = nullptr);
    ~TB2BMain() override;

    Windows &windows() { return m_windows; }
    // What a click on an advertisement of the column opens: the product detail of the
    // advertised product, read from `reklamurun`.
    void setProductDetail(Catalogue::OpenProductDetail open);

    // Read and written by other windows: the advertisement picture last clicked in the search
    // window, and the number of answered messages last seen.
    int resmid = 0;
    int cevapsayi = 0;

    // --- Shell::IMainShell ------------------------------------------------------------------
    void setShellCaption(const QString &caption) override;
    void showShell() override;
    void openProductSearch() override;
    void setButtonRowEnabled(bool enabled) override;
    void setSuggestionsEnabled(bool enabled) override;
    void setCustomerSelectionVisible(bool visible) override;
    bool isCustomerSelectionVisible() const override;
    void setStatusTexts(const QString &code, const QString &name, const QString &balance) override;
    void startBasketCounter() override;
    void showBanner() override;

    // --- Orders::IBasketCounterDisplay ---------------------------------------------------
    void refreshBasketCounter() override;

    // The work area's background picture from the next showing on; the login window's header
    // picture unless set otherwise.
    void setHeaderPicture(const QPixmap &picture);

    const QString &programFolder() const { return m_programFolder; }
    QString tempFolder() const;

    QToolButton *button(Button which) const { return m_buttons[int(which)]; }
    QWidget *workArea() const;
    QWidget *advertisementColumn() const;
    Widgets::Marquee *announcementStrip() const { return m_announcementStrip; }
    // The panels of the advertisement column in creation order; each is named "stok" + STOKID.
    QList<Widgets::PicturePanel *> advertisementPanels() const { return m_advertisementPanels; }
    Widgets::DesktopAlertStack *alerts() const { return m_alerts; }
    QTimer &noticeTimer(NoticeTimer which);
    // The current instance of an embedded window, shown or not; nullptr when none was made.
    QWidget *page(Page which) const;
    Catalogue::TSearchForm *searchForm() const;
    QString statusText(int panel) const;
    bool isCampaignHighlighted() const { return m_campaignRed; }
    bool isBasketCounterRunning() const { return m_basketTimer.isActive(); }

public Q_SLOTS:
    void openDeals();
    void openBasket();
    void openStatement();
    void openMyOrders();
    // Ctrl+F11: a new statement window that keeps its own size.
    void openStatementByKey();
    void openBankAccounts();
    void openSuggestions();
    void openAbout();
    void openThemes();
    void selectCustomer();
    void startVirtualPos();
    // "Çıkış": asks before the program ends.
    void confirmExit();

    // The ticks of the notice timers.
    void reloadAdvertisements();
    void scrollAdvertisements();
    void refreshAnnouncement();
    void checkReplies();
    // A click on the picture of an advertisement of the column.
    void openAdvertisement(int productId);

Q_SIGNALS:
    // The program should end now; the program entry ends the login window's wait and the loop.
    void terminateRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    QToolButton *addButton(Button which, const QString &caption, QWidget *row);
    void setDefaultWindows();
    QWidget *openPage(Page page, const std::function<QWidget *()> &create, bool fitToWorkArea);
    void fitPages();
    void countBasket();
    void blinkCampaign();
    void paintCampaignButton();
    void requestTerminate();
    void startNotices();
    void removeAdvertisementPanels();

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    Orders::BasketCounter m_basketCounter;
    QString m_programFolder;
    Windows m_windows;

    Widgets::Marquee *m_announcementStrip = nullptr;
    QWidget *m_buttonRow = nullptr;
    std::array<QToolButton *, ButtonCount> m_buttons{};
    WorkArea *m_workArea = nullptr;
    std::array<StatusPanel *, 3> m_statusPanels{};
    QPixmap m_headerPicture;

    std::array<QPointer<QWidget>, PageCount> m_pages;
    QPointer<Catalogue::TSearchForm> m_search;

    QTimer m_basketTimer;
    QTimer m_campaignTimer;
    bool m_campaignRed = false;
    bool m_terminating = false;

    Advertisements m_advertisements;
    Notices m_notices;
    Catalogue::OpenProductDetail m_openDetail;
    QList<Widgets::PicturePanel *> m_advertisementPanels;
    Widgets::DesktopAlertStack *m_alerts = nullptr;
    QTimer m_advertisementScrollTimer;
    QTimer m_advertisementReloadTimer;
    QTimer m_announcementTimer;
    QTimer m_replyTimer;
    bool m_noticesStarted = false;
    // A tick is running (and may wait on a message box): the others keep off until it ends.
    bool m_inTick = false;

    // The program's own modal windows, made on first use when nobody supplied them.
    QPointer<QDialog> m_bankAccounts;
    QPointer<QDialog> m_suggestions;
    QPointer<QDialog> m_about;
    QPointer<TFBanner> m_banner;
};

} // namespace Shell
