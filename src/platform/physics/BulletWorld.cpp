#include "platform/physics/BulletWorld.h"

#include "platform/core/CallHook.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

// What a collision object's user index says it is.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

bool IsTrigger(const btCollisionObject* o) {
  return o->getUserIndex() == kColliderObject && static_cast<const ColliderEntry*>(o->getUserPointer())->trigger;
}

// Contacts closer than this count as touching (the engine's default contact offset).
constexpr float kTouchDistance = 0.01f;
// Below this a body may fall asleep; Bullet's own defaults would stop slow walkers.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }

std::uint64_t KeyOf(const Object& o) {
  return (static_cast<std::uint64_t>(o.GetInstanceID()) << 32) | o.generation();
}

// The world pose of a collider's shape: its object's pose moved by the scaled centre.
Pose ColliderPose(const Collider& c, const ColliderShape& s) {
  const Transform& t = c.transform();
  const Quaternion r = t.rotation();
  return {t.position() + r * s.center, r};
}

Pose TransformPose(const Transform& t) { return {t.position(), t.rotation()}; }

bool Near(const Pose& a, const Pose& b) {
  constexpr float eps = 1e-5f;
  const Vector3 dp = a.position - b.position;
  if (std::fabs(dp.x) > eps || std::fabs(dp.y) > eps || std::fabs(dp.z) > eps) return false;
  return std::fabs(glm::dot(a.rotation, b.rotation)) > 1.f - 1e-7f;
}

// The engine's drag (v *= 1 / (1 + drag dt) each step) as Bullet's damping (v *= (1 - d)^dt).
btScalar DampingFor(float drag, float dt) {
  if (drag <= 0.f || dt <= 0.f) return 0;
  const double keep = std::pow(1.0 + drag * dt, -1.0 / dt);
  return static_cast<btScalar>(std::clamp(1.0 - keep, 0.0, 1.0));
}

bool Dying(const GameObject& g) {
  for (const GameObject* p = &g; p; p = p->parentObject())
    if (p->destroyPending()) return true;
  return false;
}

class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const BulletWorld& w) : world_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return world_.ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                             static_cast<const btCollisionObject*>(p1->m_clientObject));
  }

 private:
  const BulletWorld& world_;
};

// Re-checks the pair rule every step, so a disabled pair stops at once.
class Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* c, const BulletWorld& w) : btCollisionDispatcher(c), world_(w) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!a->isActive() && !b->isActive()) return false;
    // Triggers need yes or no, not contact points: the world asks a distance query instead.
    if (IsTrigger(a) || IsTrigger(b)) return false;
    return world_.ShouldPair(a, b);
  }

 private:
  const BulletWorld& world_;
};

}  // namespace

// --- construction ---

BulletWorld::BulletWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<Dispatcher>(config_.get(), *this);
  auto broadphase = std::make_unique<btDbvtBroadphase>();
  // Moved boxes are paired in one tree-against-tree pass per step, not one tree search per move.
  broadphase->m_deferedcollide = true;
  broadphase_ = std::move(broadphase);
  filter_ = std::make_unique<PairFilter>(*this);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  // We update the boxes of what we move ourselves; Bullet updates the active bodies.
  world_->setForceUpdateAllAabbs(false);
  std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), ~0u);
}

BulletWorld::~BulletWorld() {
  for (auto& e : colliders_) {
    if (!e) continue;
    if (e->object) world_->removeRigidBody(e->object.get());
    e->collider->entry_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    b->rigidbody->entry_ = nullptr;
  }
}

// --- settings ---

void BulletWorld::SetGravity(const Vector3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  for (auto& b : bodies_) b->useGravity = -1;  // re-applied at the next sync
}

void BulletWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= Physics::kLayerCount || b >= Physics::kLayerCount) return;
  if (LayersCollide(a, b) == !ignore) return;
  if (ignore) {
    layerMatrix_[a] &= ~(1u << b);
    layerMatrix_[b] &= ~(1u << a);
  } else {
    layerMatrix_[a] |= 1u << b;
    layerMatrix_[b] |= 1u << a;
  }
  // Existing pairs were admitted under the old matrix; re-admitting every object drops them.
  for (auto& e : colliders_)
    if (e && (e->layer == a || e->layer == b)) e->layer = -1;
  for (auto& bd : bodies_)
    if (bd->layer == a || bd->layer == b) bd->layer = -1;
}

bool BulletWorld::LayersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= Physics::kLayerCount || b >= Physics::kLayerCount) return true;
  return (layerMatrix_[a] >> b) & 1u;
}

// --- pair rule ---

bool BulletWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
  struct Side {
    const BodyEntry* body;
    bool trigger, dynamic;
    int layer;
  };
  auto side = [](const btCollisionObject* o) -> Side {
    if (o->getUserIndex() != kColliderObject && o->getUserIndex() != kBodyObject) return {nullptr, false, true, 0};
    if (o->getUserIndex() == kColliderObject) {
      auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
      return {e->body, e->trigger, false, e->layer};
    }
    auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
    return {b, false, true, b->layer};
  };
  const Side sa = side(a), sb = side(b);
  if (sa.body && sa.body == sb.body) return false;
  if (!LayersCollide(sa.layer, sb.layer)) return false;
  if (sa.trigger || sb.trigger) return sa.body || sb.body;
  return sa.dynamic || sb.dynamic;
}

Collider* BulletWorld::ColliderAt(const btCollisionObject* o, int childIndex) const {
  if (o->getUserIndex() == kColliderObject) return static_cast<const ColliderEntry*>(o->getUserPointer())->collider;
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
  if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->children.size())
    return b->children[static_cast<std::size_t>(childIndex)]->collider;
  return b->children.size() == 1 ? b->children[0]->collider : nullptr;
}

Vector3 BulletWorld::VelocityOf(const Collider& c) const {
  const ColliderEntry* e = c.entry_;
  if (!e || !e->body) return {0, 0, 0};
  if (e->body->kinematic) return e->body->kinematicVelocity;
  return e->body->velocityBefore;
}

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
    case ColliderShape::Kind::Sphere:
      e.shape = std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
      break;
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

// --- the step ---

namespace {

// The shapes touch: their distance is at most the touch distance. A distance query, never a
// manifold: GJK on the shapes' cores (a capsule's segment, a box shrunk by its margin) and the
// margins taken off; cores that overlap are touching without further ado.
// Squared distance from the segment p0..p1 to the box [-h, h], all in the box's frame. The distance
// along the segment is convex and quadratic between the points where the segment crosses a face
// plane, so the least value is at an end of such a piece or at its own vertex.
btScalar SegmentBoxDistance2(const btVector3& p0, const btVector3& p1, const btVector3& h) {
  const btVector3 d = p1 - p0;
  btScalar cuts[8];
  int n = 0;
  cuts[n++] = 0;
  cuts[n++] = 1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (const btScalar side : {-h[i], h[i]}) {
      const btScalar s = (side - p0[i]) / d[i];
      if (s > 0 && s < 1) cuts[n++] = s;
    }
  }
  for (int i = 1; i < n; ++i)  // at most eight
    for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
  btScalar best = BT_LARGE_FLOAT;
  for (int k = 0; k + 1 < n; ++k) {
    const btScalar lo = cuts[k], hi = cuts[k + 1];
    const btScalar mid = (lo + hi) / 2;
    // On this piece each axis is below, inside or above the box throughout.
    btScalar qa = 0, qb = 0, qc = 0;
    for (int i = 0; i < 3; ++i) {
      const btScalar x = p0[i] + d[i] * mid;
      const btScalar face = x > h[i] ? h[i] : (x < -h[i] ? -h[i] : x);
      if (face == x) continue;
      const btScalar off = p0[i] - face;
      qa += d[i] * d[i];
      qb += 2 * d[i] * off;
      qc += off * off;
    }
    btScalar s = qa > 0 ? -qb / (2 * qa) : lo;
    s = s < lo ? lo : (s > hi ? hi : s);
    best = std::min(best, (qa * s + qb) * s + qc);
  }
  return std::max(best, btScalar(0));
}

