// The scene loaders: which character, partner, house, car and pet a scene shows, and with which
// materials, for a fresh and for a filled profile.
#include <gmock/gmock.h>

#include "WardrobeTest.h"
#include "common/GameEventHandler.h"
#include "common/PlayerSaver.h"
#include "platform/content/ContentRules.h"
#include "platform/render/Camera.h"
#include "runner/CameraController.h"
#include "runner/Car.h"
#include "runner/Pet.h"
#include "wardrobe/AnimalPlayer.h"
#include "wardrobe/CarLoader.h"
#include "wardrobe/FinishGameSAver.h"
#include "wardrobe/HouseLoader.h"
#include "wardrobe/ItemScenePlayers.h"
#include "wardrobe/LipsAssign.h"
#include "wardrobe/PairLoader.h"
#include "wardrobe/PlayerItemLoader.h"
#include "wardrobe/PlayerLoader.h"
#include "wardrobe/ScenePlayers.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Ref;
using wardrobetest::WardrobeTest;

// Entry 0 is the girl and entry 1 the boy, so a stored sex of 0 or 1 picks between them.
// ScenePlayers makes its choice while waking, which is why the preferences are set before
// Players() or LoadScene().
class ScenePlayersTest : public WardrobeTest {
 protected:
  // Two hidden characters (girl, boy), a camera with its controller and a book holder.
  void Cast() {
    // A second Cast() in one test builds new objects and points the members at them; the earlier
    // cast is left standing.
    girl = Hidden("Girl");
    boy = Hidden("Boy");
    GameObject* cam = Make("Main Camera");
    cam->SetTag("MainCamera");
    Add<engine::Camera>(cam);
    controller = Add<CameraController>(cam);
    // Placed away from the origin, so that the local position checked later can only come from
    // ScenePlayers setting it.
    book = Make("BookCreator", nullptr, {5, 5, 5});
  }
  ScenePlayers* Players(bool withController = true, bool needParent = true) {
    return Wake<ScenePlayers>("Players", [&](ScenePlayers& p) {
      p._players = {girl, boy};
      if (withController) p.cameraController = controller;
      p._bookCreator = &book->transform();
      p._needParent = needParent;
    });
  }
  // A scene of that name holding the cast, loaded now.
  void LoadScene(const std::string& name, const std::function<void()>& build) {
    // The build list becomes this one scene, and its builder runs during the load, so the loaders
    // wake under that scene's name. The builder is captured by copy because the list keeps it
    // after this call.
    SetBuildList({{name, [build](engine::Scene) { build(); }}});
    LoadNow(name);
  }
  GameObject* girl = nullptr;
  GameObject* boy = nullptr;
  GameObject* book = nullptr;
  CameraController* controller = nullptr;
};

TEST_F(ScenePlayersTest, AFreshProfileShowsNoCharacterButTheCameraAndBookGoToTheFirst) {
  Cast();
  Players();
  EXPECT_FALSE(girl->activeSelf());
  EXPECT_FALSE(boy->activeSelf());
  EXPECT_EQ(controller->Player(), girl) << "the camera is carried to entry 0 all the same";
  EXPECT_EQ(book->transform().parent(), &girl->transform());
  EXPECT_EQ(book->transform().localPosition(), (engine::Vector3{0.f, 0.7f, -0.2f}));
  EXPECT_EQ(book->transform().localEulerAngles(), (engine::Vector3{0.f, 0.f, 0.f}));
}

TEST_F(ScenePlayersTest, TheSavedSexIsShownAndFollowed) {
  // 1 is the second entry, so a loader stuck on entry 0 would fail each check below.
  PlayerPrefs::SetInt("sex", 1);
  Cast();
  Players();
  EXPECT_FALSE(girl->activeSelf());
  EXPECT_TRUE(boy->activeSelf());
  EXPECT_EQ(controller->Player(), boy);
  EXPECT_EQ(book->transform().parent(), &boy->transform());
}

