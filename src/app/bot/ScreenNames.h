#pragma once
// The names of the windows and buttons a person recognises on the screens every level shares: the
// level frame (content/prefabs/level_frame.json), the age screen (content/scenes/age_increase.json)
// and the boot scene's offline window. The bot finds them by these object names; a scene that names
// them otherwise fails the bot with the name it looked for.
#include <string_view>

namespace bot::names {

// Boot scene: the offline window and its retry button.
inline constexpr std::string_view kCheckConnection = "CheckConnection";

// Level frame: the announcer card shown until the first tap.
inline constexpr std::string_view kAnnouncer = "AnnouncerBg";
// The end screens.
inline constexpr std::string_view kFinishedScreen = "FinishedScreen";
inline constexpr std::string_view kFailedScreen = "FailedScreen";
// Failed screen: play again, or skip the level through a rewarded ad.
inline constexpr std::string_view kRetry = "RetryButton";
inline constexpr std::string_view kSkipLevel = "SkipLevelButton";
// Finish menu: the life-choice question, the name panel, the gift, the next-level buttons.
inline constexpr std::string_view kChoiceYes = "YesButton";
inline constexpr std::string_view kChoiceRestart = "RestartButton";
inline constexpr std::string_view kNameField = "NameField";
inline constexpr std::string_view kApplyName = "ApplyNameButton";
inline constexpr std::string_view kGetGift = "GetGiftButton";
inline constexpr std::string_view kSkipGift = "SkipGiftButton";
inline constexpr std::string_view kMultiplyCoins = "MultiplyCoinsButton";
inline constexpr std::string_view kSkipMultiply = "SkipMultiplyButton";
// Settings window (opened by the HUD's settings button).
inline constexpr std::string_view kSettingsClose = "SettingsCloseButton";

// Age screen.
inline constexpr std::string_view kNextLevel = "NextButton";
inline constexpr std::string_view kPlayBonus = "PlayNowButton";
inline constexpr std::string_view kSkipBonus = "SkipPremiumButton";
inline constexpr std::string_view kRoundPlayNow = "PlayNowRewardButton";
inline constexpr std::string_view kRoundNotNow = "NotNowButton";
inline constexpr std::string_view kOpenShop = "ShopButton";
inline constexpr std::string_view kCloseShop = "ShopBackButton";
// Rate-us popup.
inline constexpr std::string_view kRateStore = "RateStoreButton";
inline constexpr std::string_view kRateClose = "RateCloseButton";

}  // namespace bot::names
