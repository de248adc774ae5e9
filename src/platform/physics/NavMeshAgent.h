#pragma once
// NavMeshAgent: walks its object over the walkable rectangles towards a destination, once per frame
// after Update: it speeds up and brakes with `acceleration`, turns towards where it walks at
// `angularSpeed` and stops within `stoppingDistance` of the destination. It never leaves the ground:
// the destination and any position given to it are moved to the nearest walkable point.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

class NavMeshAgent final : public Component {
 public:
  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& other);

  // Configuration.
  float speed = 3.5f;          // units per second
  float angularSpeed = 120.f;  // degrees per second
  float acceleration = 8.f;    // units per second squared; 0 or less: full speed at once
  float stoppingDistance = 0.f;
  bool autoBraking = true;  // slow down before the destination
  bool updateRotation = true;
  float baseOffset = 0.f;  // height of the object above the ground it walks on
  int areaMask = -1;

  // Plans a path from where the agent stands; false (and no path) without walkable ground.
  bool SetDestination(const Vector3& target);
  Vector3 destination() const { return destination_; }
  void ResetPath();
  // Puts the agent at the walkable point nearest to `position`, keeping its destination.
  bool Warp(const Vector3& position);

  bool hasPath() const { return hasPath_; }
  // Along the path; infinity without one.
  float remainingDistance() const;
  bool isStopped() const { return isStopped_; }
  void SetIsStopped(bool value) { isStopped_ = value; }
  Vector3 velocity() const { return velocity_; }
  bool isOnNavMesh() const { return onMesh_; }
  // The path still ahead: the agent's position, then the corners left.
  std::vector<Vector3> pathCorners() const;

  void OnEnable() override;
  void OnDisable() override;

  // One frame of walking (called by the navigation subsystem).
  void Move(float dt);

 private:
  Vector3 GroundPosition() const;  // the object's position less the base offset
  void Place(const Vector3& ground);
  bool Snap();  // takes the agent to the nearest walkable point; false without ground
  bool Replan();

  Vector3 destination_{0, 0, 0};
  std::vector<Vector3> corners_;  // corners still ahead, the destination last
  bool hasPath_ = false;
  bool isStopped_ = false;
  bool onMesh_ = false;
  Vector3 velocity_{0, 0, 0};
  float currentSpeed_ = 0.f;
  Vector3 placed_{0, 0, 0};  // the ground position the agent last took; another one means it was moved
};

}  // namespace engine