TEST_F(ScenePlayersTest, WithoutAControllerTheMainCameraRidesAlongAndWithoutParentNothingIsCarried) {
  PlayerPrefs::SetInt("sex", 0);
  Cast();
  Players(/*withController=*/false);
  EXPECT_TRUE(girl->activeSelf());
  // The main camera is found by the tag given in Cast(). With no controller to hand the character
  // to, the camera itself becomes the character's child.
  EXPECT_EQ(engine::Camera::main()->transform().parent(), &girl->transform());

  // New objects take the place of the first cast in the members, so the parenting done above
  // cannot leak into the checks below.
  Cast();
  Players(/*withController=*/true, /*needParent=*/false);
  EXPECT_TRUE(girl->activeSelf()) << "the character is still shown";
  EXPECT_EQ(controller->Player(), nullptr);
  EXPECT_EQ(book->transform().parent(), nullptr);
}

TEST_F(ScenePlayersTest, TheParentScenesShowTheParentAndCarryNothing) {
  PlayerPrefs::SetInt("sex", 0);
  PlayerPrefs::SetInt("parent_sex", 1);
  // The first three scenes go by parent_sex and show entry 1; choose_car is the counter-example
  // that goes by sex and shows entry 0. The two keys hold different values so that the shown
  // character tells which one was read.
  for (const std::string scene : {"_Family", "02_Baby's_Answers", "03_Baby_Crawling", "choose_car"}) {
    LoadScene(scene, [this] {
      Cast();
      Players();
    });
    const bool parents = scene != "choose_car";
    EXPECT_EQ(boy->activeSelf(), parents) << scene;
    EXPECT_EQ(girl->activeSelf(), !parents) << scene;
    // Compares two truths: the controller has no player in exactly the scenes that show parents.
    EXPECT_EQ(controller->Player() == nullptr, parents) << scene;
  }
  // Before the first finish there are no parents: the character of this life is shown and followed.
  PlayerPrefs::DeleteKey("parent_sex");
  // Now sex also picks the boy, so his being shown proves less than before; the followed camera
  // and the carried book are what set this case apart from the parent scenes.
  PlayerPrefs::SetInt("sex", 1);
  for (const std::string scene : {"_Family", "02_Baby's_Answers", "03_Baby_Crawling"}) {
    LoadScene(scene, [this] {
      Cast();
      Players();
    });
    EXPECT_TRUE(boy->activeSelf()) << scene;
    EXPECT_FALSE(girl->activeSelf()) << scene;
    EXPECT_EQ(controller->Player(), boy) << scene;
    EXPECT_EQ(book->transform().parent(), &boy->transform()) << scene;
  }
  // Both keys are gone at this point, so nobody is shown, yet the camera still needs a target and
  // gets entry 0.
  PlayerPrefs::DeleteKey("sex");
  LoadScene("_Family", [this] {
    Cast();
    Players();
  });
  EXPECT_FALSE(girl->activeSelf() || boy->activeSelf());
  EXPECT_EQ(controller->Player(), girl) << "a fresh profile carries the camera to entry 0 here too";
}

TEST_F(ScenePlayersTest, AStoredSexBeyondTheListIsLoggedOnceAndLeavesTheScene) {
  // Two characters allow 0 and 1. A value of 4 shows nobody and sends the camera to entry 0, as an
  // absent key does, but it also leaves a log line.
  PlayerPrefs::SetInt("sex", 4);
  Cast();
  Players();
  EXPECT_FALSE(girl->activeSelf());
  EXPECT_FALSE(boy->activeSelf());
  EXPECT_EQ(controller->Player(), girl);
  EXPECT_EQ(log().Count("\"sex\" holds 4, which ScenePlayers on 'Players' cannot show"), 1);
}

