/*
 * Forwards each settings switch's new state to its event's subscribers.
 */
#include "common/SettingsEventHandler.h"

void SettingsEventHandler::RaiseOnSwitchSound(bool enabled) { onSwitchSound.Raise(enabled); }
void SettingsEventHandler::RaiseOnSwitchVibro(bool enabled) { onSwitchVibro.Raise(enabled); }
