/*
 * Looks up the object's path follower at start and registers one speed field.
 */
#include "runner/CameraSplineFollow.h"

#include "platform/core/Reflection.h"
#include "platform/input/SplineFollower.h"

void CameraSplineFollow::Start() { _splineFollower = GetComponent<engine::SplineFollower>(); }

ENGINE_COMPONENT(CameraSplineFollow) { Field("_playerSpeed", &CameraSplineFollow::_playerSpeed); }
