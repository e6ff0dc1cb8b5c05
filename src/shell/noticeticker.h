#pragma once

#include "advertisements.h"
#include "notices.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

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
} // namespace Widgets

namespace Shell {

// One tick at a time across the main window's timers: a tick may wait on a message box, and the
// others keep off until it ends.
class TickGate
{
public:
    bool isBusy() const { return m_busy; }

    // Marks a tick as running for as long as it lasts.
    class Scope
    {
    public:
        explicit Scope(TickGate &gate)
            : m_gate(gate)
        {
            m_gate.m_busy = true;
        }
        ~Scope() { m_gate.m_busy = false; }
        Q_DISABLE_COPY_MOVE(Scope)

    private:
        TickGate &m_gate;
    };

private:
    bool m_busy = false;
};

// The distributor's notices in the main window, on their timers: the advertisement column
// (read, scrolled, reloaded, a click opens the product), the announcement strip and the reply
// alerts. The column runs from construction, behind the login; the announcement and the reply
// check start with start().
class NoticeTicker : public QObject
{
    Q_OBJECT
public:
    enum class Timer { AdvertisementScroll, AdvertisementReload, Announcement, ReplyCheck };

    // `column` holds the advertisement panels; `strip` shows the announcement; the alerts pop up
    // over `alertParent`.
    NoticeTicker(Common::Dialogs &dialogs,
                 Data::TDM &dm,
                 const QString &pictureFolder,
                 QWidget &column,
                 Widgets::Marquee &strip,
                 QWidget &alertParent,
                 TickGate &gate,
                 QObject *parent = nullptr);
    ~NoticeTicker() override;

    // Takes the reply count seen so far and starts the announcement and the reply check.
    void start();
    // The number of answered messages last seen.
    int seenReplies() const { return m_seenReplies; }

    // What a click on an advertisement of the column opens: the advertised product's detail.
    void setOpenProduct(std::function<void(int productId)> open);
    // The banner window's picture.
    std::optional<QImage> bannerPicture();

    QTimer &timer(Timer which);
    // Whether the column scrolls now: it has panels and can be seen (not covered by a page,
    // its window neither hidden nor minimised). It rests otherwise and goes on where it was.
    bool isColumnScrolling() const { return m_scrollTimer.isActive(); }
    // The panels of the column in creation order; each is named "stok" + STOKID.
    QList<Widgets::PicturePanel *> advertisementPanels() const { return m_panels; }
    Widgets::DesktopAlertStack *alerts() const { return m_alerts; }

public Q_SLOTS:
    // The ticks of the timers.
    void reloadAdvertisements();
    void scrollAdvertisements();
    void refreshAnnouncement();
    void checkReplies();
    // A click on the picture of an advertisement of the column.
    void openAdvertisement(int productId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void removeAdvertisementPanels();
    bool isColumnSeen() const;
    // Starts or stops the scroll as the column can be seen; run after anything that may cover
    // or uncover it.
    void updateScrolling();
    void scheduleScrollingUpdate();

    Advertisements m_advertisements;
    Notices m_notices;
    QWidget &m_column;
    Widgets::Marquee &m_strip;
    int m_seenReplies = 0; // answered messages last seen; a reply alert is for more than these
    TickGate &m_gate;
    std::function<void(int productId)> m_openProduct;
    QList<Widgets::PicturePanel *> m_panels;
    Widgets::DesktopAlertStack *m_alerts = nullptr;
    QTimer m_scrollTimer;
    QTimer m_reloadTimer;
    QTimer m_announcementTimer;
    QTimer m_replyTimer;
    bool m_scrollingUpdateScheduled = false;
};

} // namespace Shell