// A box against a sphere or a capsule, exactly (their cores: the box shrunk by its margin, a point,
// a segment). False when the pair is of other shapes.
bool BoxTouchesRound(const btCollisionShape* box, const btTransform& tbox, const btCollisionShape* other,
                     const btTransform& tother, bool& touches) {
  if (box->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  btVector3 a(0, 0, 0), b(0, 0, 0);
  btScalar radius;
  if (other->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    radius = static_cast<const btSphereShape*>(other)->getMargin();
  } else if (other->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto* cap = static_cast<const btCapsuleShape*>(other);
    radius = cap->getMargin();
    a[cap->getUpAxis()] = cap->getHalfHeight();
    b[cap->getUpAxis()] = -cap->getHalfHeight();
  } else {
    return false;
  }
  const auto* bx = static_cast<const btBoxShape*>(box);
  const btTransform toBox = tbox.inverseTimes(tother);
  const btScalar reach = bx->getMargin() + radius + kTouchDistance;
  touches = SegmentBoxDistance2(toBox * a, toBox * b, bx->getHalfExtentsWithoutMargin()) <= reach * reach;
  return true;
}

bool ShapesTouch(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b, const btTransform& tb) {
  bool touches;
  if (BoxTouchesRound(a, ta, b, tb, touches) || BoxTouchesRound(b, tb, a, ta, touches)) return touches;
  const auto* ca = static_cast<const btConvexShape*>(a);
  const auto* cb = static_cast<const btConvexShape*>(b);
  btGjkEpaSolver2::sResults r;
  if (!btGjkEpaSolver2::Distance(ca, ta, cb, tb, ta.getOrigin() - tb.getOrigin(), r)) return true;
  return r.distance - ca->getMargin() - cb->getMargin() <= kTouchDistance;
}

}  // namespace

void BulletWorld::Step(float dt) {
  if (dt <= 0.f || stepping_ || delivering_) return;
  stepping_ = true;
  SyncPoses(dt);
  for (auto& b : bodies_)
    if (b->inWorld) b->velocityBefore = FromBt(b->body->getLinearVelocity());
  world_->stepSimulation(dt, 0);
  WriteBack();

  std::swap(contacts_, previous_);
  GatherContacts(*contacts_);
  std::sort(dropped_.begin(), dropped_.end());
  auto forgotten = [this](const Key& k) {
    return !dropped_.empty() && (std::binary_search(dropped_.begin(), dropped_.end(), k.first) ||
                                 std::binary_search(dropped_.begin(), dropped_.end(), k.second));
  };
  // One pass over both sets in key order: the delivery order is the same in every run.
  events_.clear();
  const std::vector<ContactRecord>& before = previous_->records;
  const std::vector<ContactRecord>& now = contacts_->records;
  std::size_t p = 0, c = 0;
  while (p < before.size() || c < now.size()) {
    if (c == now.size() || (p < before.size() && before[p].key < now[c].key)) {
      if (!forgotten(before[p].key)) events_.push_back({EventKind::Exit, previous_, static_cast<std::uint32_t>(p)});
      ++p;
    } else if (p == before.size() || now[c].key < before[p].key) {
      events_.push_back({EventKind::Enter, contacts_, static_cast<std::uint32_t>(c)});
      ++c;
    } else {
      if (forgotten(before[p].key))
        events_.push_back({EventKind::Enter, contacts_, static_cast<std::uint32_t>(c)});
      else if (now[c].awake)
        events_.push_back({EventKind::Stay, contacts_, static_cast<std::uint32_t>(c)});
      ++p;
      ++c;
    }
  }
  dropped_.clear();
  stepping_ = false;
  // Both sets stay as they are until the next step, which callbacks can't start.
  struct Delivering {
    bool& flag;
    explicit Delivering(bool& f) : flag(f) { flag = true; }
    ~Delivering() { flag = false; }
  } delivering(delivering_);
  for (const ContactEvent& ev : events_) Deliver(ev);
}

