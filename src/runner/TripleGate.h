#pragma once
// TripleGate: the three-lane gate that picks the kind of pet. It fires once, announces the lane
// (0 left, 1 right, 2 middle) through GateEventHandler, saves the pet kind and removes itself.
#include "platform/core/Core.h"

class BaseTypeController;

class TripleGate : public engine::Component {
 public:
  // The lane and the saved pet kind for a character at world x.
  struct Choice {
    int lane;
    int petKind;
  };
  static Choice ChoiceAt(float x);

  bool IsActivated() const { return _isActivated; }

  void Start() override;
  void Update() override;

 private:
  engine::Ref<BaseTypeController> _player;
  bool _isActivated = false;
};
