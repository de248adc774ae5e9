// The life-choice gates: the car, its glass, paint style and colour; the pet and its looks; the house
// that grows with the picks. What is shown, what is saved, and what a later scene paints again.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "RunnerTest.h"
#include "common/GameEventHandler.h"
#include "common/GateEventHandler.h"
#include "common/IRewardedAds.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "runner/BaseTypeController.h"
#include "runner/Car.h"
#include "runner/CarGate.h"
#include "runner/ChooseCarController.h"
#include "runner/ChooseHouseController.h"
#include "runner/ChoosePetController.h"
#include "runner/Pet.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using runnertest::Heard;

// A rewarded-ad provider that keeps the reward until the test grants it.
class HeldAds final : public IRewardedAds {
 public:
  // Registration lasts as long as the object. A test that declares a HeldAds has a provider until
  // its scope ends, and a test without one runs with no provider at all.
  HeldAds() { Register(this); }
  ~HeldAds() override { Unregister(this); }
  void ShowRewardVideo(const std::string& placement, std::function<void()> reward) override {
    placements.push_back(placement);
    // Only the latest reward is kept; another request replaces one that was not granted.
    pending = std::move(reward);
  }
  void Grant() {
    // The reward stays stored after it runs, so a second Grant would run it again.
    if (pending) pending();
  }
  std::vector<std::string> placements;
  std::function<void()> pending;
};

// Shared base of the car, pet and house tests. The helpers build objects whose materials are told
// apart by name alone: each renderer starts out with materials called "scene", and a test reads
// the name in a slot to see what has been painted there.
class LifeChoiceTest : public runnertest::RunnerTest {
 protected:
  engine::Material* Mat(const std::string& name) {
    // Each material has its own heap allocation, so the raw pointers handed out stay valid while
    // the vector grows. The fixture owns them.
    mats_.push_back(std::make_unique<engine::Material>());
    mats_.back()->SetName(name);
    return mats_.back().get();
  }
  // A missing slot or an empty one gives an empty string, so a wrong setup fails a comparison
  // instead of reading out of range.
  static std::string Slot(const engine::Renderer* r, int slot) {
    const auto m = r->materials();
    return slot < static_cast<int>(m.size()) && m[static_cast<std::size_t>(slot)]
               ? m[static_cast<std::size_t>(slot)]->GetName()
               : "";
  }
  engine::MeshRenderer* Rend(GameObject* parent, const std::string& name, int slots) {
    auto* r = Add<engine::MeshRenderer>(Make(name, &parent->transform()));
    // Reading "scene" later means that nothing has repainted this slot.
    for (int i = 0; i < slots; ++i) r->_materials.emplace_back(Mat("scene"));
    return r;
  }
  // The character the gates watch, standing at x.
  BaseTypeController* Runner(float x) {
    GameObject* go = Make("Player", nullptr, {x, 0, 0});
    return Add<BaseTypeController>(go);
  }
  Car* MakeCar(const std::string& name = "Car") {
    GameObject* go = Make(name);
    Car* car = Add<Car>(go);
    // Two slots, because the body carries both paint and glass; the spoiler and the wheels have
    // one each.
    car->_carRenderer = Rend(go, "Body", 2);
    car->_spoiler = Rend(go, "Spoiler", 1);
    car->_wheelRenderes = {Rend(go, "Wheel", 1), Rend(go, "Wheel", 1)};
    // Pairs of a member pointer and a material name fill the fields in one loop. The loop's own
    // name hides the function's parameter, which has already been used for the car object by then.
    for (auto [field, name] : std::initializer_list<std::pair<engine::Ref<engine::Material> Car::*, const char*>>{
             {&Car::_blackGlass, "black glass"},
             {&Car::_blueGlass, "blue glass"},
             {&Car::_fullBodyMat, "full body"},
             {&Car::_lineBodyMat, "line body"},
             {&Car::_redColor, "red"},
             {&Car::_redLineColor, "red line"},
             {&Car::_yellowColor, "yellow"},
             {&Car::_yellowLineColor, "yellow line"}})
      car->*field = Mat(name);
    return car;
  }
  Pet* MakePet(bool active = true) {
    GameObject* go = Make("Pet");
    // The pet is kept off while its fields are filled, because it paints its saved look when it
    // comes onto the stage and needs its renderers and materials by then. Preferences a test wants
    // shown must therefore be saved before MakePet is called.
    go->SetActive(false);
    Pet* pet = Add<Pet>(go);
    pet->_eyeRenderer = Rend(go, "Eyes", 1);
    pet->_skinColorRenderer = Rend(go, "Skin", 1);
    for (auto [field, name] : std::initializer_list<std::pair<engine::Ref<engine::Material> Pet::*, const char*>>{
             {&Pet::_blueEyeMat, "blue eye"},
             {&Pet::_yellowEyeMat, "yellow eye"},
             {&Pet::_fullTypeMaterial, "full"},
             {&Pet::_spotTypeMaterial, "spot"},
             {&Pet::_orangeFullMat, "orange full"},
             {&Pet::_blackFullMat, "black full"},
             {&Pet::_orangeSpotMat, "orange spot"},
             {&Pet::_blackSpotMat, "black spot"}})
      pet->*field = Mat(name);
    go->SetActive(active);
    return pet;
  }
  // The enum type of the gate picks the overload, so the same call raises either the car gate
  // event or the pet gate event.
  static void Cross(CarGateType type, GateSide side) { GateEventHandler::RaiseOnGateCross(type, side); }
  static void Cross(GateType type, GateSide side) { GateEventHandler::RaiseOnGateCross(type, side); }

