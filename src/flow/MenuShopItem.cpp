/*
 * Lets scene data assign each picture its wardrobe item.
 */
#include "flow/MenuShopItem.h"

#include "platform/core/Reflection.h"

ENGINE_COMPONENT(MenuShopItem) { Field("_itemType", &MenuShopItem::_itemType); }
