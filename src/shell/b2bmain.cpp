#include "b2bmain.h"

#include "aboutbox.h"
#include "fbanner.h"
#include "noticeconstants.h"
#include "shellconstants.h"
#include "statuspanel.h"
#include "workarea.h"

#include "account/bankahesap.h"
#include "account/extreform.h"
#include "catalogue/firsatform.h"
#include "catalogue/searchform.h"
#include "common/dialogs.h"
#include "data/tdm.h"
#include "messages/onerisikayet.h"
#include "orders/basketform.h"
#include "orders/myordersform.h"
#include "platform/capslock.h"
#include "widgets/desktopalertstack.h"
#include "widgets/marquee.h"
#include "widgets/panelbutton.h"
#include "widgets/panelstatusbar.h"
#include "widgets/pictures.h"
#include "widgets/picturepanel.h"
#include "widgets/themedpanel.h"
#include "widgets/themes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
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

template<typename T, typename Make>
T *once(QPointer<T> &instance, Make make)
{
    if (!instance)
        instance = make();
    return instance;
}

// Marks a timer's tick as running for as long as it lasts.
class TickScope
{
public:
    explicit TickScope(bool &running) : m_running(running) { m_running = true; }
    ~TickScope() { m_running = false; }
    Q_DISABLE_COPY_MOVE(TickScope)

private:
    bool &m_running;
};

constexpr int AlertPictureSize = 48;

} // namespace

TB2BMain::TB2BMain(Common::Dialogs &dialogs, Data::TDM &dm, const QString &programFolder,
                   QWidget *parent)
    : QMainWindow(parent)
    , m_dialogs(dialogs)
    , m_dm(dm)
    , m_basketCounter(dialogs, dm)
    , m_programFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
    , m_advertisements(dialogs, dm, tempFolder())
    , m_notices(dialogs, dm)
{
    Widgets::Themes::apply(Widgets::Themes::defaultName());
    buildWindow();
    setDefaultWindows();

    // Part codes are typed in upper case.
    Platform::CapsLock::switchOnAtStart();
    QDir(m_programFolder).mkpath(QLatin1StringView(TempFolderName));

    m_basketTimer.setSingleShot(true);
    m_basketTimer.setInterval(BasketCounterDelay);
    connect(&m_basketTimer, &QTimer::timeout, this, &TB2BMain::countBasket);

    m_campaignTimer.setInterval(CampaignBlinkInterval);
    connect(&m_campaignTimer, &QTimer::timeout, this, &TB2BMain::blinkCampaign);
    m_campaignTimer.start();

    // The advertisement column runs from the start, behind the login; the announcement and the
    // reply check start with the first showing.
    m_advertisementReloadTimer.setInterval(AdvertisementFirstReload);
    connect(&m_advertisementReloadTimer, &QTimer::timeout, this, &TB2BMain::reloadAdvertisements);
    m_advertisementReloadTimer.start();
    m_advertisementScrollTimer.setInterval(AdvertisementScrollInterval);
    connect(&m_advertisementScrollTimer, &QTimer::timeout, this, &TB2BMain::scrollAdvertisements);
    m_announcementTimer.setInterval(AnnouncementFirstRefresh);
    connect(&m_announcementTimer, &QTimer::timeout, this, &TB2BMain::refreshAnnouncement);
    m_replyTimer.setInterval(ReplyCheckInterval);
    connect(&m_replyTimer, &QTimer::timeout, this, &TB2BMain::checkReplies);
    m_alerts = new Widgets::DesktopAlertStack(this);

    // Reaches the window before whichever control has the focus.
    auto *statementKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F11), this);
    statementKey->setContext(Qt::WindowShortcut);
    connect(statementKey, &QShortcut::activated, this, &TB2BMain::openStatementByKey);
}

TB2BMain::~TB2BMain() = default;

