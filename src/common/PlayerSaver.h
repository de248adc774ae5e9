#pragma once
// PlayerSaver: the player profile in the preference store (looks, partner, parents, name, house, car,
// worn clothes). Callers pass one of the key constants below, or "name".
#include <string>
#include <vector>

class PlayerSaver {
 public:
  static inline const std::string PARENT_SEX = "parent_sex";
  static inline const std::string PARENT_HAIR = "parent_hair";
  static inline const std::string PARENT_EYE = "parent_eye";
  static inline const std::string PARENT_SKIN = "parent_skin";
  static inline const std::string PARENT_PAIR_SEX = "parent_pair_sex";
  static inline const std::string PARENT_PAIR_HAIR = "parent_pair_hair";
  static inline const std::string PARENT_PAIR_EYE = "parent_pair_eye";
  static inline const std::string PARENT_PAIR_SKIN = "parent_pair_skin";
  static inline const std::string HAIR_COLOR = "hair";
  static inline const std::string EYE_COLOR = "eye";
  static inline const std::string SEX = "sex";
  static inline const std::string SKIN_COLOR = "skin";
  static inline const std::string WEAR_SKIN = "wear";
  static inline const std::string PAIR_HAIR_COLOR = "pair_hair";
  static inline const std::string PAIR_SKIN_COLOR = "pair_skin";
  static inline const std::string PAIR_EYE_COLOR = "pair_eye";
  static inline const std::string PAIR_SEX = "pair_sex";
  static inline const std::string HOUSE = "house";
  static inline const std::string CAR_TYPE = "car_type";
  static inline const std::string CAR_COLOR_TYPE = "car_color_type";
  static inline const std::string CAR_COLOR = "car_color";
  static inline const std::string CAR_GLASS_COLOR = "car_glass_color";
  static inline const std::string INTELLIGENCE = "intelligence";
  static inline const std::string STRENGTH = "strength";
  static inline const std::string NAME = "name";
  // Worn clothes when the key was never written: the first four wearables.
  static inline const std::string DEFAULT_WEAR = "0,1,2,3";

  static void SetProperty(const std::string& property, int value);
  static void SetProperty(const std::string& property, const std::string& value);
  static void SetProperty(const std::string& property, const char* value) { SetProperty(property, std::string(value)); }
  static int GetProperty(const std::string& property);
  static std::string GetStringProperty(const std::string& property);

  // "wear": the indices joined with "," and no blanks; an empty list is the empty text.
  static void SaveActiveWear(const std::vector<int>& activeChilds);
  // Pieces that are not 32-bit decimal integers are dropped; an absent key gives 0, 1, 2, 3.
  static std::vector<int> GetActiveWear();
};