  std::vector<std::unique_ptr<engine::Material>> mats_;
};

// --- the car level ---

class CarLevelTest : public LifeChoiceTest {
 protected:
  // A car gate two units ahead with its two cars hidden, the level controller with six gate rows.
  CarGate* Build(CarGateType type) {
    // A second call in one test points these fields at new objects, while those of the first call
    // stay in the scene.
    left = Make("LeftCar");
    right = Make("RightCar");
    left->SetActive(false);
    right->SetActive(false);
    gate = Add<CarGate>(Make("CarGate", nullptr, {0, 0, 2}));
    gate->_carGateType = type;
    // The order matters: index 0 is the car of the left side and index 1 that of the right.
    gate->_cars = {left, right};
    controller = Add<ChooseCarController>(Make("Level"));
    controller->_starVFX = Add<engine::ParticleSystem>(Make("Stars"));
    controller->_starVFX->Stop();  // it played as it woke
    // The rows stand at z = 50, far beyond the player, who goes no further than z = 3 in these
    // tests, so only the gate above can be crossed.
    for (int i = 0; i < 6; ++i)
      controller->carGates.emplace_back(Add<CarGate>(Make("Row" + std::to_string(i), nullptr, {0, 0, 50})));
    return gate;
  }
  // One character for each gate row in order, 1 for shown and 0 for hidden, so "000111" means that
  // the first three are off.
  std::string Rows() const {
    std::string out;
    for (const auto& g : controller->carGates) out += g->gameObject().activeSelf() ? '1' : '0';
    return out;
  }
  GameObject* left = nullptr;
  GameObject* right = nullptr;
  CarGate* gate = nullptr;
  ChooseCarController* controller = nullptr;
};

TEST_F(CarLevelTest, TheLeftCarShowsAtOnceAndTheGateFiresOnce) {
  BaseTypeController* player = Runner(-1.f);
  Build(CarGateType::Car);
  Heard<CarGateType, GateSide> heard(GateEventHandler::onCarGateCross);
  Step();
  EXPECT_EQ(heard.count(), 0) << "two units before the gate";
  // Half a unit before the gate at z = 2 is near enough to count as crossing, and x = -1 makes it
  // the left side.
  player->transform().SetPosition({-1.f, 0, 1.5f});
  Step();
  ASSERT_EQ(heard.count(), 1);
  EXPECT_EQ(heard.calls[0], std::make_tuple(CarGateType::Car, GateSide::Left));
  EXPECT_TRUE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("car_type", -1), 0);
  EXPECT_EQ(Rows(), "000111") << "the left car takes the first rows off";
  EXPECT_TRUE(controller->_starVFX->isPlaying());
  // The player moves past the gate and over to the right half. Neither the new side nor further
  // frames may raise the event again.
  player->transform().SetPosition({1.f, 0, 3.f});
  Step(3);
  EXPECT_EQ(heard.count(), 1);
}

