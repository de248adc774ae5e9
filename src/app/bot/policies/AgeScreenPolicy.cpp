// The age screen between two levels: the bonus-level offer, the next-round popup at the end of a
// round, now and then a visit to the shop (unlock an item when the coins allow, or watch an ad for
// coins) or to the family scene, then the next button. Offers are taken or declined by seeded
// choices.
#include <cstdlib>
#include <optional>

#include "app/bot/PolicyRegistry.h"
#include "app/bot/ScreenNames.h"

namespace bot {
namespace {

class AgeScreenPolicy final : public Policy {
 public:
  // The age animation runs about ten seconds before the next button shows.
  static constexpr float kNextPatience = 40.f;
  static constexpr int kUnlockPrice = 250;
  // A look at the shop is rarer than taking an offer, a look at the family rarer still.
  static constexpr double kShopShare = 0.5;
  static constexpr double kFamilyShare = 0.2;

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
    if (shopping_) {
      Shop(bot);
      return;
    }
    // The shop and the family are looked at once the next button is up, before leaving.
    if (!shopDecided_ && screen.FindButton(names::kNextLevel) && screen.FindButton(names::kOpenShop)) {
      shopDecided_ = true;
      if (bot.Decide("look into the shop", bot.offerChance() * kShopShare) && bot.Tap(names::kOpenShop)) {
        shopping_ = true;
        return;
      }
    }
    if (!familyDecided_ && screen.FindButton(names::kNextLevel) && screen.FindButton(names::kFamily)) {
      familyDecided_ = true;
      if (bot.Decide("visit the family", bot.offerChance() * kFamilyShare) && bot.Tap(names::kFamily)) return;
    }
    bot.Tap(names::kNextLevel, kNextPatience);
  }

 private:
  // In the shop: unlock the next item when the balance on the screen pays for it, else perhaps
  // watch an ad for coins; then back.
  void Shop(BotContext& bot) {
    const Perception& screen = bot.screen();
    if (!shopActed_) {
      if (!screen.FindButton(names::kCloseShop)) {
        bot.Expect(names::kCloseShop);  // the shop slides in
        return;
      }
      shopActed_ = true;
      const int coins = std::atoi(screen.TextOf(names::kCoinsText).c_str());
      if (coins >= kUnlockPrice && screen.FindButton(names::kShopUnlock)) {
        bot.Note(engine::Str("unlock an item with ", coins, " coins"));
        bot.Tap(names::kShopUnlock);
      } else if (screen.FindButton(names::kShopWatchAd) &&
                 bot.Decide("watch an ad for coins in the shop", bot.offerChance())) {
        bot.Tap(names::kShopWatchAd);
      }
      return;
    }
    if (bot.Tap(names::kCloseShop)) shopping_ = false;
  }

  std::optional<bool> playBonus_;
  std::optional<bool> playRound_;
  bool shopDecided_ = false;
  bool familyDecided_ = false;
  bool shopping_ = false;
  bool shopActed_ = false;
};

}  // namespace

BOT_SCENE_POLICY(AgeScreenPolicy, "age_increase");

}  // namespace bot
