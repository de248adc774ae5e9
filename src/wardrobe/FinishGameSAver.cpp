/*
 * While enabled, listens for the level-finished event and then copies eight saved looks into the
 * parents' keys. The copying is static and needs no instance, so it can also be called directly.
 */
#include "wardrobe/FinishGameSAver.h"

#include "common/GameEventHandler.h"
#include "common/PlayerSaver.h"
#include "platform/core/Reflection.h"

void FinishGameSAver::OnEnable() {
  GameEventHandler::onLevelFinished.Subscribe(this, &FinishGameSAver::OnLevelFinished);
}
// Mirrors OnEnable, so a level finished while this component is disabled copies nothing.
void FinishGameSAver::OnDisable() {
  GameEventHandler::onLevelFinished.Unsubscribe(this, &FinishGameSAver::OnLevelFinished);
}

void FinishGameSAver::SaveParents() {
  using P = PlayerSaver;
  // Each pair is destination first, source second; swapping them would overwrite the current looks
  // with the parents'.
  const std::pair<const std::string&, const std::string&> copies[] = {{P::PARENT_SEX, P::SEX},
                                                                      {P::PARENT_EYE, P::EYE_COLOR},
                                                                      {P::PARENT_HAIR, P::HAIR_COLOR},
                                                                      {P::PARENT_SKIN, P::SKIN_COLOR},
                                                                      {P::PARENT_PAIR_SEX, P::PAIR_SEX},
                                                                      {P::PARENT_PAIR_EYE, P::PAIR_EYE_COLOR},
                                                                      {P::PARENT_PAIR_HAIR, P::PAIR_HAIR_COLOR},
                                                                      {P::PARENT_PAIR_SKIN, P::PAIR_SKIN_COLOR}};
  // A source never stored is written as 0, so afterwards the parents' key exists. Code that tests
  // HasKey, such as PairLoader and Appearance::StoredIndex, then treats it as a real choice. The
  // source keys stay unchanged.
  for (const auto& [parent, current] : copies) P::SetProperty(parent, P::GetProperty(current));
}

ENGINE_COMPONENT(FinishGameSAver) {}
