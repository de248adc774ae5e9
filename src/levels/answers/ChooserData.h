#pragma once
// The question records of the yes/no interviews (BabyLevelControll) and the Chooser asset that lists
// one interview's questions. The baby's answers level has records of the same shape in its own
// namespace (levels/answers/BabyController.h).
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// One answer.
struct AnswerMenu {
  std::string Answer;  // the editor text; the buttons show localized terms
  bool IsRightAnswer = false;
  engine::Ref<engine::GameObject> ObjectToCreate;  // optional: a copy appears when this answer is chosen
};

// One question.
struct ChooserData {
  std::vector<std::string> ActorQuestion;  // editor texts, one per speech bubble
  ::AnswerMenu FirstAnswer;
  ::AnswerMenu SecondAnswer;
};

// The questions of one interview, in the order they are asked.
class Chooser : public engine::ScriptableObject {
 public:
  std::vector<ChooserData> choosers;
};