TEST_F(ScenePlayersTest, AgeGroupsFollowTheSlot) {
  // The group follows the level modulo 24: slots 0 to 3 give group 0, 4 to 11 group 1, 12 to 23
  // group 2. The cases sit on both sides of each edge, then wrap: 27 % 24 = 3 gives group 0 again,
  // and 36 % 24 = 12 gives group 2.
  struct Case {
    int level, group;
  } cases[] = {{0, 0}, {3, 0}, {4, 1}, {11, 1}, {12, 2}, {23, 2}, {27, 0}, {36, 2}};
  for (const Case& c : cases) {
    SetLevel(c.level);
    std::vector<GameObject*> sets;
    std::vector<Ref<ScenePlayers>> players;
    for (int i = 0; i < 3; ++i) {
      GameObject* set = Hidden("Set" + std::to_string(i));
      // These ScenePlayers have empty lists, since the test looks only at which set's object is
      // switched on.
      players.emplace_back(Add<ScenePlayers>(set));
      sets.push_back(set);
    }
    auto* item = Wake<ItemScenePlayers>("Items", [&](ItemScenePlayers& p) { p._players = players; });
    Step();
    EXPECT_EQ(item->_playerLevel, c.level % 24);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(sets[static_cast<std::size_t>(i)]->activeSelf(), i == c.group) << "L=" << c.level;
  }
}

// Entry 0 is the man and entry 1 the woman. Shown() builds a new hidden pair on each call, so one
// test can ask repeatedly while it changes the preferences.
class PairLoaderTest : public WardrobeTest {
 protected:
  // Which partner the loader in an object of that name shows: "man", "woman" or "none".
  std::string Shown(const std::string& objectName, bool isParent = false) {
    GameObject* man = Hidden("Man");
    GameObject* woman = Hidden("Woman");
    Wake<PairLoader>(objectName, [&](PairLoader& p) {
      p._pairToLoad = {man, woman};
      p._isParent = isParent;
    });
    // A fourth answer that no test expects, so a loader that shows both partners cannot pass as
    // "man".
    if (man->activeSelf() && woman->activeSelf()) return "both";
    return man->activeSelf() ? "man" : woman->activeSelf() ? "woman" : "none";
  }
};

TEST_F(PairLoaderTest, AFreshProfileGoesByTheObjectName) {
  // isParent is false in all three calls and no key is stored, so the name alone decides, and a
  // name without a hint shows nobody.
  EXPECT_EQ(Shown("Woman_Skin_Parent_Pair"), "woman");
  EXPECT_EQ(Shown("Man_Skin_Parent_Pair"), "man");
  EXPECT_EQ(Shown("Partner"), "none");
}

TEST_F(PairLoaderTest, TheParentsPartnerComesFirstThenTheOwnPartnerOutsideTheParentLoaders) {
  // With only pair_sex stored, a plain loader shows entry 1. A parents' loader passes over the key
  // and falls back to its object name, which says man.
  PlayerPrefs::SetInt("pair_sex", 1);
  EXPECT_EQ(Shown("Partner"), "woman");
  EXPECT_EQ(Shown("Man_Skin_Parent_Pair", /*isParent=*/true), "man") << "a parents' loader ignores pair_sex";
  // This key outranks both other sources: pair_sex still holds 1 and the name says woman, yet the
  // 0 stored here shows the man.
  PlayerPrefs::SetInt("parent_pair_sex", 0);
  EXPECT_EQ(Shown("Woman_Skin_Parent_Pair"), "man");
  PlayerPrefs::SetInt("parent_pair_sex", 7);
  EXPECT_EQ(Shown("Partner", /*isParent=*/true), "man") << "anything but 1 is entry 0";
}

// Paints through a PlayerLoader and reads the material names back by slot. "scene" is the name of
// a slot that nothing has painted.
class PlayerLoaderTest : public WardrobeTest {
 protected:
  // A loader whose first property paints "hair" (two slots) and whose second paints "skin".
  PlayerLoader* Loader(bool isParent, const std::string& name = "Parent") {
    // New renderers on every call, so paint from an earlier loader in the same test cannot be
    // mistaken for the new one's.
    hairRend = Rend("HairMesh", 2);
    skinRend = Rend("SkinMesh", 3);
    return Wake<PlayerLoader>(name, [&](PlayerLoader& l) {
      l._isParent = isParent;
      // The order carries meaning: from level 13 a parents' loader takes the third material of its
      // second property, so the skin has to stay second with "older" at index 2.
      l.propertysToChange = {
          {{{hairRend, 0}, {hairRend, 1}}, isParent ? "parent_hair" : "hair", Mats({"hair0", "hair1"})},
          {{{skinRend, 2}}, isParent ? "parent_skin" : "skin", Mats({"skin0", "skin1", "older"})}};
    });
  }
  engine::MeshRenderer* hairRend = nullptr;
  engine::MeshRenderer* skinRend = nullptr;
};

