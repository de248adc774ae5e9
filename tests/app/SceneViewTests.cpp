// What a person watching the game sees: every level scene and the age screen played by the bot, and
// the screen looked at while they play. Whatever is drawn in the world stays where a floor holds it
// (nothing sinks or falls away for ever), every character shows a shape, and no label shows a raw
// localization term.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "ScenePlayTest.h"
#include "app/bot/Perception.h"
#include "platform/core/Core.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shape.h"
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

  void OnPlayFrame() override {
    if (++frame_ % 10) return;
    std::vector<GameObject*> roots = engine::SceneManager::GetActiveScene().GetRootGameObjects();
    if (looks++ == 0)
      for (GameObject* root : roots) FindFloor(*root);
    for (GameObject* root : roots) Look(*root);
    static const std::regex rawTerm("^[a-z][a-z0-9]*(_[a-zA-Z0-9]+)+_?$");
    bot::Perception eyes;
    for (const std::string& text : eyes.Texts())
      if (std::regex_match(text, rawTerm)) faults.insert("a raw term on the screen: '" + text + "'");
  }

 private:
  void FindFloor(GameObject& go) {
    if (!go.activeInHierarchy() || go.GetComponent<engine::RectTransform>()) return;
    if (auto* shape = go.GetComponent<engine::Shape>(); Drawn(go, shape)) floor = std::min(floor, go.transform().position().y);
    for (const auto& child : go.children()) FindFloor(*child);
  }

  void Look(GameObject& go) {
    if (!go.activeInHierarchy() || go.GetComponent<engine::RectTransform>()) return;
    const std::string path = PathOf(go);
    if (go.GetComponent<engine::Animator>() && !ShowsAShape(go)) faults.insert("an animated object shows no shape: " + path);
    if (auto* shape = go.GetComponent<engine::Shape>(); Drawn(go, shape)) {
      const engine::Vector3 p = go.transform().position();
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        faults.insert("drawn at no position: " + path);
      else if (p.y < floor - kFallenBelowFloor)
        faults.insert("fell away below the scene: " + path);
    }
    for (const auto& child : go.children()) Look(*child);
  }

  int frame_ = 0;
};

struct Visit {
  const char* scene;
  int level;  // the player level it is played at
};
void PrintTo(const Visit& v, std::ostream* os) { *os << v.scene << " at level " << v.level; }

class LevelSceneWatch : public SceneWatch, public ::testing::WithParamInterface<Visit> {};

TEST_P(LevelSceneWatch, ShowsWhatItShouldWhilePlayed) {
  Start();
  Profile(GetParam().level);
  const auto play = PlayScene(GetParam().scene);
  ASSERT_TRUE(play.ok()) << play.fault;
  EXPECT_EQ(play.outcome, bot::Outcome::Won);
  EXPECT_GT(looks, 0);
  for (const std::string& fault : faults) ADD_FAILURE() << GetParam().scene << ": " << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, LevelSceneWatch,
    ::testing::Values(Visit{"birth_1", 0}, Visit{"02_Baby's_Answers", 1}, Visit{"03_Baby_Crawling", 2},
                      Visit{"choose_style", 3}, Visit{"crowd_friends", 4}, Visit{"cyber_runner", 5},
                      Visit{"school_football", 6}, Visit{"lesson_teacher", 7}, Visit{"exam", 8},
                      Visit{"catch_up", 9}, Visit{"school_corridor", 10}, Visit{"choose_your_love", 11},
                      Visit{"daemons", 12}, Visit{"date_cafe", 13}, Visit{"cafe_food", 14},
                      Visit{"secret_kiss", 15}, Visit{"just_married", 16}, Visit{"boss_interview", 17},
                      Visit{"job_food", 18}, Visit{"umbrella", 19}, Visit{"choose_car", 20},
                      Visit{"choose_house", 21}, Visit{"choose_pet", 22}, Visit{"weighing", 23},
                      Visit{"mobile_watch", 4}, Visit{"run_with_pet", 8}, Visit{"job_sleep", 10},
                      Visit{"premium_mobile", 15}, Visit{"soccer", 19}, Visit{"birth_2", 24}),
    [](const ::testing::TestParamInfo<Visit>& info) {
      std::string name = info.param.scene;
      name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
                 name.end());
      return name;
    });

}  // namespace
