#pragma once
// AnimalPlayer: shows the owned pet ("animal_type" is the pet's index plus 1; 0 is no pet). The pet
// stays at home in slot 3, the clothes level.
#include <vector>

#include "platform/core/Core.h"

class Pet;

class AnimalPlayer : public engine::Component {
 public:
  static constexpr int kPetlessSlot = 3;

  // Configuration.
  std::vector<engine::Ref<Pet>> pets;

  void OnEnable() override;
};
