#pragma once
// DoubleGate: a pet's two-sided gate (eye colour, skin colour, skin type). Its panel set can follow the
// pet kind chosen at the three-lane gate before it. It fires once, announces the side through
// GateEventHandler and removes itself.
#include <vector>

#include "common/GateTypes.h"
#include "platform/core/Core.h"

class BaseTypeController;

class DoubleGate : public engine::Component {
 public:
  // Configuration.
  ::GateType gateType = ::GateType::Eye;
  bool _needToUpdateSprites = false;
  // Two panels (left, right), or one panel set per pet kind, each with a left and a right child.
  std::vector<engine::Ref<engine::GameObject>> _gateSprites;

  bool IsActivated() const { return _isActivated; }
  int SpriteNumber() const { return _spriteNumber; }

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTripleGateCross(int gate);
  engine::Transform* PanelOf(GateSide side) const;

  engine::Ref<BaseTypeController> _player;
  bool _isActivated = false;
  int _spriteNumber = 0;
  bool _listening = false;
};