TEST_F(CarLevelTest, TheRightCarWaitsForItsRewardButIsSavedAtOnce) {
  HeldAds ads;
  Runner(0.f);  // x = 0 is the right half
  Build(CarGateType::Car);
  // Build puts the gate two units ahead; here it is brought within half a unit of the player at z
  // = 0.
  gate->transform().SetPosition({0, 0, 0.5f});
  Step(2);
  // One entry after two frames shows that the ad is asked for once, not again on each frame near
  // the gate.
  EXPECT_THAT(ads.placements, ::testing::ElementsAre("car"));
  EXPECT_FALSE(right->activeSelf()) << "no reward, no car";
  EXPECT_FALSE(left->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("car_type", -1), 1) << "saved when the gate is crossed";
  // The right car takes the last three rows off, and like the save this does not wait for the
  // reward.
  EXPECT_EQ(Rows(), "111000");
  ads.Grant();
  EXPECT_TRUE(right->activeSelf());
}

TEST_F(CarLevelTest, WithoutAnAdManagerTheRightCarShowsAtOnceAndOtherGatesShowNoCar) {
  Runner(1.f);
  Build(CarGateType::Car);
  gate->transform().SetPosition({0, 0, 0});
  Step();
  // This test registers no provider, so the car is shown without a reward step.
  EXPECT_TRUE(right->activeSelf());

  Build(CarGateType::Glass);
  gate->transform().SetPosition({0, 0, 0});
  // Made after the car gate has fired, so the list compared below holds the glass crossing alone,
  // and a repeat from the first gate would show up as an extra entry.
  Heard<CarGateType, GateSide> heard(GateEventHandler::onCarGateCross);
  Step();
  EXPECT_EQ(heard.calls, (std::vector<std::tuple<CarGateType, GateSide>>{{CarGateType::Glass, GateSide::Right}}));
  // The pointer now means the hidden car of the second Build, not the one shown above.
  EXPECT_FALSE(right->activeSelf());
  EXPECT_EQ(Rows(), "111111") << "only the car gate takes rows off";
  EXPECT_TRUE(controller->_starVFX->isPlaying()) << "every car gate sparkles";
}

TEST_F(CarLevelTest, AtTheFinishTheCarGroupDrivesIntoPlace) {
  Build(CarGateType::Car);
  controller->_car = &Make("Cars", nullptr, {0, 0, 0})->transform();
  GameEventHandler::RaiseOnLevelFinish();
  AdvanceGameTime(1.1f);
  // An exact comparison works because the move ends on its target value once its time has run out.
  EXPECT_EQ(controller->_car->localPosition(), (engine::Vector3{0, -5, 24}));
}

