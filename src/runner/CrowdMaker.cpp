/*
 * Two lists are paired by index here: the follower at index i is pulled towards slot i of the
 * formation. Start builds the slots once; after that the UpdateCount, UpdateFriendCount and
 * RemoveFromCrowd methods change the follower list alone, and LateUpdate moves the objects towards
 * the result. A follower taken from the middle therefore shifts all later ones forward by one
 * slot. Start also empties the follower list, so followers have to be added after it has run.
 */
#include "runner/CrowdMaker.h"

#include <algorithm>

#include "common/CheckAnimator.h"
#include "common/EffectsContainer.h"
#include "common/GameEventHandler.h"
#include "common/VibrationManager.h"
#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "runner/GateCrosser.h"
#include "runner/WeightController.h"

namespace {
constexpr float kPullRate = 5.f;  // fraction of the way to the slot per second
}

Effects::EffectsContainer* CrowdMaker::EffectsContainer() const { return _effectsContainer.get(); }
::GateCrosser* CrowdMaker::GateCrosser() const { return _gateCrosser.get(); }

// The total is rings * (rings + 3) slots: 10 rings give 130, from 4 points in the innermost ring
// to 22 in the outermost. Anything already in `out` is dropped.
void CrowdMaker::BuildRings(int rings, float firstRadius, float step, std::vector<engine::Vector3>& out) {
  out.clear();
  for (int k = 0; k < rings; ++k) {
    const int points = 2 * k + 4;
    const float r = firstRadius + step * static_cast<float>(k);
    for (int j = 0; j < points; ++j) {
      // j stops one short of `points`, so the full turn is not reached and no slot repeats the
      // first one. Ring 0 gets 0, 90, 180 and 270 degrees.
      const float a = 2.f * engine::Mathf::PI * static_cast<float>(j) / static_cast<float>(points);
      out.push_back({std::cos(a) * r, 0.f, std::sin(a) * r});
    }
  }
}

// The first radius doubles as the spacing: 0.3 gives rings at 0.3, 0.6 and so on up to 3.0.
void CrowdMaker::BuildCircle(float initRadius, std::vector<engine::Vector3>& out) {
  BuildRings(kCircleRings, initRadius, initRadius, out);
}

void CrowdMaker::PullIntoFormation(const engine::Vector3& leader,
                                   const std::vector<engine::Ref<engine::GameObject>>& followers,
                                   const std::vector<engine::Vector3>& slots, float dt) {
  // At dt = 0.02 the fraction is 0.1, so a follower 2 units from its slot moves 0.2. From dt = 0.2
  // upwards the clamp puts it exactly on the slot; without it a long frame would overshoot.
  const float t = engine::Mathf::Clamp(dt * kPullRate, 0.f, 1.f);
  // Followers beyond the last slot stay where they are.
  const std::size_t n = std::min(followers.size(), slots.size());
  for (std::size_t i = 0; i < n; ++i) {
    engine::GameObject* follower = followers[i].get();
    // An empty reference still occupies its index, so the followers after it keep their slots.
    if (!follower) continue;
    engine::Transform& ft = follower->transform();
    const engine::Vector3 p = ft.position();
    ft.SetPosition(p + (leader + slots[i] - p) * t);
  }
}

// Gives 19 rows of three, 57 slots, all rows equally wide. Counting starts at 1 so that nobody is
// placed on the leader: with both offsets at 0.4 the first row lies at z = -0.4 with x = 0.4, 0
// and -0.4.
void CrowdMaker::BuildConus(float xOffset, float zOffset, std::vector<engine::Vector3>& out) {
  out.clear();
  for (int i = 1; i <= kConusRows; ++i) {
    const float z = -static_cast<float>(i) * zOffset;
    out.push_back({xOffset, 0.f, z});
    out.push_back({0.f, 0.f, z});
    out.push_back({-xOffset, 0.f, z});
  }
}

void CrowdMaker::Start() {
  _effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>();
  _gateCrosser = GetComponent<::GateCrosser>();
  // The configured value is kept because `radius` is overwritten below: 0.3 becomes 0.3 * 11 =
  // 3.3.
  _initRadius = radius;
  _playersInCrowd.clear();
  if (positionsType == CrowdPositionsType::Circle) {
    BuildCircle(_initRadius, _playerInCrowdPositions);
    radius = _initRadius * static_cast<float>(kCircleRings + 1);  // where the next ring would lie
  } else {
    BuildConus(_xOffset, _zOffset, _playerInCrowdPositions);
  }
  // Room for one follower per slot. This is no limit: the list may grow past it, and the extra
  // followers have no slot.
  _playersInCrowd.reserve(_playerInCrowdPositions.size());
  // A start count of one makes nobody: a single follower is not a crowd.
  if (_startCrowdCount >= 2) UpdateCount(_startCrowdCount);
}