TEST_F(PlayerLoaderTest, AbsentKeysLeaveTheSceneMaterialsAndStoredValuesPaintEverySlot) {
  Loader(false);
  EXPECT_EQ(Slot(*hairRend, 0), "scene");
  EXPECT_EQ(Slot(*skinRend, 2), "scene");

  PlayerPrefs::SetInt("hair", 1);
  // Zero is a real choice, material 0, and differs from an absent key, which leaves the scene's
  // material alone.
  PlayerPrefs::SetInt("skin", 0);
  Loader(false);
  EXPECT_EQ(Slot(*hairRend, 0), "hair1");
  EXPECT_EQ(Slot(*hairRend, 1), "hair1");
  EXPECT_EQ(Slot(*skinRend, 2), "skin0");
  EXPECT_EQ(Slot(*skinRend, 0), "scene") << "only the listed slot";
}

TEST_F(PlayerLoaderTest, TheParentsLookOlderFromLevelThirteen) {
  PlayerPrefs::SetInt("parent_hair", 0);
  PlayerPrefs::SetInt("parent_skin", 1);
  // 12 is the last level at which the stored skin 1 still gives "skin1"; one level on, the same
  // stored value gives "older".
  SetLevel(12);
  Loader(true);
  EXPECT_EQ(Slot(*skinRend, 2), "skin1");
  EXPECT_EQ(Slot(*hairRend, 0), "hair0");
  SetLevel(13);
  Loader(true);
  EXPECT_EQ(Slot(*skinRend, 2), "older") << "the second property's third material";
  EXPECT_EQ(Slot(*hairRend, 0), "hair0") << "the first property keeps its stored look";
  // Not the parents: no change with age.
  PlayerPrefs::SetInt("skin", 1);
  // The level is still 13, so isParent is the one thing that keeps "older" away here.
  Loader(false);
  EXPECT_EQ(Slot(*skinRend, 2), "skin1");
}

// At a win the looks of this life become the parents' looks of the next one; their loaders draw them.
TEST_F(PlayerLoaderTest, AtAWinEveryLookIsCopiedToItsOwnParentsKey) {
  using P = PlayerSaver;
  // Pairs of key names, own key first and the parents' key second. Pointers to the strings let the
  // failure message name the pair that broke.
  const std::pair<const std::string*, const std::string*> copies[] = {{&P::SEX, &P::PARENT_SEX},
                                                                      {&P::EYE_COLOR, &P::PARENT_EYE},
                                                                      {&P::HAIR_COLOR, &P::PARENT_HAIR},
                                                                      {&P::SKIN_COLOR, &P::PARENT_SKIN},
                                                                      {&P::PAIR_SEX, &P::PARENT_PAIR_SEX},
                                                                      {&P::PAIR_EYE_COLOR, &P::PARENT_PAIR_EYE},
                                                                      {&P::PAIR_HAIR_COLOR, &P::PARENT_PAIR_HAIR},
                                                                      {&P::PAIR_SKIN_COLOR, &P::PARENT_PAIR_SKIN}};
  // Has to exist before the level finish is raised, because it does the copying in answer to that
  // event.
  Add<FinishGameSAver>(Make("Saver"));
  int value = 10;  // a value of its own per key, so that a swapped copy shows
  // The eight keys get 10 to 17 in table order. Hair holds 12 and eyes 11, so a parents' hair
  // copied from the eyes would read 11 and fail.
  for (const auto& [own, parent] : copies) P::SetProperty(*own, value++);
  GameEventHandler::RaiseOnLevelFinish();
  value = 10;
  for (const auto& [own, parent] : copies) EXPECT_EQ(P::GetProperty(*parent), value++) << *parent << " from " << *own;

  // The numbers above lie outside the material lists, so drawable values are stored and a second
  // win copies them over the first copies.
  P::SetProperty(P::HAIR_COLOR, 1);
  P::SetProperty(P::SKIN_COLOR, 0);
  GameEventHandler::RaiseOnLevelFinish();
  // Below 13, so the parents' skin is drawn from the copied value and not replaced by "older".
  SetLevel(5);
  Loader(/*isParent=*/true);
  EXPECT_EQ(Slot(*hairRend, 0), "hair1") << "the parent has the hair the child had";
  EXPECT_EQ(Slot(*skinRend, 2), "skin0");
}

