// The question-and-answer scenes played from their files by the bot: the baby's answers, the job
// interview, the date and the lesson.
#include <gtest/gtest.h>

#include <optional>

#include "LevelSceneTest.h"
#include "common/ShopActivity.h"
#include "platform/core/Core.h"

namespace {

using bot::Aim;
using bot::Outcome;

class AnswerScenes : public testsupport::LevelSceneTest {
 protected:
  // The coin balance while the ad coin floats, and the first balance after it went.
  void OnPlayFrame() override {
    if (engine::GameObject::Find("CoinTapAds")) {
      coinSeen = true;
      coinsWithCoin = ShopActivity::GetCoinsValue();
    } else if (coinSeen && !coinsAfterCoin) {
      coinsAfterCoin = ShopActivity::GetCoinsValue();
    }
  }
  bool coinSeen = false;
  int coinsWithCoin = 0;
  std::optional<int> coinsAfterCoin;
};

TEST_F(AnswerScenes, TheBabysAnswersAreWonWhateverTheBabySays) {
  Start();
  const auto play = Play("02_Baby's_Answers", 1);
  ASSERT_TRUE(play.ok()) << play.fault;
  EXPECT_EQ(play.outcome, Outcome::Won);
  EXPECT_FALSE(play.canLose);
  EXPECT_EQ(play.leftFor, "age_increase");
  EXPECT_LT(play.gameSeconds, 60.0);
  EXPECT_EQ(LastProgression(), "complete");
}

TEST_F(AnswerScenes, AnInterviewIsWonWithRightAnswersAndLostWithWrongOnes) {
  Start();
  for (const auto& [scene, slot] : {std::pair{"boss_interview", 17}, std::pair{"date_cafe", 13}}) {
    SCOPED_TRACE(scene);
    const auto lost = Play(scene, slot, Aim::Lose);
    ASSERT_TRUE(lost.ok()) << lost.fault;
    EXPECT_TRUE(lost.canLose);
    EXPECT_EQ(lost.outcome, Outcome::Lost);
    EXPECT_EQ(LastProgression(), "fail");

    const auto won = Play(scene, slot);
    ASSERT_TRUE(won.ok()) << won.fault;
    EXPECT_EQ(won.outcome, Outcome::Won);
    EXPECT_EQ(won.leftFor, "age_increase");
    EXPECT_LT(won.gameSeconds, 60.0);
    EXPECT_EQ(LastProgression(), "complete");
  }
}

// A person who takes offers taps the coin by the boss's desk; the ad, watched to its end, pays 100
// coins and the coin goes.
TEST_F(AnswerScenes, TheInterviewsCoinPaysAHundredCoinsForARewardedAd) {
  testsupport::ScenePlayOptions options;
  options.boot = true;
  options.watchAds = true;
  options.offerChance = 1.0;
  Start(options);
  const auto won = Play("boss_interview", 17);
  ASSERT_TRUE(won.ok()) << won.fault;
  EXPECT_EQ(won.outcome, Outcome::Won);
  ASSERT_TRUE(coinSeen);
  ASSERT_TRUE(coinsAfterCoin.has_value());
  EXPECT_EQ(*coinsAfterCoin - coinsWithCoin, 100);
  int coinAds = 0;
  for (const auto& call : Analytics("mediation", "show_rewarded"))
    coinAds += call.Field("placement")->AsText() == "moving_coin_click";
  EXPECT_EQ(coinAds, 1);
}

TEST_F(AnswerScenes, TheLessonIsNeverLost) {
  Start();
  const auto play = Play("lesson_teacher", 7, Aim::Lose);
  ASSERT_TRUE(play.ok()) << play.fault;
  EXPECT_FALSE(play.canLose);
  EXPECT_EQ(play.outcome, Outcome::Won) << "five wrong answers, and the lesson still finishes";
  EXPECT_EQ(LastProgression(), "complete");
}

}  // namespace
