/*
 * Switches "Run" off at start, provided the object is active and its animator has that parameter.
 */
#include "flow/AgeLEvelAnimatios.h"

#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"

void AgeLEvelAnimatios::Start() {
  if (!gameObject().activeInHierarchy()) return;
  auto* animator = GetComponent<engine::Animator>();
  if (animator && animator->HasParameter("Run")) animator->SetBool("Run", false);
}

ENGINE_COMPONENT(AgeLEvelAnimatios) {}
