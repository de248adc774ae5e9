/*
 * Walks an object along a path over the navigation rectangles. SetDestination snaps the agent to
 * the ground and plans; each Move then advances along the remaining corners, writes the transform
 * and derives the velocity. Planning and walking use the ground point, which lies baseOffset below
 * the transform's position. The last point placed is remembered, so that Move can notice when
 * other code has moved the object.
 */
#include "platform/physics/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/NavMesh.h"
#include "platform/physics/NavMeshSystem.h"

namespace engine {

// Path and motion are run-time state: a copy starts without a path.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Component(o),
      speed(o.speed),
      angularSpeed(o.angularSpeed),
      acceleration(o.acceleration),
      stoppingDistance(o.stoppingDistance),
      autoBraking(o.autoBraking),
      updateRotation(o.updateRotation),
      baseOffset(o.baseOffset),
      areaMask(o.areaMask) {}

void NavMeshAgent::OnEnable() {
  NavMeshSystem::Get().Add(*this);
  Snap();
}

void NavMeshAgent::OnDisable() {
  if (NavMeshSystem* s = NavMeshSystem::TryGet()) s->Remove(*this);
  velocity_ = Vector3{0, 0, 0};
  currentSpeed_ = 0.f;
}

Vector3 NavMeshAgent::GroundPosition() const { return transform().position() - Vector3{0, baseOffset, 0}; }

void NavMeshAgent::Place(const Vector3& ground) {
  transform().SetPosition(ground + Vector3{0, baseOffset, 0});
  // Read back from the transform, so that rounding on the way isn't taken by Move for an outside
  // change.
  placed_ = GroundPosition();
}

bool NavMeshAgent::Snap() {
  NavMeshHit hit;
  onMesh_ = NavMesh::SamplePosition(GroundPosition(), hit, std::numeric_limits<float>::infinity(), areaMask);
  if (onMesh_) Place(hit.position);
  return onMesh_;
}

bool NavMeshAgent::Replan() {
  corners_.clear();
  std::vector<Vector3> path;
  if (!NavMesh::CalculatePath(GroundPosition(), destination_, areaMask, path)) {
    hasPath_ = false;
    return false;
  }
  // The path ends at the walkable point nearest to the target, and later replans aim for that
  // point.
  destination_ = path.back();
  // The first corner is the start of the path, so only the corners still ahead are kept.
  corners_.assign(path.begin() + 1, path.end());
  hasPath_ = true;
  return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!Snap()) {
    hasPath_ = false;
    return false;
  }
  destination_ = target;
  return Replan();
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  corners_.clear();
  velocity_ = Vector3{0, 0, 0};
  currentSpeed_ = 0.f;
}

// Without walkable ground the agent stays as it was. Otherwise it loses its speed, and an existing
// path is replanned to the same destination.
bool NavMeshAgent::Warp(const Vector3& position) {
  NavMeshHit hit;
  if (!NavMesh::SamplePosition(position - Vector3{0, baseOffset, 0}, hit, std::numeric_limits<float>::infinity(),
                               areaMask))
    return false;
  onMesh_ = true;
  Place(hit.position);
  velocity_ = Vector3{0, 0, 0};
  currentSpeed_ = 0.f;
  if (hasPath_) Replan();
  return true;
}

float NavMeshAgent::remainingDistance() const {
  if (!hasPath_) return std::numeric_limits<float>::infinity();
  float d = 0.f;
  Vector3 at = GroundPosition();
  for (const Vector3& c : corners_) {
    d += glm::length(c - at);
    at = c;
  }
  return d;
}

std::vector<Vector3> NavMeshAgent::pathCorners() const {
  std::vector<Vector3> out{GroundPosition()};
  out.insert(out.end(), corners_.begin(), corners_.end());
  return out;
}

void NavMeshAgent::Move(float dt) {
  if (!onMesh_ && !Snap()) return;
  // Moved by someone else: back onto the ground, and a new path from there.
  if (glm::length(GroundPosition() - placed_) > 1e-4f) {
    Snap();
    if (hasPath_) Replan();
  }
  velocity_ = Vector3{0, 0, 0};
  if (!hasPath_ || isStopped_ || dt <= 0.f) {
    if (isStopped_) currentSpeed_ = 0.f;
    return;
  }
  const float remaining = remainingDistance();
  // The stopping distance is measured along the path, not in a straight line.
  const float toGo = remaining - stoppingDistance;
  if (toGo <= 1e-4f || corners_.empty()) {
    currentSpeed_ = 0.f;
    return;
  }
  float target = speed;
  // The highest speed that can still brake to zero within toGo, from v² = 2as: acceleration 8 with
  // 1 unit to go allows 4.
  if (autoBraking && acceleration > 0.f) target = std::min(target, std::sqrt(2.f * acceleration * toGo));
  currentSpeed_ = acceleration > 0.f ? Mathf::MoveTowards(currentSpeed_, target, acceleration * dt) : target;
  // MoveTowards lowers the speed only gradually; this holds it to the braking limit at once.
  currentSpeed_ = std::min(currentSpeed_, target);
  float step = std::min(currentSpeed_ * dt, toGo);

  const Vector3 from = GroundPosition();
  Vector3 at = from;
  // A step may pass several corners: with 0.5 to go and a leg of 0.2, the remaining 0.3 continues
  // on the next leg. The last corner is never erased, so the break is what ends the loop there.
  while (step > 0.f && !corners_.empty()) {
    const Vector3 next = corners_.front();
    const float leg = glm::length(next - at);
    if (leg <= step) {
      at = next;
      step -= leg;
      if (corners_.size() > 1)
        corners_.erase(corners_.begin());
      else
        break;
    } else {
      at += (next - at) * (step / leg);
      step = 0.f;
    }
  }
  Place(at);
  // Taken from the real displacement, so it falls below currentSpeed_ when the step rounds a
  // corner. The early return above ensures dt is positive.
  velocity_ = (at - from) / dt;

  if (updateRotation) {
    // Height changes are left out of the facing direction, and a nearly zero motion has no
    // direction to face.
    const Vector3 flat{velocity_.x, 0.f, velocity_.z};
    if (glm::length(flat) > 1e-5f) {
      Transform& t = transform();
      t.SetRotation(RotateTowards(t.rotation(), LookRotation(flat), angularSpeed * dt));
    }
  }
}

ENGINE_COMPONENT(NavMeshAgent) {
  Field("speed", &NavMeshAgent::speed);
  Field("angularSpeed", &NavMeshAgent::angularSpeed);
  Field("acceleration", &NavMeshAgent::acceleration);
  Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  Field("autoBraking", &NavMeshAgent::autoBraking);
  Field("updateRotation", &NavMeshAgent::updateRotation);
  Field("baseOffset", &NavMeshAgent::baseOffset);
  Field("areaMask", &NavMeshAgent::areaMask);
}

}  // namespace engine
