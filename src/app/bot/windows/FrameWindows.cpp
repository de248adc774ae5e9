// The windows a person meets over any scene: the offline window, the level announcer, rate-us, the
// settings window, and the two end screens of a level with the finish menu.
#include <optional>

#include "app/bot/PolicyRegistry.h"
#include "app/bot/ScreenNames.h"
#include "platform/ui/InputField.h"

namespace bot {
namespace {

// Offline: a person waits a little and taps "try again" now and then; the host decides when the
// network is back.
class NoInternetPolicy final : public WindowPolicy {
 public:
  static constexpr double kRetryEvery = 5.0;
  bool Act(BotContext& bot) override {
    if (!bot.screen().IsShown(names::kCheckConnection)) return false;
    const double now = bot.sceneRealTime();
    if (!lastTap_) lastTap_ = now;
    if (now - *lastTap_ >= kRetryEvery && bot.Tap(names::kCheckConnection)) lastTap_ = now;
    return true;
  }

 private:
  std::optional<double> lastTap_;
};

// The announcer card freezes the level until a tap; a person reads it first (the game ignores taps
// for its first two seconds anyway).
class AnnouncerPolicy final : public WindowPolicy {
 public:
  static constexpr double kReadSeconds = 2.2;
  static constexpr double kTapAgainAfter = 1.0;
  bool Act(BotContext& bot) override {
    if (!bot.screen().IsShown(names::kAnnouncer)) {
      seenAt_.reset();
      return false;
    }
    const double now = bot.sceneRealTime();
    if (!seenAt_) seenAt_ = now;
    if (now - *seenAt_ >= kReadSeconds && (!tappedAt_ || now - *tappedAt_ >= kTapAgainAfter)) {
      bot.input().Tap();
      tappedAt_ = now;
      bot.Note("tap the announcer");
    }
    return true;
  }

 private:
  std::optional<double> seenAt_;
  std::optional<double> tappedAt_;
};

// Rate-us: rate the game or close the window, a seeded choice made once.
class RateUsPolicy final : public WindowPolicy {
 public:
  bool Act(BotContext& bot) override {
    const Perception& screen = bot.screen();
    if (!screen.IsShown(names::kRateStore) && !screen.IsShown(names::kRateClose)) return false;
    if (!rate_) rate_ = bot.Decide("rate the game in the store", 0.5);
    bot.Tap(*rate_ ? names::kRateStore : names::kRateClose);
    return true;
  }

 private:
  std::optional<bool> rate_;
};

// The settings window pauses the game; the bot never means to be there and closes it.
class SettingsWindowPolicy final : public WindowPolicy {
 public:
  bool Act(BotContext& bot) override {
    if (!bot.screen().IsShown(names::kSettingsClose)) return false;
    bot.Tap(names::kSettingsClose);
    return true;
  }
};

// The failed screen: the level is lost; a person tries again, or now and then skips the level
// through its rewarded ad. An ad that does not pay (none loaded, closed early) leaves the screen
// there, and then the person tries again after all.
class FailedScreenPolicy final : public WindowPolicy {
 public:
  static constexpr double kSkipPatience = 1.5;
  bool Act(BotContext& bot) override {
    if (!bot.screen().IsShown(names::kFailedScreen)) return false;
    bot.ReportOutcome(Outcome::Lost);
    if (!skip_)
      skip_ = bot.skipLevelChance() > 0.0 && bot.screen().FindButton(names::kSkipLevel) &&
              bot.Decide("skip the level (rewarded ad)", bot.skipLevelChance());
    const double now = bot.sceneRealTime();
    if (*skip_ && !skippedAt_) {
      if (bot.Tap(names::kSkipLevel)) skippedAt_ = now;
      return true;
    }
    if (skippedAt_ && now - *skippedAt_ < kSkipPatience) return true;
    bot.Tap(names::kRetry);
    return true;
  }

 private:
  std::optional<bool> skip_;
  std::optional<double> skippedAt_;
};

// The finished screen: the level is won. The finish menu then asks, one window after the other:
// accept the life choice (or now and then dislike it: its ad, and the level again), name the baby, take the gift or
// not, and leave with or without the coin multiplier's ad.
class FinishMenuPolicy final : public WindowPolicy {
 public:
  static constexpr const char* kName = "Sam";
  bool Act(BotContext& bot) override {
    const Perception& screen = bot.screen();
    if (!screen.IsShown(names::kFinishedScreen)) return false;
    bot.ReportOutcome(Outcome::Won);

    if (screen.FindButton(names::kChoiceYes)) {
      if (!dislike_)
        dislike_ = bot.notLikeChance() > 0.0 && screen.FindButton(names::kChoiceRestart) &&
                   bot.Decide("dislike the life choice (rewarded ad)", bot.notLikeChance());
      bot.Tap(*dislike_ ? names::kChoiceRestart : names::kChoiceYes);
      return true;
    }
    if (auto field = screen.FindWidget(names::kNameField)) {
      if (!named_) {
        named_ = true;
        // Half the players keep the suggested name (an empty field takes the placeholder).
        const bool type = bot.Decide("type a name for the baby", 0.5);
        if (auto* input = field->object->GetComponent<engine::InputField>(); input && type)
          bot.input().Type(*input, kName);
      }
      bot.Tap(names::kApplyName);
      return true;
    }
    if (screen.IsShown(names::kGetGift) || screen.IsShown(names::kSkipGift)) {
      if (!takeGift_) takeGift_ = bot.Decide("take the gift (rewarded ad)", bot.offerChance());
      bot.Tap(*takeGift_ ? names::kGetGift : names::kSkipGift);
      return true;
    }
    if (screen.IsShown(names::kMultiplyCoins) || screen.IsShown(names::kSkipMultiply)) {
      if (!multiply_) multiply_ = bot.Decide("multiply the coins (rewarded ad)", bot.offerChance());
      bot.Tap(*multiply_ ? names::kMultiplyCoins : names::kSkipMultiply);
      return true;
    }
    // Between two windows of the menu: wait, but not for ever.
    bot.Expect(names::kSkipMultiply);
    return true;
  }

 private:
  bool named_ = false;
  std::optional<bool> dislike_;
  std::optional<bool> takeGift_;
  std::optional<bool> multiply_;
};

}  // namespace

BOT_WINDOW_POLICY(NoInternetPolicy, 10);
BOT_WINDOW_POLICY(AnnouncerPolicy, 20);
BOT_WINDOW_POLICY(RateUsPolicy, 30);
BOT_WINDOW_POLICY(SettingsWindowPolicy, 40);
BOT_WINDOW_POLICY(FailedScreenPolicy, 50);
BOT_WINDOW_POLICY(FinishMenuPolicy, 60);

}  // namespace bot
