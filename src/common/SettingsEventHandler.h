#pragma once
// SettingsEventHandler: the settings switches' hub. A switch announces its new state here; the music
// follows "sound" at once. Vibration reads its key at every pulse, so nobody needs onSwitchVibro yet.
#include "platform/core/Event.h"

class SettingsEventHandler {
 public:
  SettingsEventHandler() = delete;
  using SwitchEvents = engine::Event<bool>;

  static inline SwitchEvents onSwitchSound;
  static inline SwitchEvents onSwitchVibro;

  static void RaiseOnSwitchSound(bool enabled);
  static void RaiseOnSwitchVibro(bool enabled);
};
