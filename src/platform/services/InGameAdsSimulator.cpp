/*
 * Records each initialisation with its running count, and each camera binding by name.
 */
#include "platform/services/InGameAdsSimulator.h"

namespace engine {

void InGameAdsSimulator::Init() {
  ++initCount_;
  context_.recorder.Record(ServiceName::kInGameAds, "initialize", {{"count", initCount_}});
}

void InGameAdsSimulator::SetMainCamera(Ref<Object> camera) {
  camera_ = camera;
  // An empty ref gives null here, recorded as a default ServiceValue.
  Object* target = camera.get();
  context_.recorder.Record(ServiceName::kInGameAds, "set_main_camera",
                           {{"camera", target ? ServiceValue(target->GetName()) : ServiceValue()}});
}

}  // namespace engine
