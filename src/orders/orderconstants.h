#pragma once

#include <QString>

// Statements and texts of the basket and the orders. The basket query itself is shared with
// the sign-in code: Data::Statements::BasketQuery.
namespace Orders {

inline const QString BasketProcedure = QStringLiteral("TVK_BASKET_INSERT;1");
inline const QString BasketTable = QStringLiteral("TVK_BASKET");
// Appended to the basket query when only the marked rows are wanted (the order submission).
inline const QString MarkedRowsFilter = QStringLiteral(" AND TVK_BASKET.ONAY=1");
inline const QString DeleteBasketRow = QStringLiteral("DELETE FROM TVK_BASKET WHERE ID=:ID");
// Rows just written by the basket procedure, read back once per request of writes; the products'
// placeholders and ")" follow.
inline const QString BasketRowsReadBack = QStringLiteral(
    "SELECT STOKID FROM TVK_BASKET WHERE CARIID=:CARIID AND STOKID IN (");
// Basket rows written per request: each call binds a few values of its own (product, quantity,
// price, amount), so a request of this many stays within SQL Server's parameter limit.
inline constexpr int BasketWritesPerRequest = 250;
// Lists longer than this show a progress bar with "İptal" while they are written.
inline constexpr int ProgressLineThreshold = 100;
// The main window's basket counter; PAR is the customer's ID.
inline const QString BasketCountQuery = QStringLiteral(
    "Select COUNT(ID) FROM TVK_BASKET WHERE CARIID=:PAR");
// The ERP's code table of delivery methods; two blanks before TIP as the ERP was always asked.
inline const QString DeliveryMethodsQuery = QStringLiteral("select * from GRUP WHERE  TIP=1201");

inline const QString RemoveQuestion = QStringLiteral(
    "Seçilen ürün sepetten çıkarılacaktır. Onaylıyor musunuz?");
inline const QString ConfirmCaption = QStringLiteral("Onay");
inline const QString QuantityNotNumber = QStringLiteral(
    "Lütfen Miktar Alanına Sayısal Değer Yazınız");
inline const QString BasketRowNotWrittenMessage = QStringLiteral(
    "Ürün sepete yazılamadı; veritabanı kaydı oluşturmadı. Lütfen tekrar deneyin.");
inline const QString RowGoneMessage = QStringLiteral(
    "Bu ürün sepetten başka bir kullanıcı tarafından çıkarılmış; değişiklik kaydedilmedi. "
    "Sepetiniz yenilendi.");

// --- order submission ("Sipariş Gönder") ----------------------------------------------------
inline const QString OrderHeaderProcedure = QStringLiteral("MB_SIPARIS_INSERT_MT;1");
inline const QString OrderLineProcedure = QStringLiteral("MB_SIPARIS_INSUPD_DT;1");
// The customer's newest order numbered by this client: PARAM = "B2B-" + customer ID + "-%".
inline const QString LastOrderNumberQuery = QStringLiteral(
    "SELECT FISNO FROM SIPARIS WHERE ID=(SELECT MAX(ID) FROM SIPARIS WHERE FISNO LIKE :PARAM)");
inline const QString CustomerAddressQuery = QStringLiteral(
    "SELECT ADRES1,ADRES2,(SELECT IZAH FROM GRUP WHERE GRUP.ID=ADRES.ULKEID) AS ULKE,"
    "(SELECT IZAH FROM GRUP WHERE GRUP.ID=ADRES.SEHIRID) AS SEHIR,ILCE,POSTAKODU,VERGINO,"
    "VERGIDAIRESI FROM ADRES WHERE ADRES.BOLUMID=11200 AND ADRES.KARTID=:PARAM");
// Orders carrying a number; the new one's must be the only one before its note is set by it.
inline const QString OrderNumberCount = QStringLiteral(
    "SELECT COUNT(*) FROM SIPARIS WHERE FISNO=:FN");
inline const QString OrderNoteUpdate = QStringLiteral(
    "UPDATE SIPARIS SET ODURUMU=0,NOTLAR=:P WHERE FISNO=:FN");
inline const QString BaseUnitQuery = QStringLiteral(
    "SELECT BIRIMID,KATSAYI FROM STK_BIRIM WHERE STK_BIRIM.STOKID=:STKID AND STK_BIRIM.SIRANO=0");
// One sent row, by the ID the order read; still the customer's and still marked.
inline const QString DeleteSentRow = QStringLiteral(
    "DELETE FROM TVK_BASKET WHERE ID=:ID AND CARIID=:CARIID AND ONAY=1");

// Order lines per request: a line call binds about a dozen values of its own, so this many stay
// within SQL Server's parameter limit.
inline constexpr int OrderLinesPerRequest = 125;

inline const QString OrderNumberPrefix = QStringLiteral("B2B-");
inline const QString OrderSourceMark = QStringLiteral("B2B"); // @OZELALAN1 of the header
inline constexpr int OrderNumberLength = 15;                  // SIPARIS.FISNO
inline constexpr int OrderSequenceDigits = 4;

inline const QString NoMarkedRowsMessage = QStringLiteral(
    "Lütfen sepete ürün ekleyin ya da sepetteki ürünlerden sipariş etmek istediklerinize onay "
    "verin.");
inline const QString OrderCompletedMessage = QStringLiteral("Sipariş Tamamlandı");
// The line below the completion message. %1: the order's number.
inline const QString OrderNumberLine = QStringLiteral("Sipariş numaranız: %1");
// Asked once before anything is written. %1: the marked lines, %2: the order's total in TL.
inline const QString SendOrderQuestion = QStringLiteral(
    "%1 kalem, %2 tutarındaki siparişiniz gönderilsin mi?");
// %1: the number that would come next.
inline const QString OrderNumberTooLongMessage = QStringLiteral(
    "Sıradaki sipariş numaranız (%1) 15 karakteri aşıyor ve ERP'ye yazılamıyor. Sipariş "
    "gönderilmedi; lütfen firmamızla görüşün.");
// %1: the customer's last order number.
inline const QString OrderNumberUnreadableMessage = QStringLiteral(
    "Son siparişinizin numarası (%1) okunamadığı için yeni sipariş numarası verilemedi. Sipariş "
    "gönderilmedi; lütfen firmamızla görüşün.");
// %1: the order number.
inline const QString OrderNumberTakenMessage = QStringLiteral(
    "%1 numarası başka bir siparişte de kayıtlı. Sipariş gönderilmedi; lütfen tekrar deneyin.");
inline const QString BasketChangedMessage = QStringLiteral(
    "Sipariş gönderilirken sepetinizdeki onaylı ürünler değişti. Sipariş gönderilmedi; lütfen "
    "sepetinizi kontrol edip tekrar deneyin.");
inline const QString OrderProgressText = QStringLiteral("Sipariş gönderiliyor…");
inline const QString OrderCancelledMessage = QStringLiteral(
    "Sipariş gönderimi iptal edildi. Sipariş yazılmadı; sepetiniz olduğu gibi duruyor.");
inline const QString NoDeliveryMethodMessage = QStringLiteral(
    "Teslimat şekli seçilmedi. Sipariş gönderilmedi; lütfen bir teslimat şekli seçin.");
// %1: the product code, %2: the stored quantity.
inline const QString NotPositiveQuantityMessage = QStringLiteral(
    "Sepetteki %1 kodlu ürünün miktarı (%2) sıfırdan büyük değil. Sipariş gönderilmedi; lütfen "
    "miktarı düzeltin.");
// %1: the product code.
inline const QString NoVatRateMessage = QStringLiteral(
    "Sepetteki %1 kodlu ürünün KDV oranı bulunamadı. Sipariş gönderilmedi; lütfen firmamızla "
    "görüşün.");

} // namespace Orders
