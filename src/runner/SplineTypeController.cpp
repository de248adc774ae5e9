#include "runner/SplineTypeController.h"

#include "platform/core/Reflection.h"
#include "platform/input/MultiUpdate.h"
#include "platform/input/SplineFollower.h"

void SplineTypeController::Start() {
  BaseTypeController::Start();
  _splineFollower = GetComponent<engine::SplineFollower>();
  if (_splineFollower) _splineFollower->SetFollowSpeed(_playerSpeed);
}

void SplineTypeController::OnEnable() {
  engine::MultiUpdate* lean = GetComponent<engine::MultiUpdate>();
  // The listener stays while the controller is disabled; it is added once, not again on every enable.
  if (lean && lean == _leanMultiUpdate.get()) return;
  if (_leanMultiUpdate) _leanMultiUpdate->onDelta.Unsubscribe(this, &SplineTypeController::OnDelta);
  _leanMultiUpdate = lean;
  if (lean) lean->onDelta.Subscribe(this, &SplineTypeController::OnDelta);
}

void SplineTypeController::OnDestroy() {
  // The drag source may outlive this component; it must not call into a destroyed one.
  if (_leanMultiUpdate) _leanMultiUpdate->onDelta.Unsubscribe(this, &SplineTypeController::OnDelta);
}

void SplineTypeController::OnDelta(engine::Vector2 delta) {
  if (!_splineFollower) return;
  // Only the sideways part counts; the follower's height offset is always brought back to 0.
  const float x = _splineFollower->offset().x + delta.x;
  _splineFollower->SetOffset({engine::Mathf::Clamp(x, _minSplineXOffset, _maxSplineXOffset), 0.f});
}

ENGINE_COMPONENT(SplineTypeController) {
  Base<BaseTypeController>();
  Field("_minSplineXOffset", &SplineTypeController::_minSplineXOffset);
  Field("_maxSplineXOffset", &SplineTypeController::_maxSplineXOffset);
  Field("_playerSpeed", &SplineTypeController::_playerSpeed);
}
