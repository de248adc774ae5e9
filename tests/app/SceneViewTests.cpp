// What a person watching the game sees: every level scene and the age screen played by the bot, and
// the screen looked at while they play. Whatever is drawn in the world stays where a floor holds it
// (nothing sinks or falls away for ever), every character shows a shape, no label shows a raw
// localization term, and every button the bot taps showed a label on the browser player's page.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "ScenePlayTest.h"
#include "app/bot/Perception.h"
#include "app/web/SceneView.h"
#include "platform/core/Application.h"
#include "platform/core/Core.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shape.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace {

using engine::GameObject;

// Lower than this under the lowest thing of the scene's first look, a thing has left the scene.
constexpr float kFallenBelowFloor = 10.f;

std::string PathOf(const GameObject& go) {
  std::string path = go.name();
  for (const GameObject* up = go.parentObject(); up; up = up->parentObject()) path = up->name() + "/" + path;
  return path;
}

bool ShowsAShape(const GameObject& go) {
  if (auto* s = go.GetComponent<engine::Shape>(); s && s->enabled()) return true;
  for (const auto& child : go.children())
    if (child->activeInHierarchy() && ShowsAShape(*child)) return true;
  return false;
}

bool Drawn(const GameObject& go, const engine::Shape* shape) {
  if (!shape || !shape->enabled()) return false;
  const auto* renderer = go.GetComponent<engine::Renderer>();
  return !renderer || renderer->enabled();
}

class SceneWatch : public testsupport::ScenePlayTest {
 protected:
  std::set<std::string> faults;  // one line per kind and object
  std::set<std::string> texts;   // every label drawn
  float floor = std::numeric_limits<float>::infinity();
  int looks = 0;

  // A profile as a life has it by then, so that the scenes show their characters.
  void Profile(int level) {
    engine::PlayerPrefs::SetInt("Levelnew_", level);
    engine::PlayerPrefs::SetInt("firstplay", level == 0 ? 1 : 0);
    engine::PlayerPrefs::SetInt("sex", 1);
    engine::PlayerPrefs::SetInt("pair_sex", 0);
    engine::PlayerPrefs::SetString("name", "Mia");
  }

  // Plays the scene at that player level with the profile a life has by then.
  testsupport::ScenePlayResult PlayAt(const std::string& scene, int level) {
    Start();
    Profile(level);
    return PlayScene(scene);
  }

  void OnPlayFrame() override {
    CheckTappedButtons();
    // The labels every frame (a popup may go at the bot's first look), the world every tenth.
    if (++frame_ % 10 == 0) {
      std::vector<GameObject*> roots = engine::SceneManager::GetActiveScene().GetRootGameObjects();
      if (looks++ == 0)
        for (GameObject* root : roots) FindFloor(*root);
      for (GameObject* root : roots) Look(*root);
    }
    static const std::regex rawTerm("^[a-z][a-z0-9]*(_[a-zA-Z0-9]+)+_?$");
    bot::Perception eyes;
    for (const std::string& text : eyes.Texts()) {
      if (std::regex_match(text, rawTerm)) faults.insert("a raw term on the screen: '" + text + "'");
      texts.insert(text);
    }
  }

 private:
  void FindFloor(GameObject& go) {
    if (!go.activeInHierarchy() || go.GetComponent<engine::RectTransform>()) return;
    if (auto* shape = go.GetComponent<engine::Shape>(); Drawn(go, shape))
      floor = std::min(floor, go.transform().position().y);
    for (const auto& child : go.children()) FindFloor(*child);
  }

  void Look(GameObject& go) {
    if (!go.activeInHierarchy() || go.GetComponent<engine::RectTransform>()) return;
    const std::string path = PathOf(go);
    if (go.GetComponent<engine::Animator>() && !ShowsAShape(go))
      faults.insert("an animated object shows no shape: " + path);
    if (auto* shape = go.GetComponent<engine::Shape>(); Drawn(go, shape)) {
      // A wall, fence or floor stops things where it is drawn: its solid box is the box shown.
      if (auto* box = go.GetComponent<engine::BoxCollider>();
          box && box->enabled() && !box->isTrigger && shape->kind() == engine::ShapeKind::Box) {
        const engine::Vector3 a = box->size, b = shape->size();
        for (float d : {a.x - b.x, a.y - b.y, a.z - b.z})
          if (std::abs(d) > 0.25f) faults.insert("a solid box other than the box shown: " + path);
      }
      const engine::Vector3 p = go.transform().position();
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        faults.insert("drawn at no position: " + path);
      else if (p.y < floor - kFallenBelowFloor)
        faults.insert("fell away below the scene: " + path);
    }
    for (const auto& child : go.children()) Look(*child);
  }

  // A button whose click count went up was tapped on the screen of the frame before: the page's stream
  // of that frame must show it with a label (its own or one of the elements on it).
  void CheckTappedButtons() {
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>(true)) {
      const std::string id = web::ObjectId(b->gameObject());
      int& seen = clicks_[id];
      if (b->clickCount() > seen && !pageView_.items.empty()) {
        if (!LabelShown(id))
          faults.insert("the bot tapped a button the page shows without a label: " + PathOf(b->gameObject()));
      }
      seen = b->clickCount();
    }
    pageView_ = web::SceneView::Capture();
  }

  bool LabelShown(const std::string& id) const {
    std::map<std::string, nlohmann::json> items;
    for (const auto& [key, text] : pageView_.items) items[key] = nlohmann::json::parse(text);
    if (!items.count(id)) return false;  // not on the page at all
    for (const auto& [key, item] : items) {
      const auto txt = item.find("txt");
      if (txt == item.end() || (*txt)["s"].get<std::string>().find_first_not_of(" \t\n") == std::string::npos) continue;
      for (std::string at = key; !at.empty();) {
        if (at == id) return true;
        const auto& up = items.count(at) ? items.at(at) : nlohmann::json();
        at = up.contains("pa") ? up["pa"].get<std::string>() : std::string();
      }
    }
    return false;
  }

  int frame_ = 0;
  std::map<std::string, int> clicks_;  // button id -> its click count at the last frame
  web::SceneView pageView_;            // what the page was sent after the last frame
};

