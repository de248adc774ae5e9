/*
 * Turns local position, rotation and scale into cached world poses, and edits the object tree
 * those poses depend on. World-space setters convert their value into the parent's space and store
 * it through the local setters, which end in Invalidate; the next read of the pose pulls it back
 * up the parent chain through Refresh. An object is owned by its parent's child list or by the
 * scene's root list, so a hierarchy change moves the owning pointer between lists.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {
namespace {
// A point is scaled first, then rotated, then moved, so the scale acts along the object's own
// axes.
glm::mat4 LocalMatrix(const Vector3& p, const Quaternion& r, const Vector3& s) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(r);
  return glm::scale(m, s);
}

// Versions come from one counter, so a transform never returns to a version a reader has seen.
std::uint64_t g_poseVersions = 0;
}  // namespace

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  Invalidate();
}

// The early return relies on Refresh reading the parent through World(): a transform can't become
// fresh while an ancestor is stale, so below a stale one there is nothing left to mark.
void Transform::Invalidate() {
  if (stale_) {
    poseVersion_ = ++g_poseVersions;  // already stale below: only this one's version moves
    return;
  }
  stale_ = inverseStale_ = true;
  poseVersion_ = ++g_poseVersions;
  if (!gameObject_) return;
  for (auto& child : gameObject().children_) child->transform_->Invalidate();
}

// The parent is brought up to date first, recursively up to the root. lossyScale is a plain
// per-axis product, (2,1,1) over (1,3,1) giving (2,3,1), and ignores any rotation between the two.
void Transform::Refresh() const {
  const glm::mat4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
  if (const Transform* p = parent()) {
    const WorldPose& up = p->World();
    world_.matrix = up.matrix * local;
    world_.rotation = up.rotation * localRotation_;
    world_.lossyScale = up.lossyScale * localScale_;
  } else {
    world_.matrix = local;
    world_.rotation = localRotation_;
    world_.lossyScale = localScale_;
  }
  stale_ = false;
}

const glm::mat4& Transform::WorldInverse() const {
  // World() must run before the flag is tested, since a stale pose would give the inverse of an
  // old matrix. The inverse is kept apart from the pose because many transforms are read but never
  // inverted.
  const WorldPose& w = World();
  if (inverseStale_) {
    inverse_ = glm::inverse(w.matrix);
    inverseStale_ = false;
  }
  return inverse_;
}

Transform* Transform::parent() const {
  if (!gameObject_) return nullptr;
  GameObject* p = gameObject().parent_;
  return p ? p->transform_ : nullptr;
}

Vector3 Transform::position() const {
  if (!parent()) return localPosition_;
  // Column 3 of the matrix holds the translation.
  return Vector3(World().matrix[3]);
}

void Transform::SetPosition(const Vector3& world) {
  Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const { return parent() ? World().rotation : localRotation_; }

void Transform::SetRotation(const Quaternion& world) {
  Transform* p = parent();
  // World rotation is parent * local, so the local one is inverse(parent) * world.
  SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vector3& pos, const Quaternion& rot) {
  SetPosition(pos);
  SetRotation(rot);
}

Vector3 Transform::lossyScale() const { return parent() ? World().lossyScale : localScale_; }

Vector3 Transform::forward() const { return rotation() * Vec3::forward; }
Vector3 Transform::right() const { return rotation() * Vec3::right; }
Vector3 Transform::up() const { return rotation() * Vec3::up; }
void Transform::SetForward(const Vector3& f) { SetRotation(LookRotation(f, Vec3::up)); }

// In Self space the delta is rotated but not scaled: (0,0,1) moves an object of scale 2 by one
// world unit.
void Transform::Translate(const Vector3& delta, Space space) {
  if (space == Space::World)
    SetPosition(position() + delta);
  else
    SetPosition(position() + rotation() * delta);
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  Quaternion q = Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = AngleAxis(degrees, axis);
  // The offset from the point is turned, then the object itself by the same amount. Half a turn
  // about y around the origin takes (1,0,0) to (-1,0,0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 dir = worldPoint - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(World().matrix * glm::vec4(local, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(WorldInverse() * glm::vec4(world, 1.f));
}

// Directions are only rotated; unlike points, they ignore position and scale and keep their
// length.
Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }

int Transform::childCount() const { return static_cast<int>(gameObject().children_.size()); }

Transform* Transform::GetChild(int index) const {
  auto& ch = gameObject().children_;
  if (index < 0 || index >= static_cast<int>(ch.size())) {
    Debug::LogError(Str("Transform child out of bounds: ", index, " of ", ch.size(), " on '", name(), "'"));
    return nullptr;
  }
  return ch[static_cast<std::size_t>(index)]->transform_;
}

// Walks one name per level: "a/b" looks for "a" among the children, then "b" among those of the
// match. The first child of that name is taken with no backtracking, so a second "a" that holds
// the "b" isn't tried. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& ch : cur->gameObject().children_)
      if (ch->name() == head) {
        next = ch->transform_;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

// A transform counts as its own child here; SetParent relies on that to refuse parenting an object
// to itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  GameObject& g = gameObject();
  const auto& list = g.parent_ ? g.parent_->children_ : g.sceneData()->roots;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &g) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  GameObject& g = gameObject();
  SceneData* scene = g.sceneData();
  auto& list = g.parent_ ? g.parent_->children_ : scene->roots;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &g; });
  if (it == list.end()) return;
  // The pointer is moved out before the erase, which would otherwise destroy the object.
  auto owned = std::move(*it);
  list.erase(it);
  // The index counts places after the removal: in A B C, moving A to 1 gives B A C. An index past
  // the end means last.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& g = gameObject();
  if (newParent == parent()) return;
  if (newParent && newParent->IsChildOf(*this)) {
    Debug::LogError(Str("cannot parent '", name(), "' under its own child '", newParent->name(), "'"));
    return;
  }
  // Read the world pose before the links change; afterwards these calls would answer for the new
  // parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();

  // Take ownership out of the old place.
  std::unique_ptr<GameObject> owned;
  SceneData* oldScene = g.sceneData();
  if (g.parent_) {
    auto& list = g.parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &g; });
    owned = std::move(*it);
    list.erase(it);
  } else {
    owned = oldScene->TakeRoot(&g);
  }
  g.parent_ = nullptr;
  g.scene_ = nullptr;

  if (newParent) {
    g.parent_ = &newParent->gameObject();
    newParent->gameObject().children_.push_back(std::move(owned));
  } else {
    oldScene->AddRoot(std::move(owned));
  }
  // The local values are unchanged but now mean another world pose, so the whole subtree has to
  // drop what it cached under the old parent.
  Invalidate();

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3{1, 1, 1};
    // World scale 6 under a parent of scale 2 becomes local 3. On an axis where the parent's scale
    // is 0 no local value can restore it, so the world scale is stored undivided.
    SetLocalScale(Vector3{ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                          ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                          ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
  }
  g.RefreshActivation();
}

// Each SetParent takes the child out of the list, which ends the loop; going from the back avoids
// shifting the remaining children.
void Transform::DetachChildren() {
  while (childCount() > 0) GetChild(childCount() - 1)->SetParent(nullptr, true);
}

}  // namespace engine
