#pragma once
// AnimatorController: the asset an Animator plays: its parameter list (name and kind, in order).
// No states or transitions are modelled; the game only sends parameters and asks which exist.
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
  // Starting values of a Float, Int or Bool parameter.
  float defaultFloat = 0.f;
  int defaultInt = 0;
  bool defaultBool = false;
};

class AnimatorController : public Asset {
 public:
  // Configuration (asset data).
  std::vector<AnimatorControllerParameter> _parameters;
  std::vector<std::string> _states;  // state names, informative for viewers

  const std::vector<AnimatorControllerParameter>& parameters() const { return _parameters; }
  // The first parameter of that name, or null.
  const AnimatorControllerParameter* FindParameter(const std::string& name) const;
};

}  // namespace engine
