/*
 * Leaves a level scene for the age screen, for the same scene again, or for a scene given by build
 * index. Start() has to run before SkipLevel(), because it makes the callback that is handed to
 * the ad as its reward.
 */
#include "flow/SceneLoader.h"

#include "common/ActivityManager.h"
#include "common/GameEventHandler.h"
#include "common/IRewardedAds.h"
#include "common/SceneNames.h"
#include "flow/LevelSequence.h"
#include "platform/core/Reflection.h"
#include "platform/services/Services.h"
#include "platform/tween/Tween.h"

void SceneLoader::Start() {
  // The reward may come after this loader is gone (the ad outlives a scene change): check first.
  engine::Ref<SceneLoader> self = this;
  onLoadNextScene = [self] {
    if (self) self->LoadNextScene();
  };
}

void SceneLoader::LoadNextScene() {
  // Tweens left running would go on working on objects of the scene being unloaded.
  engine::tween::KillAll();
  engine::SceneManager::LoadScene(std::string(SceneNames::AGE_INCREASE));
  engine::Services::ProgressionAnalytics().NewProgressionEvent(
      engine::ProgressionStatus::Complete, LevelSequence::LevelText(ActivityManager::GetPlayerLevel()));
}

void SceneLoader::Reload() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex()); }

void SceneLoader::SkipLevel() {
  if (IRewardedAds* ads = IRewardedAds::Current())
    ads->ShowRewardVideo(SKIP_PLACEMENT_PREFIX + LevelSequence::LevelText(ActivityManager::GetPlayerLevel()),
                         onLoadNextScene);
  // Raised even without an ad manager and before any reward, so listeners must not take it to mean
  // that the scene is being left.
  GameEventHandler::RaiseOnLevelSkipped();
}

void SceneLoader::LoadScene(int index) { engine::SceneManager::LoadScene(index); }

ENGINE_COMPONENT(SceneLoader) {
  Method("LoadNextScene", &SceneLoader::LoadNextScene);
  Method("Reload", &SceneLoader::Reload);
  Method("SkipLevel", &SceneLoader::SkipLevel);
  Method("LoadScene", &SceneLoader::LoadScene);
}
