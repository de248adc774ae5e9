#pragma once
// PlusMinusCreator: drops a plus or a minus sign where something was picked. Which sign a right pick
// shows depends on the side the player chose: on the right side a right pick is a plus, on the left
// side a minus (and the other way round for a wrong pick).
#include "common/PickEventHandler.h"
#include "platform/core/Core.h"

class PlusMinusCreator : public engine::Component {
 public:
  // Configuration.
  engine::Ref<engine::GameObject> _plusObj;
  engine::Ref<engine::GameObject> _minusObj;
  bool _isRightactivated = false;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChooseSide(bool pickSide);
  void OnCreatePlusMinus(engine::Transform* at, ObjectType isRight);
};
