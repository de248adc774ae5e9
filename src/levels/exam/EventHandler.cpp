/*
 * Gives reflection the names of the two book types.
 */
#include "levels/exam/EventHandler.h"

#include "platform/core/Reflection.h"

ENGINE_ENUM(ExamLevel::BookType) {
  Value("Right", ExamLevel::BookType::Right);
  Value("Wrong", ExamLevel::BookType::Wrong);
}
