// BulletWorld, placement: colliders and bodies entering and leaving the world, and the sync of
// their poses and settings from the scene before each step and query.
#include "platform/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletWorldShared.h"

namespace engine {
using namespace bullet;

// --- membership ---

void BulletWorld::Add(Collider& c) {
  if (c.entry_) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->layer = c.gameObject().layer();
  c.entry_ = e.get();
  e->index = colliders_.size();
  colliders_.push_back(std::move(e));
  placementDirty_ = true;
}

void BulletWorld::Remove(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  DropContacts(c);
  BodyEntry* body = e->inCompound ? e->body : nullptr;
  Unplace(*e);
  // The compound points at this collider's shape: rebuild it before the shape goes.
  if (body) RebuildCompound(*body);
  c.entry_ = nullptr;
  // A hole keeps the others' order and places; holes go when they are half of the list.
  colliders_[e->index].reset();
  if (++colliderHoles_ > 64 && colliderHoles_ * 2 > colliders_.size()) {
    std::size_t w = 0;
    for (auto& u : colliders_) {
      if (!u) continue;
      u->index = w;
      colliders_[w++] = std::move(u);
    }
    colliders_.resize(w);
    colliderHoles_ = 0;
  }
}

void BulletWorld::Add(Rigidbody& rb) {
  if (rb.entry_) return;
  auto b = std::make_unique<BodyEntry>();
  b->rigidbody = &rb;
  b->parent = rb.gameObject().parentObject();
  b->layer = rb.gameObject().layer();
  b->kinematic = rb.isKinematic;
  const float mass = std::max(rb.mass, 1e-4f);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &emptyShape_, btVector3(0.1f, 0.1f, 0.1f) * mass);
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserIndex(kBodyObject);
  b->body->setUserPointer(b.get());
  b->body->setSleepingThresholds(kSleepLinear, kSleepAngular);
  b->written = TransformPose(rb.transform());
  b->kinematicLast = b->written;
  b->body->setWorldTransform(ToBt(b->written));
  b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
  b->body->setLinearVelocity(ToBt(rb.velocity_));
  b->body->setAngularVelocity(ToBt(rb.angularVelocity_));
  rb.entry_ = b.get();
  ApplyBodyConfig(*b);
  if (!b->kinematic) SetBodyInWorld(*b, true);
  bodies_.push_back(std::move(b));
  placementDirty_ = true;
}

void BulletWorld::Remove(Rigidbody& rb) {
  BodyEntry* b = rb.entry_;
  if (!b) return;
  rb.velocity_ = b->kinematic ? b->kinematicVelocity : FromBt(b->body->getLinearVelocity());
  rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
  // Its colliders stay in the world as static ones (or join a body above) at the next placement.
  for (ColliderEntry* e : std::vector<ColliderEntry*>(b->attached)) Unplace(*e);
  SetBodyInWorld(*b, false);
  rb.entry_ = nullptr;
  // From the back: the newest bodies, and a scene torn down last object first, cost nothing to find.
  auto it = std::find_if(bodies_.rbegin(), bodies_.rend(), [&](auto& u) { return u.get() == b; });
  bodies_.erase(std::next(it).base());
  placementDirty_ = true;
}

BodyEntry* BulletWorld::FindBody(const Collider& c) const {
  Rigidbody* rb = c.attachedRigidbody();
  return rb ? rb->entry_ : nullptr;  // a body not yet awake places its colliders when it joins
}

void BulletWorld::AddObject(btRigidBody& o) {
  // One group for all: ShouldPair decides, not Bullet's static/kinematic filter groups.
  world_->addRigidBody(&o, 1, -1);
}

void BulletWorld::RemoveObject(btRigidBody& o) { world_->removeRigidBody(&o); }

void BulletWorld::SetBodyInWorld(BodyEntry& b, bool inWorld) {
  if (b.inWorld == inWorld) return;
  b.inWorld = inWorld;
  if (inWorld) {
    AddObject(*b.body);
    b.body->activate(true);
  } else {
    RemoveObject(*b.body);
  }
}

void BulletWorld::Unplace(ColliderEntry& e) {
  if (e.object) {
    RemoveObject(*e.object);
    e.object.reset();
  }
  if (e.inCompound && e.body) e.body->compoundDirty = true;
  if (e.body) {
    auto& list = e.body->attached;
    if (auto it = std::find(list.begin(), list.end(), &e); it != list.end()) list.erase(it);
  }
  e.inCompound = false;
  e.body = nullptr;
}

