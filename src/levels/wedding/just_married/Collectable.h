#pragma once
// JustMarried::Collectable: a right or wrong item on the wedding path. The first of the couple to pass
// through it announces it once, and it is gone.
#include "levels/wedding/just_married/EventHandler.h"
#include "platform/core/Core.h"

namespace JustMarried {

class Collectable : public engine::Component {
 public:
  // Configuration.
  ObjectType objectType = ObjectType::Right;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool _isPicked = false;  // both walkers may enter it in the same step
};

}  // namespace JustMarried
