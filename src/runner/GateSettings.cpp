/*
 * Registers the settings fields by name; Gate::Start reads the sprites and colours from such an
 * asset once.
 */
#include "runner/GateSettings.h"

#include "platform/core/Reflection.h"

ENGINE_ASSET(GateSettings) {
  Field("GateType", &GateSettings::GateType);
  Field("LeftSprite", &GateSettings::LeftSprite);
  Field("RightSprite", &GateSettings::RightSprite);
  Field("LeftGradientColor", &GateSettings::LeftGradientColor);
  Field("RightGradientColor", &GateSettings::RightGradientColor);
}
