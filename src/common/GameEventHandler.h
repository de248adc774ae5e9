#pragma once
// GameEventHandler: the level life-cycle hub. Whoever decides that a level started, finished, failed
// or was skipped raises it here; every active listener of the current scene hears it.
#include "platform/core/Event.h"

class GameEventHandler {
 public:
  GameEventHandler() = delete;
  using GameEvents = engine::Event<>;
  using GameEventsBool = engine::Event<bool>;

  static inline GameEvents onLevelStarted;
  static inline GameEvents onLevelFinished;
  static inline GameEvents onChooseName;
  static inline GameEvents onChoicePanel;
  static inline GameEvents onTimerEnded;
  static inline GameEvents onLevelFailed;
  static inline GameEvents onLevelSkiped;
  static inline GameEventsBool onShowSlider;

  static void RaiseOnLevelStart() { onLevelStarted.Raise(); }
  static void RaiseOnLevelFinish() { onLevelFinished.Raise(); }
  static void RaiseOnChooseName() { onChooseName.Raise(); }
  static void RaiseOnChoicePanel() { onChoicePanel.Raise(); }
  static void RaiseOnTimerEnded() { onTimerEnded.Raise(); }
  // Sends the progression "fail" event for the player level first, even when nobody listens.
  static void RaiseOnLevelFailed();
  static void RaiseOnLevelSkipped() { onLevelSkiped.Raise(); }
  static void RaiseOnShowSlider(bool right) { onShowSlider.Raise(right); }
};