void BulletWorld::GatherContacts(ContactSet& out) {
  out.Clear();
  raw_.clear();
  std::uint32_t order = 0;
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!ShouldPair(o0, o1)) continue;
    const bool awake = o0->isActive() || o1->isActive();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kTouchDistance) continue;
      Collider* c0 = ColliderAt(o0, pt.m_index0);
      Collider* c1 = ColliderAt(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (!LayersCollide(c0->gameObject().layer(), c1->gameObject().layer())) continue;
      const bool swap = KeyOf(*c1) < KeyOf(*c0);
      RawContact raw;
      raw.a = swap ? c1 : c0;
      raw.b = swap ? c0 : c1;
      raw.key = {KeyOf(*raw.a), KeyOf(*raw.b)};
      raw.order = order++;
      raw.awake = awake;
      raw.hasPoint = true;
      // Bullet's normal points from body 1 towards body 0.
      raw.point.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
      raw.point.normal = FromBt(pt.m_normalWorldOnB) * (swap ? -1.f : 1.f);
      raw.point.separation = pt.getDistance();
      raw_.push_back(raw);
    }
  }
  GatherTriggerPairs();

  std::sort(raw_.begin(), raw_.end(), [](const RawContact& x, const RawContact& y) {
    return x.key < y.key || (x.key == y.key && x.order < y.order);
  });
  for (std::size_t i = 0; i < raw_.size();) {
    const RawContact& first = raw_[i];
    ContactRecord rec;
    rec.key = first.key;
    rec.a = first.a;
    rec.b = first.b;
    rec.trigger = first.a->isTrigger || first.b->isTrigger;
    rec.awake = false;
    rec.velocityA = VelocityOf(*first.a);
    rec.velocityB = VelocityOf(*first.b);
    rec.first = static_cast<std::uint32_t>(out.points.size());
    for (; i < raw_.size() && raw_[i].key == first.key; ++i) {
      rec.awake = rec.awake || raw_[i].awake;
      if (!rec.trigger && raw_[i].hasPoint) out.points.push_back(raw_[i].point);
    }
    rec.count = static_cast<std::uint32_t>(out.points.size()) - rec.first;
    out.records.push_back(std::move(rec));
  }
}

// Trigger pairs never reach Bullet's narrow phase (the dispatcher turns them away): for each pair
// of the broadphase with a trigger on one side, a distance query says whether they touch.
void BulletWorld::GatherTriggerPairs() {
  btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
  const int n = cache->getNumOverlappingPairs();
  if (n == 0) return;
  const btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
  for (int i = 0; i < n; ++i) {
    const auto* o0 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    const bool t0 = IsTrigger(o0);
    if (!t0 && !IsTrigger(o1)) continue;
    if (!ShouldPair(o0, o1)) continue;
    const btCollisionObject* trigger = t0 ? o0 : o1;
    const btCollisionObject* other = t0 ? o1 : o0;
    const auto* te = static_cast<const ColliderEntry*>(trigger->getUserPointer());
    // A pair of sleepers is not looked at again: it stays as it was, as Bullet keeps a manifold.
    const bool awake = o0->isActive() || o1->isActive();
    auto consider = [&](Collider* oc, const btCollisionShape* shape, const btTransform& pose) {
      Collider* tc = te->collider;
      if (!oc || oc == tc) return;
      if (!LayersCollide(tc->gameObject().layer(), oc->gameObject().layer())) return;
      const bool swap = KeyOf(*oc) < KeyOf(*tc);
      RawContact raw{};
      raw.a = swap ? oc : tc;
      raw.b = swap ? tc : oc;
      raw.key = {KeyOf(*raw.a), KeyOf(*raw.b)};
      if (awake) {
        if (!ShapesTouch(te->shape.get(), trigger->getWorldTransform(), shape, pose)) return;
      } else {
        const auto& was = previous_->records;
        auto it = std::lower_bound(was.begin(), was.end(), raw.key,
                                   [](const ContactRecord& r, const Key& k) { return r.key < k; });
        if (it == was.end() || it->key != raw.key) return;
      }
      raw.awake = awake;
      raw.hasPoint = false;
      raw_.push_back(raw);
    };
    if (other->getUserIndex() == kColliderObject) {
      const auto* e = static_cast<const ColliderEntry*>(other->getUserPointer());
      consider(e->collider, e->shape.get(), other->getWorldTransform());
    } else if (other->getUserIndex() == kBodyObject) {
      const auto* b = static_cast<const BodyEntry*>(other->getUserPointer());
      for (std::size_t k = 0; k < b->children.size(); ++k)
        consider(b->children[k]->collider, b->children[k]->shape.get(),
                 other->getWorldTransform() * b->compound->getChildTransform(static_cast<int>(k)));
    }
  }
}

