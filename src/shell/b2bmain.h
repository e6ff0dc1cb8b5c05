#pragma once

#include "imainshell.h"
#include "ishellwindows.h"
#include "noticeticker.h"
#include "platform/capslock.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>

#include <array>
#include <memory>

class QLabel;
class QToolButton;

namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}
namespace Widgets {
class Marquee;
}

namespace Shell {

class PageHost;
class StatusPanel;
class WorkArea;

// The application shell: announcement strip, toolbar, work area hosting the pages and the
// advertisement column, status bar with the current customer, the basket counter and the
// campaign button's blink. What the buttons open comes from the program (IShellWindows); the
// notices run in the NoticeTicker.
class TB2BMain : public QMainWindow, public Shell::IMainShell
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

    using Page = IShellWindows::Page;
    static constexpr int PageCount = IShellWindows::PageCount;

    // programFolder holds the "Temp" picture cache; empty: the executable's folder.
    TB2BMain(Common::Dialogs &dialogs,
             Data::TDM &dm,
             const QString &programFolder = {},
             QWidget *parent = nullptr);
    ~TB2BMain() override;

    // The keyboard whose caps lock the window switches on after login (the system's by default).
    void setCapsLock(Platform::ICapsLock *keys) { m_capsLock.setKeys(keys); }

    // The key of a toolbar button (F1 to F12; Alt+F4 for "Çıkış"), shown in its tooltip.
    static QKeySequence shortcut(Button which);

    // What the buttons open; without it they open nothing. Not owned.
    void setWindows(IShellWindows *windows);
    IShellWindows *windows() const { return m_windows; }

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

    // The basket changed: one count once the operation that changed it has returned, however
    // many rows it wrote.
    void countBasketSoon();
    // A short word shown for a few seconds where it takes no focus and needs no click.
    void showBasketNotice(const QString &text);
    QString basketNotice() const;

    // The work area's background picture from the next showing on; the login window's header
    // picture unless set otherwise.
    void setHeaderPicture(const QPixmap &picture);

    const QString &programFolder() const { return m_programFolder; }
    QString tempFolder() const;

    QToolButton *button(Button which) const { return m_buttons[int(which)]; }
    // The basket button's caption, which the search page shows too.
    QString basketCaption() const;
    QWidget *workArea() const;
    QWidget *advertisementColumn() const;
    Widgets::Marquee *announcementStrip() const { return m_announcementStrip; }
    NoticeTicker &noticeTicker() const { return *m_ticker; }
    // The current instance of an embedded window, shown or not; nullptr when none was made.
    QWidget *page(Page which) const;
    QString statusText(int panel) const;
    bool isCampaignHighlighted() const { return m_campaignRed; }
    bool isCampaignBlinking() const { return m_campaignTimer.isActive(); }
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

Q_SIGNALS:
    void basketCaptionChanged(const QString &caption);
    // The program should end now; the program entry ends the login window's wait and the loop.
    void terminateRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    QToolButton *addButton(Button which, const QString &caption, QWidget *row);
    void buildToolbar(QWidget *central);
    void buildStatusBar();
    void openPage(Page page, bool fitToWorkArea = true);
    void openDialog(IShellWindows::Dialog which);
    void countBasket();
    void blinkCampaign();
    void updateCampaignBlink();
    void paintCampaignButton();
    void requestTerminate();
    void updateTitle();

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    QString m_programFolder;
    QString m_caption; // the program's own, before the customer's code and name
    IShellWindows *m_windows = nullptr;

    Widgets::Marquee *m_announcementStrip = nullptr;
    QWidget *m_buttonRow = nullptr;
    std::array<QToolButton *, ButtonCount> m_buttons{};
    WorkArea *m_workArea = nullptr;
    std::array<StatusPanel *, 3> m_statusPanels{};
    QLabel *m_basketNotice = nullptr;
    QTimer m_basketNoticeTimer;
    QPixmap m_headerPicture;

    std::unique_ptr<PageHost> m_pages;

    QTimer m_basketTimer;
    QTimer m_basketChangeTimer; // zero delay: one count after the operation that changed it
    QTimer m_campaignTimer;
    bool m_campaignRed = false;
    bool m_terminating = false;
    Platform::CapsLockForCodes m_capsLock;
    bool m_noticesStarted = false;
    TickGate m_tickGate;
    NoticeTicker *m_ticker = nullptr;
};

} // namespace Shell
