#pragma once
// GateWithNumber: a two-sided number gate. Each side's label shows a signed whole number; passing a
// Count gate on a side adds that many followers to the crowd, or removes them. It watches the crowd
// (the leader), saves nothing and announces nothing.
#include <optional>
#include <string_view>

#include "runner/Gate.h"

namespace engine {
class Text;
}
class CrowdMaker;

class GateWithNumber : public Gate {
 public:
  // Configuration.
  engine::Ref<engine::Text> _leftValue;
  engine::Ref<engine::Text> _rightValue;

  engine::Text* LeftValue() const { return _leftValue.get(); }
  engine::Text* RightValue() const { return _rightValue.get(); }

  // A label's whole number: an optional sign, digits, white space around; anything else is no number.
  static std::optional<int> ParseCount(std::string_view label);

  void Start() override;
  void Update() override;

 private:
  engine::Ref<CrowdMaker> _crowdMaker;
};
