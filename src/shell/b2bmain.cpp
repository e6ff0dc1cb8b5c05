/*
 * Assembles the main window from an announcement strip, a toolbar, a work area and a status bar,
 * and turns clicks and keys into pages and dialogs. Pages are opened through PageHost, which is
 * handed a callback that asks m_windows for the widget; dialogs come from m_windows and run
 * modally. Single-shot timers count the basket and a repeating one blinks the campaign button;
 * both consult m_tickGate, which the NoticeTicker shares. The first showing starts the notices,
 * and both the exit button and the close box end in requestTerminate(), which only emits a signal
 * and leaves ending the program to its receiver.
 */
#include "b2bmain.h"

#include "fbanner.h"
#include "pagehost.h"
#include "shellconstants.h"
#include "statuspanel.h"
#include "workarea.h"

#include "common/dialogs.h"
#include "data/logincontext.h"
#include "data/tdm.h"
#include "platform/capslock.h"
#include "widgets/marquee.h"
#include "widgets/panelbutton.h"
#include "widgets/panelstatusbar.h"
#include "widgets/pictures.h"
#include "widgets/themedpanel.h"
#include "widgets/themes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Shell {

namespace {

// Wide enough for the longest caption in two words under the picture.
constexpr int ToolbarButtonMinimumWidth = 76;
// Room around the announcement's text inside its strip.
constexpr int AnnouncementPaddingX = 8;
constexpr int AnnouncementPaddingY = 2;
const auto NoCustomerHint = u"Önce Cari Seçimi ile bir cari seçin"_s;
// How long "Sepete eklendi" stays in the status bar.
constexpr int BasketNoticeMs = 5000;

} // namespace

TB2BMain::TB2BMain(Common::Dialogs &dialogs,
                   Data::TDM &dm,
                   const QString &programFolder,
                   QWidget *parent)
    : QMainWindow(parent)
    , m_dialogs(dialogs)
    , m_dm(dm)
    , m_programFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                              : programFolder)
{
    Widgets::Themes::apply(Widgets::Themes::defaultName());
    // Has to come before the next two objects: they take references to the work area, the
    // advertisement column and the strip created here. The work area's resize handler in turn
    // dereferences m_pages, so the page host must exist before the window is laid out.
    buildWindow();
    m_pages = std::make_unique<PageHost>(*m_workArea);
    m_ticker = new NoticeTicker(dialogs,
                                dm,
                                tempFolder(),
                                *m_workArea->advertisementColumn(),
                                *m_announcementStrip,
                                *this,
                                m_tickGate,
                                this);

    QDir(m_programFolder).mkpath(QLatin1StringView(TempFolderName));

    // Two single-shot timers lead to the same count: this one waits BasketCounterDelay, the next
    // one only until control is back in the event loop.
    m_basketTimer.setSingleShot(true);
    m_basketTimer.setInterval(BasketCounterDelay);
    connect(&m_basketTimer, &QTimer::timeout, this, &TB2BMain::countBasket);
    // Starting a running timer restarts it, so an operation that writes three rows and asks for a
    // count after each still gets one count, after it has returned.
    m_basketChangeTimer.setSingleShot(true);
    m_basketChangeTimer.setInterval(0);
    connect(&m_basketChangeTimer, &QTimer::timeout, this, &TB2BMain::countBasket);

    m_campaignTimer.setInterval(CampaignBlinkInterval);
    connect(&m_campaignTimer, &QTimer::timeout, this, &TB2BMain::blinkCampaign);

    // Reaches the window before whichever control has the focus.
    auto *statementKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F11), this);
    statementKey->setContext(Qt::WindowShortcut);
    connect(statementKey, &QShortcut::activated, this, &TB2BMain::openStatementByKey);

    // Every toolbar button has its key, shown in its tooltip; a key does what a click on the
    // button does, and nothing while the button is disabled or not offered.
    for (int which = 0; which < ButtonCount; ++which) {
        // The cast relies on the Button values running from 0 to Exit without gaps; m_buttons and
        // the icon table are indexed the same way.
        const QKeySequence key = shortcut(Button(which));
        QToolButton *button = m_buttons[which];
        // For the basket button this gives "Sepetim (F4)". The exit button gets its tooltip too,
        // before the loop skips making a shortcut for it.
        button->setToolTip(u"%1 (%2)"_s.arg(button->text(), key.toString(QKeySequence::NativeText)));
        if (Button(which) == Button::Exit)
            continue; // Alt+F4 is the window's own close key
        auto *shortcutKey = new QShortcut(key, this);
        shortcutKey->setContext(Qt::WindowShortcut);
        // isVisibleTo() asks whether the button itself or a parent below the window was hidden, so
        // the answer does not depend on the window being shown. A disabled button row disables its
        // children, so F2 then does nothing, while F12 still works because its button sits outside
        // the row. With the button as context, the connection ends when the button is destroyed.
        connect(shortcutKey, &QShortcut::activated, button, [button] {
            if (button->isVisibleTo(button->window()) && button->isEnabled())
                button->click();
        });
    }
}

