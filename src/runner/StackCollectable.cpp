/*
 * Turns a ball's contacts and its passing of the finish into PickEventHandler events; it keeps no
 * line itself. A touch by a controller or another ball raises the stack event. Once its z is
 * beyond the FinishLevel's, Update raises the remove event and then the finish event, and
 * _inFinish shuts off both paths from then on.
 */
#include "runner/StackCollectable.h"

#include "common/PickEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "runner/BaseTypeController.h"
#include "runner/FinishLevel.h"

void StackCollectable::Start() {
  _rigidBody = GetComponent<engine::Rigidbody>();
  _renderer = GetComponent<engine::Renderer>();
  _finishLevel = engine::FindObjectOfType<FinishLevel>();
}

void StackCollectable::OnEnable() { PickEventHandler::onHandWrite.Subscribe(this, &StackCollectable::OnHandWrite); }

void StackCollectable::OnDisable() { PickEventHandler::onHandWrite.Unsubscribe(this, &StackCollectable::OnHandWrite); }

void StackCollectable::OnTriggerEnter(engine::Collider& other) {
  // Removed by an obstacle or a goal, or on its way into a finish goal, the ball joins nothing again.
  if (destroyPending() || _inFinish) return;
  const engine::GameObject& touched = other.gameObject();
  if (!touched.GetComponent<BaseTypeController>() && !touched.GetComponent<StackCollectable>()) return;
  PickEventHandler::RaiseOnStack(&transform());
  gameObject().SetLayer(kBallLayer);
}

void StackCollectable::Update() {
  if (_inFinish || !_finishLevel) return;
  if (transform().position().z <= _finishLevel->transform().position().z) return;
  // Set before the events go out, so a listener that asks InFinish() already gets true and a later
  // touch cannot put the ball back.
  _inFinish = true;
  PickEventHandler::RaiseOnRemove(&transform());
  PickEventHandler::RaiseOnFinishLevel(&transform());
}

void StackCollectable::OnHandWrite(engine::Transform* written) {
  // The event reaches each enabled ball; only the one written on shows its children.
  if (written != &transform()) return;
  for (int i = 0; i < transform().childCount(); ++i) transform().GetChild(i)->gameObject().SetActive(true);
}

ENGINE_COMPONENT(StackCollectable) { Field("_valueToUpdate", &StackCollectable::_valueToUpdate); }
