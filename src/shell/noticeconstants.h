#pragma once

#include <QString>

#include <chrono>

// The distributor's notices in the main window: announcement strip, advertisement column,
// banner and reply alerts.
namespace Shell {

// --- timers ----------------------------------------------------------------------------------
inline constexpr auto AdvertisementScrollInterval = std::chrono::milliseconds{20};
inline constexpr auto AdvertisementFirstReload = std::chrono::milliseconds{1000};
inline constexpr auto AdvertisementReloadInterval = std::chrono::milliseconds{900000};
inline constexpr auto AnnouncementFirstRefresh = std::chrono::milliseconds{1000};
inline constexpr auto AnnouncementInterval = std::chrono::milliseconds{180000};
inline constexpr auto ReplyCheckInterval = std::chrono::milliseconds{60000};

// --- advertisement column --------------------------------------------------------------------
inline constexpr int AdvertisementPanelWidth = 150;
inline constexpr int AdvertisementPanelHeight = 270;
inline constexpr int AdvertisementPictureHeight = 125;
inline constexpr int AdvertisementPanelLeft = 24; // from the column's left edge
inline constexpr int AdvertisementCaptionPointSize = 7;
// A panel goes round once its top is this far above the column's own top in the work area.
inline constexpr int AdvertisementWrapDistance = 150;
// The cached picture of an advertised product in the "Temp" folder: <STOKID>.jpg.
inline constexpr char AdvertisementPictureSuffix[] = ".jpg";

// --- reply alert -----------------------------------------------------------------------------
inline constexpr char16_t ReplyAlertHeader[] = u"Kestan Oto Şikayet-Önerinizi cevapladı.";
inline constexpr char16_t ReplyAlertText[] = u"Görüntülemek için tıklayınız.";

// --- statements ------------------------------------------------------------------------------
namespace Statements {
inline const QString Announcement = QStringLiteral("SELECT REKLAMTEXT FROM REKLAM");
inline const QString Banner = QStringLiteral("SELECT * FROM IHC_BANNER");
inline const QString AnsweredMessages = QStringLiteral(
    "SELECT COUNT(ID) FROM B2B_ONERI_SIKAYET WHERE CARIID=:ID AND USERNAME=:NM AND ISNEW=1");
} // namespace Statements

} // namespace Shell
