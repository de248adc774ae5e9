#pragma once
// IInGameAds: the in-game-ads SDK: initialised any number of times, bound to the main camera.
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace engine {

class IInGameAds {
 public:
  virtual ~IInGameAds() = default;
  virtual void Init() = 0;
  // An empty ref unbinds the camera.
  virtual void SetMainCamera(Ref<Object> camera) = 0;
};

}  // namespace engine
