#include "advertisements.h"

#include "noticeconstants.h"

#include "common/dialogs.h"
#include "data/errorreport.h"
#include "data/tdm.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace Shell {

Q_LOGGING_CATEGORY(lcAdvertisements, "dealer.shell.advertisements")

Advertisements::Advertisements(Common::Dialogs &dialogs, Data::TDM &dm, const QString &pictureFolder)
    : m_dialogs(dialogs)
    , m_dm(dm)
    , m_pictureFolder(pictureFolder)
{}

bool Advertisements::canRead() const
{
    return m_dm.Reklam->isOpen() || !m_dm.connectionString().isEmpty();
}

QString Advertisements::picturePath(int productId) const
{
    return QDir(m_pictureFolder)
        .filePath(QString::number(productId) + QLatin1StringView(AdvertisementPictureSuffix));
}

Advertisements::Reading Advertisements::read()
{
    Reading reading;
    Data::Dataset &reklam = *m_dm.Reklam;
    if (!reklam.isOpen() && !Data::openOrReport(reklam, m_dialogs)) {
        reading.complete = false;
        return reading;
    }
    reklam.first();
    for (int row = 0; row < reklam.recordCount(); ++row) {
        const int productId = reklam.value(row, u"STOKID"_s).toInt();
        const QString path = picturePath(productId);
        QImage picture;
        // A cached file that no longer decodes is replaced by the table's picture.
        if (!QFileInfo::exists(path) || !picture.load(path)) {
            const QByteArray stored = reklam.value(row, u"PIC"_s).toByteArray();
            // Decoded before it is cached: a picture that cannot be shown is never kept, so it
            // cannot come back at every start.
            if (stored.isEmpty() || !picture.loadFromData(stored)) {
                skipPicture(productId, stored.isEmpty());
                continue;
            }
            if (!cachePicture(productId, stored, path)) {
                reading.complete = false;
                break;
            }
        }
        reading.advertisements << ColumnAdvertisement{productId,
                                                      reklam.value(row, u"DETAIL"_s).toString(),
                                                      picture};
    }
    return reading;
}

// An advertisement without a picture to show is left out of the column; said once per run in the
// log, not in a box at every reload.
void Advertisements::skipPicture(int productId, bool missing)
{
    if (m_skipped.contains(productId))
        return;
    m_skipped.insert(productId);
    qCWarning(lcAdvertisements).noquote()
        << "advertisement of product" << productId << "left out:"
        << (missing ? "the table holds no picture" : "its picture cannot be decoded");
}

// Written whole or not at all: a file cut short would otherwise stay in the cache for good.
bool Advertisements::cachePicture(int productId, const QByteArray &picture, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size()
        || !file.commit()) {
        m_dialogs.error(u"%1 numaralı ürünün reklam resmi kaydedilemedi (%2): %3"_s
                            .arg(QString::number(productId),
                                 QDir::toNativeSeparators(path),
                                 file.errorString()));
        return false;
    }
    return true;
}

void Advertisements::scroll(QList<int> &tops, int panelHeight, int wrapAt)
{
    for (qsizetype i = 0; i < tops.size(); ++i) {
        --tops[i];
        if (tops[i] == wrapAt)
            tops[i] = tops[i == 0 ? tops.size() - 1 : i - 1] + panelHeight;
    }
}

} // namespace Shell
