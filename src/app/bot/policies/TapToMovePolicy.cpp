/*
 * Holds the screen until the character stands still at the line, or keeps the finger off to lose
 * against a timer. With no timer found in the first three seconds, a losing bot walks like a
 * winning one.
 */
#include "app/bot/policies/TapToMovePolicy.h"

#include "app/bot/PolicyRegistry.h"

namespace bot {

void TapToMovePolicy::Act(BotContext& bot) {
  Actions& input = bot.input();
  hasTimer_ = hasTimer_ || bot.screen().IsShown(kTimer);
  if (bot.aim() == Aim::Lose) {
    if (hasTimer_ || bot.sceneGameTime() < kTimerLookSeconds) {
      if (input.pointerHeld()) input.PointerUp();
      return;
    }
    if (!notedNoTimer_) {
      notedNoTimer_ = true;
      bot.Note("no timer on the screen: this level cannot be lost, so walk to the line");
    }
  }
  const auto player = bot.ExpectObject(kPlayer);
  const auto finish = bot.ExpectObject(kFinishLine);
  if (!player || !finish) return;
  // Near the line, let go once the character has stopped: the game ends the walk at the line.
  const bool stopped = lastPosition_ && engine::Distance(*lastPosition_, player->world) < 1e-4f;
  lastPosition_ = player->world;
  // Both tests are needed: a character that stands still far from the line still has to be walked.
  if (engine::Distance(player->world, finish->world) < kArrived && stopped) {
    if (input.pointerHeld()) input.PointerUp();
    return;
  }
  if (!input.pointerHeld()) input.PointerDown(Actions::kScreenCentre);
}

BOT_SCENE_POLICY(TapToMovePolicy, "mobile_watch");

}  // namespace bot