void BulletWorld::Place(ColliderEntry& e) {
  Collider& c = *e.collider;
  e.parent = c.gameObject().parentObject();
  e.layer = c.gameObject().layer();
  e.trigger = c.isTrigger;
  e.body = FindBody(c);
  if (e.body) e.body->attached.push_back(&e);
  e.inCompound = e.body && !e.body->kinematic && !e.trigger;
  if (e.inCompound) {
    e.body->compoundDirty = true;
    return;
  }
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.shape.get());
  e.object = std::make_unique<btRigidBody>(info);
  btRigidBody& o = *e.object;
  o.setUserIndex(kColliderObject);
  o.setUserPointer(&e);
  int flags = o.getCollisionFlags();
  if (e.body) {
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  e.pose = ColliderPose(c, e.applied);
  e.poseVersion = 0;
  o.setWorldTransform(ToBt(e.pose));
  o.setInterpolationWorldTransform(o.getWorldTransform());
  AddObject(o);
  // Moving objects stay awake: sleeping ones would miss the pairs they enter.
  if (e.body) o.setActivationState(DISABLE_DEACTIVATION);
}

void BulletWorld::RebuildShape(ColliderEntry& e, const ColliderShape& s) {
  e.applied = s;
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const Vector3 h = glm::max(s.halfExtents, Vector3{1e-4f, 1e-4f, 1e-4f});
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // The margin lies inside the box; keep it small against thin boxes.
      box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
      e.shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere: e.shape = std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f)); break;
    case ColliderShape::Kind::Capsule: {
      const float r = std::max(s.radius, 1e-4f);
      const float cylinder = std::max(0.f, s.height - 2.f * r);
      if (s.direction == 0)
        e.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (s.direction == 2)
        e.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else
        e.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
  }
}

void BulletWorld::RebuildCompound(BodyEntry& b) {
  b.compoundDirty = false;
  b.children.clear();
  for (auto& e : colliders_)
    if (e && e->body == &b && e->inCompound) b.children.push_back(e.get());
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  const Pose bodyPose = TransformPose(b.rigidbody->transform());
  const Quaternion inv = glm::inverse(bodyPose.rotation);
  for (ColliderEntry* e : b.children) {
    const Pose world = ColliderPose(*e->collider, e->applied);
    e->pose = {inv * (world.position - bodyPose.position), glm::normalize(inv * world.rotation)};
    e->poseVersion = 0;
    compound->addChildShape(ToBt(e->pose), e->shape.get());
  }
  const bool wasIn = b.inWorld;
  // Shape changes are safest outside the world; a sleeping body stays asleep.
  const int state = b.body->getActivationState();
  if (wasIn) SetBodyInWorld(b, false);
  b.body->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(&emptyShape_) : compound.get());
  b.compound = std::move(compound);
  RecomputeInertia(b);
  if (wasIn) {
    SetBodyInWorld(b, true);
    b.body->forceActivationState(state);
  }
}

void BulletWorld::RecomputeInertia(BodyEntry& b) {
  const float mass = std::max(b.rigidbody->mass, 1e-4f);
  btVector3 inertia(0.1f, 0.1f, 0.1f);
  inertia *= mass;
  if (!b.children.empty()) b.compound->calculateLocalInertia(mass, inertia);
  b.body->setMassProps(mass, inertia);
  b.body->updateInertiaTensor();
  b.mass = b.rigidbody->mass;
}

void BulletWorld::ApplyBodyConfig(BodyEntry& b) {
  const Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  if (rb.mass != b.mass) RecomputeInertia(b);
  const float dt = Time::fixedDeltaTime();
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
    body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
  }
  if (static_cast<int>(rb.useGravity) != b.useGravity) {
    int flags = body.getFlags();
    if (rb.useGravity) {
      body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(ToBt(gravity_));
    } else {
      body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
    b.useGravity = rb.useGravity ? 1 : 0;
  }
  if (!b.constraintsApplied || rb.constraints != b.constraints) {
    using C = RigidbodyConstraints;
    const C c = rb.constraints;
    body.setLinearFactor(btVector3(HasFlag(c, C::FreezePositionX) ? 0 : 1, HasFlag(c, C::FreezePositionY) ? 0 : 1,
                                   HasFlag(c, C::FreezePositionZ) ? 0 : 1));
    const btVector3 angular(HasFlag(c, C::FreezeRotationX) ? 0 : 1, HasFlag(c, C::FreezeRotationY) ? 0 : 1,
                            HasFlag(c, C::FreezeRotationZ) ? 0 : 1);
    body.setAngularFactor(angular);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
    b.constraints = c;
    b.constraintsApplied = true;
  }
}

// --- synchronisation ---

void BulletWorld::Sync() { SyncPoses(0.f); }

