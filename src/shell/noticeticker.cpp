#include "noticeticker.h"

#include "noticeconstants.h"

#include "widgets/desktopalertstack.h"
#include "widgets/marquee.h"
#include "widgets/picturepanel.h"
#include "widgets/pictures.h"

#include <QChildEvent>
#include <QEvent>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace Shell {

namespace {
constexpr int AlertPictureSize = 48;
}

NoticeTicker::NoticeTicker(Common::Dialogs &dialogs,
                           Data::TDM &dm,
                           const QString &pictureFolder,
                           QWidget &column,
                           Widgets::Marquee &strip,
                           QWidget &alertParent,
                           TickGate &gate,
                           QObject *parent)
    : QObject(parent)
    , m_advertisements(dialogs, dm, pictureFolder)
    , m_notices(dialogs, dm)
    , m_column(column)
    , m_strip(strip)
    , m_gate(gate)
    , m_alerts(new Widgets::DesktopAlertStack(&alertParent))
{
    // The advertisement column runs from the start, behind the login; the announcement and the
    // reply check start with the first showing.
    m_reloadTimer.setInterval(AdvertisementFirstReload);
    connect(&m_reloadTimer, &QTimer::timeout, this, &NoticeTicker::reloadAdvertisements);
    m_reloadTimer.start();
    m_scrollTimer.setInterval(AdvertisementScrollInterval);
    connect(&m_scrollTimer, &QTimer::timeout, this, &NoticeTicker::scrollAdvertisements);
    m_announcementTimer.setInterval(AnnouncementFirstRefresh);
    connect(&m_announcementTimer, &QTimer::timeout, this, &NoticeTicker::refreshAnnouncement);
    m_replyTimer.setInterval(ReplyCheckInterval);
    connect(&m_replyTimer, &QTimer::timeout, this, &NoticeTicker::checkReplies);

    // Whatever may cover or uncover the column: a page of the work area shown, hidden, moved or
    // resized, the window minimised, restored or hidden.
    m_column.installEventFilter(this);
    if (QWidget *area = m_column.parentWidget()) {
        area->installEventFilter(this);
        for (QObject *child : area->children())
            child->installEventFilter(this);
    }
    alertParent.window()->installEventFilter(this);
}

NoticeTicker::~NoticeTicker() = default;

void NoticeTicker::start()
{
    // A failure to count (a representative has no user row) ends the reply checks at once.
    if (m_notices.takeReplyCount(m_seenReplies))
        m_replyTimer.start();
    m_announcementTimer.start();
}

void NoticeTicker::setOpenProduct(std::function<void(int productId)> open)
{
    m_openProduct = std::move(open);
}

std::optional<QImage> NoticeTicker::bannerPicture()
{
    return m_notices.bannerPicture();
}

QTimer &NoticeTicker::timer(Timer which)
{
    switch (which) {
    case Timer::AdvertisementScroll:
        return m_scrollTimer;
    case Timer::AdvertisementReload:
        return m_reloadTimer;
    case Timer::Announcement:
        return m_announcementTimer;
    case Timer::ReplyCheck:
        break;
    }
    return m_replyTimer;
}

// A tick that finds another one running, or nothing to read from yet, does nothing: its timer
// runs on and it comes again at the next timeout.
void NoticeTicker::reloadAdvertisements()
{
    if (m_gate.isBusy() || !m_advertisements.canRead())
        return;
    const TickGate::Scope tick(m_gate);
    m_reloadTimer.setInterval(AdvertisementReloadInterval);
    removeAdvertisementPanels();
    const Advertisements::Reading reading = m_advertisements.read();
    int k = 0;
    for (const ColumnAdvertisement &advertisement : reading.advertisements) {
        ++k;
        auto *panel = new Widgets::PicturePanel(advertisement.picture,
                                                advertisement.caption,
                                                QSize(AdvertisementPanelWidth,
                                                      AdvertisementPanelHeight),
                                                AdvertisementPictureHeight,
                                                AdvertisementCaptionPointSize,
                                                &m_column);
        panel->setObjectName(u"stok"_s + QString::number(advertisement.productId));
        // Below the visible column, one under the other.
        panel->move(AdvertisementPanelLeft, m_column.height() + k * AdvertisementPanelHeight);
        panel->show();
        // Queued: the detail window is modal, and a reload meanwhile may remove this panel.
        const int productId = advertisement.productId;
        connect(
            panel,
            &Widgets::PicturePanel::pictureClicked,
            this,
            [this, productId] { openAdvertisement(productId); },
            Qt::QueuedConnection);
        m_panels.append(panel);
    }
    // The panels made before a picture that failed still go round.
    updateScrolling();
}

