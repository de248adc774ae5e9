#pragma once
// AgeLEvelAnimatios: a character of the age screen stands still (its "Run" is off) from the start.
#include "platform/core/Core.h"

class AgeLEvelAnimatios : public engine::Component {
 public:
  void Start() override;
};
