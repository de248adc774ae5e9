/*
 * Converts points between world, viewport and screen space, and builds picking rays from them. The
 * viewport pair holds the projection maths; the screen methods only scale by the pixel size, and
 * the rays come from ViewportToWorldPoint. The two viewport methods must stay exact inverses, so a
 * change to one needs the matching change in the other.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace engine {

// Searches afresh on each call, so a change of tag or enabled flag takes effect at once.
Camera* Camera::main() {
  for (GameObject* go : GameObject::FindGameObjectsWithTag(kMainCameraTag))
    for (Camera* cam : go->GetComponents<Camera>())
      if (cam->enabled()) return cam;
  return nullptr;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Transform& t = transform();
  // Only position and rotation enter the camera's space; the object's scale does not affect the
  // projection.
  const Vector3 local = glm::inverse(t.rotation()) * (world - t.position());
  // Half the view's height at depth 1 (perspective) or in world units (orthographic).
  const float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // Orthographic size does not shrink with distance, so the divisor is 1, while the returned z is
  // still the real depth.
  const float depth = orthographic ? 1.f : local.z;
  // A point in the camera's own plane has no perspective projection; it maps to the view's centre
  // instead of dividing by nearly zero.
  if (std::fabs(depth) < 1e-7f) return {0.5f, 0.5f, local.z};
  const float nx = local.x / (depth * halfHeight * aspect());
  const float ny = local.y / (depth * halfHeight);
  // Moves -1..1 to 0..1: with orthographicSize 5, a local y of 2.5 gives ny 0.5 and a viewport y
  // of 0.75.
  return {(nx + 1.f) * 0.5f, (ny + 1.f) * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Transform& t = transform();
  const float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  const float depth = orthographic ? 1.f : viewport.z;
  const float nx = viewport.x * 2.f - 1.f, ny = viewport.y * 2.f - 1.f;
  // In perspective, a viewport z of 0 collapses every x and y onto the camera's position, so
  // callers must supply a depth.
  const Vector3 local{nx * depth * halfHeight * aspect(), ny * depth * halfHeight, viewport.z};
  return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(
      {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  if (orthographic) return Ray(nearPoint, transform().forward());
  // A second point one unit deeper on the same line of sight gives the direction, which spreads
  // away from the centre in perspective. Orthographic rays are all parallel to forward.
  const Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.f});
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay(
      {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), 0.f});
}

ENGINE_COMPONENT(Camera) {
  Field("fieldOfView", &Camera::fieldOfView);
  Field("nearClipPlane", &Camera::nearClipPlane);
  Field("farClipPlane", &Camera::farClipPlane);
  Field("orthographic", &Camera::orthographic);
  Field("orthographicSize", &Camera::orthographicSize);
}

}  // namespace engine
