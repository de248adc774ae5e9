#pragma once
// Coin: a 3D coin in a level. The character (or a ball of its stack) picks it: its sparkle stays
// behind, a copy flies to the coin counter and adds one coin when it lands.
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

class Coin : public engine::Component {
 public:
  bool picked() const { return _picked; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Whether a collider's object may pick coins: it carries a movement controller or a stack ball.
  static bool CanPick(const engine::GameObject& picker);

 private:
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::ParticleSystem> _effect;
  // Destroying the coin waits for the frame's end; a second contact before then must not count.
  bool _picked = false;
};
