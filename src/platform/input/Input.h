#pragma once
// Input: the primary pointer as sampled at the start of the frame (the host feeds it to the engine).
#include "platform/math/Math.h"

namespace engine {

class Input {
 public:
  // Only button 0 (the primary pointer) exists on a phone; other buttons read as not pressed.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();  // screen pixels, z = 0
  static Vector2 pointerDelta();   // movement since the last frame while held
  static int touchCount();
};

}  // namespace engine
