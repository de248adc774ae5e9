#pragma once
// ExamLevel::Platform: one exam platform. Each book handed in at its own gate moves its grade letter (a
// right book up, a wrong one down) and shows one more step of its staircase; the fourth opens its walls
// and the count starts again. Later platforms start disabled and are enabled as the player reaches them.
#include <string>
#include <vector>

#include "levels/exam/EventHandler.h"
#include "levels/exam/Gate.h"
#include "platform/core/Core.h"

namespace engine {
class Collider;
class Text;
}  // namespace engine

namespace ExamLevel {

class BookManager;

class Platform : public engine::Component {
 public:
  static constexpr int kBooksToOpen = 4;

  // Configuration.
  std::vector<engine::Ref<engine::Collider>> _wallColliders;
  engine::Ref<engine::Text> _gradeTxt;  // one letter; its scene text is the starting grade
  std::vector<engine::Ref<engine::GameObject>> _stairs;
  engine::Ref<ExamLevel::Gate> _gate;

  ExamLevel::Gate* Gate() const { return _gate.get(); }
  int TotalBooksInGate() const { return _totalBooksInGate; }

  // The grade after one more book: +1 a right book, -1 a wrong one. "A" stays, "F" takes no further
  // fall, and "D" is never shown (C falls to F, E rises to C). A label that is not one letter A..F keeps
  // its text.
  static std::string UpdateGrade(const engine::Text& label, int valueToUpdate);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGateBook(ExamLevel::BookType type);

  int _totalBooksInGate = 0;
  engine::Ref<BookManager> bookManager;
};

}  // namespace ExamLevel