QKeySequence TB2BMain::shortcut(Button which)
{
    // Without a default case the compiler can warn when a new Button value is given no key here.
    // Exit leaves the switch and gets the key at the end.
    switch (which) {
    case Button::About:
        return Qt::Key_F1;
    case Button::Search:
        return Qt::Key_F2;
    case Button::Campaign:
        return Qt::Key_F3;
    case Button::Basket:
        return Qt::Key_F4;
    case Button::Statement:
        return Qt::Key_F5;
    case Button::BankAccounts:
        return Qt::Key_F6;
    case Button::VirtualPos:
        return Qt::Key_F8;
    case Button::MyOrders:
        return Qt::Key_F9;
    case Button::Suggestions:
        return Qt::Key_F10;
    case Button::Themes:
        return Qt::Key_F11;
    case Button::CustomerSelection:
        return Qt::Key_F12;
    case Button::Exit:
        break;
    }
    return QKeySequence(Qt::ALT | Qt::Key_F4);
}

TB2BMain::~TB2BMain()
{
    // Covers a window destroyed without requestTerminate(); after a normal exit this is the second
    // call to release().
    m_capsLock.release();
}

void TB2BMain::buildWindow()
{
    // The column layout is set on this widget first because buildToolbar() adds its bar through
    // central->layout(). The order of the additions is the order from top to bottom: strip,
    // toolbar, work area.
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *strip = new Widgets::ThemedPanel(Widgets::Themes::Panel::Strip, Qt::BottomEdge, central);
    // Leaves 8 pixels beyond one line of text: a font 16 pixels high gives a strip of at least 24.
    strip->setMinimumHeight(fontMetrics().height() + 8);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 1); // above the border line
    m_announcementStrip = new Widgets::Marquee(strip);
    m_announcementStrip->setObjectName(u"announcementStrip"_s);
    m_announcementStrip->setContentsMargins(AnnouncementPaddingX,
                                            AnnouncementPaddingY,
                                            AnnouncementPaddingX,
                                            AnnouncementPaddingY);
    stripLayout->addWidget(m_announcementStrip);
    column->addWidget(strip);

    buildToolbar(central);

    m_workArea = new WorkArea(central);
    // The stretch of 1 gives the work area all the height that the strip and the toolbar leave
    // over.
    column->addWidget(m_workArea, 1);
    // Resizes while minimised are passed over, so the pages are not fitted to a size nobody sees;
    // changeEvent() fits them when the window is restored.
    connect(m_workArea, &WorkArea::resized, this, [this] {
        if (!isMinimized())
            m_pages->fitAll();
    });
    setCentralWidget(central);
    buildStatusBar();
}