// Paired with OnDisable, so a disabled crowd does not react to the end of the level.
void CrowdMaker::OnEnable() { GameEventHandler::onLevelFinished.Subscribe(this, &CrowdMaker::OnLevelFinished); }

void CrowdMaker::OnDisable() { GameEventHandler::onLevelFinished.Unsubscribe(this, &CrowdMaker::OnLevelFinished); }

void CrowdMaker::LateUpdate() {
  // Once finished, the pull must stop, or it would drag the followers back around the leader while
  // they are on the scale.
  if (_isFinished) return;
  PullIntoFormation(transform().position(), _playersInCrowd, _playerInCrowdPositions, engine::Time::deltaTime());
}

bool CrowdMaker::IsFollower(const engine::GameObject* go) const {
  // Needed because an emptied reference in the list would compare equal to a null pointer.
  if (!go) return false;
  return std::any_of(_playersInCrowd.begin(), _playersInCrowd.end(),
                     [go](const engine::Ref<engine::GameObject>& f) { return f.get() == go; });
}

// Adds to the end of the list and makes the object a child of the leader without moving it in the
// world; the pull brings it in afterwards. There is no duplicate check, so the caller must not
// pass an object that is already a follower.
void CrowdMaker::Append(engine::GameObject& follower) {
  _playersInCrowd.emplace_back(&follower);
  follower.transform().SetParent(&transform(), true);
}

void CrowdMaker::UpdateCount(int countToUpdate) {
  if (VibrationManager::I) VibrationManager::MediumHaptic();
  if (!_crowdTemplate) return;
  // All copies start on the leader's position and spread out as LateUpdate pulls them to their
  // slots. A count of zero or less makes none.
  const engine::Vector3 at = transform().position();
  for (int i = 0; i < countToUpdate; ++i) {
    engine::GameObject* copy = engine::Instantiate(*_crowdTemplate, at, engine::Quaternion{1, 0, 0, 0});
    if (copy) Append(*copy);
  }
}

void CrowdMaker::UpdateCount(engine::GameObject* gameObject) {
  VibrationManager::LightHaptic();
  if (!gameObject) return;
  Append(*gameObject);
  // Set after Append because the rotation is relative to the parent, which has to be the leader by
  // then.
  gameObject->transform().SetLocalRotation(engine::Quaternion{1, 0, 0, 0});
}

// Without a GateCrosser the crowd counts as Green. On a mismatch the person itself is left
// untouched, and unlike in RemoveFromCrowd even a sole follower can be lost.
void CrowdMaker::UpdateCount(engine::GameObject* gameObject, ::ColorType colorType) {
  const ::ColorType crowdColor = _gateCrosser ? _gateCrosser->ColorType() : ::ColorType::Green;
  if (colorType == crowdColor) {
    UpdateCount(gameObject);
    return;
  }
  if (_playersInCrowd.empty()) return;
  // The last follower stays where it is, no longer part of the crowd.
  engine::Ref<engine::GameObject> last = _playersInCrowd.back();
  _playersInCrowd.pop_back();
  if (last) last->transform().SetParent(nullptr, true);
}

void CrowdMaker::RemoveFromCrowd(engine::GameObject* spermatoz) {
  if (_playersInCrowd.size() <= 1) return;
  // Only followers are lost: whatever else touched an obstacle (the leader itself) stays.
  auto it = std::find_if(_playersInCrowd.begin(), _playersInCrowd.end(),
                         [spermatoz](const engine::Ref<engine::GameObject>& f) { return f.get() == spermatoz; });
  // The null test matters even after a successful search, since a null argument would match an
  // emptied reference.
  if (!spermatoz || it == _playersInCrowd.end()) return;
  if (_effectsContainer)
    _effectsContainer->OnPlayPositionEffect.Raise(kLostEffect,
                                                  spermatoz->transform().position() + engine::Vector3{0, 3, 0});
  // Taken off the list before destruction, so the pull no longer handles it. Erasing keeps the
  // joining order of the rest.
  _playersInCrowd.erase(it);
  engine::Object::Destroy(spermatoz);
}

