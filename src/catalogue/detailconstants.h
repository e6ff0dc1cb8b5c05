/*
 * Holds the SQL statements and Turkish messages for a product's detail and picture windows; the
 * named parameters must be bound by whoever runs a statement.
 */
#pragma once

#include <QString>

// Statements and texts of the product detail and picture windows.
namespace Catalogue {

// Both keys are needed: the product alone would also match the baskets of other customers.
inline const QString BasketRowOfProduct = QStringLiteral(
    "SELECT * FROM TVK_BASKET WHERE STOKID=:STOKID AND CARIID=:CARIID");
inline const QString PictureRowOfProduct = QStringLiteral(
    "SELECT * FROM USER_PROGRAM WHERE RECORDID=:RID AND PARAMETRE=:PAR");
inline const QString UserRowPicture = QStringLiteral(
    "SELECT * FROM TVK_B2BUSERS WHERE CARIID=:ID AND SIRANO=:SN");
// The picture comes back under the name LASTIMAGE, so code reading the result must ask for that
// field and not for PICTURE.
inline const QString AdvertisementPicture = QStringLiteral(
    "SELECT PICTURE AS LASTIMAGE, STOKID FROM REKLAM_MEDIA WHERE ID=:ID");
inline const QString PicturePreviewProcedure = QStringLiteral("IHC_USERPREVIEW");

inline const QString QuantityNotNumber = QStringLiteral(
    "Lütfen Miktar Alanına Sayısal Değer Yazınız");
inline const QString IncreaseQuestion = QStringLiteral(
    "Aynı ürün sepette mevcut. Miktarı arttırılsın mı?");
inline const QString NoPictureCaption = QStringLiteral("Bu Ürünün Resmi Bulunmamaktadır");

} // namespace Catalogue