struct Visit {
  const char* scene;
  int level;  // the player level it is played at
};
void PrintTo(const Visit& v, std::ostream* os) { *os << v.scene << " at level " << v.level; }

class LevelSceneWatch : public SceneWatch, public ::testing::WithParamInterface<Visit> {};

TEST_P(LevelSceneWatch, ShowsWhatItShouldWhilePlayed) {
  const auto play = PlayAt(GetParam().scene, GetParam().level);
  ASSERT_TRUE(play.ok()) << play.fault;
  EXPECT_EQ(play.outcome, bot::Outcome::Won);
  EXPECT_GT(looks, 0);
  for (const std::string& fault : faults) ADD_FAILURE() << GetParam().scene << ": " << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, LevelSceneWatch,
    ::testing::Values(Visit{"birth_1", 0}, Visit{"02_Baby's_Answers", 1}, Visit{"03_Baby_Crawling", 2},
                      Visit{"choose_style", 3}, Visit{"crowd_friends", 4}, Visit{"cyber_runner", 5},
                      Visit{"school_football", 6}, Visit{"lesson_teacher", 7}, Visit{"exam", 8}, Visit{"catch_up", 9},
                      Visit{"school_corridor", 10}, Visit{"choose_your_love", 11}, Visit{"daemons", 12},
                      Visit{"date_cafe", 13}, Visit{"cafe_food", 14}, Visit{"secret_kiss", 15},
                      Visit{"just_married", 16}, Visit{"boss_interview", 17}, Visit{"job_food", 18},
                      Visit{"umbrella", 19}, Visit{"choose_car", 20}, Visit{"choose_house", 21},
                      Visit{"choose_pet", 22}, Visit{"weighing", 23}, Visit{"mobile_watch", 4},
                      Visit{"run_with_pet", 8}, Visit{"job_sleep", 10}, Visit{"premium_mobile", 15},
                      Visit{"soccer", 19}, Visit{"birth_2", 24}),
    [](const ::testing::TestParamInfo<Visit>& info) {
      std::string name = info.param.scene;
      name.erase(
          std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
          name.end());
      return name;
    });

// The announcer names the level of the slot, and the age screen after a level names the next one.
struct Title {
  const char* scene;
  int level;
  const char* shown;
};
void PrintTo(const Title& t, std::ostream* os) { *os << t.scene << " at level " << t.level; }

class TitleWatch : public SceneWatch, public ::testing::WithParamInterface<Title> {};

TEST_P(TitleWatch, NamesTheLevel) {
  const auto play = PlayAt(GetParam().scene, GetParam().level);
  ASSERT_TRUE(play.ok()) << play.fault;
  EXPECT_TRUE(texts.count(GetParam().shown)) << "'" << GetParam().shown << "' was not shown";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, TitleWatch,
    ::testing::Values(Title{"choose_style", 3, "Style of your own"}, Title{"crowd_friends", 4, "Gather your friends"},
                      Title{"exam", 8, "The big exam"}, Title{"daemons", 12, "Hearts and devils"},
                      Title{"just_married", 16, "The wedding"}, Title{"weighing", 23, "On the scales"},
                      Title{"soccer", 19, "Score a goal"}, Title{"age_increase", 2, "Next: your style"},
                      Title{"age_increase", 11, "Next: hearts and devils"}, Title{"age_increase", 21, "Next: a pet"}));

// The phone's language is the game's from the boot on, the offline window included.
TEST_F(SceneWatch, TheGameSpeaksThePhonesLanguage) {
  Start();
  engine::Application::SetSystemLanguage(engine::SystemLanguage::German);
  Profile(4);
  const auto boot = PlayScene("boot");
  ASSERT_TRUE(boot.ok()) << boot.fault;
  EXPECT_EQ(boot.leftFor, "crowd_friends");
  EXPECT_EQ(engine::LocalizationManager::CurrentLanguageCode(), "de");
  host().SetOnline(false);
  for (int frame = 0; frame < 60 * 15 && !texts.count("Keine Internetverbindung"); ++frame) {
    Step();
    OnPlayFrame();
  }
  EXPECT_TRUE(texts.count("Tippen zum Starten"));
  EXPECT_TRUE(texts.count("Keine Internetverbindung"));
  EXPECT_TRUE(texts.count("Erneut versuchen"));
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// The age screen's own labels (the shop's items, rate-us) are in the player's language too.
TEST_F(SceneWatch, TheAgeScreenSpeaksThePlayersLanguage) {
  Start();
  ASSERT_TRUE(engine::LocalizationManager::SetLanguageCode("de"));
  Profile(5);  // rate-us comes at this level
  const auto play = PlayScene("age_increase");
  ASSERT_TRUE(play.ok()) << play.fault;
  for (const char* shown : {"Gefällt dir das Spiel?", "Bewerte uns", "Propellermütze", "Katzenohren", "Nichts"})
    EXPECT_TRUE(texts.count(shown)) << "'" << shown << "' was not shown";
  for (const char* raw : {"CapHelicopter", "CatEars", "Empty", "Rate us"}) EXPECT_FALSE(texts.count(raw)) << raw;
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