// The saved number combines both choices: a right style adds 1 and a right colour adds 2. Yellow
// with lines is therefore 1 + 2 = 3, and red with lines is 1.
TEST_F(LifeChoiceTest, TheCarIsPaintedByItsGates) {
  struct Case {
    GateSide style, color;
    const char* paint;
    const char* spoiler;
    int saved;
  } cases[] = {
      {GateSide::Left, GateSide::Left, "red", "red", 0},
      {GateSide::Right, GateSide::Left, "red line", "red", 1},  // the colour gate after the line style
      {GateSide::Left, GateSide::Right, "yellow", "yellow", 2},
      {GateSide::Right, GateSide::Right, "yellow line", "yellow", 3},
  };
  for (const Case& c : cases) {
    Car* car = MakeCar();
    // The style gate comes first because the colour gate looks at the style already chosen to
    // decide between the plain and the lined paint.
    Cross(CarGateType::ColorType, c.style);
    EXPECT_EQ(Slot(car->_carRenderer.get(), Car::kPaintSlot), c.style == GateSide::Left ? "full body" : "line body");
    // The spoiler and wheels take the full body material under both styles; lines appear on the
    // body only.
    EXPECT_EQ(Slot(car->_spoiler.get(), 0), "full body");
    EXPECT_EQ(Slot(car->_wheelRenderes[1].get(), 0), "full body");
    Cross(CarGateType::Color, c.color);
    EXPECT_EQ(Slot(car->_carRenderer.get(), Car::kPaintSlot), c.paint);
    // With lines on the body, the spoiler still gets the plain version of the colour.
    EXPECT_EQ(Slot(car->_spoiler.get(), 0), c.spoiler);
    EXPECT_EQ(Slot(car->_wheelRenderes[0].get(), 0), "red") << "the wheels are red either way";
    EXPECT_EQ(PlayerPrefs::GetInt("car_color", -1), c.saved);
    // Style and colour gates leave the glass slot alone, although it belongs to the same renderer
    // as the paint.
    EXPECT_EQ(Slot(car->_carRenderer.get(), Car::kGlassSlot), "scene");
    car->gameObject().SetActive(false);  // the next case's car alone hears the gates
  }
  // A fresh car, so that its paint slot still reads "scene" when the last check looks at it.
  Car* car = MakeCar();
  Cross(CarGateType::Glass, GateSide::Right);
  EXPECT_EQ(Slot(car->_carRenderer.get(), Car::kGlassSlot), "blue glass");
  EXPECT_EQ(PlayerPrefs::GetInt("car_glass_color", -1), 1);
  Cross(CarGateType::Glass, GateSide::Left);
  EXPECT_EQ(Slot(car->_carRenderer.get(), Car::kGlassSlot), "black glass");
  EXPECT_EQ(PlayerPrefs::GetInt("car_glass_color", -1), 0);
  Cross(CarGateType::Car, GateSide::Right);
  EXPECT_EQ(Slot(car->_carRenderer.get(), Car::kPaintSlot), "scene") << "the car gate paints nothing";
}

TEST_F(LifeChoiceTest, ALaterSceneRepaintsTheSavedCar) {
  // The first four colours and two glass values mirror what the gates save. The last row holds one
  // value past each range: the car then keeps its scene look and the log names the bad value.
  struct Case {
    int color, glass;
    const char* paint;
    const char* spoiler;
    const char* glassShown;
  } cases[] = {
      {0, 0, "red", "red", "black glass"},       {1, 1, "red line", "red", "blue glass"},
      {2, 0, "yellow", "yellow", "black glass"}, {3, 1, "yellow line", "yellow", "blue glass"},
      {4, 2, "scene", "scene", "scene"},
  };
  for (const Case& c : cases) {
    PlayerPrefs::SetInt("car_color", c.color);
    PlayerPrefs::SetInt("car_glass_color", c.glass);
    Car* car = MakeCar();
    // The car is painted from the preferences on this call, so they have to be written beforehand.
    car->LoadCarSettings();
    EXPECT_EQ(Slot(car->_carRenderer.get(), Car::kPaintSlot), c.paint) << c.color;
    EXPECT_EQ(Slot(car->_spoiler.get(), 0), c.spoiler) << c.color;
    EXPECT_EQ(Slot(car->_carRenderer.get(), Car::kGlassSlot), c.glassShown) << c.glass;
  }
  EXPECT_EQ(log().Count("\"car_color\" holds 4"), 1);
  EXPECT_EQ(log().Count("\"car_glass_color\" holds 2"), 1);
}

// --- the pet level ---

TEST_F(LifeChoiceTest, APetWithoutASavedKindKeepsItsSceneLook) {
  // Eye and skin are saved here but animal_type is not. Without a kind the other two are ignored,
  // even though each would be valid by itself.
  PlayerPrefs::SetInt("animal_eye_color", 1);
  PlayerPrefs::SetInt("animal_skin_color", 2);
  Pet* pet = MakePet();
  EXPECT_EQ(Slot(pet->_eyeRenderer.get(), 0), "scene");
  EXPECT_EQ(Slot(pet->_skinColorRenderer.get(), 0), "scene");
}

