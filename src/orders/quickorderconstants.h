#pragma once

#include <QString>
#include <QStringList>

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
inline const QString NotFoundNote = QStringLiteral("Bu kodla satışta olan bir ürün bulunamadı.");
// %1: how many products.
inline const QString AmbiguousNote = QStringLiteral(
    "Bu kod %1 ürüne uyuyor; lütfen listeden ürünü seçin.");
// %1: the quantity as typed.
inline const QString QuantityNotNumberNote = QStringLiteral(
    "Miktar (%1) sayı değil; lütfen sayısal bir değer yazın.");
inline const QString QuantityNotPositiveNote = QStringLiteral(
    "Miktar (%1) sıfırdan büyük olmalıdır.");
// %1: the quantity as typed, %2: the largest quantity.
inline const QString QuantityTooLargeNote = QStringLiteral(
    "Miktar (%1) çok büyük; bir satırda en çok %2 adet sipariş edilebilir.");
inline const QString NoPriceNote = QStringLiteral(
    "Ürünün size özel fiyatı okunamadı; lütfen firmamızla görüşün.");
inline const QString FormulaNote = QStringLiteral(
    "Hücrede hesaplanmamış bir formül var; lütfen değeri yazıp dosyayı tekrar yükleyin.");
inline const QString MergedNote = QStringLiteral(
    "Hücre birleştirilmiş bir alanda; lütfen birleştirmeyi kaldırıp dosyayı tekrar yükleyin.");
inline const QString NoCodeNote = QStringLiteral("Satırda ürün kodu yok.");
// %1: the quantity as typed ("1.000"): a thousands separator or a decimal one, nobody can tell.
inline const QString QuantityThousandsNote = QStringLiteral(
    "%1 bin mi, bir mi? Lütfen miktarı noktasız ve virgülsüz (örneğin %2) ya da kesirli ise "
    "virgülden sonra bir veya iki basamakla (örneğin %3) yazın.");
// %1: the unit, %2: the quantity as typed.
inline const QString FractionForPieceNote = QStringLiteral(
    "Bu ürün %1 olarak satılır; kesirli miktar (%2) girilemez. Lütfen tam sayı yazın.");
// %1: the date the cell shows.
inline const QString DateQuantityNote = QStringLiteral(
    "Miktar hücresi tarih biçiminde (%1); lütfen miktarı sayı olarak yazın.");
inline const QString QuantityColumnNotChosenNote = QStringLiteral(
    "Miktar sütunu seçilmedi; lütfen tablonun üstünden seçin.");
// %1: the code as the sheet holds it.
inline const QString CodeDigitsLostNote = QStringLiteral(
    "Kod hücresi sayı olarak saklandığından son basamakları kaybolmuş (%1); lütfen kodu metin "
    "olarak yazıp dosyayı tekrar yükleyin.");
inline const QString CodeExponentNote = QStringLiteral(
    "Kod üstel biçimde yazılmış (%1), basamakları kaybolmuş olabilir; lütfen kodu metin olarak "
    "yazıp dosyayı tekrar yükleyin.");
inline const QString CodeKeptAsNumberNote = QStringLiteral(
    "Bu kodla satışta olan bir ürün bulunamadı. Kod hücresi sayı olarak saklanmış; baştaki "
    "sıfırlar kaybolmuş olabilir, lütfen kodu metin olarak yazın.");
// A line that reads as one code and as a code and a quantity, both matching.
inline const QString TwoReadingsNote = QStringLiteral(
    "Satır hem tek bir kod hem de kod ve miktar olarak okunabiliyor; lütfen listeden doğru "
    "okumayı seçin.");

// Columns of a file.
// Headings that name the code column and the quantity column, compared folded.
inline const QStringList CodeHeadings{QStringLiteral("Kod"),
                                      QStringLiteral("Kodu"),
                                      QStringLiteral("Ürün Kodu"),
                                      QStringLiteral("Ürün Kod"),
                                      QStringLiteral("Ürün No"),
                                      QStringLiteral("Stok Kodu"),
                                      QStringLiteral("Stok Kod"),
                                      QStringLiteral("Stok No"),
                                      QStringLiteral("Parça Kodu"),
                                      QStringLiteral("Parça No"),
                                      QStringLiteral("Parça Numarası"),
                                      QStringLiteral("Malzeme Kodu"),
                                      QStringLiteral("Malzeme No"),
                                      QStringLiteral("OEM"),
                                      QStringLiteral("OEM No"),
                                      QStringLiteral("OEM Kodu"),
                                      QStringLiteral("Orijinal No"),
                                      QStringLiteral("Barkod"),
                                      QStringLiteral("Barkod No"),
                                      QStringLiteral("Referans No"),
                                      QStringLiteral("Katalog No"),
                                      QStringLiteral("Part No"),
                                      QStringLiteral("Part Number"),
                                      QStringLiteral("Item Code"),
                                      QStringLiteral("Code")};
inline const QStringList QuantityHeadings{QStringLiteral("Miktar"),
                                          QStringLiteral("Miktarı"),
                                          QStringLiteral("Adet"),
                                          QStringLiteral("Adedi"),
                                          QStringLiteral("Sipariş Miktarı"),
                                          QStringLiteral("Sipariş Miktar"),
                                          QStringLiteral("Sipariş Adedi"),
                                          QStringLiteral("Sipariş Adet"),
                                          QStringLiteral("Sip Miktar"),
                                          QStringLiteral("Sip Adet"),
                                          QStringLiteral("İstenen Miktar"),
                                          QStringLiteral("Talep Miktarı"),
                                          QStringLiteral("Qty"),
                                          QStringLiteral("Quantity")};
