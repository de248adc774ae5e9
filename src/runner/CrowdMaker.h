#pragma once
// CrowdMaker: the crowd of followers that runs with the runner, on the runner's own object (the leader).
//
// Followers are children of the leader, listed in joining order. After every frame each follower is
// pulled towards its own slot of a fixed formation around the leader (a set of rings, or a cone of rows
// behind it); slots are offsets in world axes and do not turn with the leader. Followers join from
// groups on the track, from people of the crowd's colour and from number gates; they are lost at
// obstacles, at people of the wrong colour and at negative number gates.
#include <vector>

#include "common/GateTypes.h"
#include "platform/core/Core.h"

namespace Effects {
class EffectsContainer;
}
class GateCrosser;
class WeightController;

enum class CrowdPositionsType { Circle = 0, Conus = 1 };

class CrowdMaker : public engine::Component {
 public:
  static constexpr int kCircleRings = 10;
  static constexpr int kConusRows = 19;
  // Effect indices of the scene's container.
  static constexpr int kLostEffect = 4;

  // Configuration.
  float radius = 0.3f;       // the innermost ring's radius; ring spacing
  int _startCrowdCount = 0;  // followers made at start, when 2 or more
  engine::Ref<engine::GameObject> _crowdTemplate;
  CrowdPositionsType positionsType = CrowdPositionsType::Circle;
  bool _crowdHasAnimator = false;
  float _xOffset = 0.4f;  // Conus column spacing
  float _zOffset = 0.4f;  // Conus row spacing
  engine::Ref<WeightController> _weightController;

  Effects::EffectsContainer* EffectsContainer() const;
  ::GateCrosser* GateCrosser() const;

  // Set by the runner at the weighing finish; stops the formation pull.
  bool IsFinished() const { return _isFinished; }
  void SetFinished(bool value) { _isFinished = value; }

  // The followers, in joining order (the leader is not one of them).
  const std::vector<engine::Ref<engine::GameObject>>& PlayersInCrowd() const { return _playersInCrowd; }
  int Count() const { return static_cast<int>(_playersInCrowd.size()); }
  // The formation's slots, offsets from the leader.
  const std::vector<engine::Vector3>& Slots() const { return _playerInCrowdPositions; }
  bool IsFollower(const engine::GameObject* go) const;

  // Makes that many new followers from the template.
  void UpdateCount(int countToUpdate);
  // Makes an existing object a follower.
  void UpdateCount(engine::GameObject* gameObject);
  // A person of a colour meets the crowd: it joins if it wears the crowd's colour, otherwise the last
  // follower is left behind and the person does not join.
  void UpdateCount(engine::GameObject* gameObject, ::ColorType colorType);
  // Loses one follower with an effect (obstacles and enemies); a crowd of one keeps it.
  void RemoveFromCrowd(engine::GameObject* spermatoz);
  // Leaves followers behind from the end of the list (negative number gates); a crowd of one keeps it.
  void RemoveFromCrowd(int count);
  // Copies random followers (positive number gates).
  void UpdateFriendCount(int value);
  // The weighing finish: the followers jump onto the scale and cheer, and the camera stays behind.
  void JumpOntoPlatform();

  // The formations, as offsets from the leader (x to the right, z forward).
  static void BuildCircle(float initRadius, std::vector<engine::Vector3>& out);
  // Rings k = 0 .. rings-1 of 2k + 4 points at firstRadius + k * step, inner ring first, each ring
  // from straight right of the leader in increasing angle.
  static void BuildRings(int rings, float firstRadius, float step, std::vector<engine::Vector3>& out);
  // Moves each follower that has a slot a fraction of the way to it (5 per second of `dt`).
  static void PullIntoFormation(const engine::Vector3& leader,
                                const std::vector<engine::Ref<engine::GameObject>>& followers,
                                const std::vector<engine::Vector3>& slots, float dt);
  static void BuildConus(float xOffset, float zOffset, std::vector<engine::Vector3>& out);

  void Start() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Append(engine::GameObject& follower);
  void OnLevelFinished();

  float _initRadius = 0.3f;
  std::vector<engine::Vector3> _playerInCrowdPositions;
  std::vector<engine::Ref<engine::GameObject>> _playersInCrowd;
  engine::Ref<Effects::EffectsContainer> _effectsContainer;
  engine::Ref<::GateCrosser> _gateCrosser;
  bool _isFinished = false;
};
