#include "runner/Enemies.h"

#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "runner/CrowdMaker.h"

void Enemies::OnTriggerEnter(engine::Collider& other) {
  // The enemy goes at the end of the frame; a second contact before then must not cost a second follower.
  if (_activated) return;
  CrowdMaker* crowd = other.transform().root()->gameObject().GetComponent<CrowdMaker>();
  if (!crowd) return;
  _activated = true;
  crowd->RemoveFromCrowd(&other.gameObject());
  engine::Object::Destroy(&gameObject());
}

ENGINE_COMPONENT(Enemies) {}
