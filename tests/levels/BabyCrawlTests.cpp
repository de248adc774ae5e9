// The baby crawl: crawling while held, the finish at the mother, passing and placed cars and a hit.
#include <glm/geometric.hpp>
#include <set>

#include "LevelTest.h"
#include "common/EffectsContainer.h"
#include "common/PickEventHandler.h"
#include "levels/crawl/CarMover.h"
#include "levels/crawl/ObstaclesController.h"
#include "levels/crawl/PlayerController.h"
#include "levels/crawl/SpawnPoint.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "runner/BaseTypeController.h"

namespace {

using namespace engine;
using leveltest::Heard;

// Tests drive the baby through the pointer: Hold and Let set the finger and run frames. Their
// default frame of 0.125 s has an exact binary value, so positions add up without rounding and can
// be compared at a limit such as 0.5.
class BabyCrawlTest : public leveltest::LevelTest {
 protected:
  // The baby at the origin facing +z, its mother at z = momZ, a meter screen and a hidden next button.
  BabyCrawl::PlayerController* Baby(float speed, float momZ) {
    mom = Actor("Mom");
    mom->transform().SetPosition({0, 0, momZ});
    baby = Make("Baby");
    babyAnimator = AnimatorOn(baby);
    GameObject* meterScreen = Make("MeterScreen");
    // Right sits under a Frame and Left directly under MeterScreen; the finish must still hide the
    // screen as a whole.
    meter = Add<Image>(Make("Right", &Make("Frame", &meterScreen->transform())->transform()));
    meter->SetFillAmount(0.f);
    Image* left = Add<Image>(Make("Left", &meterScreen->transform()));
    next = Make("Next");
    next->SetActive(false);
    camera = Make("Camera", nullptr, {0, 5, -5});
    // The controller is given no camera, so it has to find this one as the main camera by its tag.
    camera->SetTag(Camera::kMainCameraTag);
    Add<Camera>(camera);
    view = Make("FinishView", nullptr, {2, 3, 4});
    view->transform().SetEulerAngles({30, 180, 0});

    auto* c = Add<BabyCrawl::PlayerController>(baby);
    c->_playerSpeed = speed;
    c->_momPos = &mom->transform();
    c->_sliderSpeed = 0.25f;
    c->_sliderRight = meter;
    c->_sliderLeft = left;
    c->_nextBtn = next;
    c->_cameraFinishPosition = &view->transform();
    Step();  // Start
    return c;
  }
  float Z() const { return baby->transform().position().z; }
  // The finger stays down after the last frame until Let lifts it, so two Holds in a row are one
  // long press.
  void Hold(int frames, float dt = 0.125f) {
    engine().SetPointer(true, {540, 960});
    Step(frames, dt);
  }
  void Let(int frames, float dt = 0.125f) {
    engine().SetPointer(false, {540, 960});
    Step(frames, dt);
  }

