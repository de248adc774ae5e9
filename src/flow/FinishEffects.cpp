/*
 * Plays a list of particle effects on the level-finished event; the subscription spans enable to
 * disable, so a finish raised while disabled plays nothing, and empty references are skipped.
 */
#include "flow/FinishEffects.h"

#include "common/GameEventHandler.h"
#include "platform/core/Reflection.h"

void FinishEffects::OnEnable() { GameEventHandler::onLevelFinished.Subscribe(this, &FinishEffects::OnLevelFinished); }
void FinishEffects::OnDisable() {
  GameEventHandler::onLevelFinished.Unsubscribe(this, &FinishEffects::OnLevelFinished);
}

void FinishEffects::OnLevelFinished() {
  for (const auto& effect : _finishEffects)
    if (effect) effect->Play();
}

ENGINE_COMPONENT(FinishEffects) { Field("_finishEffects", &FinishEffects::_finishEffects); }
