// BulletWorld, contacts: the step, the touching pairs it finds, and the delivery of their callbacks.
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
#include "platform/physics/BulletWorldShared.h"

namespace engine {
using namespace bullet;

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

}  // namespace engine
