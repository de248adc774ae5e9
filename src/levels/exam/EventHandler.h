#pragma once
// ExamLevel::EventHandler: the exam level's hub. Books announce a pick, gates announce each handed-in
// book, and the floor at a platform's entrance announces that the player moved on.
#include "platform/core/Event.h"

namespace engine {
class GameObject;
}

namespace ExamLevel {

enum class BookType { Right = 0, Wrong = 1 };

class EventHandler {
 public:
  EventHandler() = delete;

  static inline engine::Event<BookType, engine::GameObject*> onBookPick;  // type, book
  static inline engine::Event<BookType> onGateBook;                       // type of the handed-in book
  static inline engine::Event<> onPlatformPass;

  static void RaiseOnBookPick(BookType type, engine::GameObject* book) { onBookPick.Raise(type, book); }
  static void RaiseOnGateBook(BookType type) { onGateBook.Raise(type); }
  static void RaiseOnPlatformPass() { onPlatformPass.Raise(); }
};

}  // namespace ExamLevel
