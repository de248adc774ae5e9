/*
 * Checks engine services through their static calls: seeded random numbers, application and screen
 * settings, pointer input and stored preferences. Fixture tests drive frames with Step() and
 * replace the engine with Restart(), so a check after a restart shows what a new engine keeps and
 * what it drops. Preference writes are readable at once but reach storage only when a frame ends
 * or the engine shuts down, and the dirty flag tells the two states apart.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "FileSizeLimit.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace engine;

namespace {

TEST(EngineRandom, SameSeedSameSequenceAndRangesHoldTheirBounds) {
  auto draw = [](std::uint64_t seed) {
    Random::InitState(seed);
    std::vector<float> v;
    // Each value sums a float draw and an integer draw, so the comparison covers both overloads
    // taking from one seeded sequence.
    for (int i = 0; i < 20; ++i) v.push_back(Random::Range(0.f, 1.f) + static_cast<float>(Random::Range(0, 10)));
    return v;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
  Random::InitState(7);
  for (int i = 0; i < 10000; ++i) {
    // The integer range excludes its upper bound, so k runs from -3 to 3, while the float range
    // below may return its upper bound.
    int k = Random::Range(-3, 4);
    ASSERT_GE(k, -3);
    ASSERT_LT(k, 4);
    float f = Random::Range(2.f, 3.f);
    ASSERT_GE(f, 2.f);
    ASSERT_LE(f, 3.f);
    ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.f);
  }
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its minimum";
}

using EngineTest = testsupport::EngineTest;

TEST_F(EngineTest, AHeadlessRunWithTheSameSeedIsTheSameRun) {
  struct Walker : Component {
    std::vector<float> path;
    void Update() override {
      transform().Translate({Random::Range(-1.f, 1.f) * Time::deltaTime(), 0, 0});
      path.push_back(transform().position().x);
    }
  };
  auto run = [this](std::uint64_t seed) {
    Random::InitState(seed);
    auto* w = Make("w")->AddComponent<Walker>();
    Step(120);
    // The path is copied first because destroying the object also ends the component that holds
    // it. Immediate destruction also keeps this walker from drawing random numbers during the next
    // run.
    auto path = w->path;
    Object::DestroyImmediate(&w->gameObject());
    return path;
  };
  EXPECT_EQ(run(9), run(9));
}

TEST_F(EngineTest, ApplicationAndScreenSettings) {
  Application::OpenURL("https://example.org/privacy");
  EXPECT_EQ(Application::openedURLs(), (std::vector<std::string>{"https://example.org/privacy"}));
  Application::SetSystemLanguage(SystemLanguage::Japanese);
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Japanese);
  EXPECT_EQ(SystemLanguageFromName("Italian"), SystemLanguage::Italian);
  EXPECT_EQ(SystemLanguageFromName("Klingon"), SystemLanguage::Unknown);
  Screen::SetSleepTimeout(Screen::NeverSleep);
  EXPECT_EQ(Screen::sleepTimeout(), -1);
  Restart();
  EXPECT_TRUE(Application::openedURLs().empty()) << "a new engine starts a new app session";
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
}

TEST_F(EngineTest, PointerEdgesAreSampledOncePerFrame) {
  struct Reader : Component {
    std::vector<std::string> seen;
    void Update() override {
      const PointerInput& p = Engine::Current().pointer();
      seen.push_back(Str(p.down ? "D" : "-", p.held ? "H" : "-", p.up ? "U" : "-"));
    }
  };
  // Press() and Release() each run a frame themselves, which is why three Step() calls give five
  // samples. The last sample has down and up set but not held, because the pointer was already
  // released when the frame read it.
  auto* r = Make("r")->AddComponent<Reader>();
  Step();
  Press();
  Step();
  Release();
  // A press and release between two frames still shows as a tap.
  engine().SetPointer(true, {1, 1});
  engine().SetPointer(false, {1, 1});
  Step();
  EXPECT_EQ(r->seen, (std::vector<std::string>{"---", "DH-", "-H-", "--U", "D-U"}));
}

using EnginePrefs = testsupport::PersistentEngineTest;

TEST_F(EnginePrefs, WritesOfAFrameAreCommittedAtItsEndAndReadBackAfterARestart) {
  PlayerPrefs::SetInt("Levelnew_", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Levelnew_"), 3) << "visible at once";
  EXPECT_TRUE(prefs().dirty());
  Step();
  EXPECT_FALSE(prefs().dirty()) << "committed at the end of the frame";
  // No Step() follows this write, so only the shutdown inside Restart() can commit it.
  PlayerPrefs::SetString("name", "Aiko");
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("Levelnew_"), 3);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Aiko") << "shutdown commits too";
}

// The commit is the frame's last step: what a scene load and the destroys of the frame write is in it.
TEST_F(EnginePrefs, WhatTheFramesSceneLoadAndDestroysWriteIsCommittedInThatFrame) {
  struct Writer : Component {
    void Awake() override { PlayerPrefs::SetInt("awake", 1); }
    void OnDestroy() override { PlayerPrefs::SetInt("destroyed", 1); }
  };
  SetBuildList({{"one", [this](Scene) { Make("w")->AddComponent<Writer>(); }}, {"two", nullptr}});
  LoadNow(0);
  EXPECT_FALSE(prefs().dirty()) << "the loaded scene's Awake wrote in the frame that loaded it";
  LoadNow(1);
  EXPECT_FALSE(prefs().dirty()) << "the unloaded scene's OnDestroy wrote in the frame that unloaded it";
  // A clean store alone would also fit a hook that never ran, so the value itself is checked.
  EXPECT_EQ(prefs().GetInt("destroyed"), 1);
}

TEST(EngineStore, EachEngineWithoutAFileStartsFromNoPairs) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // This engine ends with each pass, so in the second pass the key would be present only if
    // state outlived it.
    Engine e;
    EXPECT_FALSE(PlayerPrefs::HasKey("left")) << "nothing of an engine before";
    PlayerPrefs::SetInt("left", run);
    e.Tick(0.02f);
    EXPECT_FALSE(PlayerPrefs::Store()->dirty());
  }
}

TEST_F(EnginePrefs, AFailedCommitIsLoggedAndRetriedWithoutStoppingTheFrame) {
  PlayerPrefs::SetInt("kept", 1);
  Step();
  PlayerPrefs::SetString("big", std::string(4 << 20, 'b'));
  {
    // The limit of 1,048,576 bytes is below the 4,194,304 bytes of the string, so the commit
    // cannot fit. The block ends the limit's lifetime before the retry.
    testsupport::FileSizeLimit limit(1 << 20);
    ASSERT_TRUE(limit.applied());
    EXPECT_NO_THROW(Step());
    EXPECT_TRUE(log().Contains("could not be saved"));
    EXPECT_EQ(PlayerPrefs::GetString("big").size(), std::size_t{4 << 20}) << "the value stays in memory";
  }
  // Changing 1 to 2 lets the check after the restart tell the retried commit from the earlier
  // successful one.
  PlayerPrefs::SetInt("kept", 2);
  Step();  // the retry carries both writes
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 2);
  EXPECT_EQ(PlayerPrefs::GetString("big").size(), std::size_t{4 << 20});
}

}  // namespace