TEST_F(PlayerLoaderTest, AStoredValueBeyondTheMaterialsIsLoggedOnceAndLeavesThatLook) {
  PlayerPrefs::SetInt("hair", 2);  // an old save: only 0 and 1 exist
  PlayerPrefs::SetInt("skin", -1);
  // A valid value under the parents' key: a loader that fell back to it would paint "skin1"
  // instead of leaving the slot alone.
  PlayerPrefs::SetInt("parent_skin", 1);
  Loader(false, "Body");
  EXPECT_EQ(Slot(*hairRend, 0), "scene");
  EXPECT_EQ(Slot(*hairRend, 1), "scene");
  EXPECT_EQ(Slot(*skinRend, 2), "scene");
  EXPECT_EQ(log().Count("\"hair\" holds 2, which PlayerLoader on 'Body' cannot show"), 1) << "one line for two slots";
  EXPECT_EQ(log().Count("\"skin\" holds -1, which PlayerLoader on 'Body' cannot show"), 1);
}

TEST_F(WardrobeTest, LipsTurnDarkForTheDarkSkinOfTheirOwnCharacter) {
  // Builds a new face for each call and returns its lip slot: "dark" when painted, "scene" when
  // left alone. One configure serves both components, as the partner's converts to LipsAssign.
  auto lips = [&](bool partner) {
    engine::MeshRenderer* r = Rend("Face", 2);
    auto configure = [&](LipsAssign& l) {
      l._lipsRend = r;
      l._lipsBlackMat = Mat("dark");
      l._lipsMatIndex = 1;
    };
    if (partner)
      Wake<LipsPartnerAssign>("Partner", [&](LipsPartnerAssign& l) { configure(l); });
    else
      Wake<LipsAssign>("Character", configure);
    Step();  // they paint when they start
    return Slot(*r, 1);
  };
  PlayerPrefs::SetInt("skin", 1);
  EXPECT_EQ(lips(false), "dark");
  EXPECT_EQ(lips(true), "scene");
  // The two keys swap values here, so each component must change its answer; one that read the
  // other's key would fail in both halves.
  PlayerPrefs::SetInt("pair_skin", 1);
  PlayerPrefs::SetInt("skin", 0);
  EXPECT_EQ(lips(true), "dark");
  EXPECT_EQ(lips(false), "scene");
}

// Builds houses and cars afresh from the stored preferences, so a test sets its keys first and
// calls Build() once.
class ItemLoaderTest : public WardrobeTest {
 protected:
  // Four houses and two cars under one PlayerItemLoader.
  void Build() {
    houses.clear();
    cars.clear();
    std::vector<Ref<GameObject>> houseRefs;
    for (int i = 0; i < 4; ++i) {
      houses.push_back(Hidden("House" + std::to_string(i)));
      houseRefs.emplace_back(houses.back());
    }
    std::vector<Ref<Car>> carRefs;
    for (int i = 0; i < 2; ++i) {
      GameObject* go = Hidden("Car" + std::to_string(i));
      Car* car = Add<Car>(go);
      // Two slots, one for the paint and one for the glass, both starting as "scene".
      car->_carRenderer = Rend("Body", 2, &go->transform());
      // Only the red paint and the blue glass get a material, which is why the test of a painted
      // car stores car_color 0 and car_glass_color 1.
      car->_redColor = Mat("red");
      car->_blueGlass = Mat("blue glass");
      cars.push_back(car);
      carRefs.emplace_back(car);
    }
    // The house and car loaders are made first because PlayerItemLoader is handed both and shows
    // the saved items through them.
    auto* houseLoader = Wake<HouseLoader>("Houses", [&](HouseLoader& h) { h._houses = houseRefs; });
    auto* carLoader = Wake<CarLoader>("Cars", [&](CarLoader& c) { c._cars = carRefs; });
    Wake<PlayerItemLoader>("Items", [&](PlayerItemLoader& p) {
      p._houseLoader = houseLoader;
      p._carLoader = carLoader;
    });
  }
  std::vector<GameObject*> houses;
  std::vector<Car*> cars;
};

