#pragma once
// The localization terms of the question-and-answer levels. Question and bubble numbers are 1-based and
// written without leading zeros ("lesson_10", never "lesson_010").
#include <string>
#include <string_view>

namespace AnswerTerms {

// The three interview scenes: the active scene's name chooses the questions and the closing line.
inline constexpr std::string_view BOSS_INTERVIEW = "boss_interview";
inline constexpr std::string_view DATE_CAFE = "date_cafe";
inline constexpr std::string_view LESSON_TEACHER = "lesson_teacher";

inline constexpr const char* YES_BTN = "yes_btn";
inline constexpr const char* NO_BTN = "no_btn";

// "actor_<question>_<bubble>", from 0-based indices.
inline std::string Actor(int question, int bubble) {
  return "actor_" + std::to_string(question + 1) + "_" + std::to_string(bubble + 1);
}
// "answer_<question>_1" or "answer_<question>_2"; `button` is 0 or 1.
inline std::string Answer(int question, int button) {
  return "answer_" + std::to_string(question + 1) + "_" + std::to_string(button + 1);
}

// The interview question of a scene, or empty when the scene has no interview texts.
inline std::string InterviewQuestion(std::string_view scene, int question) {
  const std::string number = std::to_string(question + 1);
  if (scene == BOSS_INTERVIEW) return "job_question_" + number;
  if (scene == DATE_CAFE) return "lover_" + number;
  if (scene == LESSON_TEACHER) return "lesson_" + number;
  return {};
}
// The closing line of a lost interview, or empty for other scenes.
inline std::string InterviewFinish(std::string_view scene) {
  if (scene == BOSS_INTERVIEW) return "boss_finish";
  if (scene == DATE_CAFE) return "date_cafe_finish";
  if (scene == LESSON_TEACHER) return "lesson_finish";
  return {};
}

}  // namespace AnswerTerms
