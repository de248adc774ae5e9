#pragma once
// ItemType: the wardrobe's accessories. Empty is "no accessory"; 1 to 9 are the shop's items, and
// their enumeration names are part of the preference keys ("Crown_unlocked", "Crown_new").
#include <string>

enum class ItemType {
  Empty = 0,
  CapHelicopter = 1,
  HatCowboy = 2,
  StarGlasses = 3,
  CatEars = 4,
  Crown = 5,
  FocusHat = 6,
  HeartGlass = 7,
  DevilHat = 8,
  Ring = 9,
};

inline constexpr int kFirstShopItem = 1;
inline constexpr int kLastShopItem = 9;

// The enumeration name of a value ("Crown"); empty for a value outside the enumeration.
std::string ItemTypeName(ItemType itemType);
