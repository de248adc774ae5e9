#pragma once
// ShinyButtons: a shine that sweeps across its button again and again while the button is shown.
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ShineEffect.h"

class ShinyButtons : public engine::Component {
 public:
  static constexpr float kSweepSeconds = 2.f;

  engine::Ref<engine::ShineEffect> shiny;  // the shine of the same button, taken when created

  ShinyButtons() = default;
  // A copy gets its own sweep when it is shown; it must never stop the original's.
  ShinyButtons(const ShinyButtons& other) : engine::Component(other), shiny(other.shiny) {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::tween::Tween _sweep;
};
