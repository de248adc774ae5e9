/*
 * Invokes the configured scene events when a level finishes, while the component is enabled;
 * OnDisable must mirror the subscription in OnEnable, or the event would keep calling a disabled
 * component.
 */
#include "flow/FinishManager.h"

#include "common/GameEventHandler.h"

void FinishManager::OnEnable() { GameEventHandler::onLevelFinished.Subscribe(this, &FinishManager::OnLevelFinished); }
void FinishManager::OnDisable() {
  GameEventHandler::onLevelFinished.Unsubscribe(this, &FinishManager::OnLevelFinished);
}

void FinishManager::OnLevelFinished() {
  for (const engine::SceneEvent& action : _finishEvents)
    if (!action.empty()) action.Invoke();
}

ENGINE_COMPONENT(FinishManager) { Field("_finishEvents", &FinishManager::_finishEvents); }
