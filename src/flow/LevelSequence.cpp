/*
 * Maps the stored player level to a scene and loads it, and reports level starts to the
 * progression analytics. The level kept by ActivityManager is the shared state: the advancing
 * methods raise it first, so the new level is already stored when the load is requested.
 */
#include "flow/LevelSequence.h"

#include "common/ActivityManager.h"
#include "common/IRewardedAds.h"
#include "common/SceneNames.h"
#include "platform/core/Scene.h"
#include "platform/services/Services.h"
#include "platform/tween/Tween.h"

namespace {
void ReportProgression(engine::ProgressionStatus status, int level) {
  engine::Services::ProgressionAnalytics().NewProgressionEvent(status, LevelSequence::LevelText(level));
}
}  // namespace

std::string LevelSequence::LevelText(int level) { return std::to_string(level); }

int LevelSequence::CurrentLevelScene() {
  const int slot = ActivityManager::GetPlayerLevel() % SceneNames::SLOTS_PER_ROUND;
  return SceneNames::SlotSceneIndex(slot, ActivityManager::FirstTimePlay() == 1);
}

void LevelSequence::RouteFromBoot() {
  // Read before the load and captured by value, so the delayed report names this level even if the
  // stored one has moved on.
  const int level = ActivityManager::GetPlayerLevel();
  engine::SceneManager::LoadScene(CurrentLevelScene());
  // On game time: the level's announcer freezes the game, so the player's first tap starts the count.
  engine::tween::DelayedCall(kBootStartEventDelay,
                             [level] { ReportProgression(engine::ProgressionStatus::Start, level); });
}

void LevelSequence::AdvanceToNextLevel() {
  ActivityManager::UpdatePlayerLevel();
  ActivityManager::FirstTimePlayed();
  const int level = ActivityManager::GetPlayerLevel();
  // Taken after the increment: level 4 becomes 5 and loads build index 7, while 23 becomes 24,
  // slot 0, and loads the later-round opening.
  const int slot = level % SceneNames::SLOTS_PER_ROUND;
  engine::SceneManager::LoadScene(slot == 0 ? SceneNames::LATER_ROUND_OPENING_INDEX
                                            : slot + SceneNames::FIRST_SLOT_INDEX);
  // This also cancels a boot report still waiting on its delay, so it has to come before any tween
  // meant for the new level.
  engine::tween::KillAll();
  ReportProgression(engine::ProgressionStatus::Start, level);
}

void LevelSequence::StartNextRoundNow() {
  ActivityManager::UpdatePlayerLevel();
  if (IRewardedAds* ads = IRewardedAds::Current()) ads->ShowRewardVideo(NEXT_ROUND_PLACEMENT, nullptr);
  engine::SceneManager::LoadScene(SceneNames::LATER_ROUND_OPENING_INDEX);
}
