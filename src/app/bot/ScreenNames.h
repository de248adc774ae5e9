#pragma once
// The names of the windows and buttons a person recognises on the screens every level shares: the
// level frame (content/prefabs/level_frame.json), the age screen (content/scenes/age_increase.json)
// and the boot scene's offline window. The bot finds them by these object names ("Window/Button": a
// button below a drawn window); a scene that names them otherwise fails the bot with the name it
// looked for.
#include <string_view>

namespace bot::names {

// Boot scene: the offline window and its retry button.
inline constexpr std::string_view kCheckConnection = "NoInternetCanvas/CheckConnection";

// Level frame: the announcer card shown until the first tap.
inline constexpr std::string_view kAnnouncer = "Announcer";
// The end screens.
inline constexpr std::string_view kFinishedScreen = "FinishedScreen";
inline constexpr std::string_view kFailedScreen = "FailedScreen";
// Failed screen: play again, or skip the level through a rewarded ad.
inline constexpr std::string_view kRetry = "FailedScreen/RetryBtn";
inline constexpr std::string_view kSkipLevel = "FailedScreen/SkipLevelBtn";
// Finish menu: the life-choice question, the name panel, the gift, the next-level buttons.
inline constexpr std::string_view kChoiceYes = "ChoiceButtons/ChoiceYesBtn";
inline constexpr std::string_view kChoiceRestart = "ChoiceButtons/ChoiceRestartBtn";
inline constexpr std::string_view kNameField = "NamePanel/NameField";
inline constexpr std::string_view kApplyName = "NamePanel/ApplyNameBtn";
inline constexpr std::string_view kGetGift = "GiftOpen/GetGiftBtn";
inline constexpr std::string_view kSkipGift = "GiftOpen/SkipGiftBtn";
inline constexpr std::string_view kMultiplyCoins = "NextLevelButtons/MultiplyCoinsBtn";
inline constexpr std::string_view kSkipMultiply = "NextLevelButtons/NextLevelBtn";
// Settings window (opened by the HUD's settings button).
inline constexpr std::string_view kSettingsClose = "SettingsWindow/CloseSettingsBtn";

// Age screen: the next button, the bonus-level offer, the next-round popup, the shop.
inline constexpr std::string_view kNextLevel = "AgeScreen/NextBtn";
inline constexpr std::string_view kPlayBonus = "PremiumPanel/PlayBonusBtn";
inline constexpr std::string_view kSkipBonus = "PremiumPanel/SkipBonusBtn";
inline constexpr std::string_view kRoundPlayNow = "NextRoundPopup/PlayNextRoundBtn";
inline constexpr std::string_view kRoundNotNow = "NextRoundPopup/NotNowBtn";
inline constexpr std::string_view kOpenShop = "AgeScreen/ShopBtn";
inline constexpr std::string_view kFamily = "AgeScreen/FamilyBtn";
inline constexpr std::string_view kCloseShop = "Shop/ShopBackBtn";
inline constexpr std::string_view kShopUnlock = "Shop/UnlockBtn";
inline constexpr std::string_view kShopWatchAd = "Shop/WatchAdBtn";
// The coin balance a person reads (the age screen's and the HUD's counter).
inline constexpr std::string_view kCoinsText = "CoinCounter/CoinsText";
// Rate-us popup.
inline constexpr std::string_view kRateStore = "RateUsPopup/Rate";
inline constexpr std::string_view kRateClose = "RateUsPopup/Close";

}  // namespace bot::names
