#pragma once
// SetWear: on the root of a character model; tells the clothes level's WearUpdater which of the model's
// active children are the base bottoms, top and hair (by the words "Down", "Top" and "Hair" in their
// names).
#include "platform/core/Core.h"

class WearUpdater;

class SetWear : public engine::Component {
 public:
  // Configuration.
  engine::Ref<WearUpdater> wearUpdater;
  int _downIndex = 0;
  int _topIndex = 2;
  int _hairIndex = 1;

  void Start() override;
};
