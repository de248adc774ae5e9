/*
 * Turns the engine's scene-loaded event into the game's level-started event. While enabled it
 * listens for loads, passes the main camera to the ads object, filters out the boot and age
 * screens, then installs the settings and raises the start, in that order.
 */
#include "flow/LevelController.h"

#include "common/GameEventHandler.h"
#include "common/SceneNames.h"
#include "flow/SettingInstaller.h"
#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "sdk/GadsmeInit.h"

void LevelController::OnEnable() { engine::SceneManager::sceneLoaded.Subscribe(this, &LevelController::OnSceneLoaded); }
void LevelController::OnDisable() {
  engine::SceneManager::sceneLoaded.Unsubscribe(this, &LevelController::OnSceneLoaded);
}

void LevelController::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
  // Placed before the early return, so the boot and age screens hand over their camera too.
  if (GadsmeInit::instance) GadsmeInit::instance->OnGamePhaseChange(engine::Camera::main());
  const int index = scene.buildIndex();
  if (index == SceneNames::BOOT_INDEX || index == SceneNames::AGE_INCREASE_INDEX) return;
  // The HUD reads the start settings when it hears level started, so they come first.
  if (SettingInstaller::I) SettingInstaller::I->InstallLevelInitSettings();
  GameEventHandler::RaiseOnLevelStart();
}

ENGINE_COMPONENT(LevelController) {}