// %1: column letters.
inline const QString ColumnCaption = QStringLiteral("%1 sütunu");
inline const QString QuantityColumnNotice = QStringLiteral(
    "Miktarın hangi sütunda olduğu anlaşılamadı; lütfen miktar sütununu seçin. Seçilene kadar "
    "hiçbir satır sepete eklenmez.");
inline const QString QuantityColumnUnchosen = QStringLiteral("Seçilmedi");
inline const QString QuantityColumnNone = QStringLiteral("Miktar yok: her satır 1");
// %1: the file, %2: the sheet.
inline const QString SheetSource = QStringLiteral("%1, \"%2\" sayfası");

// Messages for the whole list or file.
inline const QString EmptyListMessage = QStringLiteral(
    "Listede ürün satırı bulunamadı. Her satıra bir ürün kodu ve isterseniz miktarını yazın.");
// %1: the lines given, %2: the limit.
inline const QString TooManyLinesMessage = QStringLiteral(
    "Listede %1 satır var; bir seferde en çok %2 satır eklenebilir. Lütfen listeyi bölerek "
    "tekrar deneyin. Hiçbir satır alınmadı.");
// %1: the file name.
inline const QString FileUnreadableMessage = QStringLiteral(
    "%1 dosyası okunamadı. Lütfen dosyanın açık olmadığını kontrol edin.");
inline const QString NotWorkbookMessage = QStringLiteral(
    "%1 geçerli bir Excel (.xlsx) dosyası değil. Hiçbir satır alınmadı.");
inline const QString NotTextMessage = QStringLiteral(
    "%1 bir metin (.csv) dosyası değil. Hiçbir satır alınmadı.");
inline const QString UnknownFileTypeMessage = QStringLiteral(
    "Yalnızca Excel (.xlsx), CSV (.csv) ve metin (.txt) dosyaları yüklenebilir.");
// %1: the file name.
inline const QString Utf16WithoutMarkMessage = QStringLiteral(
    "%1 UTF-16 biçiminde kaydedilmiş, ancak bayt sırası işareti (BOM) olmadığı için okunamadı. "
    "Lütfen dosyayı UTF-8 olarak kaydedip tekrar deneyin. Hiçbir satır alınmadı.");
inline const QString NothingToAddMessage = QStringLiteral(
    "Sepete eklenecek satır yok. Lütfen bulunamayan ya da miktarı geçersiz satırları düzeltin.");
// %1: how many products are already in the basket.
inline const QString AlreadyInBasketQuestion = QStringLiteral(
    "Listedeki %1 ürün sepetinizde zaten var.\n"
    "Ekle: miktarlar sepettekilere eklensin.\n"
    "Değiştir: sepetteki miktarlar listedekilerle değiştirilsin.\n"
    "İptal: hiçbir ürün eklenmesin.");
inline const QString RemoveLineCaption = QStringLiteral("Satırı Sil");
// The answers of that question, in this order.
inline const QStringList AlreadyInBasketAnswers{QStringLiteral("Ekle"),
                                                QStringLiteral("Değiştir"),
                                                QStringLiteral("İptal")};
enum AlreadyInBasketAnswer { AddToQuantity, ReplaceQuantity, CancelAdding };
inline const QString BasketUnchangedMessage = QStringLiteral(
    "Ürünler sepete eklenemedi; sepetiniz değiştirilmedi. Lütfen tekrar deneyin.");

// Basket export.
inline const QString BasketExportCaption = QStringLiteral("Sepeti Excel'e Aktar");
inline const QString BasketExportFilter = QStringLiteral("Excel Dosyaları (*.xlsx)");
inline const QString BasketExportName = QStringLiteral("Sepetim");
inline const QString BasketExportExtension = QStringLiteral(".xlsx");
// %1: the file name, %2: why.
inline const QString BasketExportFailedMessage = QStringLiteral("Dosya kaydedilemedi: %1\n%2");

// The quick order's workbooks.
inline const QString TemplateCaption = QStringLiteral("Şablon İndir");
inline const QString QuickOrderTemplateName = QStringLiteral("Hızlı Sipariş Şablonu");
inline const QString FailedLinesCaption = QStringLiteral("Hatalı Satırları Aktar");
inline const QString FailedLinesName = QStringLiteral("Hatalı Satırlar");
inline const QString NoFailedLinesMessage = QStringLiteral("Aktarılacak hatalı satır yok.");
inline const QString LineCaption = QStringLiteral("Satır");
inline const QString StateCaption = QStringLiteral("Durum");
// Not NoteCaption: that name is the line note question's (myordersconstants.h), and two inline
// variables of one name are one variable to the linker, whichever definition it keeps.
inline const QString FailedNoteCaption = QStringLiteral("Açıklama");

// Captions of the columns the basket export writes; the quick order reads a sheet whose header
// names them by these captions.
inline const QString CodeCaption = QStringLiteral("Ürün Kodu");
inline const QString NameCaption = QStringLiteral("Ürün Adı");
inline const QString QuantityCaption = QStringLiteral("Miktar");
inline const QString PriceCaption = QStringLiteral("Fiyat");
inline const QString AmountCaption = QStringLiteral("Tutar");
inline const QString MarkCaption = QStringLiteral("Onay");

// The customer's baskets rows of some products (STOKID IN ... appended, one bound value each).
inline const QString BasketRowsOfProducts = QStringLiteral(
    "SELECT STOKID,MIKTAR FROM TVK_BASKET WHERE CARIID=:CARIID AND STOKID IN (");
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
inline const QString AddCancelledMessage = QStringLiteral(
    "Sepete ekleme iptal edildi; sepetiniz değişmedi.");

} // namespace Orders
