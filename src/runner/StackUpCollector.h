#pragma once
// StackUpCollector: on the character of a money level. Bills pile up under the character (children of
// _stackRoot, bottom first, one every kBillHeight) and lift its models; walls take bills from the bottom.
#include <vector>

#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

class StackUpCollectable;

class StackUpCollector : public engine::Component {
 public:
  static constexpr float kBillHeight = 0.12f;
  static constexpr float kLiftSeconds = 0.2f;

  // Configuration.
  engine::Ref<engine::Transform> _stackRoot;  // its child 0 is the first bill
  int _totalStackCount = 1;

  int TotalStackCount() const { return _totalStackCount; }
  const std::vector<engine::Ref<engine::Transform>>& Bills() const { return _stackUpCollectables; }

  // Adds `count` copies of the first bill on top of the pile and lifts the character.
  void AddToStack(StackUpCollectable* stackUpCollectable, int count);
  // Leaves `countToRemove` bills behind from the bottom; the rest settle a moment later.
  void RemoveFromStack(int countToRemove);
  // The character's models stand on the pile (the argument is not used).
  void UpdatePlayerPosition(int _count = 0);
  void UpdateMoneyPositions();

  void Start() override;

 private:
  std::vector<engine::Ref<engine::Transform>> _stackUpCollectables;
};