void BulletWorld::SyncPoses(float dt) {
  // Bodies: kinematic switches and layer or parent changes ask for new placements.
  for (auto& bp : bodies_) {
    BodyEntry& b = *bp;
    const Rigidbody& rb = *b.rigidbody;
    const int layer = rb.gameObject().layer();
    if (rb.isKinematic != b.kinematic) {
      b.kinematic = rb.isKinematic;
      if (b.kinematic) {
        SetBodyInWorld(b, false);
      } else {
        b.written = TransformPose(rb.transform());
        b.body->setWorldTransform(ToBt(b.written));
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        SetBodyInWorld(b, true);
      }
      placementDirty_ = true;
    }
    if (layer != b.layer || rb.gameObject().parentObject() != b.parent) {
      b.layer = layer;
      b.parent = rb.gameObject().parentObject();
      if (b.inWorld) {
        SetBodyInWorld(b, false);
        SetBodyInWorld(b, true);
      }
      placementDirty_ = true;
    }
    ApplyBodyConfig(b);
  }

  // Colliders: a changed shape, trigger flag, layer or parent places the collider again.
  std::vector<std::unique_ptr<btCollisionShape>> retired;
  for (auto& ep : colliders_) {
    if (!ep) continue;
    ColliderEntry& e = *ep;
    const Collider& c = *e.collider;
    const ColliderShape s = c.shape();
    const bool shapeChanged = !e.shape || !(s == e.applied);
    const bool moved = c.isTrigger != e.trigger || c.gameObject().layer() != e.layer ||
                       c.gameObject().parentObject() != e.parent;
    if (!shapeChanged && !moved && !placementDirty_) continue;
    if (!shapeChanged && !moved && (e.object || e.inCompound)) {
      BodyEntry* body = FindBody(c);
      const bool compound = body && !body->kinematic && !c.isTrigger;
      if (body == e.body && compound == e.inCompound) continue;
    }
    Unplace(e);
    // A compound may still point at the old shape until it is rebuilt below.
    if (shapeChanged && e.shape) retired.push_back(std::move(e.shape));
    if (shapeChanged) RebuildShape(e, s);
    Place(e);
  }
  placementDirty_ = false;

  for (auto& bp : bodies_)
    if (bp->compoundDirty) RebuildCompound(*bp);
  retired.clear();

  // Kinematic bodies: the velocity their transforms moved at over the step.
  if (dt > 0.f) {
    for (auto& bp : bodies_) {
      if (!bp->kinematic) continue;
      const Pose now = TransformPose(bp->rigidbody->transform());
      bp->kinematicVelocity = (now.position - bp->kinematicLast.position) / dt;
      bp->kinematicLast = now;
    }
  }

  // Objects of their own follow their transforms.
  for (auto& ep : colliders_) {
    if (!ep) continue;
    ColliderEntry& e = *ep;
    if (!e.object) continue;
    // Only what moved since the last sync is looked at again.
    const std::uint64_t version = e.collider->transform().poseVersion();
    if (version == e.poseVersion) continue;
    e.poseVersion = version;
    const Pose pose = ColliderPose(*e.collider, e.applied);
    if (pose == e.pose) continue;
    e.pose = pose;
    btRigidBody& o = *e.object;
    o.setWorldTransform(ToBt(pose));
    // Bullet derives a kinematic object's velocity from the last pose; a static one just jumps.
    if (!e.body) o.setInterpolationWorldTransform(o.getWorldTransform());
    world_->updateSingleAabb(&o);
  }

  // Dynamic bodies: a transform moved by game code teleports the body; children moved inside it
  // update the compound.
  for (auto& bp : bodies_) {
    BodyEntry& b = *bp;
    if (!b.inWorld) continue;
    const Transform& bodyTransform = b.rigidbody->transform();
    bool moved = bodyTransform.poseVersion() != b.writtenVersion;
    const Pose now = moved ? TransformPose(bodyTransform) : b.written;
    b.writtenVersion = bodyTransform.poseVersion();
    bool changed = false;
    if (moved && !(now == b.written)) {
      b.written = now;
      b.body->setWorldTransform(ToBt(now));
      b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
      b.body->activate(true);
      changed = true;
    }
    const Quaternion inv = glm::inverse(now.rotation);
    for (std::size_t i = 0; i < b.children.size(); ++i) {
      ColliderEntry& e = *b.children[i];
      // A child inside the body moves with it: an unchanged version means an unchanged local pose.
      const std::uint64_t version = e.collider->transform().poseVersion();
      if (version == e.poseVersion) continue;
      e.poseVersion = version;
      const Pose world = ColliderPose(*e.collider, e.applied);
      const Pose local{inv * (world.position - now.position), glm::normalize(inv * world.rotation)};
      if (Near(local, e.pose)) continue;
      e.pose = local;
      b.compound->updateChildTransform(static_cast<int>(i), ToBt(local), false);
      changed = true;
    }
    if (changed) {
      if (!b.children.empty()) b.compound->recalculateLocalAabb();
      world_->updateSingleAabb(b.body.get());
    }
  }
}

void BulletWorld::WriteBack() {
  for (auto& bp : bodies_) {
    BodyEntry& b = *bp;
    if (!b.inWorld || !b.body->isActive()) continue;
    const btTransform& t = b.body->getWorldTransform();
    Transform& tr = b.rigidbody->transform();
    tr.SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    // Read back: the transform normalises, and the next sync compares against what it holds.
    b.written = TransformPose(tr);
  }
}

}  // namespace engine