TEST_F(ItemLoaderTest, AFreshProfileShowsNoHouseAndNoCar) {
  Build();
  for (GameObject* h : houses) EXPECT_FALSE(h->activeSelf());
  for (Car* c : cars) EXPECT_FALSE(c->gameObject().activeSelf());
}

TEST_F(ItemLoaderTest, TheSavedHouseAndTheSavedCarInItsPaintAreShown) {
  // Both values are plain indexes from 0: house 2 is the third of four and car_type 1 the second
  // of two.
  PlayerPrefs::SetInt("house", 2);
  PlayerPrefs::SetInt("car_type", 1);
  PlayerPrefs::SetInt("car_color", 0);
  PlayerPrefs::SetInt("car_glass_color", 1);
  Build();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(houses[static_cast<std::size_t>(i)]->activeSelf(), i == 2);
  EXPECT_FALSE(cars[0]->gameObject().activeSelf());
  EXPECT_TRUE(cars[1]->gameObject().activeSelf());
  EXPECT_EQ(Slot(*cars[1]->_carRenderer, Car::kPaintSlot), "red");
  EXPECT_EQ(Slot(*cars[1]->_carRenderer, Car::kGlassSlot), "blue glass");
  EXPECT_EQ(Slot(*cars[0]->_carRenderer, Car::kPaintSlot), "scene") << "the other car is not painted";
}

TEST_F(ItemLoaderTest, HousesAndCarsBeyondTheListsAreLoggedAndNothingIsShown) {
  // Each value is the first one past its list: houses run from 0 to 3 and cars from 0 to 1.
  PlayerPrefs::SetInt("house", 4);
  PlayerPrefs::SetInt("car_type", 2);
  Build();
  for (GameObject* h : houses) EXPECT_FALSE(h->activeSelf());
  for (Car* c : cars) EXPECT_FALSE(c->gameObject().activeSelf());
  EXPECT_EQ(log().Count("\"house\" holds 4, which HouseLoader on 'Houses' cannot show"), 1);
  EXPECT_EQ(log().Count("\"car_type\" holds 2, which CarLoader on 'Cars' cannot show"), 1);
}

// The stored kind counts from 1, with 0 for no pet, so kind k shows entry k - 1: kind 3 gives
// index 2.
class AnimalPlayerTest : public WardrobeTest {
 protected:
  // Which of the three pets shows at level L with the saved kind; -1 for none.
  int Shown(int level, int kind) {
    SetLevel(level);
    PlayerPrefs::SetInt("animal_type", kind);
    // New pets on every call, so one shown by an earlier call cannot be counted again.
    std::vector<Pet*> pets;
    std::vector<Ref<Pet>> refs;
    for (int i = 0; i < 3; ++i) {
      pets.push_back(Add<Pet>(Hidden("Pet" + std::to_string(i))));
      refs.emplace_back(pets.back());
    }
    Wake<AnimalPlayer>("Pets", [&](AnimalPlayer& a) { a.pets = refs; });
    int shown = -1;
    for (int i = 0; i < 3; ++i)
      if (pets[static_cast<std::size_t>(i)]->gameObject().activeSelf()) shown = i;
    return shown;
  }
};

