#pragma once
// LevelSceneTest: a level scene played by the bot at the level's own slot of the first round (so the
// HUD and the announcer read that slot's settings), and the last progression status the analytics got.
#include <string>

#include "ScenePlayTest.h"
#include "platform/prefs/PlayerPrefs.h"

namespace testsupport {

class LevelSceneTest : public ScenePlayTest {
 protected:
  ScenePlayResult Play(const std::string& scene, int slot, bot::Aim aim = bot::Aim::Win) {
    engine::PlayerPrefs::SetInt("Levelnew_", slot);
    return PlayScene(scene, aim);
  }
  std::string LastProgression() const {
    const auto calls = Analytics("progression", "progression");
    return calls.empty() ? "" : calls.back().Field("status")->AsText();
  }
};

}  // namespace testsupport
