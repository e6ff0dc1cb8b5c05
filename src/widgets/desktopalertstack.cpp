/*
 * Places new alerts in a column at the bottom right of the owner's screen, each above the highest
 * one still visible. The list holds guarded pointers, since alerts delete themselves after
 * closing; popUp() first drops the null ones.
 */
#include "desktopalertstack.h"

#include <QGuiApplication>
#include <QScreen>

namespace Widgets {

namespace {
// Distance from the screen's edges and between alerts.
constexpr int Margin = 12;
} // namespace

DesktopAlertStack::DesktopAlertStack(QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{}

DesktopAlert *DesktopAlertStack::popUp(const QString &header,
                                       const QString &text,
                                       const QPixmap &picture)
{
    m_alerts.removeIf([](const QPointer<DesktopAlert> &gone) { return gone.isNull(); });
    auto *alert = new DesktopAlert(header, text, picture, m_owner);
    alert->setDisplayTime(m_displayTime);
    alert->setFadeTime(m_fadeTime);

    const QScreen *screen = m_owner && m_owner->screen() ? m_owner->screen()
                                                         : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Above the alerts still showing.
    int bottom = available.bottom() - Margin;
    // Space freed lower down is not reused while a higher alert shows. With available bottom 767
    // and heights of 68, the first alert covers rows 688 to 755 and the second 609 to 676.
    for (const DesktopAlert *shown : alerts())
        bottom = qMin(bottom, shown->geometry().top() - Margin);
    const QPoint topLeft(available.right() - Margin - alert->width() + 1,
                         qMax(available.top(), bottom - alert->height() + 1));
    m_alerts.append(alert);
    alert->popUp(topLeft);
    return alert;
}

QList<DesktopAlert *> DesktopAlertStack::alerts() const
{
    QList<DesktopAlert *> showing;
    for (const QPointer<DesktopAlert> &alert : m_alerts) {
        // A closed alert can still exist until its deferred deletion, so visibility is checked
        // too.
        if (alert && alert->isVisible())
            showing << alert.data();
    }
    return showing;
}

} // namespace Widgets
