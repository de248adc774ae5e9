#pragma once
// BulletWorld: the Bullet side of PhysicsWorld. Internal to the physics folder (it includes Bullet).
//
// Mapping: a collider of a dynamic body is a child of that body's compound shape; every other
// collider (static, kinematic, or a trigger riding on a dynamic body) is a collision object of its
// own that follows its transform. All objects share one filter group; the pair rules (layer matrix,
// who may report) are applied by our broadphase filter and dispatcher.
//
// Contacts. After each step the touching pairs of colliders form a set ordered by the pair's key
// (both colliders' instance id and generation, so a collider destroyed and re-made in the same slot
// is another collider); enter, stay and exit events fall out of one merge of the step before's set
// and this one's, in the same order in every run. Solid pairs come from Bullet's manifolds (points
// closer than the touch distance). Trigger pairs never reach Bullet's narrow phase: a trigger needs
// yes or no, not contact points, so each broadphase pair with a trigger gets a distance query
// (exact for a box against a sphere or a capsule, GJK on the shapes' cores otherwise). Two sets are
// swapped every step and keep their memory, and delivery reuses its scratch lists: a steady step
// allocates nothing. Callbacks can't start a step, so the sets stay put while they run.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

class GameObject;
struct BodyEntry;

struct Pose {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  friend bool operator==(const Pose&, const Pose&) = default;
};

struct ColliderEntry {
  Collider* collider = nullptr;
  GameObject* parent = nullptr;  // the object's parent when placed (a change asks for a new placement)
  std::unique_ptr<btCollisionShape> shape;
  ColliderShape applied;  // what `shape` was built from
  bool trigger = false;
  int layer = 0;
  BodyEntry* body = nullptr;  // the attached body, or null for a static collider
  bool inCompound = false;
  std::unique_ptr<btRigidBody> object;  // own object when not a compound child
  Pose pose;                            // own object: last world pose given; compound child: pose in the body's frame
  std::uint64_t poseVersion = 0;        // the transform's pose version `pose` was made from; 0: make it again
  std::size_t index = 0;                // its place in the world's collider list
};

struct BodyEntry {
  Rigidbody* rigidbody = nullptr;
  GameObject* parent = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderEntry*> children;  // in child-index order of `compound`
  std::vector<ColliderEntry*> attached;  // every collider placed on it, in or out of the compound
  bool kinematic = false;                // as applied
  bool inWorld = false;                  // dynamic bodies only
  bool compoundDirty = true;
  int layer = 0;
  Pose written;                        // the transform pose the body last wrote or read
  std::uint64_t writtenVersion = 0;    // the transform's pose version when `written` was last compared
  Vector3 kinematicVelocity{0, 0, 0};  // transform motion over the last step
  Vector3 velocityBefore{0, 0, 0};     // dynamic: velocity as the last step began (impact speed)
  Pose kinematicLast;
  // Applied configuration.
  float mass = -1.f, drag = -1.f, angularDrag = -1.f;
  int useGravity = -1;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  bool constraintsApplied = false;
};

class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);

  void Step(float dt);
  // Applies configuration, placement and moved transforms (before a step or a query).
  void Sync();

  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool triggers,
               RaycastHit* hit);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask, bool triggers);

  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool LayersCollide(int a, int b) const;
  bool queriesHitTriggers = true;

  // The pair rule: same body never; ignored layers never; a trigger pair needs a body on one side,
  // a solid pair a dynamic body on one side.
  bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;
  // The collider behind a collision object and a compound child index (-1: not a child).
  Collider* ColliderAt(const btCollisionObject* o, int childIndex) const;
  // Velocity of the body a collider moves with as the last step began (zero for a static collider).
  Vector3 VelocityOf(const Collider& c) const;

  // Rigidbody operations; the entry must be in this world.
  void ApplyBodyConfig(BodyEntry& b);
  void RecomputeInertia(BodyEntry& b);

 private:
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  // One touching pair after a step; its contact points are `count` entries of its set's point list.
  struct ContactRecord {
    Key key;
    Ref<Collider> a, b;  // a has the smaller key
    bool trigger = false;
    bool awake = true;
    std::uint32_t first = 0, count = 0;  // points: normals point from b towards a
    Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
  };
  // The pairs of one step, ordered by key. Two sets are swapped every step and keep their memory.
  struct ContactSet {
    std::vector<ContactRecord> records;
    std::vector<ContactPoint> points;
    void Clear() {
      records.clear();
      points.clear();
    }
  };
  // One touching point (or a touching trigger pair, without a point) as the manifolds give it.
  struct RawContact {
    Key key;
    std::uint32_t order;  // the manifolds' order, kept among a pair's points
    Collider* a;
    Collider* b;
    bool awake, hasPoint;
    ContactPoint point;
  };
  enum class EventKind { Enter, Stay, Exit };
  struct ContactEvent {
    EventKind kind;
    const ContactSet* set;  // Exit: the step before's set; otherwise this step's
    std::uint32_t record;
  };

  BodyEntry* FindBody(const Collider& c) const;
  void Place(ColliderEntry& e);    // joins its body's compound or the world as its own object
  void Unplace(ColliderEntry& e);  // leaves both
  void RebuildShape(ColliderEntry& e, const ColliderShape& s);
  void RebuildCompound(BodyEntry& b);
  void AddObject(btRigidBody& o);
  void RemoveObject(btRigidBody& o);
  void SetBodyInWorld(BodyEntry& b, bool inWorld);
  void SyncPoses(float dt);
  void WriteBack();
  void GatherContacts(ContactSet& out);
  void GatherTriggerPairs();
  bool TriggerTouches(const btCollisionObject* trigger, const btCollisionObject* other) const;
  void Deliver(const ContactEvent& ev);
  void DeliverSide(EventKind kind, bool trigger, const Ref<Collider>& self, const Ref<Collider>& other,
                   const ContactRecord& rec, const ContactSet& set, bool selfIsA);
  void DropContacts(const Collider& c);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  btEmptyShape emptyShape_;

  std::vector<std::unique_ptr<ColliderEntry>> colliders_;  // in the order they joined; null: a hole
  std::size_t colliderHoles_ = 0;
  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  bool placementDirty_ = false;
  bool stepping_ = false;
  bool delivering_ = false;
  ContactSet sets_[2];
  ContactSet* contacts_ = &sets_[0];    // pairs touching after the last step
  ContactSet* previous_ = &sets_[1];    // the step before's, read by its exit events
  std::vector<std::uint64_t> dropped_;  // colliders removed since: their pairs are forgotten
  // Scratch kept between steps, so that a steady step allocates nothing.
  std::vector<RawContact> raw_;
  std::vector<ContactEvent> events_;
  std::vector<Ref<Component>> hearing_;  // the components of the object being told
  Collision collision_;

  Vector3 gravity_{0.f, -9.81f, 0.f};
  std::uint32_t layerMatrix_[Physics::kLayerCount];  // bit b of row a: layers a and b collide
};

}  // namespace engine
