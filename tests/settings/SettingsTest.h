#pragma once
// SettingsTest: the engine fixture with the game's own language tables loaded, clips to hand out and
// a record of what the settings hub announced.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "common/SettingsEventHandler.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/render/AudioClip.h"

namespace settingstest {

inline std::string ContentPath(const std::string& relative) {
  const char* root = std::getenv("LIFEGAME_SOURCE_DIR");
  return (std::filesystem::path(root ? root : ".") / "content" / relative).string();
}

class SettingsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    engine::LocalizationManager::LoadFolder(ContentPath("localization"));
    SettingsEventHandler::onSwitchSound.Subscribe(this, &sounds, [this](bool on) { sounds.push_back(on); });
    SettingsEventHandler::onSwitchVibro.Subscribe(this, &vibros, [this](bool on) { vibros.push_back(on); });
  }
  void TearDown() override {
    SettingsEventHandler::onSwitchSound.Unsubscribe(this, &sounds);
    SettingsEventHandler::onSwitchVibro.Unsubscribe(this, &vibros);
    testsupport::EngineTest::TearDown();
    engine::LocalizationManager::ClearTables();
  }

  // A clip that lives as long as the test.
  engine::AudioClip* Clip(float length = 30.f) {
    clips_.push_back(std::make_unique<engine::AudioClip>());
    clips_.back()->_length = length;
    return clips_.back().get();
  }

  // An inactive object, so that its components can be configured before they wake.
  engine::GameObject* MakeAsleep(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* go = Make(name, parent);
    go->SetActive(false);
    return go;
  }

  std::vector<bool> sounds;  // every onSwitchSound, in order
  std::vector<bool> vibros;  // every onSwitchVibro, in order

 private:
  std::vector<std::unique_ptr<engine::AudioClip>> clips_;
};

}  // namespace settingstest
