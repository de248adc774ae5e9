// The question-and-answer levels: a question shows in a speech bubble, and one tap on one of two
// buttons answers it. The bot answers each question once, when its bubble has come in with a text it
// has not answered yet (a tap while the answered question scales out would reach no listener anyway).
//
// The baby's answers cannot be lost: the baby says whatever a seeded choice picks. The interview
// scenes ask questions whose right answer is yes, as a person reading them would tell, so the aim win
// answers yes and the aim lose answers no. The lesson cannot be lost (the teacher only advises more
// study), so there the aim lose answers no and still wins. An interview's ad coin, where there is one,
// is tapped or left once, when it is first seen.
#include <optional>
#include <string>

#include "app/bot/PolicyRegistry.h"
#include "app/bot/policies/AdCoin.h"

namespace bot {
namespace {

// Between two questions the bubble is away for a few seconds; this long without one, it is not coming.
constexpr double kBubblePatience = 20.0;

// Whether the bubble shows; fails the run once it has been away for too long.
bool BubbleShown(BotContext& bot, std::string_view bubble, std::optional<double>& lastSeen) {
  const double now = bot.sceneGameTime();
  if (!lastSeen) lastSeen = now;
  if (bot.screen().IsShown(bubble)) {
    lastSeen = now;
    return true;
  }
  if (now - *lastSeen > kBubblePatience)
    bot.Fail("looked for the question bubble '" + std::string(bubble) + "' for " +
             std::to_string(int(kBubblePatience)) + " s of game time and it did not come");
  return false;
}

class BabyAnswersPolicy final : public Policy {
 public:
  static constexpr std::string_view kBubble = "MomBubble";
  static constexpr std::string_view kFirst = "AnswerFirst";
  static constexpr std::string_view kSecond = "AnswerSecond";

  void Act(BotContext& bot) override {
    if (!BubbleShown(bot, kBubble, lastSeen_)) return;  // between two questions
    const std::string question = bot.screen().TextOf(kBubble);
    if (question == answered_) return;
    if (!choice_) choice_ = bot.Decide("answer with the first button", 0.5);
    if (bot.Tap(*choice_ ? kFirst : kSecond)) {
      answered_ = question;
      choice_.reset();
    }
  }

 private:
  std::string answered_;
  std::optional<bool> choice_;
  std::optional<double> lastSeen_;
};

template <bool kCanLose>
class InterviewPolicy final : public Policy {
 public:
  static constexpr std::string_view kBubble = "QuestionBubble";
  static constexpr std::string_view kYes = "AnswerYes";
  static constexpr std::string_view kNo = "AnswerNo";

  bool CanLose() const override { return kCanLose; }
  void Act(BotContext& bot) override {
    if (coin_.MaybeTap(bot)) return;
    if (!BubbleShown(bot, kBubble, lastSeen_)) return;
    const std::string question = bot.screen().TextOf(kBubble);
    if (question == answered_) return;
    if (bot.Tap(bot.aim() == Aim::Win ? kYes : kNo)) answered_ = question;
  }

 private:
  std::string answered_;
  std::optional<double> lastSeen_;
  AdCoin coin_;
};

using InterviewToLosePolicy = InterviewPolicy<true>;
using LessonPolicy = InterviewPolicy<false>;

}  // namespace

BOT_SCENE_POLICY(BabyAnswersPolicy, "02_Baby's_Answers");
BOT_SCENE_POLICY(InterviewToLosePolicy, "boss_interview", "date_cafe");
BOT_SCENE_POLICY(LessonPolicy, "lesson_teacher");

}  // namespace bot
