/*
 * Looks up animator parameters by name and registers the controller, its parameter records and
 * their kinds for reflection.
 */
#include "platform/render/AnimatorController.h"

#include "platform/core/Reflection.h"

namespace engine {

// Linear search by exact, case-sensitive name. The pointer aims into _parameters, so adding or
// removing entries can leave it dangling.
const AnimatorControllerParameter* AnimatorController::FindParameter(const std::string& paramName) const {
  for (const AnimatorControllerParameter& p : _parameters)
    if (p.name == paramName) return &p;
  return nullptr;
}

ENGINE_ENUM(AnimatorControllerParameterType) {
  Value("Float", AnimatorControllerParameterType::Float);
  Value("Int", AnimatorControllerParameterType::Int);
  Value("Bool", AnimatorControllerParameterType::Bool);
  Value("Trigger", AnimatorControllerParameterType::Trigger);
}

// All three defaults are registered whatever the type; a Trigger has no starting value among them.
ENGINE_RECORD(AnimatorControllerParameter) {
  Field("name", &AnimatorControllerParameter::name);
  Field("type", &AnimatorControllerParameter::type);
  Field("defaultFloat", &AnimatorControllerParameter::defaultFloat);
  Field("defaultInt", &AnimatorControllerParameter::defaultInt);
  Field("defaultBool", &AnimatorControllerParameter::defaultBool);
}

ENGINE_ASSET(AnimatorController) {
  Field("_parameters", &AnimatorController::_parameters);
  Field("_states", &AnimatorController::_states);
}

}  // namespace engine
