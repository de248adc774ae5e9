/*
 * Registers the fields of the interview records under their names; Chooser holds ChooserData
 * entries, and each of those holds two AnswerMenu records.
 */
#include "levels/answers/ChooserData.h"

#include "platform/core/Reflection.h"

ENGINE_RECORD(AnswerMenu) {
  Field("Answer", &AnswerMenu::Answer);
  Field("IsRightAnswer", &AnswerMenu::IsRightAnswer);
  Field("ObjectToCreate", &AnswerMenu::ObjectToCreate);
}

ENGINE_RECORD(ChooserData) {
  Field("ActorQuestion", &ChooserData::ActorQuestion);
  Field("FirstAnswer", &ChooserData::FirstAnswer);
  Field("SecondAnswer", &ChooserData::SecondAnswer);
}

ENGINE_ASSET(Chooser) { Field("choosers", &Chooser::choosers); }
