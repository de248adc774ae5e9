#pragma once
// CheckAnimator: whether an animator's controller has a parameter of a given name. Characters of the
// same level may run different controllers, so the movement code asks before it sends a parameter.
#include <string>

namespace engine {
class Animator;
}

// The animator parameters the movement controllers, the crowd and the finish send.
namespace AnimatorParameter {
inline constexpr const char* Run = "Run";
inline constexpr const char* Carry = "Carry";
inline constexpr const char* Win = "Win";
inline constexpr const char* Fail = "Fail";
inline constexpr const char* Smash = "Smash";
}  // namespace AnimatorParameter

class CheckAnimator {
 public:
  CheckAnimator() = delete;

  // True if a parameter of the animator's controller has exactly this name; false without an animator
  // or a controller.
  static bool HasParameter(const std::string& paramName, const engine::Animator* animator);
};
