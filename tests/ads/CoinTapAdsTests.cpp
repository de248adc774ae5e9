// The tappable coin: a ray from the main camera through the tap must reach the coin itself; the
// rewarded ad's reward pays 100 coins and takes the coin away.
#include <gtest/gtest.h>

#include "AdsTest.h"
#include "ads/CoinTapAds.h"
#include "common/CoinEventHandler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

// Follows a tap from the screen through the camera ray and the first collider it meets to the ad
// manager, the mediation simulator and back to the coin event. The fixture adds up what that event
// announces, so a payment counts only once it is broadcast. Tests that expect an ad boot the
// manager before MakeLevel places the camera and the coin.
class CoinTap : public adstest::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // The event is static and outlives the fixture, while the handler captures this; TearDown must
    // therefore unsubscribe with the same owner and key. The handler adds, so each announced value
    // is an amount gained, not a new total.
    CoinEventHandler::onUpdateCoinsCount.Subscribe(this, &coins_, [this](int v) { coins_ += v; });
  }
  void TearDown() override {
    CoinEventHandler::onUpdateCoinsCount.Unsubscribe(this, &coins_);
    AdsTest::TearDown();
  }
  // The level: a camera at the origin looking along +z and the coin 10 units ahead.
  void MakeLevel() {
    GameObject* cam = Make("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    Add<Camera>(cam);
    DontDestroyOnLoad(cam);
    coin_ = Make("Coin", nullptr, {0, 0, 10});
    Add<SphereCollider>(coin_)->radius = 0.5f;
    Add<CoinTapAds>(coin_);
    DontDestroyOnLoad(coin_);
    Step();
  }
  int RewardedShows() const { return Count(ServiceName::kMediation, "show_rewarded"); }
  // The coin lies on the camera's axis and so projects to the middle of the screen, half of 1080
  // by 1920.
  static constexpr Vector2 kCoinOnScreen{540, 960};

  GameObject* coin_ = nullptr;
  int coins_ = 0;
};

TEST_F(CoinTap, OnlyATapThatReachesTheCoinOffersTheAdAndTheRewardPaysAHundred) {
  Configure([](ServiceSettings& s) {
    s.fillRate = 0.0;  // nothing loaded at first
    s.watchAds = true;
  });
  InstallManagerOnly();
  LoadNow(0);
  Step(2);  // into the level
  MakeLevel();

  Tap({100, 300});
  EXPECT_EQ(RewardedShows(), 0) << "a miss offers nothing";
  EXPECT_EQ(Count(ServiceName::kProgression, "ad"), 0);

  Tap(kCoinOnScreen);
  AdvanceGameTime(6.f);
  EXPECT_EQ(coins_, 0) << "no rewarded ad ready: nothing granted";
  EXPECT_TRUE(coin_->activeSelf()) << "and the coin stays to be tapped again";
  EXPECT_TRUE(Manager().hasRewardDelegate()) << "the tap reached the manager";

  Reconfigure([](ServiceSettings& s) { s.fillRate = 1.0; });
  // The loads have been failing, so the manager is waiting out a retry delay; the new fill rate
  // only takes effect at its next attempt, hence the long limit.
  ASSERT_TRUE(StepUntil([&] { return Host().mediation().IsRewardedAdReady(Build().adUnits.rewarded); }, 20000));
  GameObject* wall = Make("Wall", nullptr, {0, 0, 5});
  Add<BoxCollider>(wall);
  Step();
  Tap(kCoinOnScreen);
  EXPECT_EQ(RewardedShows(), 0) << "another collider in front takes the tap";
  Object::DestroyImmediate(wall);
  Step(5);
  EXPECT_EQ(RewardedShows(), 0) << "a pointer resting over the coin is no tap";

  Tap(kCoinOnScreen);
  ASSERT_EQ(RewardedShows(), 1);
  EXPECT_EQ(AdEvents().back(), "rewarded_video:moving_coin_click");
  EXPECT_EQ(coins_, 0) << "nothing before the reward";
  ASSERT_TRUE(StepUntil([&] { return coins_ != 0; }, 1000));
  EXPECT_EQ(coins_, CoinTapAds::kRewardCoins);
  EXPECT_FALSE(coin_->activeSelf());
}

TEST_F(CoinTap, ATapReachesACoinUpToAHundredUnitsAway) {
  InstallManagerOnly();
  BootReady();
  MakeLevel();
  for (auto [distance, offered] : std::vector<std::pair<float, bool>>{{101.f, false}, {99.f, true}}) {
    // With a radius of 0.5, a centre at 101.5 puts the near side at 101, out of reach, and one at
    // 99.5 puts it at 99. The miss goes first, so the loaded ad is still there for the hit.
    coin_->transform().SetPosition({0, 0, distance + 0.5f});  // the coin's near side at `distance`
    Step(2);
    const int before = RewardedShows();
    Tap(kCoinOnScreen);
    EXPECT_EQ(RewardedShows() - before, offered ? 1 : 0) << distance;
  }
}

TEST_F(CoinTap, TheShippedCoinFindsItsOwnCollider) {
  content::AssetDatabase::Current().SetRoot(adstest::ShippedContent());
  GameObject* coin = Instantiate(*content::AssetDatabase::Current().LoadPrefab("prefabs/coin_tap_ads"));
  ASSERT_NE(coin->GetComponent<CoinTapAds>(), nullptr);
  ASSERT_NE(coin->GetComponent<Collider>(), nullptr);
  // Checks only that an action is bound; it is not run here.
  EXPECT_TRUE(static_cast<bool>(coin->GetComponent<CoinTapAds>()->onClickCoin));
}

TEST_F(CoinTap, TheCoinNeverRolls) {
  MakeLevel();
  // One step must clear the roll of 30 while pitch and yaw keep their 20 and 40.
  coin_->transform().SetEulerAngles({20, 40, 30});
  Step();
  const Vector3 e = coin_->transform().eulerAngles();
  EXPECT_NEAR(e.x, 20.f, 1e-3f);
  EXPECT_NEAR(e.y, 40.f, 1e-3f);
  EXPECT_NEAR(e.z, 0.f, 1e-3f);
}

}  // namespace