TEST_F(LifeChoiceTest, ASavedPetShowsItsEyesAndSkin) {
  PlayerPrefs::SetInt("animal_type", 2);
  // An eye value of 1 gives blue, while 0 and 2 both give yellow. Skin is stricter: only 1 to 4
  // name a material, and 0 or 5 leaves the scene look.
  struct Case {
    int eye;
    const char* eyeShown;
    int skin;
    const char* skinShown;
  } cases[] = {{0, "yellow eye", 1, "orange full"}, {1, "blue eye", 2, "black full"},
               {2, "yellow eye", 3, "orange spot"}, {1, "blue eye", 4, "black spot"},
               {1, "blue eye", 0, "scene"},         {2, "yellow eye", 5, "scene"}};
  for (const Case& c : cases) {
    PlayerPrefs::SetInt("animal_eye_color", c.eye);
    PlayerPrefs::SetInt("animal_skin_color", c.skin);
    Pet* pet = MakePet();
    EXPECT_EQ(Slot(pet->_eyeRenderer.get(), 0), c.eyeShown) << c.eye;
    EXPECT_EQ(Slot(pet->_skinColorRenderer.get(), 0), c.skinShown) << c.skin;
    pet->gameObject().SetActive(false);
  }
}

TEST_F(LifeChoiceTest, ThePetGatesPaintThePetAndSaveItsLooks) {
  Pet* pet = MakePet();
  Cross(GateType::Eye, GateSide::Left);
  EXPECT_EQ(Slot(pet->_eyeRenderer.get(), 0), "blue eye");
  // Pet looks are numbered from 1, unlike those of the car, which start at 0.
  EXPECT_EQ(PlayerPrefs::GetInt("animal_eye_color"), 1);
  Cross(GateType::Eye, GateSide::Right);
  EXPECT_EQ(Slot(pet->_eyeRenderer.get(), 0), "yellow eye");
  EXPECT_EQ(PlayerPrefs::GetInt("animal_eye_color"), 2);

  // For the pet the right type gate means full and the left one spots, the reverse of the car's
  // style gate. Full skins are saved as 1 and 2, spotted ones as 3 and 4, with orange before
  // black.
  struct Case {
    GateSide type, color;
    const char* preview;
    const char* skin;
    int saved;
  } cases[] = {{GateSide::Right, GateSide::Left, "full", "orange full", 1},
               {GateSide::Right, GateSide::Right, "full", "black full", 2},
               {GateSide::Left, GateSide::Left, "spot", "orange spot", 3},
               {GateSide::Left, GateSide::Right, "spot", "black spot", 4}};
  // Holds the skin number that should still be saved while a type gate is only previewing; 0 is
  // what an unsaved key reads as.
  int before = 0;
  for (const Case& c : cases) {
    Cross(GateType::SkinType, c.type);
    EXPECT_EQ(Slot(pet->_skinColorRenderer.get(), 0), c.preview);
    // In the third round, for example, the pet already shows spots while the saved value is still
    // 2, the black full skin of the round before.
    EXPECT_EQ(PlayerPrefs::GetInt("animal_skin_color"), before) << "the type gate saves nothing";
    before = c.saved;
    Cross(GateType::SkinColor, c.color);
    EXPECT_EQ(Slot(pet->_skinColorRenderer.get(), 0), c.skin);
    EXPECT_EQ(PlayerPrefs::GetInt("animal_skin_color"), c.saved);
  }
  pet->gameObject().SetActive(false);
  // The last eye saved was 2, from the right gate. A pet that still listened would change it to 1.
  Cross(GateType::Eye, GateSide::Left);
  EXPECT_EQ(PlayerPrefs::GetInt("animal_eye_color"), 2) << "a pet off the stage hears no gate";
}

