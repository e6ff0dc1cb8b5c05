/*
 * Gets a picture ready in the database and leaves the caller's dataset open on the row that holds
 * it. A product takes three steps in order: a procedure prepares the user's row, a query tells
 * whether the product has a picture row, and the user's row is opened last. The first step that
 * fails ends the lookup. An advertisement needs one query, and in both cases the bytes are then
 * read from the open dataset.
 */
#include "picturelookup.h"

#include "detailconstants.h"

#include "common/dialogs.h"
#include "data/dataset.h"
#include "data/errorreport.h"
#include "data/procedurecall.h"
#include "data/signincontext.h"
#include "data/tdm.h"

using namespace Qt::StringLiterals;

namespace Catalogue {

PictureLookup::PictureLookup(Common::Dialogs &dialogs,
                             Data::TDM &dm,
                             const Data::SignInContext &signIn)
    : m_dialogs(dialogs)
    , m_dm(dm)
    , m_signIn(signIn)
{}

PictureLookup::Result PictureLookup::lookUp(int productId,
                                            const QString &pictureName,
                                            Data::Dataset &own)
{
    const QVariant customer = m_dm.Cari->isOpen() ? m_dm.Cari->fieldByName(u"ID"_s) : QVariant();
    // A closed Cari gives an invalid value and a row without an ID a null one; both count as no
    // picture, without a message.
    if (!customer.isValid() || customer.isNull())
        return Result::NoPicture;
    const int user = m_signIn.userNumber;

    // The procedure takes its four values by position.
    Data::ProcedureCall preview(PicturePreviewProcedure);
    preview.arg(customer.toInt(), QMetaType::Int)
        .arg(user, QMetaType::Int)
        .arg(productId, QMetaType::Int)
        .arg(pictureName, QMetaType::QString);
    Data::ResultSet result;
    Common::Error error;
    // This has to run before the user's row is opened below, as it is what fills that row's
    // LASTIMAGE for this product.
    if (!m_dm.callProcedure(preview, result, error)) {
        Data::report(error, m_dialogs);
        return Result::Failed;
    }

    Data::ResultSet picture;
    if (!Data::runOrReport(m_dm,
                           PictureRowOfProduct,
                           {{u"RID"_s, productId}, {u"PAR"_s, u"1"_s}},
                           picture,
                           m_dialogs))
        return Result::Failed;
    // Up to here `own` is untouched, so a caller that gets NoPicture or Failed from the steps
    // above still has its previous dataset.
    if (picture.rowCount() == 0)
        return Result::NoPicture;

    own.close();
    own.setSql(UserRowPicture);
    own.setParam(u"ID"_s, customer.toInt());
    own.setParam(u"SN"_s, user);
    if (!Data::openOrReport(own, m_dialogs))
        return Result::Failed;
    return Result::Found;
}

bool PictureLookup::openAdvertisementPicture(int mediaId, Data::Dataset &own)
{
    own.close();
    own.setSql(AdvertisementPicture);
    own.setParam(u"ID"_s, mediaId);
    return Data::openOrReport(own, m_dialogs);
}

QByteArray PictureLookup::picture(const Data::Dataset &own)
{
    if (!own.isOpen() || own.eof())
        return {};
    return own.fieldByName(u"LASTIMAGE"_s).toByteArray();
}

} // namespace Catalogue
