#pragma once

#include "productrow.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
class WorkerConnection;
} // namespace Data

namespace Catalogue {

// The search window's advertisement pictures: read once from REKLAM_MEDIA (off the window
// thread), then cycled one step every ten seconds. A step after the last picture only finds the
// end, so the last picture stays two periods: A, B, C, C, A, B, C, C ...
class AdvertisementPictures
{
public:
    struct Advertisement
    {
        int id = 0;        // REKLAM_MEDIA.ID, the chosen advertisement once clicked
        int productId = 0; // STOKID
        QByteArray picture;
    };

    // Every picture stays in memory while the window lives: a larger one is left out (logged),
    // its advertisement with it.
    static constexpr qsizetype MaxPictureBytes = 8 * 1024 * 1024;

    static const QString &query(); // "select * FROM REKLAM_MEDIA"
    // On the worker: every advertisement with its picture, on a connection of its own.
    static bool read(const Data::WorkerConnection &connection,
                     QList<Advertisement> &advertisements,
                     QString &error);

    bool isLoaded() const { return m_loaded; }
    // The first rotation step, with what the worker read.
    void load(const QList<Advertisement> &advertisements);
    // A later rotation step.
    void step();
    // The advertisement on show; none before loading or when the table is empty.
    std::optional<Advertisement> current() const;

    // Opens "reklamsearch;1" on reklamurun for the advertised product. `pricedFor` goes to
    // @carigrupid as each caller passes it (the search window the customer's ID, the main
    // window's column the customer's OZELGRUP5); a null value passes NULL. The advertised
    // product as the detail window takes it; empty when there is no such row (nothing happens
    // then) or the call failed (shown).
    static ProductRow findProduct(Common::Dialogs &dialogs,
                                  Data::TDM &dm,
                                  const QVariant &pricedFor,
                                  int productId);

private:
    QList<Advertisement> m_advertisements;
    int m_current = -1;
    bool m_atEnd = false;
    bool m_loaded = false;
};

} // namespace Catalogue