void TB2BMain::buildWindow()
{
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *strip = new Widgets::ThemedPanel(Widgets::Themes::Panel::Strip, Qt::BottomEdge, central);
    strip->setMinimumHeight(fontMetrics().height() + 8);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 1);   // above the border line
    m_announcementStrip = new Widgets::Marquee(strip);
    m_announcementStrip->setObjectName(u"announcementStrip"_s);
    m_announcementStrip->setContentsMargins(AnnouncementPaddingX, AnnouncementPaddingY,
                                            AnnouncementPaddingX, AnnouncementPaddingY);
    stripLayout->addWidget(m_announcementStrip);
    column->addWidget(strip);

    auto *toolbar = new Widgets::ThemedPanel(Widgets::Themes::Panel::Bar, Qt::BottomEdge, central);
    toolbar->setObjectName(u"b2bToolbar"_s);
    auto *toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(4, 3, 4, 3);
    toolbarLayout->setSpacing(2);
    addButton(Button::CustomerSelection, u"Cari Seçimi"_s, toolbar)->hide();
    toolbarLayout->addWidget(m_buttons[int(Button::CustomerSelection)]);

    m_buttonRow = new QWidget(toolbar);
    auto *rowLayout = new QHBoxLayout(m_buttonRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(2);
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
    rowLayout->addStretch(1);
    rowLayout->addWidget(addButton(Button::Exit, u"Çıkış"_s, m_buttonRow));
    toolbarLayout->addWidget(m_buttonRow, 1);
    column->addWidget(toolbar);

    // The payment flow is built in but not offered in this layout.
    m_buttons[int(Button::VirtualPos)]->hide();

    // "Kampanya" keeps the default look whatever the theme, and blinks.
    auto *campaign = static_cast<Widgets::PanelButton *>(m_buttons[int(Button::Campaign)]);
    campaign->setObjectName(u"campaignButton"_s);
    campaign->setRestingBackground(true);
    paintCampaignButton();

    m_workArea = new WorkArea(central);
    column->addWidget(m_workArea, 1);
    connect(m_workArea, &WorkArea::resized, this, [this] {
        if (!isMinimized())
            fitPages();
    });
    setCentralWidget(central);

    auto *bar = new Widgets::PanelStatusBar(this);
    setStatusBar(bar);
    bar->setSizeGripEnabled(false);
    for (auto &panel : m_statusPanels)
        panel = new StatusPanel(bar);
    m_statusPanels[0]->setFixedWidth(CustomerCodePanelWidth);
    m_statusPanels[1]->setFixedWidth(CustomerNamePanelWidth);
    bar->addWidget(m_statusPanels[0]);
    bar->addWidget(m_statusPanels[1]);
    bar->addWidget(m_statusPanels[2], 1);

    connect(m_buttons[int(Button::CustomerSelection)], &QToolButton::clicked, this, &TB2BMain::selectCustomer);
    connect(m_buttons[int(Button::Search)], &QToolButton::clicked, this, &TB2BMain::openProductSearch);
    connect(m_buttons[int(Button::Campaign)], &QToolButton::clicked, this, &TB2BMain::openDeals);
    connect(m_buttons[int(Button::Basket)], &QToolButton::clicked, this, &TB2BMain::openBasket);
    connect(m_buttons[int(Button::Statement)], &QToolButton::clicked, this, &TB2BMain::openStatement);
    connect(m_buttons[int(Button::BankAccounts)], &QToolButton::clicked, this, &TB2BMain::openBankAccounts);
    connect(m_buttons[int(Button::VirtualPos)], &QToolButton::clicked, this, &TB2BMain::startVirtualPos);
    connect(m_buttons[int(Button::MyOrders)], &QToolButton::clicked, this, &TB2BMain::openMyOrders);
    connect(m_buttons[int(Button::Suggestions)], &QToolButton::clicked, this, &TB2BMain::openSuggestions);
    connect(m_buttons[int(Button::About)], &QToolButton::clicked, this, &TB2BMain::openAbout);
    connect(m_buttons[int(Button::Themes)], &QToolButton::clicked, this, &TB2BMain::openThemes);
    connect(m_buttons[int(Button::Exit)], &QToolButton::clicked, this, &TB2BMain::confirmExit);
}

