#pragma once
// Daemons::Collectable: a heart on the road; touched, it gives progress on the HUD bar once, with a
// pulse, and is gone.
#include "platform/core/Core.h"

namespace Daemons {

class Collectable : public engine::Component {
 public:
  static constexpr float kValue = 0.1f;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool _isPicked = false;
};

}  // namespace Daemons
