#pragma once
// ShopItem: one cell of the shop's grid. A locked cell shows its lock and cannot be selected; an
// unlocked one shows its picture and a "new" marker until the player first selects it. Selecting an
// item puts it on (the worn accessory listens to the selection).
#include "common/ItemType.h"
#include "platform/core/Core.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Toggle.h"

class ShopItem : public engine::Component {
 public:
  // Configuration (scene data).
  ::ItemType _itemType = ::ItemType::Empty;
  bool _isLocked = true;
  engine::Ref<engine::GameObject> _newItem;
  engine::Ref<engine::GameObject> _itemSelected;
  engine::Ref<engine::GameObject> _itemLocked;
  engine::Ref<engine::GameObject> _newItemIcon;
  engine::Ref<engine::Sprite> _itemOpened;
  int _itemPrice = 0;  // not read

  // True while the item's unlock key is not 1.
  bool IsLocked() const;
  ::ItemType ItemType() const { return _itemType; }

  // Shows the cell as unlocked and makes it selectable.
  void UnlockLook();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Every change of the toggle, to on or off: announce the selection, the marker goes.
  void OnToggle(bool on);
  // The same, after remembering that the player has seen the item.
  void OnToggleSeen(bool on);
  static void Show(const engine::Ref<engine::GameObject>& go, bool shown);

  engine::Ref<engine::Toggle> _itemToggle;
};
