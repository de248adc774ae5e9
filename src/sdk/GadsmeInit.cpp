/*
 * Keeps a single instance that initialises the in-game-ads service on start and again for each
 * camera it is given.
 */
#include "sdk/GadsmeInit.h"

#include "platform/core/Reflection.h"
#include "platform/services/Services.h"

void GadsmeInit::Awake() {
  // The first instance stays; a later one removes only its own component.
  if (instance && instance.get() != this) {
    Destroy(this);
    return;
  }
  instance = this;
}

void GadsmeInit::Start() { engine::Services::InGameAds().Init(); }

void GadsmeInit::OnGamePhaseChange(engine::Component* newCamera) {
  auto& ads = engine::Services::InGameAds();
  // The camera is set first, so the repeated start already has the new one.
  ads.SetMainCamera(engine::Ref<engine::Object>(newCamera));
  ads.Init();
}

ENGINE_COMPONENT(GadsmeInit) {}
