#pragma once

#include <QString>

#include <array>

// Statements, texts and display patterns of the product search.
namespace Catalogue {

// --- the searches ---------------------------------------------------------------------------
inline constexpr int WordSlots = 10;    // @SFIELD1..10 of the word search
inline constexpr int CriteriaSlots = 9; // @SFIELD1..9 of the criteria search
// A search text longer than this, blanks not counted, is written to the search log.
inline constexpr int ShortestLoggedKeyword = 4;

inline const QString NothingFoundMessage = QStringLiteral(
    "Aradığınız kriterlerde ürün bulunamamıştır.");

// --- the search log ---------------------------------------------------------------------------
inline const QString SearchLogInsert = QStringLiteral(
    "INSERT INTO B2B_SEARCHLOG (USERID,KEYWORD,SEARCH_TIME) VALUES (:A,:B, :S)");
// The success goes to the newest row of the customer with that keyword.
inline const QString SearchSuccessUpdate = QStringLiteral(
    "UPDATE B2B_SEARCHLOG SET SUCCESS_CODE=:C,SUCCESS_TIME=:T WHERE ID=(SELECT TOP 1 ID FROM "
    "B2B_SEARCHLOG WHERE USERID=:A AND KEYWORD=:B ORDER BY SEARCH_TIME DESC)");

// --- the brand and group lists -----------------------------------------------------------------
inline const QString BrandListQuery = QStringLiteral(
    "SELECT SHM_OZEL_GRUP_01 FROM VW_SHM_KART WHERE SHM_KART_TIPI='S' AND (SHM_OZEL_GRUP_01 IS NOT "
    "NULL OR SHM_OZEL_GRUP_01<>'') GROUP BY SHM_OZEL_GRUP_01 ORDER BY SHM_OZEL_GRUP_01");
inline const QString GroupListQuery = QStringLiteral(
    "SELECT SHM_OZEL_GRUP_02 FROM VW_SHM_KART WHERE SHM_KART_TIPI='S' AND SHM_OZEL_GRUP_01=:MARKA "
    "AND SHM_OZEL_GRUP_02 IS NOT NULL GROUP BY SHM_OZEL_GRUP_02 ORDER BY SHM_OZEL_GRUP_02");
inline const QString GroupProgressText = QStringLiteral("Araç modelleri listeleniyor...");
inline const QString GroupProgressCaptionSuffix = QStringLiteral(" Modelleri listeleniyor.");

// --- display patterns of the search row ---------------------------------------------------------
struct FieldFormat
{
    const char16_t *field;
    const char16_t *pattern;
};
// Set on the opened search's fields after every search; the other fields show plain text.
inline constexpr std::array<FieldFormat, 3> SearchFieldFormats{{
    {u"DOVIZLITL", u"#,##0.00 TL"},
    {u"ISKONTOLUSU", u"#,##0.00 TL"},
    {u"FIYATI", u"#,##0.00"},
}};

// --- values of the search row ------------------------------------------------------------------
inline const QString StockSupply = QStringLiteral("TEDARİK");
inline const QString StockLimited = QStringLiteral("SINIRLI");
inline const QString StockNone = QStringLiteral("YOK");
inline const QString StockAvailable = QStringLiteral("VAR");
inline const QString OnCampaign = QStringLiteral("KAMPANYALI");

// --- the basket panel ---------------------------------------------------------------------------
inline const QString QuantityPromptCaption = QStringLiteral("Sipariş Miktarı");
inline const QString QuantityPromptText = QStringLiteral("Lütfen sipariş miktarını belirleyiniz");
inline const QString QuantityPromptDefault = QStringLiteral("1");
inline const QString BasketUpdatedMessage = QStringLiteral("Sepet Güncellendi.");
// The status bar's word after an add from the detail window. %1 code, %2 quantity, %3 unit.
inline const QString BasketAddedNotice = QStringLiteral("Sepete eklendi: %1, %2 %3");
inline const QString RemoveFromBasketQuestion = QStringLiteral(
    "Bu ürünü sepetinizden silmek istediğinizden emin misiniz?");

} // namespace Catalogue
