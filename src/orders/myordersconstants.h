#pragma once

#include <QString>

// Statements and texts of the dealer's open orders, their notes and the order report.
namespace Orders {

// Open sales orders of a customer: type 20, neither invoiced nor dispatched.
inline const QString MyOrdersQuery = QStringLiteral(
    "select * from SIPARIS where CARIID=:CAR AND TIP=20 AND FATURAID=-1 AND IRSALIYEID=-1");
inline const QString OrderTable = QStringLiteral("SIPARIS");
inline const QString OrderLineTable = QStringLiteral("SIP_HAR");
inline const QString UpdateLineNote = QStringLiteral(
    "UPDATE SIP_HAR SET ACIKLAMA=:AC WHERE ID=:ID");

inline const QString NoteQuestion = QStringLiteral("Notunuz Kaydediliyor Onaylıyor musunuz?");
inline const QString NoteCaption = QStringLiteral("Not Ekle");
inline const QString NoteSaved = QStringLiteral("Notunuz Başarıyla Eklendi");
inline const QString NoteFailed = QStringLiteral(
    "Siparişiniz Şu Anda Merkezimiz Tarafından İnceleniyor. Lütfen Not Eklemeyi Daha Sonra "
    "Deneyiniz.");
// SIP_HAR.ACIKLAMA holds this many characters; a longer note typed in the grid is refused here
// with a clear message instead of the database's.
constexpr int LineNoteLength = 100;
inline const QString LineNoteTooLong = QStringLiteral(
    "Ürün notu en fazla 100 karakter olabilir; notunuz kaydedilmedi.");
inline const QString NoCustomer = QStringLiteral("Cari seçilmeden siparişler açılamaz.");

// Reorder: SIP_HAR.KARTTIPI of a product line; other lines (services, expenses) are not products.
inline const QString StockCardKind = QStringLiteral("S");
inline const QString NotAStockCardMessage = QStringLiteral(
    "Ürün satırı değil (hizmet/masraf); sepete eklenmez.");
inline const QString OrderWithoutLinesMessage = QStringLiteral("Bu siparişin satırı yok.");

inline const QString OrderReportName = QStringLiteral("Sipariş Raporu");
inline const QString PdfFilter = QStringLiteral("Acrobat Dosyası (*.pdf)");
inline const QString SpreadsheetFilter = QStringLiteral("Excel Dosyaları (*.xlsx)");
inline const QString PdfExtension = QStringLiteral(".pdf");
inline const QString SpreadsheetExtension = QStringLiteral(".xlsx");
inline const QString ReportSavedPrefix = QStringLiteral("Raporunuz ");
inline const QString ReportSavedSuffix = QStringLiteral(" yoluna kaydetti.");
inline const QString ReportNotSaved = QStringLiteral("Rapor kaydedilemedi: ");

} // namespace Orders
