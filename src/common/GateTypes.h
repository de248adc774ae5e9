#pragma once
// The enumerations of the gates, and the one rule every gate uses to decide that it has been passed and
// on which side.
#include <optional>

#include "platform/math/Math.h"

enum class GATE_TYPE {
  Sex = 0,
  Eyes = 1,
  Skin = 2,
  Friends = 3,
  Hair = 4,
  Count = 5,
  PairHair = 6,
  PairSkin = 7,
  PairEyes = 8,
  PairSex = 9,
  AnimalType = 10,
  AnimalColor = 11,
  AnimalEyeColor = 12,
  AnimalSkinType = 13,
};

enum class GATE_SIDE { Left = 0, Right = 1 };

// What a pet's two-sided gate chooses.
enum class GateType { Eye = 0, SkinColor = 1, SkinType = 2 };
enum class GateSide { Left = 0, Right = 1 };

// The crowd colour a Friends gate chooses.
enum class ColorType { Green = 0, Red = 1 };

// What a car gate chooses (the car scene's gates).
enum class CarGateType { Car = 0, Glass = 1, ColorType = 2, Color = 3 };
enum class PetType { Dog = 0, Cat = 1, Dragon = 2 };

namespace GateRule {

// A gate fires in the first frame in which the watched object is less than one unit in front of the
// gate's plane, or already beyond it: a character that starts beside a gate fires it at once.
inline bool Passed(float gateZ, float watchedZ) { return gateZ - watchedZ < 1.f; }
// x = 0 exactly is the right half.
inline GATE_SIDE SideOf(float x) { return x < 0.f ? GATE_SIDE::Left : GATE_SIDE::Right; }
inline GateSide PetSideOf(float x) { return x < 0.f ? GateSide::Left : GateSide::Right; }
}  // namespace GateRule

namespace engine {
class Transform;
}
namespace GateRule {
// Where the watched object stands in the frame it passes the gate at `gate`; none before that, or
// without a watched object.
std::optional<engine::Vector3> Crossing(const engine::Transform& gate, const engine::Transform* watched);
}  // namespace GateRule
