#pragma once

#include "desktopalert.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>

class QPixmap;

namespace Widgets {

// Raises desktop alerts at the bottom right corner of the screen, each new one above those
// still showing.
class DesktopAlertStack : public QObject
{
    Q_OBJECT
public:
    // owner: the window the alerts belong to (they close with it).
    explicit DesktopAlertStack(QWidget *owner);

    DesktopAlert *popUp(const QString &header, const QString &text, const QPixmap &picture);
    // The alerts showing now, oldest first.
    QList<DesktopAlert *> alerts() const;

    void setDisplayTime(std::chrono::milliseconds time) { m_displayTime = time; }
    void setFadeTime(std::chrono::milliseconds time) { m_fadeTime = time; }

private:
    QWidget *m_owner;
    QList<QPointer<DesktopAlert>> m_alerts;
    std::chrono::milliseconds m_displayTime = DesktopAlert::DefaultDisplayTime;
    std::chrono::milliseconds m_fadeTime = DesktopAlert::DefaultFadeTime;
};

} // namespace Widgets
