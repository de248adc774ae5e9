/*
 * Reports a failed level to analytics, then tells the listeners.
 */
#include "common/GameEventHandler.h"

#include <string>

#include "common/ActivityManager.h"
#include "platform/services/Services.h"

void GameEventHandler::RaiseOnLevelFailed() {
  // The level is read before any listener runs, so a listener that changes it cannot alter the
  // report.
  engine::Services::ProgressionAnalytics().NewProgressionEvent(engine::ProgressionStatus::Fail,
                                                               std::to_string(ActivityManager::GetPlayerLevel()));
  onLevelFailed.Raise();
}
