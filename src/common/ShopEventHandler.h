#pragma once
// ShopEventHandler: the shop's hub. A selected item is announced here; the worn-accessory component
// puts it on the character.
#include "common/ItemType.h"
#include "platform/core/Event.h"

class ShopEventHandler {
 public:
  ShopEventHandler() = delete;
  using ShopEvents = engine::Event<ItemType>;
  using ShopOpenEvents = engine::Event<bool>;

  static inline ShopEvents onSelectItem;
  static inline ShopOpenEvents onShopOpen;  // nothing raises it yet
  static inline ShopEvents onOpenNewItem;   // nothing raises it yet

  static void RaiseOnSelect(ItemType shopItem) { onSelectItem.Raise(shopItem); }
  static void RaiseOnShopOpen(bool open) { onShopOpen.Raise(open); }
  static void RaiseOnOpenNewItem(ItemType itemType) { onOpenNewItem.Raise(itemType); }
};
