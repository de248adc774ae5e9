/*
 * Drives the look and the toggle of one shop cell from the state kept in ShopActivity. Awake must
 * run before OnEnable, since it fetches the toggle and settles _isLocked, which OnEnable uses to
 * decide whether to listen. A purchase calls UnlockLook on the living cell, and from then on a
 * toggle change is passed to ShopEventHandler.
 */
#include "wardrobe/ShopItem.h"

#include "common/ShopActivity.h"
#include "common/ShopEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"

using namespace engine;

void ShopItem::Show(const Ref<GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

// Asks ShopActivity afresh on each call, while _isLocked is the cell's own copy, used to set up
// the toggle.
bool ShopItem::IsLocked() const { return !ShopActivity::CheckItem(_itemType); }

void ShopItem::Awake() {
  _itemToggle = GetComponent<Toggle>();
  // The empty cell's lock state is the scene's.
  if (_itemType == ::ItemType::Empty) return;
  Show(_newItem, ShopActivity::NewItem(_itemType));
  _isLocked = !ShopActivity::CheckItem(_itemType);
  if (!_isLocked) UnlockLook();
}

void ShopItem::UnlockLook() {
  _isLocked = false;
  Show(_itemLocked, false);
  // The marker goes on without asking ShopActivity, which suits a fresh purchase. For an item
  // unlocked earlier, the OnEnable that follows Awake sets it again from the saved state.
  Show(_newItem, true);
  Show(_newItemIcon, true);
  if (auto* image = GetComponent<Image>()) image->SetSprite(_itemOpened);
  if (_itemToggle) {
    _itemToggle->SetInteractable(true);
    _itemToggle->onValueChanged.AddListener(this, &ShopItem::OnToggle);
  }
}

void ShopItem::OnEnable() {
  if (_itemType != ::ItemType::Empty) Show(_newItem, ShopActivity::NewItem(_itemType));
  if (_isLocked) {
    if (_itemToggle) _itemToggle->SetInteractable(false);
    return;
  }
  if (_itemToggle) _itemToggle->onValueChanged.AddListener(this, &ShopItem::OnToggleSeen);
}

void ShopItem::OnDisable() {
  // This also drops the listener added by UnlockLook. The next OnEnable of an unlocked cell adds
  // only OnToggleSeen, which calls OnToggle itself.
  if (_itemToggle) _itemToggle->onValueChanged.RemoveAllListeners();
}

void ShopItem::OnToggle(bool on) {
  ShopEventHandler::RaiseOnSelect(_itemType);
  Show(_newItem, false);
  Show(_itemSelected, on);
}

void ShopItem::OnToggleSeen(bool on) {
  if (_itemType != ::ItemType::Empty) ShopActivity::NewItemClicked(_itemType);
  OnToggle(on);
}

ENGINE_COMPONENT(ShopItem) {
  Field("_itemType", &ShopItem::_itemType);
  Field("_isLocked", &ShopItem::_isLocked);
  Field("_newItem", &ShopItem::_newItem);
  Field("_itemSelected", &ShopItem::_itemSelected);
  Field("_itemLocked", &ShopItem::_itemLocked);
  Field("_newItemIcon", &ShopItem::_newItemIcon);
  Field("_itemOpened", &ShopItem::_itemOpened);
  Field("_itemPrice", &ShopItem::_itemPrice);
}
