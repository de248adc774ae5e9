// The umbrella level: things sent one at a time, arrivals counted by kind, catches counted not at all,
// and the level ending on a lean of five or after the last thing.
#include <string>

#include "../MiniLevelsTest.h"
#include "common/GameEventHandler.h"
#include "common/PickEventHandler.h"
#include "levels/wedding/umbrella/ObjectToSpawn.h"
#include "levels/wedding/umbrella/PlayerController.h"
#include "levels/wedding/umbrella/SpawnManager.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace engine;
using minilevels::Heard;

class UmbrellaTest : public minilevels::MiniLevelsTest {
 protected:
  void SetUp() override {
    MiniLevelsTest::SetUp();
    Effects(2);
    Make("TargetPos", nullptr, {0, -1.2f, 0});
    umbrellaObject = Make("Umbrella", nullptr, {0, 0.5f, 0});
    kisser = AnimatorOn(Make("Couple"));
    umbrella = Add<UmbrellaLevel::PlayerController>(umbrellaObject);
    umbrella->_playerAC = {Ref<Animator>(kisser)};
  }
  // A spawner sending things of these kinds ('R' or 'W'), from templates kept asleep.
  UmbrellaLevel::SpawnManager* Spawner(const std::string& kinds) {
    auto* spawner = Add<UmbrellaLevel::SpawnManager>(Make("Spawner"));
    GameObject* shelf = Make("Templates");
    shelf->SetActive(false);
    for (char k : kinds) {
      GameObject* t = Make(std::string("Thing") + k, &shelf->transform());
      Add<Rigidbody>(t);
      auto* thing = Add<UmbrellaLevel::ObjectToSpawn>(t);
      thing->objectType = k == 'R' ? ObjectType::Right : ObjectType::Wrong;
      spawner->_objectToSpawns.emplace_back(thing);
    }
    return spawner;
  }
  std::vector<UmbrellaLevel::ObjectToSpawn*> Flying() const {
    std::vector<UmbrellaLevel::ObjectToSpawn*> out;
    for (auto* t : FindObjectsOfType<UmbrellaLevel::ObjectToSpawn>())
      if (!t->HasArrived()) out.push_back(t);
    return out;
  }
  // Lets every thing arrive, one after the other, until none is flying.
  void LetThrough(float seconds) { AdvanceGameTime(seconds); }

  GameObject* umbrellaObject = nullptr;
  Animator* kisser = nullptr;
  UmbrellaLevel::PlayerController* umbrella = nullptr;
};

TEST_F(UmbrellaTest, SendsOneThingAtATimeFromTheTopAfterTheDelay) {
  Spawner("RRR");
  Step();
  AdvanceGameTime(0.9f);
  EXPECT_TRUE(Flying().empty()) << "nothing before _delayBeforeStart";
  AdvanceGameTime(0.15f);
  ASSERT_EQ(Flying().size(), 1u);
  const Vector3 start = Flying()[0]->transform().position();
  EXPECT_GE(start.x, -0.5f);
  EXPECT_LE(start.x, 0.5f);
  EXPECT_NEAR(start.y, 2.5f, 0.25f) << "it starts at the top, moving down";
  EXPECT_LE(start.z, 0.f);
  AdvanceGameTime(2.f);
  EXPECT_EQ(Flying().size(), 1u) << "the next waits until this one arrives";
}

struct LeanCase {
  const char* kinds;
  int arrivals;  // how many arrive before the check
  int finished, failed;
};

class UmbrellaLean : public UmbrellaTest, public testing::WithParamInterface<LeanCase> {};

