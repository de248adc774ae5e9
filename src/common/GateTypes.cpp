/*
 * Tests whether a watched object has reached a gate and registers the gate, colour and pet
 * enumerations with reflection, each value under a text name.
 */
#include "common/GateTypes.h"

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

// The test stays true once the plane is behind the object, so a caller that wants a single firing
// must remember that it has fired. With the gate at z 20, an object at 19 gives 20 - 19 = 1 and no
// result; at 19.5 the difference is 0.5 and its position is returned, and at 25 it still is.
std::optional<engine::Vector3> GateRule::Crossing(const engine::Transform& gate, const engine::Transform* watched) {
  if (!watched) return std::nullopt;
  const engine::Vector3 at = watched->position();
  if (!Passed(gate.position().z, at.z)) return std::nullopt;
  return at;
}

ENGINE_ENUM(GATE_TYPE) {
  Value("Sex", GATE_TYPE::Sex);
  Value("Eyes", GATE_TYPE::Eyes);
  Value("Skin", GATE_TYPE::Skin);
  Value("Friends", GATE_TYPE::Friends);
  Value("Hair", GATE_TYPE::Hair);
  Value("Count", GATE_TYPE::Count);
  Value("PairHair", GATE_TYPE::PairHair);
  Value("PairSkin", GATE_TYPE::PairSkin);
  Value("PairEyes", GATE_TYPE::PairEyes);
  Value("PairSex", GATE_TYPE::PairSex);
  Value("AnimalType", GATE_TYPE::AnimalType);
  Value("AnimalColor", GATE_TYPE::AnimalColor);
  Value("AnimalEyeColor", GATE_TYPE::AnimalEyeColor);
  Value("AnimalSkinType", GATE_TYPE::AnimalSkinType);
}

ENGINE_ENUM(GATE_SIDE) {
  Value("Left", GATE_SIDE::Left);
  Value("Right", GATE_SIDE::Right);
}

ENGINE_ENUM(GateType) {
  Value("Eye", GateType::Eye);
  Value("SkinColor", GateType::SkinColor);
  Value("SkinType", GateType::SkinType);
}

ENGINE_ENUM(GateSide) {
  Value("Left", GateSide::Left);
  Value("Right", GateSide::Right);
}

ENGINE_ENUM(ColorType) {
  Value("Green", ColorType::Green);
  Value("Red", ColorType::Red);
}

ENGINE_ENUM(CarGateType) {
  Value("Car", CarGateType::Car);
  Value("Glass", CarGateType::Glass);
  Value("ColorType", CarGateType::ColorType);
  Value("Color", CarGateType::Color);
}

ENGINE_ENUM(PetType) {
  Value("Dog", PetType::Dog);
  Value("Cat", PetType::Cat);
  Value("Dragon", PetType::Dragon);
}
