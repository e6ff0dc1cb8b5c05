#pragma once

#include <QString>

// Statements and texts of the customer choice, the statement, its invoice lines and the bank
// accounts.
namespace Account {

// --- customer choice ----------------------------------------------------------------------

// Both comparisons take the search text between wildcards as bound values, so an apostrophe in
// it is only a character.
inline const QString CustomerSearchQuery = QStringLiteral(
    "SELECT * FROM VW_CARI_KART WHERE KODU LIKE :KODU OR ADI LIKE :ADI");
inline const QString CustomerNotFound = QStringLiteral(
    "%1 kodlu cari bulunamadı; seçim değişmedi.");

// --- statement ----------------------------------------------------------------------------

inline const QString StatementProcedure = QStringLiteral("IHC_EKSTRE;1");
// The procedure's parameters in their declared order.
inline const QString StatementParameters[] = {
    QStringLiteral("@T1"),
    QStringLiteral("@T2"),
    QStringLiteral("@CK1"),
    QStringLiteral("@CA1"),
    QStringLiteral("@CK2"),
    QStringLiteral("@CA2"),
    QStringLiteral("@DK1"),
    QStringLiteral("@TT1"),
    QStringLiteral("@TT2"),
    QStringLiteral("@DK2"),
};
inline const QString LocalCurrencyCode = QStringLiteral("TL");

// The lines of the invoice a statement row names (its section and document key).
inline const QString InvoiceLinesQuery = QStringLiteral(
    "select S.*,KOD AS URUNKOD,ADI AS URUNADI FROM VW_SHM_HAREKET S\n"
    "LEFT JOIN STOK T ON T.ID=S.ORJINAL_STOK_ID\n"
    " WHERE \n"
    "S.HAR_BOLUM_ID IN (12600,:HAR_OWN_BOLUM_ID) AND S.HAR_FATURA_ID=:HAR_OWNER_ID");

inline const QString CarryOverDateQuery = QStringLiteral("SELECT DEVIRTARIHI FROM FIRMA");
// Every valid sales and retail sales invoice of the customer, whatever the statement's dates.
inline const QString InvoiceTotalQuery = QStringLiteral(
    "SELECT COALESCE(SUM(GENELTOPLAM),0) AS TOPLAM FROM FATURA "
    "WHERE CARIID=:CARIID AND IPTAL=0 AND (TIP=20 OR TIP=22)");
inline const QString ConnectionProbe = QStringLiteral("SELECT 1");

// Row labels of the procedure the window relies on, exactly.
inline const QString CarryForwardLabel = QStringLiteral(" Nakli Yekün");
inline const QString DomesticInvoiceLabel = QStringLiteral("Yurt İçi Satış Faturası");

inline const QString InvoiceTotalPrefix = QStringLiteral("Yıl içindeki toplam fatura tutarı : ");
inline const QString NoCustomerForStatement = QStringLiteral(
    "Cari seçilmeden ekstre sorgulanamaz.");
// The connection check runs this often before it gives up and says so.
constexpr int ConnectionCheckAttempts = 3;
inline const QString ConnectionCheckFailed = QStringLiteral(
    "Veritabanı bağlantısı %1 denemede kurulamadı; ekstre sorgulanmadı.\n%2");

// --- bank accounts ------------------------------------------------------------------------

inline const QString BankAccountsQuery = QStringLiteral(
    "SELECT * FROM VW_BANKA_KART WHERE OZEL_GRUP_02 = 'EVET'");

} // namespace Account
