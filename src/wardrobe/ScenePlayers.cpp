/*
 * Picks which character of a scene is active from the saved profile, then ties the camera and the
 * book holder to it. Awake takes one of two paths: in a parent scene with a saved parent sex it
 * activates the parent and leaves the camera alone, otherwise it activates the player's character
 * and, if _needParent is set, attaches the rest. The content rule at the end compares the length
 * of the character list with the number of values a sex can have.
 */
#include "wardrobe/ScenePlayers.h"

#include <array>
#include <string_view>

#include "common/PlayerSaver.h"
#include "platform/content/ContentRules.h"
#include "platform/core/Reflection.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "runner/CameraController.h"
#include "sdk/GadsmeInit.h"
#include "wardrobe/Appearance.h"

namespace {
// The scenes in which the previous generation is on the stage.
constexpr std::array<std::string_view, 3> kParentScenes = {"02_Baby's_Answers", "03_Baby_Crawling", "_Family"};

bool IsParentScene() {
  const std::string scene = engine::SceneManager::GetActiveScene().name();
  for (std::string_view name : kParentScenes)
    if (name == scene) return true;
  return false;
}

void Activate(const engine::Ref<engine::GameObject>& go) {
  if (go) go->SetActive(true);
}
}  // namespace

void ScenePlayers::Awake() {
  const std::string who = Appearance::Describe("ScenePlayers", gameObject());
  if (!_players.empty()) {
    if (engine::PlayerPrefs::HasKey(PlayerSaver::PARENT_SEX) && IsParentScene()) {
      // The index is used without a further bounds check, so StoredIndex must give either nothing
      // or a position below the size passed to it.
      if (auto i = Appearance::StoredIndex(PlayerSaver::PARENT_SEX, _players.size(), who)) Activate(_players[*i]);
    } else {
      const auto sex = Appearance::StoredIndex(PlayerSaver::SEX, _players.size(), who);
      if (sex) Activate(_players[*sex]);
      // This leaves the whole method, so the camera report to GadsmeInit at the end is skipped as
      // well.
      if (!_needParent) return;
      // The camera follows the saved character, or the first one while no sex has been chosen.
      if (engine::GameObject* character = _players[sex.value_or(0)].get()) {
        if (cameraController) {
          cameraController->SetPlayer(character);
        } else if (engine::Camera* camera = engine::Camera::main()) {
          camera->transform().SetParent(&character->transform());
        }
        // The parent is set first because the position and angles are local: they place the holder
        // 0.7 up and 0.2 back along z from the character, whatever its place in the scene.
        if (_bookCreator) {
          _bookCreator->SetParent(&character->transform());
          _bookCreator->SetLocalPosition({0.f, 0.7f, -0.2f});
          _bookCreator->SetLocalEulerAngles({0.f, 0.f, 0.f});
        }
      }
    }
  }
  if (GadsmeInit::instance) GadsmeInit::instance->OnGamePhaseChange(engine::Camera::main());
}

ENGINE_CONTENT_RULE(ScenePlayersSexes) {
  return engine::content::ForEachComponent<ScenePlayers>(roots, [](const ScenePlayers& c) {
    // An empty list passes, matching Awake, which does nothing with the characters in that case.
    if (c._players.empty()) return std::string();
    return Appearance::ShortList("ScenePlayers", c.gameObject(), "_players", c._players.size(),
                                 Appearance::ValueCount(PlayerSaver::SEX), PlayerSaver::SEX);
  });
}

ENGINE_COMPONENT(ScenePlayers) {
  Field("_players", &ScenePlayers::_players);
  Field("cameraController", &ScenePlayers::cameraController);
  Field("_bookCreator", &ScenePlayers::_bookCreator);
  Field("_needParent", &ScenePlayers::_needParent);
}
