#pragma once
// AnimalConfig: the owned pet in the profile. "animal_type" is 0 for no pet, otherwise the pet's index
// plus 1; the eye and skin colours are indices of the pet's materials. All default to 0.
#include <string>

class AnimalConfig {
 public:
  AnimalConfig() = delete;

  static inline const std::string ANIMAL_TYPE = "animal_type";
  static inline const std::string ANIMAL_EYE_COLOR = "animal_eye_color";
  static inline const std::string ANIMAL_SKIN_COLOR = "animal_skin_color";

  static void SaveAnimalType(int index);
  static int LoadAnimalType();
  static void SaveAnimalEyeColor(int index);
  static int LoadAnimalEyeColor();
  static void SaveAnimalSkinColor(int index);
  static int LoadAnimalSkinColor();
};
