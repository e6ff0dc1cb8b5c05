#include "advertisementrotator.h"

#include "common/dialogs.h"
#include "data/tdm.h"
#include "data/workerread.h"

#include <memory>

namespace Catalogue {

namespace {

struct Reading
{
    bool ok = false;
    QList<AdvertisementPictures::Advertisement> advertisements;
    QString error;
};

} // namespace

AdvertisementRotator::AdvertisementRotator(Common::Dialogs &dialogs, Data::TDM &dm, QObject *parent)
    : QObject(parent)
    , m_dialogs(dialogs)
    , m_dm(dm)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(Period);
    connect(&m_timer, &QTimer::timeout, this, &AdvertisementRotator::step);
}

AdvertisementRotator::~AdvertisementRotator() = default;

void AdvertisementRotator::start()
{
    // The cycle runs as long as the rotator lives; only an idle one is started.
    if (m_reading || m_timer.isActive())
        return;
    step();
}

void AdvertisementRotator::show()
{
    const std::optional<AdvertisementPictures::Advertisement> shown = m_pictures.current();
    QPixmap picture;
    if (shown)
        picture.loadFromData(shown->picture);
    Q_EMIT pictureChanged(picture);
}

void AdvertisementRotator::step()
{
    m_timer.stop();
    if (m_pictures.isLoaded()) {
        m_pictures.step();
        show();
        m_timer.start();
        return;
    }
    if (!m_dm.isConnected())
        return;
    // Every picture comes over the network at once: read off the window thread, on a
    // connection of its own; the rest happens back here.
    m_reading = true;
    // A child of the rotator: its end (the window's, the program's) stops it within its bound.
    auto *worker = new Data::WorkerRead(Data::WorkerConnection(m_dm), this);
    const auto reading = std::make_shared<Reading>();
    connect(worker, &Data::WorkerRead::finished, this, [this, worker, reading] {
        worker->deleteLater();
        m_reading = false;
        if (!reading->ok) {
            m_dialogs.error(reading->error);
            return;
        }
        m_pictures.load(reading->advertisements);
        show();
        m_timer.start();
    });
    worker->start([reading](const Data::WorkerConnection &connection) {
        reading->ok = AdvertisementPictures::read(connection,
                                                  reading->advertisements,
                                                  reading->error);
    });
}

} // namespace Catalogue