void TB2BMain::buildToolbar(QWidget *central)
{
    auto *toolbar = new Widgets::ThemedPanel(Widgets::Themes::Panel::Bar, Qt::BottomEdge, central);
    toolbar->setObjectName(u"b2bToolbar"_s);
    auto *toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(4, 3, 4, 3);
    toolbarLayout->setSpacing(2);
    // Kept outside m_buttonRow, so it stays usable while setButtonRowEnabled(false) greys the
    // others: choosing a customer is what opens the row. It is hidden until
    // setCustomerSelectionVisible(true).
    addButton(Button::CustomerSelection, u"Cari Seçimi"_s, toolbar)->hide();
    toolbarLayout->addWidget(m_buttons[int(Button::CustomerSelection)]);

    m_buttonRow = new QWidget(toolbar);
    auto *rowLayout = new QHBoxLayout(m_buttonRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(2);
    // This is the order on screen from left to right. It may differ from the enum's order, because
    // addButton() files each button under its own enum value.
    const std::initializer_list<std::pair<Button, QString>> row{
        {Button::Search, u"Ürün Arama"_s},
        {Button::Campaign, u"Kampanya"_s},
        {Button::Basket, u"Sepetim"_s},
        {Button::Statement, u"Cari Hesabım"_s},
        {Button::BankAccounts, u"Banka Hesap Bilgileri"_s},
        {Button::VirtualPos, u"SANAL POS"_s},
        {Button::MyOrders, u"Siparişlerim"_s},
        {Button::Suggestions, u"Öneri-Şikayet"_s},
        {Button::About, u"AVREL OTO"_s},
        {Button::Themes, u"Temalar"_s},
    };
    for (const auto &[which, caption] : row)
        rowLayout->addWidget(addButton(which, caption, m_buttonRow));
    // The stretch pushes the exit button to the right end, away from the others.
    rowLayout->addStretch(1);
    rowLayout->addWidget(addButton(Button::Exit, u"Çıkış"_s, m_buttonRow));
    toolbarLayout->addWidget(m_buttonRow, 1);
    central->layout()->addWidget(toolbar);

    // Created hidden: the program shows it where the distributor runs the payment site.
    m_buttons[int(Button::VirtualPos)]->hide();

    // "Kampanya" keeps the default look whatever the theme, and blinks.
    auto *campaign = static_cast<Widgets::PanelButton *>(m_buttons[int(Button::Campaign)]);
    campaign->setObjectName(u"campaignButton"_s);
    campaign->setRestingBackground(true);
    // m_campaignRed is still false here, so the button starts in the default text colour.
    paintCampaignButton();

    connect(m_buttons[int(Button::CustomerSelection)],
            &QToolButton::clicked,
            this,
            &TB2BMain::selectCustomer);
    connect(m_buttons[int(Button::Search)],
            &QToolButton::clicked,
            this,
            &TB2BMain::openProductSearch);
    connect(m_buttons[int(Button::Campaign)], &QToolButton::clicked, this, &TB2BMain::openDeals);
    connect(m_buttons[int(Button::Basket)], &QToolButton::clicked, this, &TB2BMain::openBasket);
    connect(m_buttons[int(Button::Statement)],
            &QToolButton::clicked,
            this,
            &TB2BMain::openStatement);
    connect(m_buttons[int(Button::BankAccounts)],
            &QToolButton::clicked,
            this,
            &TB2BMain::openBankAccounts);
    connect(m_buttons[int(Button::VirtualPos)],
            &QToolButton::clicked,
            this,
            &TB2BMain::startVirtualPos);
    connect(m_buttons[int(Button::MyOrders)], &QToolButton::clicked, this, &TB2BMain::openMyOrders);
    connect(m_buttons[int(Button::Suggestions)],
            &QToolButton::clicked,
            this,
            &TB2BMain::openSuggestions);
    connect(m_buttons[int(Button::About)], &QToolButton::clicked, this, &TB2BMain::openAbout);
    connect(m_buttons[int(Button::Themes)], &QToolButton::clicked, this, &TB2BMain::openThemes);
    connect(m_buttons[int(Button::Exit)], &QToolButton::clicked, this, &TB2BMain::confirmExit);
}

void TB2BMain::buildStatusBar()
{
    auto *bar = new Widgets::PanelStatusBar(this);
    setStatusBar(bar);
    bar->setSizeGripEnabled(false);
    for (auto &panel : m_statusPanels)
        panel = new StatusPanel(bar);
    // Code and name have fixed widths; the third panel, for the balance, takes the rest.
    // setStatusTexts() and statusText() use the same indices 0 to 2.
    m_statusPanels[0]->setFixedWidth(CustomerCodePanelWidth);
    m_statusPanels[1]->setFixedWidth(CustomerNamePanelWidth);
    bar->addWidget(m_statusPanels[0]);
    bar->addWidget(m_statusPanels[1]);
    bar->addWidget(m_statusPanels[2], 1);
    // Read out as it stands: empty while there is nothing to say.
    m_basketNotice = new QLabel(bar);
    // A permanent widget sits at the right end of the bar and is not covered by temporary status
    // messages.
    bar->addPermanentWidget(m_basketNotice);
    m_basketNoticeTimer.setSingleShot(true);
    m_basketNoticeTimer.setInterval(BasketNoticeMs);
    connect(&m_basketNoticeTimer, &QTimer::timeout, m_basketNotice, &QLabel::clear);
}

void TB2BMain::showBasketNotice(const QString &text)
{
    m_basketNotice->setText(text);
    // Its room at once, not at the next layout pass: the panel beside it gives way.
    statusBar()->layout()->activate();
    // A restart gives the newest text its full time: a second notice 3 seconds after the first is
    // cleared at 8 seconds, not at 5.
    m_basketNoticeTimer.start();
}

QString TB2BMain::basketNotice() const
{
    return m_basketNotice->text();
}

QToolButton *TB2BMain::addButton(Button which, const QString &caption, QWidget *row)
{
    using Icon = Widgets::Pictures::Icon;
    // Indexed by Button, so the entries must stay in the enum's order. One entry too many does not
    // compile, but one too few does: the last place is then silently filled with the icon whose
    // value is 0.
    static constexpr Icon Icons[ButtonCount] = {
        Icon::CustomerSelection,
        Icon::Search,
        Icon::Campaign,
        Icon::Basket,
        Icon::Statement,
        Icon::BankAccounts,
        Icon::VirtualPos,
        Icon::MyOrders,
        Icon::Suggestions,
        Icon::About,
        Icon::Themes,
        Icon::Exit,
    };
    // Each entry of m_buttons is made here as a PanelButton, which the static_cast for the
    // campaign button in buildToolbar() relies on.
    auto *button = new Widgets::PanelButton(row);
    button->setText(caption);
    button->setIcon(Widgets::Pictures::icon(Icons[int(which)]));
    button->setIconSize(QSize(ToolbarIconSize, ToolbarIconSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // A click leaves the focus in the page, so typing there can go on.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumWidth(ToolbarButtonMinimumWidth);
    m_buttons[int(which)] = button;
    return button;
}

void TB2BMain::setWindows(IShellWindows *windows)
{
    m_windows = windows;
}

// --- Shell::IMainShell ---------------------------------------------------------------------

void TB2BMain::setShellCaption(const QString &caption)
{
    // Kept apart from the window title, so updateTitle() can build the title from it afresh
    // instead of adding a second customer to the first.
    m_caption = caption;
    updateTitle();
}

// The title bar names the customer worked for: a representative always sees for whom.
void TB2BMain::updateTitle()
{
    // A caption "B2B" with the customer code 120 and the name "Deneme" becomes "B2B - 120 Deneme";
    // without a current customer the caption stands alone. Both values go into one arg() call, so
    // a percent sign followed by a digit in the code is not taken for a placeholder.
    QString title = m_caption;
    if (Data::currentCustomerId(m_dm)) {
        title += u" - %1 %2"_s.arg(m_dm.Cari->fieldByName(u"KOD"_s).toString(),
                                   m_dm.Cari->fieldByName(u"ADI"_s).toString());
    }
    setWindowTitle(title);
}

void TB2BMain::showShell()
{
    // Without a window manager (or before it answers) maximising does nothing: start at the
    // screen's available size so the work area is never squeezed to nothing.
    if (const QScreen *screen = this->screen())
        setGeometry(screen->availableGeometry());
    // Comes after setGeometry(), so the available screen area is also the size the window has when
    // it is not maximised.
    showMaximized();
    // Part codes are typed in upper case; not before login, where the password is typed.
    m_capsLock.engage();
}

void TB2BMain::openProductSearch()
{
    // "Visible" means shown in the work area, whether or not the main window itself is shown
    // yet. A search window that was hidden is replaced, and the old one goes.
    const auto create = [this] { return m_windows ? m_windows->createPage(Page::Search) : nullptr; };
    // The callback yields nullptr without m_windows, so no new page is made then; pageShown() is
    // called only when open() returned a window.
    if (QWidget *search = m_pages->open(Page::Search, create, PageHost::Opening::KeepShown))
        m_windows->pageShown(Page::Search, search);
}

void TB2BMain::setButtonRowEnabled(bool enabled)
{
    // Disabling the container reaches all its buttons at once and leaves each one's own enabled
    // setting as it was.
    m_buttonRow->setEnabled(enabled);
    // The row is closed only while a representative has no customer yet: say what opens it.
    m_workArea->setHint(enabled ? QString() : NoCustomerHint);
}

void TB2BMain::setSuggestionsEnabled(bool enabled)
{
    // This is the button's own setting: switched off here, it stays off when the whole row is
    // enabled again.
    m_buttons[int(Button::Suggestions)]->setEnabled(enabled);
}

void TB2BMain::setCustomerSelectionVisible(bool visible)
{
    m_buttons[int(Button::CustomerSelection)]->setVisible(visible);
}

bool TB2BMain::isCustomerSelectionVisible() const
{
    // isHidden() reports the button's own state; isVisible() would be false for as long as the
    // main window is not shown.
    return !m_buttons[int(Button::CustomerSelection)]->isHidden();
}

void TB2BMain::setStatusTexts(const QString &code, const QString &name, const QString &balance)
{
    m_statusPanels[0]->setText(code);
    m_statusPanels[1]->setText(name);
    m_statusPanels[2]->setText(balance);
    // The title takes code and name from the Cari dataset, not from the arguments, so that dataset
    // must already stand on the new customer when this is called.
    updateTitle();
}

void TB2BMain::startBasketCounter()
{
    // A call while the timer is running starts the wait over rather than adding a second count.
    m_basketTimer.start();
}

void TB2BMain::countBasketSoon()
{
    m_basketChangeTimer.start();
}

void TB2BMain::showBanner()
{
    TFBanner *banner = m_windows ? m_windows->banner() : nullptr;
    if (!banner)
        return;
    // No picture means no banner: the window is left as it was. Otherwise the picture is set
    // before show(), so the banner does not appear with an earlier one.
    const std::optional<QImage> picture = m_ticker->bannerPicture();
    if (!picture)
        return;
    banner->setPicture(*picture);
    banner->show();
    banner->raise();
}

// --- accessors ---------------------------------------------------------------------------

void TB2BMain::setHeaderPicture(const QPixmap &picture)
{
    m_headerPicture = picture;
}

QString TB2BMain::tempFolder() const
{
    return QDir(m_programFolder).filePath(QLatin1StringView(TempFolderName));
}

QWidget *TB2BMain::workArea() const
{
    return m_workArea;
}

QWidget *TB2BMain::advertisementColumn() const
{
    return m_workArea->advertisementColumn();
}

QWidget *TB2BMain::page(Page which) const
{
    return m_pages->page(which);
}

QString TB2BMain::basketCaption() const
{
    return m_buttons[int(Button::Basket)]->text();
}

QString TB2BMain::statusText(int panel) const
{
    // Any index outside 0 to 2 gives an empty string instead of reading past the array.
    return panel >= 0 && panel < int(m_statusPanels.size()) ? m_statusPanels[panel]->text()
                                                            : QString();
}

// --- buttons -----------------------------------------------------------------------------

void TB2BMain::openPage(Page page, bool fitToWorkArea)
{
    // Opening::New is passed here, unlike the product search, which passes KeepShown. pageShown()
    // follows only when a window came back, and fitToWorkArea is false only for the statement
    // opened by Ctrl+F11.
    const auto create = [this, page] { return m_windows ? m_windows->createPage(page) : nullptr; };
    if (QWidget *window = m_pages->open(page, create, PageHost::Opening::New, fitToWorkArea))
        m_windows->pageShown(page, window);
}

void TB2BMain::openDialog(IShellWindows::Dialog which)
{
    // exec() runs an event loop of its own, so the basket and campaign timers go on firing while
    // the dialog is open. The dialog is not deleted here.
    if (QDialog *window = m_windows ? m_windows->dialog(which) : nullptr)
        window->exec();
}

void TB2BMain::openDeals()
{
    openPage(Page::Deals);
}

void TB2BMain::openBasket()
{
    openPage(Page::Basket);
}

void TB2BMain::openStatement()
{
    openPage(Page::Statement);
}

void TB2BMain::openMyOrders()
{
    openPage(Page::MyOrders);
}

// A new statement window that keeps its own size.
void TB2BMain::openStatementByKey()
{
    openPage(Page::Statement, false);
}

void TB2BMain::openBankAccounts()
{
    openDialog(IShellWindows::Dialog::BankAccounts);
}

void TB2BMain::openSuggestions()
{
    openDialog(IShellWindows::Dialog::Suggestions);
}

void TB2BMain::openAbout()
{
    openDialog(IShellWindows::Dialog::About);
}

void TB2BMain::openThemes()
{
    openDialog(IShellWindows::Dialog::Themes);
}

void TB2BMain::selectCustomer()
{
    if (m_windows)
        m_windows->selectCustomer();
}

void TB2BMain::startVirtualPos()
{
    if (m_windows)
        m_windows->startVirtualPos();
}

void TB2BMain::confirmExit()
{
    // Any answer other than Yes leaves the program running with caps lock untouched.
    if (m_dialogs.question(u"Program Kapatılıyor Onaylıyor musunuz?"_s,
                           u"Onay Penceresi"_s,
                           Common::Dialogs::Icon::None,
                           Common::Dialogs::Buttons::YesNo)
        == Common::Dialogs::Button::Yes) {
        requestTerminate();
    }
}

void TB2BMain::requestTerminate()
{
    m_capsLock.release();
    // Set before the signal: a slot that closes this window at once brings closeEvent() here,
    // which must find the flag set or it would ask to end the program a second time.
    m_terminating = true;
    Q_EMIT terminateRequested();
}

// --- window events -----------------------------------------------------------------------

void TB2BMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Shown by the login; a window restored from the task bar is not a new showing.
    if (!event->spontaneous() && !m_noticesStarted) {
        // Stays true for the life of the window, so hiding it and showing it again does not start
        // the ticker twice.
        m_noticesStarted = true;
        m_ticker->start();
    }
    // Set at every show event, which is why a picture given to setHeaderPicture() appears only
    // from the next showing on.
    m_workArea->setPicture(m_headerPicture.isNull() ? Widgets::Pictures::header() : m_headerPicture);
    updateCampaignBlink();
}

void TB2BMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Sizes that changed while minimised are caught up on restoring.
    if (!isMinimized())
        m_pages->fitAll();
    // Minimising stops the blinking and restoring starts it again, as both arrive here as a change
    // of window state.
    updateCampaignBlink();
}

void TB2BMain::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    updateCampaignBlink();
}

