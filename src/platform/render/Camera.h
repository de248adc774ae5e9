#pragma once
// Camera: projects between the world and the phone's portrait screen (Screen::width() x
// Screen::height() pixels, origin at the bottom left, as the engine's screen coordinates are).
// The camera looks along its object's forward (+z) with its up (+y) up.
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/math/Ray.h"

namespace engine {

class Camera final : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  // Configuration.
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  bool orthographic = false;
  float orthographicSize = 5.f;  // half the view's height in world units

  // The first enabled camera on an active object tagged "MainCamera"; null if none.
  static Camera* main();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // x, y in pixels; z the depth in world units in front of the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  // x, y in 0..1 across the view; z the depth.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  // A ray from the near plane through the screen point (z is ignored).
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3{screen.x, screen.y, 0.f}); }
  Ray ViewportPointToRay(const Vector3& viewport) const;
};

}  // namespace engine