TEST_F(AnimalPlayerTest, TheOwnedPetShowsExceptInSlotThree) {
  EXPECT_EQ(Shown(4, 0), -1) << "no pet chosen yet";
  EXPECT_EQ(Shown(4, 1), 0);
  EXPECT_EQ(Shown(4, 3), 2);
  EXPECT_EQ(Shown(3, 2), -1) << "the clothes level leaves the pet at home";
  EXPECT_EQ(Shown(27, 2), -1) << "slot 3 of the second round too";
  EXPECT_EQ(Shown(2, 2), 1);
  // 28 % 24 = 4, the slot after the one that hides the pet, so kind 2 shows entry 1 again.
  EXPECT_EQ(Shown(28, 2), 1);
  // Three pets cover kinds 1 to 3, so kind 4 shows none and is logged. Kind 0 also shows none but
  // means no pet, and adds no such line.
  EXPECT_EQ(Shown(5, 4), -1);
  EXPECT_EQ(log().Count("\"animal_type\" holds 4, which AnimalPlayer on 'Pets' cannot show"), 1);
}

// lifegame check: a loader whose list cannot show every value its key can take.
TEST_F(WardrobeTest, TheContentCheckReportsListsShorterThanTheirKeysRange) {
  // A hidden root keeps the loaders below it from waking, so the check reads their lists exactly
  // as they are filled in here.
  GameObject* root = Hidden("Scene");
  auto* players = Add<ScenePlayers>(Make("Players", &root->transform()));
  // One entry is too short because the key can hold 0 or 1.
  players->_players = {Make("OnlyGirl", &root->transform())};
  auto* loader = Add<PlayerLoader>(Make("Body", &players->transform()));
  loader->_isParent = true;
  // The renderer lists stay empty, as the materials are what gets counted. "parent_hair" has
  // enough for its stored values, but as a parents' second property it also needs the older look
  // at index 2.
  loader->propertysToChange = {{{}, "parent_eye", Mats({"blue", "brown"})},
                               {{}, "parent_hair", Mats({"brown", "blond"})},
                               {{}, "favourite", Mats({"one"})}};
  // The root stands in for three houses, since only the number of entries matters.
  Add<HouseLoader>(Make("Houses", &root->transform()))->_houses = {root, root, root};
  Add<CarLoader>(Make("Cars", &root->transform()));
  Add<AnimalPlayer>(Make("Pets", &root->transform()));
  Add<ItemScenePlayers>(Make("Ages", &root->transform()));

  const std::vector<std::string> faults = engine::content::CheckContentRules({root});
  using ::testing::HasSubstr;
  // Counts the faults that contain a text, so expecting 1 rules out a repeated report as well as a
  // missing one.
  const auto has = [&](const std::string& part) {
    return std::count_if(faults.begin(), faults.end(),
                         [&](const std::string& f) { return f.find(part) != std::string::npos; });
  };
  EXPECT_EQ(has("ScenePlayers on 'Scene/Players': _players has 1 entry, but \"sex\" can hold 2 values"), 1);
  EXPECT_EQ(
      has("PlayerLoader on 'Scene/Players/Body': the parents' second property \"parent_hair\" needs a third material"),
      1);
  EXPECT_EQ(has("HouseLoader on 'Scene/Houses': _houses has 3 entries, but \"house\" can hold 4 values"), 1);
  EXPECT_EQ(has("CarLoader on 'Scene/Cars': _cars has 0 entries, but \"car_type\" can hold 2 values"), 1);
  EXPECT_EQ(has("AnimalPlayer on 'Scene/Pets': pets has 0 entries, but \"animal_type\" can hold 3 values"), 1);
  // This fault names the object alone, where the others give its path from the root.
  EXPECT_EQ(has("ItemScenePlayers on 'Ages'"), 1);
  EXPECT_EQ(has("parent_eye"), 0) << "two materials cover the eye's two values";
  EXPECT_EQ(has("favourite"), 0) << "a key whose range is scene data is not checked";
  // The six texts matched above account for the whole list, so an extra fault that none of them
  // describes fails here.
  EXPECT_EQ(faults.size(), 6u) << ::testing::PrintToString(faults);
}

}  // namespace