// The campaign button blinks only where it can be seen.
void TB2BMain::updateCampaignBlink()
{
    // Starting a running timer begins its interval anew, so calling this repeatedly is harmless:
    // it delays the next change of colour but never makes two timers.
    if (isVisible() && !isMinimized())
        m_campaignTimer.start();
    else
        m_campaignTimer.stop();
}

void TB2BMain::closeEvent(QCloseEvent *event)
{
    // Only the close box comes here on its own; the other ways out have already asked to end
    // the program and leave caps lock as it is.
    if (!m_terminating && isVisible())
        requestTerminate();
    event->accept();
}

// --- timers ------------------------------------------------------------------------------

void TB2BMain::countBasket()
{
    // Not while another tick waits on its message box: the count comes a moment later.
    if (m_tickGate.isBusy()) {
        // The retry uses the longer timer even when the zero-delay one fired: with no delay it
        // would come back at every turn of the event loop until the message box is closed.
        m_basketTimer.start();
        return;
    }
    // Held until the function returns, so a message box opened by the count keeps the campaign
    // blink waiting and sends a further count to the retry above.
    const TickGate::Scope tick(m_tickGate);
    // One count answers both kinds of request. The timers are stopped before counting, not after,
    // so a request made during the count stays pending and gets its own.
    m_basketTimer.stop();
    m_basketChangeTimer.stop();
    const std::optional<QString> caption = m_windows ? m_windows->countBasket() : std::nullopt;
    // No caption means no new count: the button keeps its old text and basketCaptionChanged is not
    // emitted.
    if (!caption)
        return;
    m_buttons[int(Button::Basket)]->setText(*caption);
    Q_EMIT basketCaptionChanged(*caption);
}

void TB2BMain::blinkCampaign()
{
    // The repeating timer is left running, so the colour changes at the first tick after the gate
    // is free.
    if (m_tickGate.isBusy())
        return;
    m_campaignTimer.stop();
    m_campaignRed = !m_campaignRed;
    paintCampaignButton();
    // Restarts the timer stopped above with a full interval, but only if the window can still be
    // seen.
    updateCampaignBlink();
}

void TB2BMain::paintCampaignButton()
{
    // Red alternates with the theme module's default colour, and isCampaignHighlighted() reports
    // which of the two is showing.
    const QColor color = m_campaignRed ? QColor(Qt::red)
                                       : Widgets::Themes::campaignDefaultTextColor();
    // A palette, not a style sheet: re-setting a sheet every second repolishes the button.
    m_buttons[int(Button::Campaign)]->setPalette(Widgets::Themes::campaignButtonPalette(color));
}

} // namespace Shell
