// Ball levels (school_football, soccer): balls lying on the track join the line that rolls in front of
// the character. To win, the person steers onto the lying balls and keeps the line clear of the ball
// eaters, so that every goal gets its balls; to lose, the person keeps away from the balls and reaches
// the first goal with an empty line. A lying ball is told from one of the line by its height: the
// line rolls lower, on the ground.
#include <cmath>

#include "app/bot/PolicyRegistry.h"
#include "app/bot/policies/RunnerSteering.h"
#include "platform/render/Shape.h"

namespace bot {
namespace {

class BallLinePolicy final : public Policy {
 public:
  static constexpr float kLookAhead = 12.f;
  static constexpr float kLyingHeight = 0.25f;
  static constexpr float kTrackEdge = 2.3f;
  static constexpr float kClearance = 0.8f;

  bool CanLose() const override { return true; }

  void Act(BotContext& bot) override {
    const auto player = bot.ExpectObject("Player");
    if (!player) return;
    steering_.SteerTo(bot, *player, bot.aim() == Aim::Lose ? AwayFromBalls(bot, *player) : Target(bot, *player));
  }

 private:
  static bool Lying(const SeenObject& ball) { return std::fabs(ball.world.y - kLyingHeight) < 0.02f; }

  float Target(BotContext& bot, const SeenObject& player) {
    const float z = player.world.z;
    float x = player.world.x;
    float nearest = kLookAhead;
    for (const SeenObject& ball : bot.screen().FindObjects("Ball")) {
      const float dz = ball.world.z - z;
      if (!Lying(ball) || dz < 0.f || dz >= nearest) continue;
      nearest = dz;
      x = ball.world.x;
    }
    // The line runs ahead of the character: keep its whole length clear of an eater coming up.
    for (const SeenObject& eater : bot.screen().FindObjects("BallEater")) {
      const float dz = eater.world.z - z;
      if (dz < -0.5f || dz > kLookAhead) continue;
      const auto* shape = eater.object->GetComponent<engine::Shape>();
      const float half = shape ? shape->size().x * 0.5f : 1.5f;
      if (std::fabs(x - eater.world.x) >= half + kClearance) continue;
      x = eater.world.x > 0.f ? eater.world.x - half - kClearance : eater.world.x + half + kClearance;
    }
    return std::clamp(x, -kTrackEdge, kTrackEdge);
  }

  // The edge of the track with the most room between it and the balls lying ahead, chosen once: a
  // person who means to miss the balls does not cross the track through them.
  float AwayFromBalls(BotContext& bot, const SeenObject& player) {
    if (edge_) return *edge_;
    float minX = 0.f, maxX = 0.f;
    for (const SeenObject& ball : bot.screen().FindObjects("Ball")) {
      if (!Lying(ball) || ball.world.z < player.world.z) continue;
      minX = std::min(minX, ball.world.x);
      maxX = std::max(maxX, ball.world.x);
    }
    edge_ = kTrackEdge + 0.15f - maxX >= minX + kTrackEdge + 0.15f ? kTrackEdge + 0.15f : -kTrackEdge - 0.15f;
    return *edge_;
  }

  std::optional<float> edge_;
  RunnerSteering steering_;
};

}  // namespace

BOT_SCENE_POLICY(BallLinePolicy, "school_football", "soccer");

}  // namespace bot
