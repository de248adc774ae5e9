// The looks a played round leaves in the profile (sex, eyes, skin, hair, clothes, accessory, partner,
// car, house, pet) on the characters of every later scene, loaded from their files.
#include <gtest/gtest.h>

#include <optional>

#include "ScenePlayTest.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Plays one round with the bot, then loads later scenes and compares their objects with the
// profile keys that the round left. Expected values are read from PlayerPrefs at check time, not
// fixed, so the checks hold whatever the bot chose. PlayARound must come before the Expect helpers
// in the round test, and Load before the checks on a scene, since the helpers look objects up in
// the roots loaded at that moment.
class LooksInLaterScenes : public testsupport::ScenePlayTest {
 protected:
  // The life-choice levels of one round, each at its own slot, played with the bot.
  void PlayARound() {
    const std::pair<const char*, int> levels[] = {{"birth_1", 0},     {"choose_style", 3},  {"choose_your_love", 11},
                                                  {"choose_car", 20}, {"choose_house", 21}, {"choose_pet", 22}};
    for (const auto& [scene, level] : levels) {
      // The slot is stored before the scene is played, so the scene starts with its own level
      // number and not the one left by the previous pass.
      PlayerPrefs::SetInt("Levelnew_", level);
      const auto play = PlayScene(scene);
      ASSERT_TRUE(play.ok()) << play.fault;
      ASSERT_EQ(play.outcome, bot::Outcome::Won) << scene;
    }
    // The shop's crown, worn over the hair.
    PlayerPrefs::SetInt("wear_on", 5);
  }

  void Load(const std::string& scene, int level) {
    PlayerPrefs::SetInt("Levelnew_", level);
    ASSERT_TRUE(host().LoadScene(scene)) << scene;
    Step(3);
  }