void CrowdMaker::RemoveFromCrowd(int count) {
  if (VibrationManager::I) VibrationManager::MediumHaptic();
  // The minimum of two is checked once, before the loop, and does not protect a last follower
  // inside it: 3 followers and a count of 5 leave none, while a crowd of 1 loses nobody.
  if (_playersInCrowd.size() < 2 || count <= 0) return;
  for (int i = 0; i < count && !_playersInCrowd.empty(); ++i) {
    engine::Ref<engine::GameObject> last = _playersInCrowd.back();
    _playersInCrowd.pop_back();
    if (last) last->transform().SetParent(nullptr, true);  // left behind on the track
  }
}

// Needs at least one follower to copy from; an empty crowd stays empty.
void CrowdMaker::UpdateFriendCount(int value) {
  if (_playersInCrowd.empty() || value <= 0) return;
  engine::Transform& leader = transform();
  for (int i = 0; i < value; ++i) {
    // Read again in each pass because the list grows, so copies made earlier in this call can be
    // copied too.
    const int n = static_cast<int>(_playersInCrowd.size());
    // The newest follower is copied only when it is the only one.
    const int p = n == 1 ? 0 : engine::Random::Range(0, n - 1);
    engine::GameObject* original = _playersInCrowd[static_cast<std::size_t>(p)].get();
    // A pass that meets an empty reference is used up, so fewer than `value` copies may result.
    if (!original) continue;
    engine::GameObject* copy = engine::Instantiate(*original, &leader);
    if (!copy) continue;
    if (engine::Animator* animator = copy->GetComponentInChildren<engine::Animator>())
      animator->SetBool(AnimatorParameter::Run, true);
    copy->transform().SetPosition(leader.position());
    // Listed directly rather than through Append, because Instantiate has already made the leader
    // its parent.
    _playersInCrowd.emplace_back(copy);
  }
}

void CrowdMaker::OnLevelFinished() {
  if (engine::Animator* animator = GetComponentInChildren<engine::Animator>())
    animator->SetTrigger(AnimatorParameter::Win);
  // The leader cheers in either case; the flag decides whether the followers are searched for
  // animators.
  if (!_crowdHasAnimator) return;
  for (const engine::Ref<engine::GameObject>& follower : _playersInCrowd) {
    if (!follower) continue;
    if (engine::Animator* animator = follower->GetComponentInChildren<engine::Animator>())
      animator->SetTrigger(AnimatorParameter::Win);
  }
}

// Works without a WeightController too: the followers then get no jump, but the camera is still
// released and they still cheer. _crowdHasAnimator is not consulted here; followers without an
// Animator are skipped one by one.
void CrowdMaker::JumpOntoPlatform() {
  engine::Debug::Log("Jump");
  if (_weightController) _weightController->JumpOntoPlatform(_playersInCrowd);
  // The camera rode on the character; from here on it keeps its place.
  if (engine::Camera* camera = engine::Camera::main()) camera->transform().SetParent(nullptr, true);
  for (const engine::Ref<engine::GameObject>& follower : _playersInCrowd) {
    if (!follower) continue;
    engine::Animator* animator = follower->GetComponentInChildren<engine::Animator>();
    if (!animator) continue;
    // Running is ended before the cheer is triggered, which OnLevelFinished does not do.
    animator->SetBool(AnimatorParameter::Run, false);
    animator->SetTrigger(AnimatorParameter::Win);
  }
}

ENGINE_ENUM(CrowdPositionsType) {
  Value("Circle", CrowdPositionsType::Circle);
  Value("Conus", CrowdPositionsType::Conus);
}

ENGINE_COMPONENT(CrowdMaker) {
  Field("radius", &CrowdMaker::radius);
  Field("_startCrowdCount", &CrowdMaker::_startCrowdCount).Min(0);
  Field("_crowdTemplate", &CrowdMaker::_crowdTemplate);
  Field("positionsType", &CrowdMaker::positionsType);
  Field("_crowdHasAnimator", &CrowdMaker::_crowdHasAnimator);
  Field("_xOffset", &CrowdMaker::_xOffset);
  Field("_zOffset", &CrowdMaker::_zOffset);
  Field("_weightController", &CrowdMaker::_weightController);
  Method("JumpOntoPlatform", &CrowdMaker::JumpOntoPlatform);
}
