#pragma once
// ChooseFood::EventHandler: the food-serving levels' hub. A food table announces what it gives when the
// player touches it; the serving table announces a serve. onGirl is declared for the carrying walk of
// the joystick character, though nothing raises it.
#include "common/ObjectTypes.h"
#include "platform/core/Event.h"

namespace engine {
class GameObject;
}

namespace ChooseFood {

class EventHandler {
 public:
  EventHandler() = delete;

  static inline engine::Event<engine::GameObject*, ObjectCollectType> onTable;  // food, tableType
  static inline engine::Event<> onFoodCheck;
  static inline engine::Event<engine::GameObject*, ObjectCollectType> onGirl;  // food, tableType

  static void RaiseOnTable(engine::GameObject* food, ObjectCollectType tableType) { onTable.Raise(food, tableType); }
  static void RaiseOnFoodCheck() { onFoodCheck.Raise(); }
  static void RaiseOnGirl(engine::GameObject* food, ObjectCollectType tableType) { onGirl.Raise(food, tableType); }
};

}  // namespace ChooseFood