QToolButton *TB2BMain::addButton(Button which, const QString &caption, QWidget *row)
{
    using Icon = Widgets::Pictures::Icon;
    static constexpr Icon Icons[ButtonCount] = {
        Icon::CustomerSelection, Icon::Search, Icon::Campaign, Icon::Basket, Icon::Statement,
        Icon::BankAccounts, Icon::VirtualPos, Icon::MyOrders, Icon::Suggestions, Icon::About,
        Icon::Themes, Icon::Exit,
    };
    auto *button = new Widgets::PanelButton(row);
    button->setText(caption);
    button->setIcon(Widgets::Pictures::icon(Icons[int(which)]));
    button->setIconSize(QSize(ToolbarIconSize, ToolbarIconSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumWidth(ToolbarButtonMinimumWidth);
    m_buttons[int(which)] = button;
    return button;
}

void TB2BMain::setDefaultWindows()
{
    m_windows.search = [this] { return new Catalogue::TSearchForm(m_dialogs, m_dm, this); };
    m_windows.deals = [this] { return new Catalogue::TFirsatForm(m_dialogs, m_dm); };
    m_windows.basket = [this] { return new Orders::TBasketForm(m_dialogs, m_dm, this); };
    m_windows.statement = [] { return new Account::TExtreForm; };
    m_windows.myOrders = [this] { return new Orders::TMyOrdersForm(m_dialogs, m_dm); };
    m_windows.bankAccounts = [this] {
        return once(m_bankAccounts, [this] { return new Account::TBankaHesap(this); });
    };
    m_windows.suggestions = [this] {
        return once(m_suggestions, [this] { return new Messages::TOneriSikayet(m_dialogs, m_dm, this); });
    };
    m_windows.about = [this] { return once(m_about, [this] { return new TAboutBox(this); }); };
    m_windows.banner = [this] { return once(m_banner, [this] { return new TFBanner(this); }); };
}

// --- Shell::IMainShell ---------------------------------------------------------------------

void TB2BMain::setShellCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TB2BMain::showShell()
{
    // Without a window manager (or before it answers) maximising does nothing: start at the
    // screen's available size so the work area is never squeezed to nothing.
    if (const QScreen *screen = this->screen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

void TB2BMain::openProductSearch()
{
    // "Visible" means shown in the work area, whether or not the main window itself is shown
    // yet. A search window that was hidden is replaced, and the old one goes.
    if (!m_search || m_search->isHidden()) {
        if (m_search)
            m_search->deleteLater();
        m_search = m_windows.search();
    }
    if (m_search->parentWidget() != m_workArea)
        m_search->setParent(m_workArea);
    m_search->resize(m_workArea->size());
    m_search->setBasketCaption(m_buttons[int(Button::Basket)]->text());
    m_search->show();
    m_search->raise();
    m_search->startAdvertisementWorker();
}

void TB2BMain::setButtonRowEnabled(bool enabled)
{
    m_buttonRow->setEnabled(enabled);
}

void TB2BMain::setSuggestionsEnabled(bool enabled)
{
    m_buttons[int(Button::Suggestions)]->setEnabled(enabled);
}

void TB2BMain::setCustomerSelectionVisible(bool visible)
{
    m_buttons[int(Button::CustomerSelection)]->setVisible(visible);
}

bool TB2BMain::isCustomerSelectionVisible() const
{
    return !m_buttons[int(Button::CustomerSelection)]->isHidden();
}

void TB2BMain::setStatusTexts(const QString &code, const QString &name, const QString &balance)
{
    m_statusPanels[0]->setText(code);
    m_statusPanels[1]->setText(name);
    m_statusPanels[2]->setText(balance);
}

void TB2BMain::startBasketCounter()
{
    m_basketTimer.start();
}

void TB2BMain::refreshBasketCounter()
{
    countBasket();
}

void TB2BMain::showBanner()
{
    TFBanner *banner = m_windows.banner ? m_windows.banner() : nullptr;
    if (!banner)
        return;
    const std::optional<QImage> picture = m_notices.bannerPicture();
    if (!picture)
        return;
    banner->setPicture(*picture);
    banner->show();
    banner->raise();
}

// --- accessors ---------------------------------------------------------------------------

void TB2BMain::setProductDetail(Catalogue::OpenProductDetail open)
{
    m_openDetail = std::move(open);
}

QTimer &TB2BMain::noticeTimer(NoticeTimer which)
{
    switch (which) {
    case NoticeTimer::AdvertisementScroll:
        return m_advertisementScrollTimer;
    case NoticeTimer::AdvertisementReload:
        return m_advertisementReloadTimer;
    case NoticeTimer::Announcement:
        return m_announcementTimer;
    case NoticeTimer::ReplyCheck:
        break;
    }
    return m_replyTimer;
}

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
    if (which == Page::Search)
        return m_search;
    return m_pages[int(which)];
}

Catalogue::TSearchForm *TB2BMain::searchForm() const
{
    return m_search;
}

QString TB2BMain::statusText(int panel) const
{
    return panel >= 0 && panel < int(m_statusPanels.size()) ? m_statusPanels[panel]->text() : QString();
}

// --- buttons -----------------------------------------------------------------------------

QWidget *TB2BMain::openPage(Page page, const std::function<QWidget *()> &create, bool fitToWorkArea)
{
    // The page it replaces goes, shown or not.
    QPointer<QWidget> &current = m_pages[int(page)];
    if (current) {
        current->hide();
        current->deleteLater();
    }
    QWidget *window = create();
    current = window;
    window->setParent(m_workArea);
    if (fitToWorkArea)
        window->resize(m_workArea->size());
    window->show();
    window->raise();
    return window;
}

void TB2BMain::openDeals()
{
    openPage(Page::Deals, m_windows.deals, true);
}

void TB2BMain::openBasket()
{
    openPage(Page::Basket, m_windows.basket, true);
}

void TB2BMain::openStatement()
{
    openPage(Page::Statement, m_windows.statement, true);
}

void TB2BMain::openMyOrders()
{
    openPage(Page::MyOrders, m_windows.myOrders, true);
}

void TB2BMain::openStatementByKey()
{
    openPage(Page::Statement, m_windows.statement, false);
}

void TB2BMain::openBankAccounts()
{
    if (QDialog *window = m_windows.bankAccounts ? m_windows.bankAccounts() : nullptr)
        window->exec();
}

void TB2BMain::openSuggestions()
{
    if (QDialog *window = m_windows.suggestions ? m_windows.suggestions() : nullptr)
        window->exec();
}

void TB2BMain::openAbout()
{
    if (QDialog *window = m_windows.about ? m_windows.about() : nullptr)
        window->exec();
}

void TB2BMain::openThemes()
{
    if (QDialog *window = m_windows.themes ? m_windows.themes() : nullptr)
        window->exec();
}

void TB2BMain::selectCustomer()
{
    if (m_windows.selectCustomer)
        m_windows.selectCustomer();
}

void TB2BMain::startVirtualPos()
{
    if (m_windows.virtualPos)
        m_windows.virtualPos();
}

void TB2BMain::confirmExit()
{
    if (m_dialogs.question(u"Program Kapatılıyor Onaylıyor musunuz?"_s, u"Onay Penceresi"_s,
                           Common::Dialogs::Icon::None, Common::Dialogs::Buttons::YesNo)
        == Common::Dialogs::Button::Yes) {
        requestTerminate();
    }
}

void TB2BMain::requestTerminate()
{
    m_terminating = true;
    Q_EMIT terminateRequested();
}

// --- window events -----------------------------------------------------------------------

void TB2BMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Shown by the login; a window restored from the task bar is not a new showing.
    if (!event->spontaneous() && !m_noticesStarted) {
        m_noticesStarted = true;
        startNotices();
    }
    m_workArea->setPicture(m_headerPicture.isNull() ? Widgets::Pictures::header() : m_headerPicture);
}

void TB2BMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Sizes that changed while minimised are caught up on restoring.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        fitPages();
}

void TB2BMain::closeEvent(QCloseEvent *event)
{
    // Only the close box comes here on its own; the other ways out have already asked to end
    // the program and leave caps lock as it is.
    if (!m_terminating && isVisible()) {
        Platform::CapsLock::switchOffAtClose();
        requestTerminate();
    }
    event->accept();
}

void TB2BMain::fitPages()
{
    for (int i = 0; i < PageCount; ++i) {
        QWidget *window = page(Page(i));
        if (window && !window->isHidden())
            window->resize(m_workArea->size());
    }
}

// --- timers ------------------------------------------------------------------------------

void TB2BMain::countBasket()
{
    // Not while another tick waits on its message box: the count comes a moment later.
    if (m_inTick) {
        m_basketTimer.start();
        return;
    }
    const TickScope tick(m_inTick);
    m_basketTimer.stop();
    const std::optional<int> count = m_basketCounter.count();
    if (!count)
        return;
    const QString caption = Orders::BasketCounter::caption(*count);
    m_buttons[int(Button::Basket)]->setText(caption);
    if (m_search && !m_search->isHidden())
        m_search->setBasketCaption(caption);
}

void TB2BMain::blinkCampaign()
{
    if (m_inTick)
        return;
    m_campaignTimer.stop();
    m_campaignRed = !m_campaignRed;
    paintCampaignButton();
    m_campaignTimer.start();
}

void TB2BMain::paintCampaignButton()
{
    const QColor color = m_campaignRed ? QColor(Qt::red) : Widgets::Themes::campaignDefaultTextColor();
    // A palette, not a style sheet: re-setting a sheet every second repolishes the button.
    m_buttons[int(Button::Campaign)]->setPalette(Widgets::Themes::campaignButtonPalette(color));
}

// --- notices -----------------------------------------------------------------------------

void TB2BMain::startNotices()
{
    // A failure to count (a representative has no user row) ends the reply checks at once.
    if (m_notices.takeReplyCount(cevapsayi))
        m_replyTimer.start();
    m_announcementTimer.start();
}

// A tick that finds another one running, or nothing to read from yet, does nothing: its timer
// runs on and it comes again at the next timeout.
void TB2BMain::reloadAdvertisements()
{
    if (m_inTick || !m_advertisements.canRead())
        return;
    const TickScope tick(m_inTick);
    m_advertisementReloadTimer.setInterval(AdvertisementReloadInterval);
    removeAdvertisementPanels();
    const Advertisements::Reading reading = m_advertisements.read();
    QWidget *column = advertisementColumn();
    int k = 0;
    for (const Advertisement &advertisement : reading.advertisements) {
        ++k;
        auto *panel = new Widgets::PicturePanel(
            advertisement.picture, advertisement.caption,
            QSize(AdvertisementPanelWidth, AdvertisementPanelHeight), AdvertisementPictureHeight,
            AdvertisementCaptionPointSize, column);
        panel->setObjectName(u"stok"_s + QString::number(advertisement.productId));
        // Below the visible column, one under the other.
        panel->move(AdvertisementPanelLeft, column->height() + k * AdvertisementPanelHeight);
        panel->show();
        // Queued: the detail window is modal, and a reload meanwhile may remove this panel.
        const int productId = advertisement.productId;
        connect(panel, &Widgets::PicturePanel::pictureClicked, this,
                [this, productId] { openAdvertisement(productId); }, Qt::QueuedConnection);
        m_advertisementPanels.append(panel);
    }
    // The panels made before a picture that failed still go round.
    m_advertisementScrollTimer.start();
}

void TB2BMain::removeAdvertisementPanels()
{
    for (Widgets::PicturePanel *panel : std::as_const(m_advertisementPanels)) {
        panel->hide();
        panel->deleteLater();
    }
    m_advertisementPanels.clear();
}

void TB2BMain::scrollAdvertisements()
{
    if (m_inTick || m_advertisementPanels.isEmpty())
        return;
    const TickScope tick(m_inTick);
    QList<int> tops;
    tops.reserve(m_advertisementPanels.size());
    for (const Widgets::PicturePanel *panel : std::as_const(m_advertisementPanels))
        tops << panel->y();
    Advertisements::scroll(tops, AdvertisementPanelHeight,
                           advertisementColumn()->y() - AdvertisementWrapDistance);
    for (qsizetype i = 0; i < tops.size(); ++i)
        m_advertisementPanels[i]->move(AdvertisementPanelLeft, tops[i]);
}

void TB2BMain::openAdvertisement(int productId)
{
    // The column's click leaves resmid alone: that is the search window's advertisement.
    if (!m_advertisements.findProduct(productId))
        return;
    if (m_openDetail)
        m_openDetail(Catalogue::DetailOrigin::Advertisement, *m_dm.reklamurun);
}

void TB2BMain::refreshAnnouncement()
{
    if (m_inTick || !m_notices.canRead())
        return;
    const TickScope tick(m_inTick);
    m_announcementTimer.stop();
    const Notices::AnnouncementRead read = m_notices.announcement();
    // A failure was shown and ends the refreshes, as any failing handler ends.
    if (read.failed)
        return;
    // An equal text is left alone, or the strip would start again from its right edge.
    if (read.text && (!m_announcementStrip->hasItem() || m_announcementStrip->text() != *read.text))
        m_announcementStrip->setText(*read.text);
    m_announcementTimer.setInterval(AnnouncementInterval);
    m_announcementTimer.start();
}

void TB2BMain::checkReplies()
{
    if (m_inTick)
        return;
    const TickScope tick(m_inTick);
    m_replyTimer.stop();
    switch (m_notices.checkReplies(cevapsayi)) {
    case Notices::ReplyCheck::Failed:
        // Silently, and for the rest of the run.
        return;
    case Notices::ReplyCheck::NewReply:
        m_alerts->popUp(QString::fromUtf16(ReplyAlertHeader), QString::fromUtf16(ReplyAlertText),
                        Widgets::Pictures::icon(Widgets::Pictures::Icon::Suggestions)
                            .pixmap(AlertPictureSize, AlertPictureSize));
        break;
    case Notices::ReplyCheck::NoNewReply:
        break;
    }
    m_replyTimer.start();
}

} // namespace Shell