  // An object by its path from a root of the scene, inactive ones included.
  static GameObject* Node(const std::string& path) {
    // Splits at the first slash: "Player/Character/Girl" gives the root "Player" and the rest
    // "Character/Girl". Without a slash the whole path is the root's name.
    const std::size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (GameObject* r : engine::detail::LoadedRoots()) {
      if (r->name() != root) continue;
      if (slash == std::string::npos) return r;
      // A failed Find does not end the search, because another loaded root may have the same name
      // and hold the path.
      if (engine::Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }
  // A missing object counts as not shown, and so does an active one under an inactive parent. A
  // false result therefore does not prove that the object exists.
  static bool Shown(const std::string& path) {
    GameObject* go = Node(path);
    return go && go->activeInHierarchy();
  }
  // When the object, its renderer or the slot is missing, the result is a text with the path, so
  // the comparison fails with a readable message instead of dereferencing null.
  static std::string Mat(const std::string& path, int slot = 0) {
    GameObject* go = Node(path);
    auto* r = go ? go->GetComponent<engine::Renderer>() : nullptr;
    if (!r || slot >= r->materialCount()) return "(no " + path + ")";
    return r->materials()[static_cast<std::size_t>(slot)]->GetName();
  }
  // An unset key reads as 0, the same as a stored 0, so the helpers then expect the first choice:
  // the Girl model, light skin, brown hair, blue eyes.
  static int Key(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }

  // A person of the two models at `root` with the looks of `sexKey`, `skin`, `hair` and `eye` keys.
  void ExpectPerson(const std::string& root, int model, const std::string& skin, const std::string& hair,
                    const std::string& eye, bool older, bool clothes) {
    SCOPED_TRACE(root);
    const std::string shown = root + (model == 0 ? "/Girl" : "/Boy");
    const std::string hidden = root + (model == 0 ? "/Boy" : "/Girl");
    // Stops this person's checks if the model is not visible. The ASSERT leaves just this helper;
    // the calling test goes on with its next check.
    ASSERT_TRUE(Shown(shown));
    EXPECT_FALSE(Shown(hidden));
    EXPECT_EQ(Mat(shown + "/Body"), Key(skin) ? "mat_skin_brown" : "mat_skin_light");
    EXPECT_EQ(Mat(shown + "/Head"), Key(skin) ? "mat_skin_brown" : "mat_skin_light");
    // Age wins over the stored hair: an older person is expected to be grey whatever the hair key
    // holds.
    EXPECT_EQ(Mat(shown + "/Hair"), older ? "mat_hair_grey" : Key(hair) ? "mat_hair_light" : "mat_hair_brown");
    EXPECT_EQ(Mat(shown + "/Head/Eyes"), Key(eye) ? "mat_eye_brown" : "mat_eye_blue");
    // The crown over the hair; no other accessory.
    EXPECT_TRUE(Shown(shown + "/Crown"));
    EXPECT_TRUE(Shown(shown + "/Hair"));
    EXPECT_FALSE(Shown(shown + "/FocusHat"));
    if (!clothes) return;
    // Takes the characters at even positions as piece numbers and skips those between unread, so
    // "0,3,5" gives 0, 3 and 5. Piece numbers must be single digits. An empty string gives an
    // empty list, and then no piece may be on. The same "wear" key is used for whichever person is
    // checked.
    const std::vector<int> wear = [] {
      std::vector<int> out;
      std::string text = PlayerPrefs::GetString("wear");
      for (std::size_t i = 0; i < text.size(); i += 2) out.push_back(text[i] - '0');
      return out;
    }();
    GameObject* worn = Node(shown + "/Clothes");
    ASSERT_NE(worn, nullptr);
    for (int i = 0; i < worn->transform().childCount(); ++i) {
      const bool want = std::find(wear.begin(), wear.end(), i) != wear.end();
      // A piece's number is its child index under Clothes. Unlisted pieces must be off, so
      // leftover clothes fail as well as missing ones.
      EXPECT_EQ(worn->transform().GetChild(i)->gameObject().activeSelf(), want) << "clothes piece " << i;
    }
  }
  void ExpectCharacter(const std::string& root, bool clothes = true) {
    ExpectPerson(root, Key("sex"), "skin", "hair", "eye", false, clothes);
    EXPECT_EQ(Mat(root + (Key("sex") ? "/Boy" : "/Girl") + "/Head/Lips"), Key("skin") ? "mat_lips_dark" : "mat_lips");
  }
  void ExpectPartner(const std::string& root) {
    // Partner sex 0 is the man (the Boy model), 1 the woman.
    ExpectPerson(root, Key("pair_sex") == 1 ? 0 : 1, "pair_skin", "pair_hair", "pair_eye", false, true);
  }
  // The two sex keys are read in opposite ways: parent_sex 1 expects the Boy model, while
  // parent_pair_sex 1 expects the Girl, as with pair_sex in ExpectPartner.
  void ExpectParents(const std::string& character, const std::string& partner, bool older) {
    ExpectPerson(character, Key("parent_sex"), "parent_skin", "parent_hair", "parent_eye", older, true);
    ExpectPerson(partner, Key("parent_pair_sex") == 1 ? 0 : 1, "parent_pair_skin", "parent_pair_hair",
                 "parent_pair_eye", older, true);
  }
  void ExpectPet(const std::string& root) {
    SCOPED_TRACE(root);
    const char* kinds[] = {"Dog", "Cat", "Dragon"};
    const int kind = Key("animal_type");
    // Kinds are stored from 1, with 2 meaning kinds[1], "Cat". A 0 means no pet is stored and
    // would index before the array, so the helper stops here.
    ASSERT_GE(kind, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(root + "/" + kinds[i]), i == kind - 1) << kinds[i];
    const std::string pet = root + "/" + kinds[kind - 1];
    EXPECT_EQ(Mat(pet + "/Eyes"), Key("animal_eye_color") == 1 ? "mat_pet_eye_blue" : "mat_pet_eye_yellow");
    const char* skins[] = {"", "mat_pet_orange_full", "mat_pet_black_full", "mat_pet_orange_spot",
                           "mat_pet_black_spot"};
    const int skin = Key("animal_skin_color");
    // Body paint is compared just for the stored values 1 to 4; with another value the body goes
    // unchecked. The entry at index 0 is filler that keeps the numbers aligned.
    if (skin >= 1 && skin <= 4) {
      EXPECT_EQ(Mat(pet + "/Body"), skins[skin]);
    }
  }
  void ExpectCar(const std::string& root) {
    SCOPED_TRACE(root);
    const std::string car = root + (Key("car_type") ? "/RightCar" : "/LeftCar");
    EXPECT_TRUE(Shown(car));
    EXPECT_FALSE(Shown(root + (Key("car_type") ? "/LeftCar" : "/RightCar")));
    const char* paints[] = {"mat_car_red", "mat_car_red_line", "mat_car_yellow", "mat_car_yellow_line"};
    // The body renderer has two material slots, paint in 0 and glass in 1.
    EXPECT_EQ(Mat(car + "/Body", 0), paints[Key("car_color")]);
    EXPECT_EQ(Mat(car + "/Body", 1), Key("car_glass_color") ? "mat_car_glass_blue" : "mat_car_glass_black");
  }
  void ExpectHouse(const std::string& root) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(root + "/House" + std::to_string(i)), i == Key("house")) << i;
  }
};

