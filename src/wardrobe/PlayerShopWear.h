#pragma once
// PlayerShopWear: on each character model, shows the accessory bought in the shop ("wear_on") and
// switches it live when the player selects an item. Hats (the helicopter cap, the cowboy hat, the focus
// hat) replace the base hair; the other accessories are worn over it.
#include <array>

#include "common/ItemType.h"
#include "platform/core/Core.h"

class PlayerShopWear : public engine::Component {
 public:
  // Configuration.
  engine::Ref<engine::GameObject> _emptyItem;  // the base hair; found among the model's children when asked
  engine::Ref<engine::GameObject> _helicopterCap;
  engine::Ref<engine::GameObject> _hatCowboy;
  engine::Ref<engine::GameObject> _starGlasses;
  engine::Ref<engine::GameObject> _catEars;
  engine::Ref<engine::GameObject> _crown;
  engine::Ref<engine::GameObject> _focusHat;
  engine::Ref<engine::GameObject> _heartGlass;
  engine::Ref<engine::GameObject> _devilHat;
  engine::Ref<engine::GameObject> _ring;
  bool _needToSetBaseHair = false;

  bool NeedToSetBaseHair() const { return _needToSetBaseHair; }
  // The saved accessory is a hat (known once the model became active).
  bool HasHat() const { return _hasHat; }

  // Hats hide the base hair.
  static bool IsHat(::ItemType item);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSelectItem(::ItemType item);
  void OnOpenNewItem(::ItemType item);
  // The accessory object of items 1 to 9; null for Empty and values outside the enumeration.
  engine::GameObject* Accessory(::ItemType item) const;
  void FindBaseHair();

  bool _hasHat = false;
};
