#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
struct SignInContext;
class TDM;
} // namespace Data

namespace Catalogue {

// The picture of a product is not read from a file: a database procedure puts it into the
// current user's row (LASTIMAGE) and the window shows that column from a dataset of its own.
class PictureLookup
{
public:
    // The pictures are prepared in the row of the user chosen at login.
    PictureLookup(Common::Dialogs &dialogs, Data::TDM &dm, const Data::SignInContext &signIn);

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
    const Data::SignInContext &m_signIn;
};

} // namespace Catalogue
