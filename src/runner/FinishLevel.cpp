/*
 * Each finished ball arrives through the onFinishLevel event, takes the next index and is tweened
 * to just above the goal GoalFor gives for it. The running index is the sole state carried between
 * balls.
 */
#include "runner/FinishLevel.h"

#include "common/PickEventHandler.h"
#include "platform/content/ContentRules.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"

using namespace engine;

// Indices 0 to 7 map to themselves; then 8 gives 7, 9 gives 6 and 10 gives 7 again. The index must
// not be negative.
int FinishLevel::GoalFor(int ballIndex) {
  if (ballIndex < kGoals) return ballIndex;
  return ballIndex % 2 == 1 ? 6 : 7;
}

void FinishLevel::OnEnable() { PickEventHandler::onFinishLevel.Subscribe(this, &FinishLevel::OnFinishLevel); }
void FinishLevel::OnDisable() { PickEventHandler::onFinishLevel.Unsubscribe(this, &FinishLevel::OnFinishLevel); }

void FinishLevel::OnFinishLevel(Transform* collectable) {
  const int goal = GoalFor(_currentIndex);
  // Advances before the checks, so a missing ball or goal still uses up its turn.
  ++_currentIndex;
  if (!collectable || goal >= static_cast<int>(_finalSoccerGoals.size())) return;
  const Ref<Transform>& target = _finalSoccerGoals[static_cast<std::size_t>(goal)];
  if (!target) return;
  tween::DOMove(*collectable, target->position() + Vector3{0.f, kRaise, 0.f}, kMoveSeconds);
}

// GoalFor can return up to 7, and OnFinishLevel silently skips a goal that is not there, so a
// short list is reported here.
ENGINE_CONTENT_RULE(EightSoccerGoals) {
  return engine::content::ForEachComponent<FinishLevel>(roots, [](const FinishLevel& finish) {
    const int have = static_cast<int>(finish._finalSoccerGoals.size());
    if (have >= FinishLevel::kGoals) return std::string();
    return Str("FinishLevel '", finish.name(), "': ", have, " goals in _finalSoccerGoals; the balls need ",
               FinishLevel::kGoals);
  });
}

ENGINE_COMPONENT(FinishLevel) {
  Field("_finalSoccerGoals", &FinishLevel::_finalSoccerGoals);
  Field("_currentIndex", &FinishLevel::_currentIndex);
}