void NoticeTicker::removeAdvertisementPanels()
{
    for (Widgets::PicturePanel *panel : std::as_const(m_panels)) {
        panel->hide();
        panel->deleteLater();
    }
    m_panels.clear();
}

bool NoticeTicker::isColumnSeen() const
{
    const QWidget *window = m_column.window();
    // Siblings stacked above with a background of their own (the pages) take their part away.
    return m_column.isVisible() && !window->isMinimized() && !m_column.visibleRegion().isEmpty();
}

void NoticeTicker::updateScrolling()
{
    m_scrollingUpdateScheduled = false;
    if (!m_panels.isEmpty() && isColumnSeen())
        m_scrollTimer.start();
    else
        m_scrollTimer.stop();
}

void NoticeTicker::scheduleScrollingUpdate()
{
    // Once the geometry has settled, and once for a burst of events.
    if (m_scrollingUpdateScheduled)
        return;
    m_scrollingUpdateScheduled = true;
    QTimer::singleShot(0, this, &NoticeTicker::updateScrolling);
}

bool NoticeTicker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == m_column.parentWidget())
            static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
        scheduleScrollingUpdate();
        break;
    case QEvent::ChildRemoved:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
    case QEvent::WindowStateChange:
        scheduleScrollingUpdate();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void NoticeTicker::scrollAdvertisements()
{
    if (m_gate.isBusy() || m_panels.isEmpty())
        return;
    const TickGate::Scope tick(m_gate);
    QList<int> tops;
    tops.reserve(m_panels.size());
    for (const Widgets::PicturePanel *panel : std::as_const(m_panels))
        tops << panel->y();
    Advertisements::scroll(tops, AdvertisementPanelHeight, m_column.y() - AdvertisementWrapDistance);
    for (qsizetype i = 0; i < tops.size(); ++i)
        m_panels[i]->move(AdvertisementPanelLeft, tops[i]);
}

void NoticeTicker::openAdvertisement(int productId)
{
    if (m_openProduct)
        m_openProduct(productId);
}

void NoticeTicker::refreshAnnouncement()
{
    if (m_gate.isBusy() || !m_notices.canRead())
        return;
    const TickGate::Scope tick(m_gate);
    m_announcementTimer.stop();
    const Notices::AnnouncementRead read = m_notices.announcement();
    // A failure was shown and ends the refreshes, as any failing handler ends.
    if (read.failed)
        return;
    // An equal text is left alone, or the strip would start again from its right edge.
    if (read.text && (!m_strip.hasItem() || m_strip.text() != *read.text))
        m_strip.setText(*read.text);
    m_announcementTimer.setInterval(AnnouncementInterval);
    m_announcementTimer.start();
}

void NoticeTicker::checkReplies()
{
    if (m_gate.isBusy())
        return;
    const TickGate::Scope tick(m_gate);
    m_replyTimer.stop();
    switch (m_notices.checkReplies(m_seenReplies)) {
    case Notices::ReplyCheck::Failed:
        // Silently, and for the rest of the run.
        return;
    case Notices::ReplyCheck::NewReply:
        m_alerts->popUp(QString::fromUtf16(ReplyAlertHeader),
                        QString::fromUtf16(ReplyAlertText),
                        Widgets::Pictures::icon(Widgets::Pictures::Icon::Suggestions)
                            .pixmap(AlertPictureSize, AlertPictureSize));
        break;
    case Notices::ReplyCheck::NoNewReply:
        break;
    }
    m_replyTimer.start();
}

} // namespace Shell
