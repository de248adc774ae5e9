#pragma once
// MenuShopItem: the picture of one wardrobe item in the finish menu's gift.
#include "common/ItemType.h"
#include "platform/core/Core.h"

class MenuShopItem : public engine::Component {
 public:
  // Configuration (scene data).
  ::ItemType _itemType = ::ItemType::Empty;

  ::ItemType ItemType() const { return _itemType; }
};
