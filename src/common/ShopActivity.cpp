/*
 * Keeps the shop's state as separate preference entries: coins, worn item and gift progress under
 * fixed keys, item flags under keys built from the item's name. UnlockItem and NewItemClicked
 * write a 1, which CheckItem and NewItem read back. AllItemUnlocked asks CheckItem about the items
 * in order.
 */
#include "common/ShopActivity.h"

#include "platform/core/Debug.h"
#include "platform/core/Reflection.h"
#include "platform/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

// These texts become parts of stored keys, so changing one makes the flags already saved under the
// old name unreachable.
std::string ItemTypeName(ItemType itemType) {
  switch (itemType) {
    case ItemType::Empty: return "Empty";
    case ItemType::CapHelicopter: return "CapHelicopter";
    case ItemType::HatCowboy: return "HatCowboy";
    case ItemType::StarGlasses: return "StarGlasses";
    case ItemType::CatEars: return "CatEars";
    case ItemType::Crown: return "Crown";
    case ItemType::FocusHat: return "FocusHat";
    case ItemType::HeartGlass: return "HeartGlass";
    case ItemType::DevilHat: return "DevilHat";
    case ItemType::Ring: return "Ring";
  }
  // Reached by a number cast to ItemType that matches no case.
  return {};
}

int ShopActivity::GetCoinsValue() { return PlayerPrefs::GetInt(COINS_KEY, 0); }
void ShopActivity::SetCoinsValue(int coinsValue) { PlayerPrefs::SetInt(COINS_KEY, coinsValue); }

void ShopActivity::UnlockItem(ItemType itemType) { PlayerPrefs::SetInt(ItemTypeName(itemType) + UNLOCKED_SUFFIX, 1); }
bool ShopActivity::CheckItem(ItemType itemType) {
  return PlayerPrefs::GetInt(ItemTypeName(itemType) + UNLOCKED_SUFFIX, 0) == 1;
}

void ShopActivity::NewItemClicked(ItemType itemType) { PlayerPrefs::SetInt(ItemTypeName(itemType) + NEW_SUFFIX, 1); }
// The stored flag means "already selected", so the answer is inverted: a missing key reads as 0
// and the item is new.
bool ShopActivity::NewItem(ItemType itemType) {
  return PlayerPrefs::GetInt(ItemTypeName(itemType) + NEW_SUFFIX, 0) != 1;
}

bool ShopActivity::AllItemUnlocked() {
  bool all = true;
  // The loop ends at the first locked item; if item 3 is locked, items 4 to 9 are not read.
  for (int i = kFirstShopItem; i <= kLastShopItem && all; ++i) all = CheckItem(static_cast<ItemType>(i));
  engine::Debug::Log(std::string("All items unlocked : ") + (all ? "True" : "False"));
  return all;
}

void ShopActivity::SaveActiveWear(int order) { PlayerPrefs::SetInt(WEAR_ON_KEY, order); }
// The default 0 equals ItemType::Empty.
int ShopActivity::GetActiveWear() { return PlayerPrefs::GetInt(WEAR_ON_KEY, 0); }

float ShopActivity::GetFillAmount() { return PlayerPrefs::GetFloat(FILL_KEY, 0.f); }
void ShopActivity::SetFillAmount(float value) { PlayerPrefs::SetFloat(FILL_KEY, value); }

ENGINE_ENUM(ItemType) {
  Value("Empty", ItemType::Empty);
  Value("CapHelicopter", ItemType::CapHelicopter);
  Value("HatCowboy", ItemType::HatCowboy);
  Value("StarGlasses", ItemType::StarGlasses);
  Value("CatEars", ItemType::CatEars);
  Value("Crown", ItemType::Crown);
  Value("FocusHat", ItemType::FocusHat);
  Value("HeartGlass", ItemType::HeartGlass);
  Value("DevilHat", ItemType::DevilHat);
  Value("Ring", ItemType::Ring);
}
