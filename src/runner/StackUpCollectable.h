#pragma once
// StackUpCollectable: a pile of money on the track. The character that touches it gets its bills on its
// stack and the progress they are worth; a pile of more than one bill pays its progress only for a
// watched rewarded ad (the bills come either way). A pile is collected once.
#include <functional>

#include "platform/core/Core.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
}  // namespace engine

class StackUpCollectable : public engine::Component {
 public:
  static inline const char* const kRewardPlacement = "money_for_home";
  static constexpr float kRemoveSeconds = 2.f;

  // Configuration.
  engine::Ref<engine::ParticleSystem> _collectEffect;
  engine::Ref<engine::ParticleSystem> _aura;
  int _countToUpdate = 1;        // bills in the pile
  float _valueToUdpate = 0.05f;  // progress per bill

  bool Collected() const { return _collected; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<engine::Rigidbody> _rigidbody;
  std::function<void()> onGetMoney;
  bool _collected = false;
};
