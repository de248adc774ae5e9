#pragma once
// ShopActivity: the shop's state in the preference store: the coin balance, which items are unlocked
// and which the player has already selected, the worn item and the gift progress.
#include <string>

#include "common/ItemType.h"

class ShopActivity {
 public:
  ShopActivity() = delete;

  static inline const std::string COINS_KEY = "coins";
  static inline const std::string UNLOCKED_SUFFIX = "_unlocked";
  static inline const std::string NEW_SUFFIX = "_new";
  static inline const std::string WEAR_ON_KEY = "wear_on";
  static inline const std::string FILL_KEY = "fill";

  static int GetCoinsValue();
  static void SetCoinsValue(int coinsValue);

  static void UnlockItem(ItemType itemType);
  static bool CheckItem(ItemType itemType);
  // The player selected the item once: it is no longer new.
  static void NewItemClicked(ItemType itemType);
  static bool NewItem(ItemType itemType);
  // Every shop item (1 to 9) unlocked; Empty is not an item. Logs the answer.
  static bool AllItemUnlocked();

  static void SaveActiveWear(int order);
  static int GetActiveWear();

  static float GetFillAmount();
  static void SetFillAmount(float value);
};
