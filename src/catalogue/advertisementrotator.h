#pragma once

#include "advertisementpictures.h"

#include <QObject>
#include <QPixmap>
#include <QTimer>

#include <chrono>

namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}

namespace Catalogue {

// The search window's advertisement pictures in motion: read once off the window thread, on a
// connection of their own, then one rotation step every ten seconds; each step hands the picture
// to show. A read still running when the rotator goes is stopped within its bound.
class AdvertisementRotator : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds Period{10000};

    AdvertisementRotator(Common::Dialogs &dialogs, Data::TDM &dm, QObject *parent = nullptr);
    ~AdvertisementRotator() override;

    // Starts the cycle; nothing happens while it already runs (reading or waiting to step).
    void start();
    // One rotation step: the first reads the pictures, each later one moves on. The timer
    // runs it again.
    void step();

    const AdvertisementPictures &pictures() const { return m_pictures; }
    bool isReading() const { return m_reading; }
    const QTimer &timer() const { return m_timer; }

Q_SIGNALS:
    // The picture to show now; a null one when there is none.
    void pictureChanged(const QPixmap &picture);

private:
    void show();

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    AdvertisementPictures m_pictures;
    QTimer m_timer;
    bool m_reading = false;
};

} // namespace Catalogue
