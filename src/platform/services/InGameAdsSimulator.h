#pragma once
// InGameAdsSimulator: the in-game-ads SDK: counts its initialisations and keeps the bound camera.
#include "platform/services/IInGameAds.h"
#include "platform/services/ServiceContext.h"

namespace engine {

class InGameAdsSimulator : public IInGameAds {
 public:
  explicit InGameAdsSimulator(ServiceContext& context) : context_(context) {}

  int initCount() const { return initCount_; }
  // Empty once the camera's object is destroyed.
  const Ref<Object>& mainCamera() const { return camera_; }

  // IInGameAds
  void Init() override;
  void SetMainCamera(Ref<Object> camera) override;

 private:
  ServiceContext& context_;
  int initCount_ = 0;
  Ref<Object> camera_;
};

}  // namespace engine
