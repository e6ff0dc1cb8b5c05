#pragma once

#include <QString>

// Texts, limits and statements of the quick order ("Hızlı Sipariş"): a pasted or loaded list of
// product codes and quantities put into the basket at once.
namespace Orders {

// A list longer than this is refused as a whole: a sheet pasted by mistake, not an order.
inline constexpr int MaxQuickOrderLines = 1000;
// The largest quantity one line may ask for; "1e9" is a typing slip, not an order.
inline constexpr double MaxQuickOrderQuantity = 99999;
// Normalised codes per lookup statement: each is bound four times (code, barcode, two OEM
// numbers), and SQL Server takes at most 2,100 parameters in one statement.
inline constexpr int QuickOrderCodesPerStatement = 500;
// Products per basket lookup statement.
inline constexpr int QuickOrderProductsPerStatement = 1000;

inline const QString QuickOrderCaption = QStringLiteral("Hızlı Sipariş");
// The windows that put earlier lines into the quick order name it so.
inline const QString ReorderCaption = QStringLiteral("Tekrar Sipariş Ver");

// Line states.
inline const QString LineFound = QStringLiteral("Bulundu");
inline const QString LineNotFound = QStringLiteral("Bulunamadı");
inline const QString LineAmbiguous = QStringLiteral("Birden fazla ürün");
inline const QString LineBadQuantity = QStringLiteral("Miktar geçersiz");
inline const QString LineUnreadable = QStringLiteral("Okunamadı");

// Notes on a line.
inline const QString NotFoundNote =
    QStringLiteral("Bu kodla satışta olan bir ürün bulunamadı.");
// %1: how many products.
inline const QString AmbiguousNote =
    QStringLiteral("Bu kod %1 ürüne uyuyor; lütfen listeden ürünü seçin.");
// %1: the quantity as typed.
inline const QString QuantityNotNumberNote =
    QStringLiteral("Miktar (%1) sayı değil; lütfen sayısal bir değer yazın.");
inline const QString QuantityNotPositiveNote =
    QStringLiteral("Miktar (%1) sıfırdan büyük olmalıdır.");
// %1: the quantity as typed, %2: the largest quantity.
inline const QString QuantityTooLargeNote =
    QStringLiteral("Miktar (%1) çok büyük; bir satırda en çok %2 adet sipariş edilebilir.");
inline const QString NoPriceNote =
    QStringLiteral("Ürünün size özel fiyatı okunamadı; lütfen firmamızla görüşün.");
inline const QString FormulaNote = QStringLiteral(
    "Hücrede hesaplanmamış bir formül var; lütfen değeri yazıp dosyayı tekrar yükleyin.");
inline const QString MergedNote = QStringLiteral(
    "Hücre birleştirilmiş bir alanda; lütfen birleştirmeyi kaldırıp dosyayı tekrar yükleyin.");
inline const QString NoCodeNote = QStringLiteral("Satırda ürün kodu yok.");

// Messages for the whole list or file.
inline const QString EmptyListMessage = QStringLiteral(
    "Listede ürün satırı bulunamadı. Her satıra bir ürün kodu ve isterseniz miktarını yazın.");
// %1: the lines given, %2: the limit.
inline const QString TooManyLinesMessage = QStringLiteral(
    "Listede %1 satır var; bir seferde en çok %2 satır eklenebilir. Lütfen listeyi bölerek "
    "tekrar deneyin. Hiçbir satır alınmadı.");
// %1: the file name.
inline const QString FileUnreadableMessage =
    QStringLiteral("%1 dosyası okunamadı. Lütfen dosyanın açık olmadığını kontrol edin.");
inline const QString NotWorkbookMessage = QStringLiteral(
    "%1 geçerli bir Excel (.xlsx) dosyası değil. Hiçbir satır alınmadı.");
inline const QString NotTextMessage = QStringLiteral(
    "%1 bir metin (.csv) dosyası değil. Hiçbir satır alınmadı.");
inline const QString UnknownFileTypeMessage = QStringLiteral(
    "Yalnızca Excel (.xlsx) ve CSV (.csv) dosyaları yüklenebilir.");
inline const QString NothingToAddMessage = QStringLiteral(
    "Sepete eklenecek satır yok. Lütfen bulunamayan ya da miktarı geçersiz satırları düzeltin.");
// %1: how many products are already in the basket.
inline const QString AlreadyInBasketQuestion = QStringLiteral(
    "Listedeki %1 ürün sepetinizde zaten var.\n"
    "Evet: miktarlar sepettekilere eklensin.\n"
    "Hayır: sepetteki miktarlar listedekilerle değiştirilsin.\n"
    "İptal: hiçbir ürün eklenmesin.");
inline const QString BasketUnchangedMessage = QStringLiteral(
    "Ürünler sepete eklenemedi; sepetiniz değiştirilmedi. Lütfen tekrar deneyin.");

// Basket export.
inline const QString BasketExportCaption = QStringLiteral("Sepeti Excel'e Aktar");
inline const QString BasketExportFilter = QStringLiteral("Excel Dosyaları (*.xlsx)");
inline const QString BasketExportName = QStringLiteral("Sepetim");
inline const QString BasketExportExtension = QStringLiteral(".xlsx");
// %1: the file name, %2: why.
inline const QString BasketExportFailedMessage = QStringLiteral("Dosya kaydedilemedi: %1\n%2");

// Captions of the columns the basket export writes; the quick order reads a sheet whose header
// names them by these captions.
inline const QString CodeCaption = QStringLiteral("Ürün Kodu");
inline const QString NameCaption = QStringLiteral("Ürün Adı");
inline const QString QuantityCaption = QStringLiteral("Miktar");
inline const QString PriceCaption = QStringLiteral("Fiyat");
inline const QString AmountCaption = QStringLiteral("Tutar");
inline const QString MarkCaption = QStringLiteral("Onay");

// The customer's baskets rows of some products (STOKID IN ... appended, one bound value each).
inline const QString BasketRowsOfProducts =
    QStringLiteral("SELECT STOKID,MIKTAR FROM TVK_BASKET WHERE CARIID=:CARIID AND STOKID IN (");
// The priced row of one product for a customer: the advertised product's procedure, which
// prices exactly as the product search does.
inline const QString ProductPriceProcedure = QStringLiteral("reklamsearch;1");
// The same price rule for many products in one statement (GRUP and CARI both the customer's ID,
// taken as a customer group's ID first, as the procedure does): the list price with VAT in the
// local currency at the newest rate, less the group's two discounts one after the other; the
// main depot's stock state and the base unit's name. The products' placeholders and ")" follow.
inline const QString ProductPricesQuery = QStringLiteral(
    "SELECT S.ID,K.ORAN,"
    "CASE WHEN F.KDVDAHIL=1 THEN F.FIYAT ELSE F.FIYAT*(1+COALESCE(K.ORAN,0.0)/100.0) END"
    "*CASE WHEN F.DOVIZID=1 THEN 1.0 ELSE (SELECT TOP 1 KG.KURVALUE FROM KURGIRIS KG "
    "WHERE KG.DOVIZID=F.DOVIZID ORDER BY KG.TARIH DESC) END"
    "*(1-COALESCE(I.ISKONTO1,0.0)/100.0)*(1-COALESCE(I.ISKONTO2,0.0)/100.0) AS ISKONTOLUSU,"
    "COALESCE((SELECT CASE WHEN A.MEVCUT>5 THEN 'VAR' WHEN A.MEVCUT>0 THEN 'SINIRLI' "
    "WHEN A.VERILEN_SIPARIS>0 THEN N'TEDARİK' ELSE 'YOK' END FROM STK_AYLIK A "
    "WHERE A.KARTID=S.ID AND A.DEPOID=1 AND A.AY=0 AND A.YIL=0),'YOK') AS MIKTAR,"
    "(SELECT TOP 1 G.IZAH FROM STK_BIRIM B JOIN GRUP G ON G.ID=B.BIRIMID "
    "WHERE B.STOKID=S.ID AND B.SIRANO=0) AS BIRIM "
    "FROM STOK S "
    "LEFT JOIN KDV K ON K.ID=S.KDVID "
    "LEFT JOIN STK_FIYAT F ON F.ID=(SELECT TOP 1 SF.ID FROM STK_FIYAT SF "
    "WHERE SF.STOKID=S.ID AND SF.TIP='S' AND SF.DEFFIYAT=1) "
    "LEFT JOIN ISKMATRIS_GRUP I ON I.CARIGRUPID=COALESCE((SELECT G.ID FROM GRUP G "
    "WHERE G.ID=:GRUP AND G.TIP=30),(SELECT C.OZELGRUP5 FROM CARI C WHERE C.ID=:CARI)) "
    "AND I.STOKGRUPID=S.OZELGRUP8 "
    "WHERE S.ID IN (");
inline const QString AddProgressText = QStringLiteral("Ürünler sepete ekleniyor…");
inline const QString AddCancelledMessage =
    QStringLiteral("Sepete ekleme iptal edildi; sepetiniz değişmedi.");

} // namespace Orders