void BulletWorld::DropContacts(const Collider& c) {
  // Its pairs are forgotten at the next step: no exit for them, and an enter if they touch again.
  if (!contacts_->records.empty()) dropped_.push_back(KeyOf(c));
}

// --- delivery ---

namespace {

// A collider still taking part: in the world, not being destroyed, its object active.
bool Live(const Ref<Collider>& ref) {
  Collider* c = ref.get();
  if (!c || c->destroyPending()) return false;
  if (!c->isActiveAndEnabled()) return false;
  return !Dying(c->gameObject());
}

}  // namespace

void BulletWorld::Deliver(const ContactEvent& ev) {
  const ContactRecord& r = ev.set->records[ev.record];
  DeliverSide(ev.kind, r.trigger, r.a, r.b, r, *ev.set, true);
  DeliverSide(ev.kind, r.trigger, r.b, r.a, r, *ev.set, false);
}

void BulletWorld::DeliverSide(EventKind kind, bool trigger, const Ref<Collider>& self, const Ref<Collider>& other,
                              const ContactRecord& rec, const ContactSet& set, bool selfIsA) {
  if (!Live(self) || !Live(other)) return;
  // The collider's object hears it, and its body's object when that is another one.
  Ref<GameObject> receivers[2] = {&self->gameObject(), {}};
  Rigidbody* ownBody = self->entry_ && self->entry_->body ? self->entry_->body->rigidbody : nullptr;
  if (ownBody && &ownBody->gameObject() != &self->gameObject()) receivers[1] = &ownBody->gameObject();

  // One Collision reused for every event (no callback runs a step, so none is told two at once).
  Collision& col = collision_;
  if (!trigger) {
    Collider& o = *other;
    Rigidbody* rb = o.entry_ && o.entry_->body ? o.entry_->body->rigidbody : nullptr;
    col.collider = &o;
    col.rigidbody = rb;
    GameObject& go = rb ? rb->gameObject() : o.gameObject();
    col.gameObject = &go;
    col.transform = &go.transform();
    const Vector3 vSelf = selfIsA ? rec.velocityA : rec.velocityB;
    const Vector3 vOther = selfIsA ? rec.velocityB : rec.velocityA;
    col.relativeVelocity = vOther - vSelf;
    col.contacts.clear();
    if (kind != EventKind::Exit) {
      const auto from = set.points.begin() + rec.first;
      col.contacts.assign(from, from + rec.count);
    }
    for (ContactPoint& cp : col.contacts) {
      if (!selfIsA) cp.normal = -cp.normal;
      cp.thisCollider = self;
      cp.otherCollider = other;
    }
  }

  for (const Ref<GameObject>& target : receivers) {
    GameObject* go = target.get();
    if (!go) continue;
    hearing_.clear();
    const Component* own = &go->transform();
    for (auto& c : go->components())
      if (c.get() != own) hearing_.emplace_back(c.get());
    for (std::size_t i = 0; i < hearing_.size(); ++i) {
      const Ref<Component> ref = hearing_[i];
      // A callback may have destroyed or switched off either side: then nothing more is said.
      if (!Live(self) || !Live(other)) return;
      GameObject* g = target.get();
      if (!g || Dying(*g) || !g->activeInHierarchy()) break;
      Component* c = ref.get();
      if (!c || c->destroyPending()) continue;
      Collider& otherCollider = *other;
      switch (kind) {
        case EventKind::Enter:
          if (trigger)
            CallHook(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(otherCollider); });
          else
            CallHook(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(col); });
          break;
        case EventKind::Stay:
          if (trigger)
            CallHook(*c, "OnTriggerStay", [&] { c->OnTriggerStay(otherCollider); });
          else
            CallHook(*c, "OnCollisionStay", [&] { c->OnCollisionStay(col); });
          break;
        case EventKind::Exit:
          if (trigger)
            CallHook(*c, "OnTriggerExit", [&] { c->OnTriggerExit(otherCollider); });
          else
            CallHook(*c, "OnCollisionExit", [&] { c->OnCollisionExit(col); });
          break;
      }
    }
  }
}

