// The age screen between two levels: the bonus-level offer, the next-round popup at the end of a
// round, then the next button. Offers are taken or declined by a seeded choice.
#include <optional>

#include "app/bot/PolicyRegistry.h"
#include "app/bot/ScreenNames.h"

namespace bot {
namespace {

class AgeScreenPolicy final : public Policy {
 public:
  // The age animation runs about ten seconds before the next button shows.
  static constexpr float kNextPatience = 40.f;

  void Act(BotContext& bot) override {
    const Perception& screen = bot.screen();
    if (screen.IsShown(names::kPlayBonus) || screen.IsShown(names::kSkipBonus)) {
      if (!playBonus_) playBonus_ = bot.Decide("play the bonus level (rewarded ad)", bot.offerChance());
      bot.Tap(*playBonus_ ? names::kPlayBonus : names::kSkipBonus);
      return;
    }
    if (screen.IsShown(names::kRoundPlayNow) || screen.IsShown(names::kRoundNotNow)) {
      if (!playRound_) playRound_ = bot.Decide("start the next round now (rewarded ad)", bot.offerChance());
      bot.Tap(*playRound_ ? names::kRoundPlayNow : names::kRoundNotNow);
      return;
    }
    bot.Tap(names::kNextLevel, kNextPatience);
  }

 private:
  std::optional<bool> playBonus_;
  std::optional<bool> playRound_;
};

}  // namespace

BOT_SCENE_POLICY(AgeScreenPolicy, "age_increase");

}  // namespace bot
