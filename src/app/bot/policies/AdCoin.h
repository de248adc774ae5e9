#pragma once
// AdCoin: the coin that floats in some levels and offers a rewarded ad worth 100 coins when tapped
// (named "CoinTapAds"). A person who sees it decides once, with the run's offer chance, whether to tap
// it, and plays on; whether the ad then pays is the host's --watch-ads.
#include <string_view>

#include "app/bot/Policy.h"

namespace bot {

class AdCoin {
 public:
  static constexpr std::string_view kName = "CoinTapAds";

  // Taps the coin the first time it is seen, if the person wants the ad. Returns true when it tapped:
  // the policy leaves the rest of this look.
  bool MaybeTap(BotContext& bot) {
    if (decided_) return false;
    const auto coin = bot.screen().FindObject(kName);
    if (!coin || !coin->onScreen) return false;
    decided_ = true;
    if (!bot.Decide("tap the coin (rewarded ad)", bot.offerChance())) return false;
    bot.input().Tap({coin->screen.x, coin->screen.y});
    return true;
  }

 private:
  bool decided_ = false;
};

}  // namespace bot
