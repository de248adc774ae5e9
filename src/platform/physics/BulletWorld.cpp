/*
 * Sets up the Bullet world and decides which objects in it may meet. ShouldPair holds that rule
 * and is asked twice: by PairFilter when the broadphase is about to store a pair, and by
 * Dispatcher before contacts are computed. Both rely on the user index and user pointer of an
 * object, which lead back to its ColliderEntry or BodyEntry. Changes to layers and gravity mark
 * the entries, and the next sync carries them through to the Bullet objects.
 */
#include "platform/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletWorldShared.h"

namespace engine {
using namespace bullet;
namespace {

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
    // Bullet puts static bodies to sleep when they are added, so a sleeping body on a static floor
    // has two inactive sides and costs nothing here.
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
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
  world_->setGravity(ToBt(gravity_));
  // We update the boxes of what we move ourselves; Bullet updates the active bodies.
  world_->setForceUpdateAllAabbs(false);
  // With all bits set, every layer collides with every other until IgnoreLayerCollision clears
  // some.
  std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), ~0u);
}

// Objects must leave the world before their entries free them. Clearing entry_ lets colliders and
// rigidbodies outlive the world: a null entry_ is what marks them as not added.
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
  // Bullet hands new world gravity to awake bodies only. The value -1 matches neither 0 nor 1, so
  // ApplyBodyConfig sets it on sleeping ones too.
  for (auto& b : bodies_) b->useGravity = -1;  // re-applied at the next sync
}

void BulletWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= Physics::kLayerCount || b >= Physics::kLayerCount) return;
  // Without a change there is nothing to re-admit, which spares placing the objects again.
  if (LayersCollide(a, b) == !ignore) return;
  if (ignore) {
    // Both rows change so that the matrix stays symmetric: ignoring 2 and 5 clears bit 5 of row 2
    // and bit 2 of row 5.
    layerMatrix_[a] &= ~(1u << b);
    layerMatrix_[b] &= ~(1u << a);
  } else {
    layerMatrix_[a] |= 1u << b;
    layerMatrix_[b] |= 1u << a;
  }
  // Existing pairs were admitted under the old matrix; re-admitting every object drops them.
  for (auto& e : colliders_)
    if (e && (e->layer == a || e->layer == b)) e->layer = -1;
  // The mark differs from the game object's layer, so SyncPoses takes a dynamic body out of the
  // world and adds it again.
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
    // An object with neither mark counts as dynamic, on layer 0 and without a body.
    if (o->getUserIndex() != kColliderObject && o->getUserIndex() != kBodyObject) return {nullptr, false, true, 0};
    if (o->getUserIndex() == kColliderObject) {
      auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
      return {e->body, e->trigger, false, e->layer};
    }
    auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
    return {b, false, true, b->layer};
  };
  const Side sa = side(a), sb = side(b);
  // A trigger on a dynamic body is an object of its own and would otherwise meet its own body's
  // compound.
  if (sa.body && sa.body == sb.body) return false;
  if (!LayersCollide(sa.layer, sb.layer)) return false;
  // A trigger needs a rigidbody on at least one side; other pairs need a dynamic side, so
  // kinematic against static gives none.
  if (sa.trigger || sb.trigger) return sa.body || sb.body;
  return sa.dynamic || sb.dynamic;
}

Collider* BulletWorld::ColliderAt(const btCollisionObject* o, int childIndex) const {
  if (o->getUserIndex() == kColliderObject) return static_cast<const ColliderEntry*>(o->getUserPointer())->collider;
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
  // Children are in the order in which RebuildCompound added their shapes, so Bullet's child index
  // fits this list.
  if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->children.size())
    return b->children[static_cast<std::size_t>(childIndex)]->collider;
  // Without a usable index only a single child is unambiguous; otherwise the answer is null.
  return b->children.size() == 1 ? b->children[0]->collider : nullptr;
}

Vector3 BulletWorld::VelocityOf(const Collider& c) const {
  const ColliderEntry* e = c.entry_;
  if (!e || !e->body) return {0, 0, 0};
  // A kinematic body is kept out of the Bullet world, so its velocity is the one SyncPoses
  // measured from its transform.
  if (e->body->kinematic) return e->body->kinematicVelocity;
  return e->body->velocityBefore;
}

}  // namespace engine
