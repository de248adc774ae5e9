// Answer gates (job_sleep): each gate shows a sum above it and an answer on each side; the person
// works the sum out and runs through the right answer. The level ends at the finish line whatever
// the answers: it cannot be lost.
#include <charconv>
#include <sstream>

#include "app/bot/PolicyRegistry.h"
#include "app/bot/policies/RunnerSteering.h"

namespace bot {
namespace {

// "a + b", "a - b", "a * b" (also "x" or "×" for times); none for anything else.
std::optional<int> Solve(const std::string& question) {
  std::istringstream in(question);
  int a = 0, b = 0;
  std::string op;
  if (!(in >> a >> op >> b)) return std::nullopt;
  if (op == "+") return a + b;
  if (op == "-") return a - b;
  if (op == "*" || op == "x" || op == "\u00d7") return a * b;
  return std::nullopt;
}

class MathGatePolicy final : public Policy {
 public:
  static constexpr float kLookAhead = 12.f;

  void Act(BotContext& bot) override {
    const auto player = bot.ExpectObject("Player");
    if (!player) return;
    float target = 0.f;
    float nearest = kLookAhead;
    for (const SeenObject& gate : bot.screen().FindObjects("MathGate")) {
      const float dz = gate.world.z - player->world.z;
      if (dz < 0.5f || dz >= nearest) continue;
      const auto answer = Solve(LabelOf(gate, "Question").value_or(""));
      if (!answer) {
        bot.Fail("the gate's sum '" + LabelOf(gate, "Question").value_or("") + "' is not one a person can work out");
        return;
      }
      nearest = dz;
      const bool left = NumberIn(LabelOf(gate, "LeftAnswer").value_or("")) == answer;
      target = left ? ChildX(gate, "LeftAnswer").value_or(-1.5f) : ChildX(gate, "RightAnswer").value_or(1.5f);
    }
    steering_.SteerTo(bot, *player, target);
  }

 private:
  RunnerSteering steering_;
};

}  // namespace

BOT_SCENE_POLICY(MathGatePolicy, "job_sleep");

}  // namespace bot