TEST_F(LooksInLaterScenes, EveryChoiceOfARoundShowsInTheScenesAfterIt) {
  Start();
  PlayARound();
  // A failed ASSERT inside PlayARound returns from that helper alone, so the test must stop itself
  // here before checking a half-filled profile.
  ASSERT_FALSE(HasFatalFailure());
  // A pet whose ad never paid (no ad manager here) is still owned; a pet of one of the other lanes too.
  ASSERT_TRUE(PlayerPrefs::HasKey("animal_type"));

  // The round is already played to its end, so the pet is expected even in this scene, which the
  // round plays before choose_pet.
  Load("choose_your_love", 11);
  ExpectCharacter("Player/Character");
  ExpectPet("Player/Pets");

  Load("choose_car", 20);
  ExpectCharacter("Player/Character");
  ExpectPartner("Player/Partner");
  ExpectPet("Player/Pets");

  Load("choose_house", 21);
  ExpectCharacter("Player/Character");
  ExpectPartner("Player/Partner");
  ExpectPet("Player/Pets");
  ExpectCar("Cars");

  Load("choose_pet", 22);
  ExpectCharacter("Player/Character");
  ExpectPartner("Player/Partner");
  ExpectCar("Cars");
  ExpectHouse("Houses");

  Load("run_with_pet", 22);
  ExpectCharacter("Player/Character");
  ExpectPartner("Player/Partner");
  ExpectPet("Player/Pets");

  Load("_Family", 23);
  ExpectParents("Parent", "Woman_Skin_Parent_Pair", /*older=*/true);
  ExpectPet("Pets");
  ExpectCar("Cars");
  ExpectHouse("Houses");
  // Beside them the character, at the age of the level: one of the three ages, with its looks.
  for (const auto& [level, age] : {std::pair{2, "Child"}, std::pair{4, "Teen"}, std::pair{11, "Teen"},
                                   std::pair{12, "Adult"}, std::pair{27, "Child"}}) {
    SCOPED_TRACE(level);
    // The same scene is loaded anew for each level. The pairs 2 and 4, then 11 and 12, lie on
    // either side of an age change, and 27 is a Child again.
    Load("_Family", level);
    for (const char* each : {"Child", "Teen", "Adult"})
      EXPECT_EQ(Shown(std::string("Me/") + each), each == std::string(age)) << each;
    ExpectCharacter(std::string("Me/") + age);
  }

  Load("birth_2", 24);
  ExpectParents("Player/Parent", "Player/Man_Skin_Parent_Pair", /*older=*/true);
  ExpectPet("Player/Pets");
  ExpectCar("Cars");
  ExpectHouse("Houses");

  // The next round's clothes level dresses from the base pieces again and leaves the pet at home.
  Load("choose_style", 27);
  ExpectCharacter("Player/Stylist", /*clothes=*/false);
  // Node also finds inactive objects, so null means the pets are absent from the scene, which is
  // stricter than not being shown.
  EXPECT_EQ(Node("Player/Pets"), nullptr);
}

TEST_F(LooksInLaterScenes, AHandEditedSaveIsLoggedPerLoaderAndTheSceneKeepsItsLooks) {
  Start();
  // The valid parent_skin stands between bad hair and eye values, to show that one bad key does
  // not stop the others from being applied.
  const std::pair<const char*, int> save[] = {{"sex", 0},         {"parent_sex", 0},  {"parent_hair", 7},
                                              {"parent_skin", 1}, {"parent_eye", -2}, {"house", 9},
                                              {"car_type", 4},    {"animal_type", 8}, {"wear_on", 40}};
  for (const auto& [key, value] : save) PlayerPrefs::SetInt(key, value);
  Load("_Family", 5);
  EXPECT_TRUE(Shown("Parent/Girl"));
  // ExpectPerson would not fit here: it takes any nonzero hair as light and any nonzero eye as
  // brown, whereas 7 and -2 must leave brown hair and blue eyes.
  EXPECT_EQ(Mat("Parent/Girl/Hair"), "mat_hair_brown") << "the scene's hair";
  EXPECT_EQ(Mat("Parent/Girl/Body"), "mat_skin_brown") << "the valid skin is painted all the same";
  EXPECT_EQ(Mat("Parent/Girl/Head/Eyes"), "mat_eye_blue");
  // An out-of-range choice shows none of the options instead of falling back to the first; the
  // same holds for the cars and pets below.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Shown("Houses/House" + std::to_string(i)));
  EXPECT_FALSE(Shown("Cars/LeftCar"));
  EXPECT_FALSE(Shown("Cars/RightCar"));
  EXPECT_FALSE(Shown("Pets/Dog") || Shown("Pets/Cat") || Shown("Pets/Dragon"));
  for (const char* line :
       {"\"parent_hair\" holds 7, which PlayerLoader on 'Parent'",
        "\"parent_eye\" holds -2, which PlayerLoader on 'Parent'", "\"house\" holds 9, which HouseLoader on 'Houses'",
        "\"car_type\" holds 4, which CarLoader on 'Cars'", "\"animal_type\" holds 8, which AnimalPlayer on 'Pets'",
        "\"wear_on\" holds 40"})
    EXPECT_GE(log().Count(line), 1) << line;
  // The loader's name is left out of the search text, so a second report of this value from
  // elsewhere would also break the count.
  EXPECT_EQ(log().Count("\"parent_hair\" holds 7"), 1) << "one line for the loader, not one per renderer";
}

}  // namespace
