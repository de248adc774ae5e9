/*
 * Turns the first trigger contact into one pick event and destroys the whole game object; the flag
 * is set before raising, so a repeated contact does nothing.
 */
#include "levels/wedding/just_married/Collectable.h"

#include "platform/core/Reflection.h"

namespace JustMarried {

void Collectable::OnTriggerEnter(engine::Collider&) {
  if (_isPicked) return;
  _isPicked = true;
  EventHandler::RaiseOnPickItem(objectType == ObjectType::Right);
  engine::Object::Destroy(&gameObject());
}

}  // namespace JustMarried

ENGINE_ENUM(JustMarried::ObjectType) {
  Value("Right", JustMarried::ObjectType::Right);
  Value("Wrong", JustMarried::ObjectType::Wrong);
}

ENGINE_COMPONENT(JustMarried::Collectable) { Field("objectType", &JustMarried::Collectable::objectType); }
