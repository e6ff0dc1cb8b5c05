#include "advertisementpictures.h"

#include "data/dataset.h"
#include "data/errorreport.h"
#include "data/tdm.h"
#include "data/workerread.h"

using namespace Qt::StringLiterals;

namespace Catalogue {

const QString &AdvertisementPictures::query()
{
    static const QString text = u"select * FROM REKLAM_MEDIA"_s;
    return text;
}

bool AdvertisementPictures::read(const Data::WorkerConnection &connection,
                                 QList<Advertisement> &advertisements, QString &error)
{
    Data::ResultSet rows;
    Data::DbError failure;
    if (!connection.read(query(), rows, failure)) {
        error = failure.text;
        return false;
    }
    const int id = rows.fieldIndex(u"ID"_s);
    const int product = rows.fieldIndex(u"STOKID"_s);
    const int picture = rows.fieldIndex(u"PICTURE"_s);
    advertisements.clear();
    for (int row = 0; row < rows.rowCount(); ++row) {
        advertisements << Advertisement{rows.at(row, id).toInt(), rows.at(row, product).toInt(),
                                        picture >= 0 ? rows.at(row, picture).toByteArray() : QByteArray()};
    }
    return true;
}

void AdvertisementPictures::load(const QList<Advertisement> &advertisements)
{
    m_advertisements = advertisements;
    m_loaded = true;
    m_atEnd = false;
    m_current = m_advertisements.isEmpty() ? -1 : 0;
}

void AdvertisementPictures::step()
{
    if (m_advertisements.isEmpty())
        return;
    if (m_atEnd) {
        m_current = 0;
        m_atEnd = false;
    } else if (m_current + 1 < m_advertisements.size()) {
        ++m_current;
    } else {
        m_atEnd = true;   // the last one stays for this period too
    }
}

std::optional<AdvertisementPictures::Advertisement> AdvertisementPictures::current() const
{
    if (m_current < 0 || m_current >= m_advertisements.size())
        return std::nullopt;
    return m_advertisements.at(m_current);
}

bool AdvertisementPictures::findProduct(Common::Dialogs &dialogs, Data::TDM &dm,
                                        const QVariant &pricedFor, int productId)
{
    Data::Dataset &product = *dm.reklamurun;
    product.close();
    product.setParam(u"@carigrupid"_s, pricedFor.isValid() && !pricedFor.isNull()
                                           ? QVariant(pricedFor.toInt())
                                           : QVariant(QMetaType::fromType<int>()));
    product.setParam(u"@SFIELD"_s, productId);
    if (!Data::openOrReport(product, dialogs))
        return false;
    return !product.isEmpty();
}

} // namespace Catalogue