TEST_P(UmbrellaLean, EndsOnFiveOfAKindOnly) {
  Spawner(GetParam().kinds);
  Heard<ObjectType, float> picks(PickEventHandler::onPickObject);
  Heard<> finished(GameEventHandler::onLevelFinished);
  Heard<> failed(GameEventHandler::onLevelFailed);
  Step();
  AdvanceGameTime(1.f + 3.f * static_cast<float>(GetParam().arrivals) + 0.1f);
  EXPECT_EQ(finished.count(), GetParam().finished);
  EXPECT_EQ(failed.count(), GetParam().failed);
  EXPECT_EQ(picks.count(), GetParam().arrivals) << "every arrival counted, at 0.1";
  for (const auto& p : picks.calls) EXPECT_FLOAT_EQ(std::get<1>(p), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Umbrella, UmbrellaLean,
                         testing::Values(LeanCase{"RRRRRRR", 5, 1, 0},   // a lean of +1.0 wins
                                         LeanCase{"WWWWWWW", 5, 0, 1},   // letting five wrong things through loses
                                         LeanCase{"RRRRWRR", 5, 0, 0},   // four to one is no end
                                         LeanCase{"WRRRRRRR", 6, 0, 0},  // nor is five to one
                                         LeanCase{"WRRRRRR", 7, 1, 0}),  // six to one, on the last thing: one end only
                         [](const testing::TestParamInfo<LeanCase>& i) {
                           return std::string(i.param.kinds) + "_" + std::to_string(i.param.arrivals);
                         });

TEST_F(UmbrellaTest, AskingAfterTheLastThingFinishes) {
  // The spawner destroys itself when the level ends: its index is read while it lives.
  engine::Ref<UmbrellaLevel::SpawnManager> spawner(Spawner("RW"));
  Heard<> finished(GameEventHandler::onLevelFinished);
  int index = -1;
  Step();
  const float until = engine().time().time + 1.f + 3.1f + 3.1f;
  StepUntil([&] {
    if (spawner) index = spawner->CurrentIndex();
    return engine().time().time >= until;
  });
  EXPECT_FALSE(spawner) << "the spawner goes at the end";
  EXPECT_EQ(index, 2);
  EXPECT_EQ(finished.count(), 1) << "the umbrella asked for a third thing";
  EXPECT_EQ(kisser->TriggerCount("Kiss"), 1);
  EXPECT_FALSE(umbrellaObject->activeSelf()) << "the umbrella goes at the end";
}

TEST_F(UmbrellaTest, ACaughtThingSendsTheNextButCountsNowhere) {
  UmbrellaLevel::SpawnManager* spawner = Spawner("WRR");
  Heard<ObjectType, float> picks(PickEventHandler::onPickObject);
  Step();
  AdvanceGameTime(1.5f);
  ASSERT_EQ(Flying().size(), 1u);
  UmbrellaLevel::ObjectToSpawn* wrong = Flying()[0];
  // Caught a few frames short of the target, and the frame that removes it is long enough for its
  // flight to end in it: it must not arrive on its way out.
  const Vector3 target{0, -1.2f, 0};
  const float perFrame = Distance({0, 2.5f, 0}, target) / 3.f * kFrame;
  while (Distance(wrong->transform().position(), target) > 3.f * perFrame) Step();
  Ref<GameObject> caught(&wrong->gameObject());
  auto* thingCollider = Add<BoxCollider>(&wrong->gameObject());
  umbrella->OnTriggerEnter(*thingCollider);
  umbrella->OnTriggerEnter(*thingCollider);  // still there until the end of the frame
  EXPECT_EQ(spawner->CurrentIndex(), 2) << "one catch sends one next thing";
  EXPECT_EQ(Plays(1), 1) << "the catch effect";
  Step(1, 0.1f);
  EXPECT_FALSE(caught);
  EXPECT_EQ(picks.count(), 0) << "a caught thing never counts on the HUD";
  AdvanceGameTime(3.f);
  EXPECT_EQ(picks.calls, (std::vector<std::tuple<ObjectType, float>>{{ObjectType::Right, 0.1f}}))
      << "only the thing that arrived counts";
  EXPECT_FLOAT_EQ(spawner->SliderValue(), 0.2f) << "the caught thing left the balance alone";
  EXPECT_EQ(Plays(0), 1) << "the arrival effect";
}

TEST_F(UmbrellaTest, AnArrivedThingDropsAndCannotBeCaught) {
  UmbrellaLevel::SpawnManager* spawner = Spawner("RRR");
  Step();
  AdvanceGameTime(1.f + 3.05f);
  std::vector<UmbrellaLevel::ObjectToSpawn*> all = FindObjectsOfType<UmbrellaLevel::ObjectToSpawn>();
  ASSERT_EQ(all.size(), 2u);
  UmbrellaLevel::ObjectToSpawn* arrived = all[0]->HasArrived() ? all[0] : all[1];
  ASSERT_TRUE(arrived->HasArrived());
  EXPECT_TRUE(arrived->GetComponent<Rigidbody>()->useGravity) << "it drops";
  EXPECT_FALSE(arrived->Catch());
  umbrella->OnTriggerEnter(*Add<BoxCollider>(&arrived->gameObject()));
  EXPECT_EQ(spawner->CurrentIndex(), 2) << "touching a thing that arrived sends nothing more";
  // It shrinks as it drops, and once shrunk it is gone (read only while it lives).
  Ref<GameObject> thing(&arrived->gameObject());
  AdvanceGameTime(0.5f);
  ASSERT_TRUE(thing) << "it takes a second";
  EXPECT_LT(thing->transform().localScale().x, 1.f);
  EXPECT_GT(thing->transform().localScale().x, 0.8f) << "on its way to four fifths of its size";
  AdvanceGameTime(0.6f);
  EXPECT_FALSE(thing) << "gone once shrunk";
}

TEST_F(UmbrellaTest, TheFinishAnimationCanBeABoolOfTheActiveCouple) {
  umbrella->_finishTrigger = "KissLoop";
  umbrella->_setBool = true;
  Animator* away = AnimatorOn(Make("Away"));
  away->gameObject().SetActive(false);
  umbrella->_playerAC.emplace_back(away);
  GameEventHandler::RaiseOnLevelFinish();
  EXPECT_TRUE(kisser->GetBool("KissLoop"));
  EXPECT_EQ(kisser->TriggerCount("Kiss"), 0);
  EXPECT_FALSE(away->GetBool("KissLoop")) << "only the characters that are there";
}

TEST_F(UmbrellaTest, FailureMakesTheCoupleSadAndStopsSending) {
  UmbrellaLevel::SpawnManager* spawner = Spawner("RRRRRR");
  Ref<UmbrellaLevel::SpawnManager> alive(spawner);
  Step();
  GameEventHandler::RaiseOnLevelFailed();
  EXPECT_EQ(kisser->TriggerCount("Fail"), 1);
  Step();
  EXPECT_FALSE(alive) << "no more things after the end";
  AdvanceGameTime(2.f);
  EXPECT_TRUE(Flying().empty());
}

}  // namespace
