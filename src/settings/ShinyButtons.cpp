#include "settings/ShinyButtons.h"

#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

void ShinyButtons::Awake() { shiny = GetComponent<ShineEffect>(); }

void ShinyButtons::OnEnable() {
  shiny = GetComponent<ShineEffect>();
  if (!shiny) return;
  shiny->SetLocation(0.f);
  _sweep = tween::DOShineLocation(*shiny, 1.f, kSweepSeconds).SetLoops(-1, tween::LoopType::Restart);
}

void ShinyButtons::OnDisable() {
  // The sweep's target is the shine, not the object, so the object's tweens alone would miss it and
  // the next activation would start a second sweep.
  tween::KillTweensOf(gameObject());
  _sweep.Kill();
}

ENGINE_COMPONENT(ShinyButtons) { Field("shiny", &ShinyButtons::shiny); }