TEST_F(LifeChoiceTest, TheLaneBringsItsPetAndTheDragonComesWithItsReward) {
  HeldAds ads;
  auto* level = Add<ChoosePetController>(Make("Level"));
  // All three start hidden, so a pet seen active later was brought in by its lane.
  std::array<Pet*, 3> pets{MakePet(false), MakePet(false), MakePet(false)};
  for (std::size_t i = 0; i < 3; ++i) level->_petsToActivate[i] = pets[i];
  // The overload with a plain number carries the lane, which is the index into _petsToActivate.
  GateEventHandler::RaiseOnGateCross(1);
  EXPECT_TRUE(pets[1]->gameObject().activeSelf());
  EXPECT_FALSE(pets[0]->gameObject().activeSelf());
  EXPECT_TRUE(ads.placements.empty());
  GateEventHandler::RaiseOnGateCross(2);
  EXPECT_THAT(ads.placements, ::testing::ElementsAre("dragon"));
  EXPECT_FALSE(pets[2]->gameObject().activeSelf()) << "no reward yet";
  ads.Grant();
  EXPECT_TRUE(pets[2]->gameObject().activeSelf());

  // The finish: the pets on the stage run to the finish place and cheer.
  for (Pet* p : pets) AnimatorOn(&p->gameObject());
  level->_petFinishPos = &Make("PetFinish", nullptr, {2, 0, 30})->transform();
  // A half turn away from the pets' starting direction, so that turning can be told from merely
  // arriving.
  level->_petFinishPos->SetEulerAngles({0, 180, 0});
  Step();  // the pets find their animators
  GameEventHandler::RaiseOnLevelFinish();
  AdvanceGameTime(0.6f);
  for (std::size_t i = 0; i < 3; ++i) {
    // Lane 0 was not chosen, so its pet stayed hidden and must neither move nor cheer.
    const bool onStage = i != 0;
    EXPECT_EQ(pets[i]->transform().position() == (engine::Vector3{2, 0, 30}), onStage) << i;
    EXPECT_EQ(std::abs(pets[i]->transform().eulerAngles().y - 180.f) < 0.5f, onStage) << i << ": it turns as it goes";
    // The animator is tested first because the hidden pet may not have looked one up; a null then
    // counts as no cheer.
    EXPECT_EQ(pets[i]->PetAnimator() && pets[i]->PetAnimator()->TriggerCount("Win") == 1, onStage) << i;
  }
}

// --- the house level ---

