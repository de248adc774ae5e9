#pragma once
// GateSettings: the pictures and glow colours of a gate's two sides.
#include "common/GateTypes.h"
#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

class GateSettings : public engine::ScriptableObject {
 public:
  ::GATE_TYPE GateType = ::GATE_TYPE::Sex;  // for the designers; the gate's own type decides
  engine::Ref<engine::Sprite> LeftSprite;
  engine::Ref<engine::Sprite> RightSprite;
  engine::Color LeftGradientColor = engine::Color::white();
  engine::Color RightGradientColor = engine::Color::white();
};
