#pragma once
// ExamLevel::BookManager: the stack of books the player carries; its object is the stack's anchor on
// the character. A picked book jumps onto the top (0.1 apart), a gate takes the top one, and moving on
// to the next platform loses whatever is still carried.
#include <vector>

#include "levels/exam/Book.h"
#include "platform/core/Core.h"

namespace Effects {
class EffectsContainer;
}

namespace ExamLevel {

class BookManager : public engine::Component {
 public:
  static constexpr float kStackStep = 0.1f;
  static constexpr float kJumpTime = 0.5f;
  static constexpr float kCarriedScale = 0.5f;

  // Configuration.
  std::vector<engine::Ref<engine::GameObject>> _arrows;  // guidance towards the gate

  const std::vector<engine::Ref<engine::GameObject>>& Arrows() const { return _arrows; }
  int TotalActiveBooks() const { return _totalActiveBooks; }
  // The carried books in pick order: the last one is the top of the stack.
  const std::vector<engine::Ref<Book>>& Books() const { return _books; }
  void ShowArrows(bool show) const;

  void ActivateBook(ExamLevel::BookType type, engine::GameObject* book);
  void DeactivateBook(ExamLevel::BookType type);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void DropBooks();

  int _totalActiveBooks = 0;
  std::vector<engine::Ref<Book>> _books;
  engine::Ref<Effects::EffectsContainer> effectsContainer;
};

}  // namespace ExamLevel