// --- queries ---

bool BulletWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                          bool triggers, RaycastHit* hit) {
  const Vector3 dir = Normalized(direction);
  if (glm::dot(dir, dir) < 0.5f || !(maxDistance > 0.f)) return false;
  Sync();
  const float length = std::min(maxDistance, 1e5f);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);

  struct Callback final : btCollisionWorld::RayResultCallback {
    const BulletWorld* world;
    int mask;
    bool triggers;
    Collider* found = nullptr;
    btVector3 normal{0, 0, 0};
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
      // A compound reports its child's index as the triangle index.
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = world->ColliderAt(r.m_collisionObject, child);
      if (!c) return m_closestHitFraction;
      if (!((static_cast<unsigned>(mask) >> c->gameObject().layer()) & 1u)) return m_closestHitFraction;
      if (c->isTrigger && !triggers) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      found = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } cb;
  cb.world = this;
  cb.mask = layerMask;
  cb.triggers = triggers;
  world_->rayTest(from, to, cb);
  if (!cb.found) return false;
  if (hit) {
    Collider& c = *cb.found;
    Rigidbody* rb = c.entry_ && c.entry_->body ? c.entry_->body->rigidbody : nullptr;
    hit->collider = &c;
    hit->rigidbody = rb;
    hit->transform = rb ? &rb->transform() : &c.transform();
    hit->distance = cb.m_closestHitFraction * length;
    hit->point = origin + dir * hit->distance;
    hit->normal = Normalized(FromBt(cb.normal));
  }
  return true;
}

std::vector<Collider*> BulletWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, bool triggers) {
  Sync();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

  struct Callback final : btCollisionWorld::ContactResultCallback {
    const BulletWorld* world;
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    std::map<std::uint64_t, Collider*> found;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      if (cp.getDistance() > kTouchDistance) return 0;
      const bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObject* o = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
      Collider* c = world->ColliderAt(o, probeFirst ? index1 : index0);
      if (!c) return 0;
      if (!((static_cast<unsigned>(mask) >> c->gameObject().layer()) & 1u)) return 0;
      if (c->isTrigger && !triggers) return 0;
      found.emplace(KeyOf(*c), c);
      return 0;
    }
  } cb;
  cb.world = this;
  cb.probe = &probe;
  cb.mask = layerMask;
  cb.triggers = triggers;
  world_->contactTest(&probe, cb);
  std::vector<Collider*> out;
  out.reserve(cb.found.size());
  for (auto& [k, c] : cb.found) out.push_back(c);
  return out;
}

}  // namespace engine
