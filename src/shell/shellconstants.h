#pragma once

#include <chrono>

namespace Shell {

// Layout of the main window.
inline constexpr int AdvertisementColumnWidth = 185;
inline constexpr int CustomerCodePanelWidth = 200;
inline constexpr int CustomerNamePanelWidth = 300;
inline constexpr int ToolbarIconSize = 32;

// Timers of the main window.
inline constexpr auto BasketCounterDelay = std::chrono::milliseconds{1000};
inline constexpr auto CampaignBlinkInterval = std::chrono::milliseconds{1000};

// The picture cache of the advertisement column, in the program folder.
inline constexpr char TempFolderName[] = "Temp";

} // namespace Shell
