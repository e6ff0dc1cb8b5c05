/*
 * Reads the advertisement table into memory and then keeps a position in that list. The static
 * read() touches no member, so it can run on a worker; its result enters the object through
 * load(), after which step() moves the position and current() returns the entry there.
 * findProduct() stands apart from this cycle and fetches the product row that belongs to an
 * advertisement.
 */
#include "advertisementpictures.h"

#include "data/dataset.h"
#include "data/errorreport.h"
#include "data/tdm.h"
#include "data/workerconnection.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace Catalogue {

namespace {

Q_LOGGING_CATEGORY(lcAdvertisements, "dealer.catalogue.advertisements")

int fieldIndex(const QStringList &fields, const QString &name)
{
    // Ignores case, so the capitals of the column names in the database don't matter. A missing
    // column gives -1, which the reader turns into 0 or an empty picture.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

const QString &AdvertisementPictures::query()
{
    static const QString text = u"select * FROM REKLAM_MEDIA"_s;
    return text;
}

bool AdvertisementPictures::read(const Data::WorkerConnection &connection,
                                 QList<Advertisement> &advertisements,
                                 QString &error)
{
    QList<Advertisement> read;
    // The query is a "select *", so the column positions are known only from the result: they are
    // looked up at the first row and reused for the others.
    bool named = false;
    int id = -1;
    int product = -1;
    int picture = -1;
    const auto take = [&](const QStringList &fields, const QVariantList &values) {
        if (!named) {
            named = true;
            id = fieldIndex(fields, u"ID"_s);
            product = fieldIndex(fields, u"STOKID"_s);
            picture = fieldIndex(fields, u"PICTURE"_s);
        }
        Advertisement advertisement{id >= 0 ? values.at(id).toInt() : 0,
                                    product >= 0 ? values.at(product).toInt() : 0,
                                    picture >= 0 ? values.at(picture).toByteArray() : QByteArray()};
        // A picture of exactly 8388608 bytes is kept; one byte more leaves the row out and reading
        // goes on with the next.
        if (advertisement.picture.size() > MaxPictureBytes) {
            // Runs on the worker: the log, never a window.
            qCWarning(lcAdvertisements).noquote()
                << "advertisement" << advertisement.id << "left out: its picture has"
                << advertisement.picture.size() << "bytes, above the limit of" << MaxPictureBytes;
            return;
        }
        read << std::move(advertisement);
    };
    Common::Error failure;
    if (!connection.read(query(), take, failure)) {
        error = failure.text;
        return false;
    }
    // Handed over only after the whole read succeeded; on failure the caller's list stays as it
    // was and just the error text is set.
    advertisements = std::move(read);
    return true;
}

void AdvertisementPictures::load(const QList<Advertisement> &advertisements)
{
    m_advertisements = advertisements;
    // Set for an empty list too, so isLoaded() means that the read is done, not that there is
    // something to show.
    m_loaded = true;
    m_atEnd = false;
    m_current = m_advertisements.isEmpty() ? -1 : 0;
}

void AdvertisementPictures::step()
{
    if (m_advertisements.isEmpty())
        return;
    // With three pictures the index goes 0, 1, 2; the next step only sets m_atEnd and stays at 2,
    // and the one after returns to 0. A single picture stays at 0 throughout.
    if (m_atEnd) {
        m_current = 0;
        m_atEnd = false;
    } else if (m_current + 1 < m_advertisements.size()) {
        ++m_current;
    } else {
        m_atEnd = true; // the last one stays for this period too
    }
}

std::optional<AdvertisementPictures::Advertisement> AdvertisementPictures::current() const
{
    if (m_current < 0 || m_current >= m_advertisements.size())
        return std::nullopt;
    return m_advertisements.at(m_current);
}

ProductRow AdvertisementPictures::findProduct(Common::Dialogs &dialogs,
                                              Data::TDM &dm,
                                              const QVariant &pricedFor,
                                              int productId)
{
    Data::Dataset &product = *dm.reklamurun;
    product.close();
    // Without a price group the parameter is a null that still carries the int type, rather than
    // 0, which would be an actual value.
    product.setParam(u"@carigrupid"_s,
                     pricedFor.isValid() && !pricedFor.isNull()
                         ? QVariant(pricedFor.toInt())
                         : QVariant(QMetaType::fromType<int>()));
    product.setParam(u"@SFIELD"_s, productId);
    if (!Data::openOrReport(product, dialogs))
        return {};
    product.first();
    return ProductRow::currentOf(product);
}

} // namespace Catalogue