  Animator *mom = nullptr, *babyAnimator = nullptr;
  GameObject *baby = nullptr, *next = nullptr, *camera = nullptr, *view = nullptr;
  Image* meter = nullptr;
};

TEST_F(BabyCrawlTest, CrawlsAtConstantSpeedOnlyWhileHeldAndStopsAtOnce) {
  // The mother stands out of reach. At 2 units a second one frame moves 2 x 0.125 = 0.25, and
  // eight frames 2. The meter gains 0.125 x 0.25 a frame, 0.25 after eight; forty more frames
  // would bring it to 1.5, so the last check sees the upper limit.
  Baby(2.f, 100.f);
  Hold(1);
  EXPECT_FLOAT_EQ(Z(), 0.25f) << "full speed from the first held frame";
  Hold(7);
  EXPECT_FLOAT_EQ(Z(), 2.f);
  EXPECT_FLOAT_EQ(meter->fillAmount(), 0.25f) << "the meter fills by frame time * _sliderSpeed";
  Let(1);
  EXPECT_FLOAT_EQ(Z(), 2.f) << "no inertia: it stops in the frame the finger lifts";
  Let(8);
  EXPECT_FLOAT_EQ(Z(), 2.f);
  EXPECT_FLOAT_EQ(meter->fillAmount(), 0.25f);
  Hold(40);
  EXPECT_FLOAT_EQ(Z(), 12.f);
  EXPECT_FLOAT_EQ(meter->fillAmount(), 1.f) << "the meter stays within 0..1";
}

TEST_F(BabyCrawlTest, TheMotherIsReachedBelowHalfAUnitEvenWithTheFingerDown) {
  // The rule is z gap < 0.5, strict and signed: 0.5 itself is not enough, while -1, a baby already
  // past its mother, counts as reached. With an absolute distance that case would fail.
  struct Case {
    float gap;  // the mother's z minus the baby's
    bool reached;
  } cases[] = {{0.5f, false}, {0.51f, false}, {0.49f, true}, {0.f, true}, {-1.f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    BabyCrawl::PlayerController* crawl = Baby(0.f, c.gap);  // a baby that cannot move by itself
    Hold(1);
    EXPECT_EQ(crawl->IsFinish(), c.reached);
    EXPECT_EQ(mom->TriggerCount("Win"), c.reached ? 1 : 0);
    EXPECT_EQ(babyAnimator->TriggerCount("Win"), c.reached ? 1 : 0);
    // The cases share one scene. Objects left from one case could be found by name or tag in the
    // next; the null test is for the one looked up by name.
    for (GameObject* go : {&mom->gameObject(), baby, GameObject::Find("MeterScreen"), next, camera, view})
      if (go) Object::DestroyImmediate(go);
  }
}

TEST_F(BabyCrawlTest, TheFinishCheersMovesTheCameraHidesTheMeterAndShowsNextLater) {
  Effects(2);
  BabyCrawl::PlayerController* crawl = Baby(4.f, 3.f);
  GameObject* meterScreen = GameObject::Find("MeterScreen");
  Hold(5);  // z = 2.5: the gap is exactly 0.5, not yet
  EXPECT_FLOAT_EQ(Z(), 2.5f);
  EXPECT_FALSE(crawl->IsFinish());
  Hold(1);  // z = 3: moved this frame, seen in the next one
  EXPECT_FALSE(crawl->IsFinish());
  Hold(1, 1.f / 60.f);
  EXPECT_TRUE(crawl->IsFinish());
  EXPECT_FLOAT_EQ(Z(), 3.f) << "the frame that finishes does not crawl";
  EXPECT_FALSE(meterScreen->activeSelf()) << "the meter's whole screen hides";
  EXPECT_EQ(Plays(1), 1) << "the finish effect";
  EXPECT_EQ(Plays(0), 0) << "that of a hit stays still";
  Hold(30, 1.f / 60.f);
  EXPECT_FLOAT_EQ(Z(), 3.f) << "input is ignored after the finish";
  EXPECT_EQ(mom->TriggerCount("Win"), 1);
  EXPECT_EQ(Plays(1), 1) << "once";
  AdvanceGameTime(0.6f);
  EXPECT_LT(glm::length(camera->transform().position() - Vector3{2, 3, 4}), 1e-3f);
  EXPECT_GT(glm::dot(camera->transform().forward(), view->transform().forward()), 0.9999f);
  EXPECT_FALSE(next->activeSelf());
  AdvanceGameTime(1.85f);
  EXPECT_FALSE(next->activeSelf());
  AdvanceGameTime(0.1f);  // 3 s after the finish
  EXPECT_TRUE(next->activeSelf());
}

// --- cars ---

class CarsTest : public BabyCrawlTest {
 protected:
  void SetUp() override {
    BabyCrawlTest::SetUp();
    GameObject* effects = Make("Effects");
    auto* container = Add<Effects::EffectsContainer>(effects);
    hitEffect = Add<ParticleSystem>(Make("Hit", &effects->transform()));
    container->_effects = {hitEffect};
    hitPlays = hitEffect->playCount();
    Add<BoxCollider>(Make("Floor", nullptr, {0, -0.5f, 0}))->size = {40, 1, 40};
  }

  // A kinematic toy car with a trigger collider, as the scenes build them.
  BabyCrawl::CarMover* Car(const std::string& name, Vector3 at) {
    GameObject* go = Make(name, nullptr, at);
    Add<BoxCollider>(go)->isTrigger = true;
    Rigidbody* body = Add<Rigidbody>(go);
    body->isKinematic = true;
    body->useGravity = false;
    return Add<BabyCrawl::CarMover>(go);
  }
  // The crawling body: a sphere carrying a movement controller.
  GameObject* CrawlingBody(Vector3 at) {
    GameObject* go = Make("Crawler", nullptr, at);
    Add<SphereCollider>(go)->radius = 0.4f;
    // This component is what makes the car count the touch as a hit; a body without it is ignored,
    // as a later test shows.
    Add<BaseTypeController>(go);
    return go;
  }
  // Searches the root objects by prefix: Car( matches copies of Car but not Car itself.
  std::vector<GameObject*> Named(const std::string& prefix) {
    std::vector<GameObject*> out;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
      if (root->name().starts_with(prefix)) out.push_back(root);
    return out;
  }

  ParticleSystem* hitEffect = nullptr;
  int hitPlays = 0;
  Heard<ObjectType, float> picks{PickEventHandler::onPickObject};
};

TEST_F(CarsTest, ASpawnedCarCrossesTenUnitsTowardsTheMiddleAndIsGoneOnArrival) {
  struct Case {
    // An x below 0 drives to x + 10, and 0 or more to x - 10: -0.01 ends at 9.99 while exactly 0
    // ends at -10.
    float x;
    float target;
  } cases[] = {{0.f, -10.f}, {-4.f, 6.f}, {4.f, -6.f}, {-0.01f, 9.99f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    auto* spawn = Add<BabyCrawl::SpawnPoint>(Make("Spawn", nullptr, {c.x, 0, 5}));
    GameObject* templ = &Car("Template", {0, 0, -50})->gameObject();
    templ->SetActive(false);
    spawn->carMovers = {templ->GetComponent<BabyCrawl::CarMover>()};
    // _carSpeed acts as the seconds the crossing takes, so a larger value is a slower car: with 2
    // the car is under way after 1 s and gone by 2.05 s. At 2 units a second the ten units would
    // take 5 s.
    spawn->_carSpeed = 2.f;
    BabyCrawl::CarMover* car = spawn->LaunchObject();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->transform().parent(), &spawn->transform()) << "a child of the spawn point";
    EXPECT_EQ(car->transform().position(), (Vector3{c.x, 0, 5}));
    AdvanceGameTime(1.f);
    const float halfway = car->transform().position().x;
    EXPECT_TRUE(c.target < c.x ? halfway < c.x : halfway > c.x);
    Ref<GameObject> ref(&car->gameObject());
    AdvanceGameTime(1.05f);
    EXPECT_FALSE(ref) << "destroyed when it arrives";
    Object::DestroyImmediate(&spawn->gameObject());
    Object::DestroyImmediate(templ);
  }
}

TEST_F(CarsTest, TheSpawnPointLaunchesAfterOneSecondThenEveryInterval) {
  auto* spawn = Add<BabyCrawl::SpawnPoint>(Make("Spawn", nullptr, {-5, 0, 5}));
  GameObject* templ = &Car("Template", {0, 0, -50})->gameObject();
  templ->SetActive(false);
  spawn->carMovers = {templ->GetComponent<BabyCrawl::CarMover>()};
  spawn->_delayToNewObject = 1.5f;
  // A crossing of 10 s outlasts these checks, so no car is gone yet and the child count equals the
  // launches. They come at 1, 2.5, 4 and 5.5 s, and the clock stands at 5.55 s for the check of
  // four.
  spawn->_carSpeed = 10.f;
  auto launched = [&] { return spawn->transform().childCount(); };
  AdvanceGameTime(0.95f);
  EXPECT_EQ(launched(), 0);
  AdvanceGameTime(0.1f);
  EXPECT_EQ(launched(), 1);
  AdvanceGameTime(1.4f);
  EXPECT_EQ(launched(), 1);
  AdvanceGameTime(0.1f);
  EXPECT_EQ(launched(), 2);
  AdvanceGameTime(3.f);
  EXPECT_EQ(launched(), 4);

  auto* once = Add<BabyCrawl::SpawnPoint>(Make("Once", nullptr, {5, 0, 5}));
  once->carMovers = spawn->carMovers;
  once->_delayToNewObject = 0.f;  // no interval: one car, not one every frame
  once->_carSpeed = 10.f;
  AdvanceGameTime(3.f);
  EXPECT_EQ(once->transform().childCount(), 1);
}

TEST_F(CarsTest, TheSpawnPointAndThePlacedCarsDrawFromTheirWholeList) {
  auto* spawn = Add<BabyCrawl::SpawnPoint>(Make("Spawn", nullptr, {-5, 0, 5}));
  auto* obstacles = Add<BabyCrawl::ObstaclesController>(Make("Obstacles"));
  for (int i = 0; i < 3; ++i) {
    GameObject* templ = &Car("Template" + std::to_string(i), {0, 0, -50})->gameObject();
    templ->SetActive(false);
    spawn->carMovers.emplace_back(templ->GetComponent<BabyCrawl::CarMover>());
    obstacles->_objectsToAnimate.emplace_back(Car("Placed" + std::to_string(i), {-3, 0.5f, 4.f + i}));
  }
  Step();  // both start; their own first launch is a second away
  std::set<std::string> spawned, placed;
  for (int i = 0; i < 60; ++i) {
    spawned.insert(spawn->LaunchObject()->gameObject().name());
    placed.insert(obstacles->LaunchObject()->gameObject().name());
  }
  EXPECT_EQ(spawned, (std::set<std::string>{"Template0(Clone)", "Template1(Clone)", "Template2(Clone)"}));
  EXPECT_EQ(placed, (std::set<std::string>{"Placed0", "Placed1", "Placed2"}));
}

TEST_F(CarsTest, AHitCountsOnceHidesTheCarAndThrowsAWreckThatCannotHitAgain) {
  BabyCrawl::CarMover* car = Car("Car", {0, 0.5f, 3});
  GameObject* crawler = CrawlingBody({0, 0.5f, 1.5f});
  Step(2);
  EXPECT_EQ(picks.count(), 0);
  crawler->transform().SetPosition({0, 0.5f, 2.6f});  // into the car
  Step(2);
  ASSERT_EQ(picks.count(), 1);
  EXPECT_EQ(std::get<0>(picks.calls[0]), ObjectType::Wrong);
  EXPECT_FLOAT_EQ(std::get<1>(picks.calls[0]), 0.1f);
  EXPECT_FALSE(car->gameObject().activeSelf()) << "the car hides";
  EXPECT_EQ(hitEffect->playCount() - hitPlays, 1);
  EXPECT_EQ(hitEffect->transform().position(), (Vector3{0, 0.5f, 3}));

  std::vector<GameObject*> wrecks = Named("Car(");
  ASSERT_EQ(wrecks.size(), 1u);
  GameObject* wreck = wrecks[0];
  EXPECT_EQ(wreck->GetComponent<BabyCrawl::CarMover>(), nullptr) << "the wreck is no car any more";
  // The car is 0.4 ahead of the baby, so the throw is (0, 1, 0) + 10 x (0, 0, 0.4) = (0, 1, 4).
  // The limits 0.5 and 3 leave room for what gravity and the frames since the hit take off.
  const Vector3 thrown = wreck->GetComponent<Rigidbody>()->velocity();
  EXPECT_GT(thrown.y, 0.5f) << "thrown up";
  EXPECT_GT(thrown.z, 3.f) << "and away from the baby: (0, 1, 0) + 10 x (car - baby)";
  Step(10);
  EXPECT_EQ(picks.count(), 1) << "the wreck overlapping the baby starts no chain of hits";
  EXPECT_EQ(Named("Car(").size(), 1u);
  EXPECT_GT(wreck->transform().position().z, 3.5f);
  Ref<GameObject> ref(wreck);
  AdvanceGameTime(3.f);
  EXPECT_FALSE(ref) << "gone 3 s later";
}

TEST_F(CarsTest, OnlyABodyWithAMovementControllerHitsACar) {
  BabyCrawl::CarMover* car = Car("Car", {0, 0.5f, 3});
  // Collider, body and overlap are all there; what is missing is the BaseTypeController that
  // CrawlingBody has.
  GameObject* ball = Make("Ball", nullptr, {0, 0.5f, 1});
  Add<SphereCollider>(ball)->radius = 0.4f;
  Add<Rigidbody>(ball)->useGravity = false;
  Step(2);
  ball->transform().SetPosition({0, 0.5f, 2.8f});
  Step(3);
  EXPECT_EQ(picks.count(), 0);
  EXPECT_TRUE(car->gameObject().activeSelf());
}

TEST_F(CarsTest, APlacedCarDrivesToItsTargetJumpsBackAndComesBackAfterAHit) {
  BabyCrawl::CarMover* car = Car("Car", {-3, 0.5f, 4});
  car->_targetXPos = 3.f;
  car->_timeToMove = 2.f;
  auto* obstacles = Add<BabyCrawl::ObstaclesController>(Make("Obstacles"));
  obstacles->_objectsToAnimate = {car};
  Step();
  ASSERT_EQ(obstacles->ObjectsStartPositions().size(), 1u);
  AdvanceGameTime(0.95f);
  EXPECT_FLOAT_EQ(car->transform().position().x, -3.f) << "the first drive starts after 1 s";
  AdvanceGameTime(0.35f);
  const float x1 = car->transform().position().x;
  EXPECT_GT(x1, -3.f);
  // The second pick falls between 1.3 and 1.6 s. Without the restart, at 3 units a second on
  // average (6 units in 2 s), the car would be about 0.9 further on, more than the 0.5 allowed.
  AdvanceGameTime(0.3f);  // picked again (the only car) while driving: it starts over from home
  EXPECT_LT(car->transform().position().x, x1 + 0.5f);

  obstacles->SetEnabled(false);  // hold the launches still; the car's own drive goes on
  // Disabling a behaviour does not stop coroutines it has started, so the launch loop needs this
  // call too.
  obstacles->StopAllCoroutines();
  AdvanceGameTime(2.1f);
  EXPECT_EQ(car->transform().position(), (Vector3{-3, 0.5f, 4})) << "back home at once when it arrives";

  car->gameObject().SetActive(false);  // as a hit leaves it
  // Called directly because the loop is stopped; there is no first wait here, and the car is
  // already moving within 1 s.
  obstacles->LaunchObject();
  EXPECT_TRUE(car->gameObject().activeSelf()) << "a hidden car comes back when picked";
  EXPECT_EQ(car->transform().position(), (Vector3{-3, 0.5f, 4}));
  AdvanceGameTime(1.f);
  EXPECT_GT(car->transform().position().x, -3.f);
}

}  // namespace
