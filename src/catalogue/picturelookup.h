#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
class TDM;
}

namespace Catalogue {

// The picture of a product is not read from a file: a database procedure puts it into the
// current user's row (LASTIMAGE) and the window shows that column from a dataset of its own.
class PictureLookup
{
public:
    // userNumber gives the user number chosen at login (1 to 5).
    PictureLookup(Common::Dialogs &dialogs, Data::TDM &dm, std::function<int()> userNumber);

    enum class Result { Found, NoPicture, Failed };

    // Prepares the user's LASTIMAGE for the product and, when the product has a picture row,
    // opens the user row on `own`. Failures are shown.
    Result lookUp(int productId, const QString &pictureName, Data::Dataset &own);
    // The advertisement picture with the given REKLAM_MEDIA ID, opened on `own` as LASTIMAGE.
    bool openAdvertisementPicture(int mediaId, Data::Dataset &own);

    // The picture bytes of `own`'s current row; empty when null.
    static QByteArray picture(const Data::Dataset &own);

private:
    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    std::function<int()> m_userNumber;
};

} // namespace Catalogue
