#pragma once
// What a pick-up is: right or wrong (ObjectType, beside the pick-up hub), and which thing it is. The
// table-serving levels list the things each mission asks for in an ObjecttypeSO.
#include <vector>

#include "common/PickEventHandler.h"
#include "platform/core/Asset.h"

enum class ObjectCollectType {
  Cake = 0,
  Strawberry = 1,
  Coffee = 2,
  IceCream = 3,
  Phone = 4,
  SoccerBall = 5,
  HeadPhones = 6,
  Milk = 7,
  Bear = 8,
  Banana = 9,
};

struct ObjectTypes {
  std::vector<ObjectCollectType> ObjectTypesLevel;
};

class ObjecttypeSO : public engine::ScriptableObject {
 public:
  std::vector<::ObjectTypes> ObjectTypes;  // one entry per mission
};
