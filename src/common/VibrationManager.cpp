/*
 * Sends light haptic pulses when the setting allows them and keeps a single instance of the
 * component.
 */
#include "common/VibrationManager.h"

#include "common/SettingsSaver.h"
#include "platform/core/Reflection.h"
#include "platform/render/Haptics.h"

using namespace engine;

namespace {
void LightPulse() {
  // The setting is read anew here, so a changed switch counts from the next pulse.
  if (SettingsSaver::SettingEnabled(SettingsSaver::VIBRO)) Haptics::Pulse(HapticKind::Light);
}
}  // namespace

void VibrationManager::LightHaptic() { LightPulse(); }
void VibrationManager::MediumHaptic() { LightPulse(); }

void VibrationManager::Awake() {
  if (!I)
    I = this;
  else if (I.get() != this)
    Object::Destroy(&gameObject());  // a second one takes its whole object with it
}

ENGINE_COMPONENT(VibrationManager) {}
