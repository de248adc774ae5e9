#pragma once
// JoystickTypeController: the character walks freely on the ground, steered by an on-screen joystick,
// through its Rigidbody so that walls and tables stop it (catch-up and table-serving levels). The
// catch-up level ends with the fourth caught school-mate. In the table-serving levels a food table's
// pick switches its walk to carrying.
#include "platform/core/Core.h"
#include "runner/BaseTypeController.h"

namespace engine {
class MultiUpdate;
class Rigidbody;
class VariableJoystick;
}  // namespace engine
namespace Effects {
class EffectsContainer;
}
class CameraController;
enum class ObjectCollectType;

class JoystickTypeController : public BaseTypeController {
 public:
  static constexpr int kCatchesToWin = 4;
  static constexpr float kDeadZone = 0.1f;  // shorter stick input is a stick at rest

  // Configuration.
  float _speed = 7.f;  // per physics step: the velocity is input * _speed * the fixed step
  engine::Ref<engine::VariableJoystick> _variableJoystick;
  engine::Ref<CameraController> cameraController;     // optional: gets the finish view's offset
  engine::Ref<engine::Transform> _cameraFinishPivot;  // scene wiring only
  engine::Ref<engine::MultiUpdate> _lean;             // scene wiring only

  // Whether the character carries a dish (it walks with "Carry" then).
  bool ObjectInHand() const { return _objectInHand; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPickEnemy();
  void OnLevelFinished();
  void OnLevelFailed();
  void OnTable(engine::GameObject* food, ObjectCollectType tableType);
  void OnGirl(engine::GameObject* food, ObjectCollectType tableType);
  void EndLevel(const char* trigger);

  engine::Ref<Effects::EffectsContainer> _effectsContainer;
  engine::Ref<engine::Rigidbody> _playerRb;
  engine::Vector3 _direction{0, 0, 0};  // the stick input, negated
  int _totalCached = 0;
  bool _objectInHand = false;  // carrying a dish: walking is "Carry", not "Run"
};
