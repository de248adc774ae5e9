/*
 * Keeps the balls in the order they joined and places them anew each frame. Events add at the end
 * or take out anywhere; LateUpdate then walks the list front to back, and each ball reads the
 * position just given to the one before it, so the order of the list is the order of the line.
 */
#include "runner/StackCollector.h"

#include <algorithm>
#include <string>

#include "common/PickEventHandler.h"
#include "platform/core/Reflection.h"

void StackCollector::OnEnable() {
  PickEventHandler::onAddToStack.Subscribe(this, &StackCollector::OnAddToStack);
  PickEventHandler::onRemoveFromStack.Subscribe(this, &StackCollector::OnRemoveFromStack);
}

void StackCollector::OnDisable() {
  PickEventHandler::onAddToStack.Unsubscribe(this, &StackCollector::OnAddToStack);
  PickEventHandler::onRemoveFromStack.Unsubscribe(this, &StackCollector::OnRemoveFromStack);
}

void StackCollector::OnAddToStack(engine::Transform* collectable) {
  if (!collectable) return;
  // A ball raises the stack event at each touch, so repeats are normal; a second entry would give
  // one ball two places.
  if (std::find(_stackCollectables.begin(), _stackCollectables.end(), collectable) != _stackCollectables.end()) return;
  _stackCollectables.emplace_back(collectable);
}

void StackCollector::OnRemoveFromStack(engine::Transform* collectable) {
  auto it = std::find(_stackCollectables.begin(), _stackCollectables.end(), collectable);
  if (it == _stackCollectables.end()) return;
  _stackCollectables.erase(it);
  engine::Debug::Log(std::to_string(_stackCollectables.size()));
}

void StackCollector::LateUpdate() {
  if (_stackCollectables.empty()) return;
  const float roll = _ballRotationSpeed * engine::Time::smoothDeltaTime();
  // The share of the sideways gap closed this frame: 0.02 s at speed 5 gives 0.1. A 0.3 s frame
  // would give 1.5, so it is capped at 1 to keep the ball from overshooting.
  const float follow = std::min(engine::Time::deltaTime() * _updateSpeed, 1.f);
  engine::Transform* previous = nullptr;
  for (const engine::Ref<engine::Transform>& ref : _stackCollectables) {
    engine::Transform* ball = ref.get();
    // A destroyed ball is passed over without becoming previous, so the next one closes the gap.
    if (!ball) continue;
    if (!previous) {
      ball->SetPosition(transform().position() + engine::Vector3{0.f, _yOffset, _zOffset});
    } else {
      const engine::Vector3 before = previous->position();
      const engine::Vector3 own = ball->position();
      // Only x lags; z is exact. With the character at z 10 and _zOffset 0.5 the balls stand at
      // 10.5, 11 and 11.5.
      ball->SetPosition({engine::Mathf::Lerp(own.x, before.x, follow), _yOffset, before.z + _zOffset});
    }
    ball->Rotate({roll, 0.f, 0.f});
    previous = ball;
  }
}

ENGINE_COMPONENT(StackCollector) {
  Field("_updateSpeed", &StackCollector::_updateSpeed);
  Field("_zOffset", &StackCollector::_zOffset);
  Field("_yOffset", &StackCollector::_yOffset);
  Field("_ballRotationSpeed", &StackCollector::_ballRotationSpeed);
}