class HouseLevelTest : public LifeChoiceTest {
 protected:
  ChooseHouseController* Build() {
    auto* c = Add<ChooseHouseController>(Make("Level"));
    c->_sliderFill = Add<engine::Image>(Make("Fill"));
    // Picks add to this amount, so the sums in the tests rely on its starting at zero.
    c->_sliderFill->SetFillAmount(0.f);
    for (int i = 0; i < 4; ++i) {
      GameObject* h = Make("House" + std::to_string(i));
      h->SetActive(false);
      c->_houses.emplace_back(h);
    }
    c->_poofParticles = Add<engine::ParticleSystem>(Make("Poof"));
    // The tests read isPlaying as the sign of a house change, so the effect has to be silent at
    // the start.
    c->_poofParticles->Stop();
    return c;
  }
  // The house shown, -1 for none.
  int Shown(const ChooseHouseController& c) const {
    // More than one house gives -2, and further ones keep it there, so a house left on by mistake
    // cannot pass for a valid index.
    int shown = -1;
    for (std::size_t i = 0; i < c._houses.size(); ++i)
      if (c._houses[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
  }
};

TEST_F(HouseLevelTest, TheHouseGrowsWithTheFillAndShrinksWithTheWalls) {
  ChooseHouseController* c = Build();
  // The rows build on each other, as one controller takes them in turn. The borders lie at 0.33,
  // 0.66 and 0.95, so 0.2 + 0.3 = 0.5 brings house 1. The fill is held within 0 and 1: 0.96 + 0.5
  // ends at 1, and 0.6 - 0.9 ends at 0. The poof marks a change of index, so the first row shows
  // house 0 without one.
  struct Case {
    float add;
    float fill;
    int house;
    bool poof;
  } cases[] = {
      {0.2f, 0.2f, 0, false}, {0.3f, 0.5f, 1, true},  {0.2f, 0.7f, 2, true}, {0.26f, 0.96f, 3, true},
      {0.5f, 1.f, 3, false},  {-0.4f, 0.6f, 1, true}, {-0.9f, 0.f, 0, true}, {-0.2f, 0.f, 0, false},
  };
  for (const Case& k : cases) {
    // Stopped before every pick, so that a poof left playing by the row before is not taken for a
    // new one.
    c->_poofParticles->Stop();
    PickEventHandler::RaiseOnPickObject(k.add < 0 ? ObjectType::Wrong : ObjectType::Right, k.add);
    EXPECT_FLOAT_EQ(c->_sliderFill->fillAmount(), k.fill);
    EXPECT_EQ(Shown(*c), k.house) << "fill " << k.fill;
    EXPECT_EQ(c->_houseIndex, k.house);
    EXPECT_EQ(c->_poofParticles->isPlaying(), k.poof) << "fill " << k.fill;
  }
}

TEST_F(HouseLevelTest, AtABorderNoHouseShowsAndTheIndexStays) {
  for (const float border : {0.33f, 0.66f, 0.95f}) {
    ChooseHouseController* c = Build();
    // Moves the index to 1 first, so that keeping it can be told from falling back to 0.
    PickEventHandler::RaiseOnPickObject(ObjectType::Right, 0.5f);
    ASSERT_EQ(c->_houseIndex, 1);
    // The change may be negative: 0.33 - 0.5 = -0.17 takes the fill back down to the lowest
    // border.
    PickEventHandler::RaiseOnPickObject(ObjectType::Right, border - 0.5f);  // exactly the border
    ASSERT_FLOAT_EQ(c->_sliderFill->fillAmount(), border);
    EXPECT_EQ(Shown(*c), -1) << border;
    EXPECT_EQ(c->_houseIndex, 1) << border;
    c->RaiseOnLevelFinish();
    // The finish saves the kept index, not the house on show, since none is.
    EXPECT_EQ(PlayerPrefs::GetInt("house", -1), 1);
    // Each border gets its own controller, and the old one must stop hearing the picks meant for
    // the next.
    c->gameObject().SetActive(false);
  }
}

TEST_F(HouseLevelTest, TheFinishSavesTheHouseStopsTheRunnersAndRaisesTheHouse) {
  ChooseHouseController* c = Build();
  GameObject* runner = Make("Runner");
  engine::Animator* a = AnimatorOn(runner);
  // Set beforehand, so that the finish has a running animation to stop.
  a->SetBool("Run", true);
  c->_playerAnimators = {a};
  c->_houseRoot = &Make("HouseRoot")->transform();
  c->_slider = Add<engine::RectTransform>(Make("Slider"));
  Heard<> finished(GameEventHandler::onLevelFinished);
  // A fill of 0.8 lies between 0.66 and 0.95, which selects house 2, the number expected in the
  // preferences.
  PickEventHandler::RaiseOnPickObject(ObjectType::Right, 0.8f);
  // Called on the controller itself, which in turn raises the shared finish event that the
  // listener above counts.
  c->RaiseOnLevelFinish();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("house", -1), 2);
  EXPECT_FALSE(a->GetBool("Run"));
  AdvanceGameTime(1.1f);
  EXPECT_EQ(c->_houseRoot->localPosition(), (engine::Vector3{0, 3, 20}));
  EXPECT_FLOAT_EQ(c->_slider->anchoredPosition().y, 300.f);
}

TEST_F(HouseLevelTest, AControllerShownAgainCountsEachPickOnce) {
  ChooseHouseController* c = Build();
  // Going off and on again makes the controller subscribe a second time. If going off did not undo
  // the first subscription, one pick of 0.2 would fill 0.4.
  c->gameObject().SetActive(false);
  c->gameObject().SetActive(true);
  PickEventHandler::RaiseOnPickObject(ObjectType::Right, 0.2f);
  EXPECT_FLOAT_EQ(c->_sliderFill->fillAmount(), 0.2f);
  c->gameObject().SetActive(false);
  PickEventHandler::RaiseOnPickObject(ObjectType::Right, 0.2f);
  EXPECT_FLOAT_EQ(c->_sliderFill->fillAmount(), 0.2f) << "off the stage it hears nothing";
}

}  // namespace
