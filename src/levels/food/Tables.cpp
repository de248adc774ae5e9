/*
 * Turns physics contacts into food-serving events and highlight fades. Collision and trigger
 * entries raise the same event, so a table works with either kind of collider, and neither handler
 * looks at what touched it. What follows from a contact is up to the listeners of EventHandler.
 */
#include "levels/food/Tables.h"

#include "common/food/EventHandler.h"
#include "levels/food/LevelController.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

namespace ChooseFood {

void Table::OnCollisionEnter(engine::Collision&) { EventHandler::RaiseOnTable(_onTableObject.get(), _tableType); }

void Table::OnTriggerEnter(engine::Collider&) { EventHandler::RaiseOnTable(_onTableObject.get(), _tableType); }

void GirlTable::Start() { levelController = engine::FindObjectOfType<LevelController>(); }

void GirlTable::OnCollisionEnter(engine::Collision&) { EventHandler::RaiseOnFoodCheck(); }

void GirlTable::OnTriggerEnter(engine::Collider&) { EventHandler::RaiseOnFoodCheck(); }

}  // namespace ChooseFood

void TableLighter::Start() { _lighter = GetComponent<engine::SpriteRenderer>(); }

// Without a SpriteRenderer on the same object _lighter stays empty, and both trigger handlers then
// do nothing.
void TableLighter::OnTriggerEnter(engine::Collider&) {
  if (_lighter) engine::tween::DOFade(*_lighter, kLitAlpha, kFadeTime);
}

void TableLighter::OnTriggerExit(engine::Collider&) {
  if (_lighter) engine::tween::DOFade(*_lighter, kDimAlpha, kFadeTime);
}

ENGINE_COMPONENT(ChooseFood::Table) {
  Field("_tableType", &ChooseFood::Table::_tableType);
  Field("_onTableObject", &ChooseFood::Table::_onTableObject);
}
ENGINE_COMPONENT(ChooseFood::GirlTable) {}
ENGINE_COMPONENT(TableLighter) {}
