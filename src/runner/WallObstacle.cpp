/*
 * Sets the wall's y scale from its power on start, so a power of 2 gives 0.25, and leaves x and z
 * as the scene has them.
 */
#include "runner/WallObstacle.h"

#include "platform/core/Reflection.h"

void WallObstacle::Start() {
  engine::Vector3 s = transform().localScale();
  s.y = static_cast<float>(_wallPower) * kHeightPerBill;
  transform().SetLocalScale(s);
}

ENGINE_COMPONENT(WallObstacle) { Field("_wallPower", &WallObstacle::_wallPower); }
