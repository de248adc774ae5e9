/*
 * Scores the books handed in at one gate. Gate raises the event while its hand-in flag is set,
 * OnGateBook uses that flag to pick out its own books, and each accepted one updates the label,
 * the stairs and the count. The label's text is itself the stored grade, so every step reads it
 * back before changing it.
 */
#include "levels/exam/Platform.h"

#include "levels/exam/BookManager.h"
#include "levels/exam/Gate.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

namespace ExamLevel {

std::string Platform::UpdateGrade(const engine::Text& label, int valueToUpdate) {
  const std::string& grade = label.text();
  if (grade.size() != 1 || grade[0] < 'A' || grade[0] > 'F') {
    engine::Debug::LogError("exam grade label '" + label.gameObject().name() + "' holds \"" + grade +
                            "\", not one letter A to F");
    return grade;
  }
  const char g = grade[0];
  if (g == 'A') return "A";
  // Without this stop and the one for A, the arithmetic below would leave the range: F would
  // become G.
  if (valueToUpdate < 0 && g == 'F') return "F";
  // Better grades have lower letter codes, so the value is subtracted: B with +1 gives A, and C
  // with -1 gives D, which the next line turns into F.
  char c = static_cast<char>(g - valueToUpdate);
  if (c == 'D') c = valueToUpdate > 0 ? 'C' : 'F';
  return std::string(1, c);
}

// Subscribing here lets a platform that begins disabled start listening when LevelManager enables
// it.
void Platform::OnEnable() {
  EventHandler::onGateBook.Subscribe(this, &Platform::OnGateBook);
  bookManager = engine::FindObjectOfType<BookManager>();
  for (const engine::Ref<engine::GameObject>& step : _stairs)
    if (step) step->SetActive(false);
}

void Platform::OnDisable() { EventHandler::onGateBook.Unsubscribe(this, &Platform::OnGateBook); }

void Platform::OnGateBook(ExamLevel::BookType type) {
  // Every enabled platform hears every gate; a book handed in further on is not this platform's exam.
  if (_gate && !_gate->IsHandingIn()) return;
  if (_gradeTxt) _gradeTxt->SetText(UpdateGrade(*_gradeTxt, type == BookType::Right ? 1 : -1));
  // The count before the increment is the step's index, so the first book shows step 0. With fewer
  // steps than books, the extra books still count.
  if (_totalBooksInGate < static_cast<int>(_stairs.size()))
    if (engine::GameObject* step = _stairs[static_cast<std::size_t>(_totalBooksInGate)].get()) step->SetActive(true);
  ++_totalBooksInGate;
  if (_totalBooksInGate < kBooksToOpen) return;
  engine::Debug::Log("TOTALBOOKS " + std::to_string(_totalBooksInGate));
  if (_gate) _gate->SetEnabled(false);
  for (const engine::Ref<engine::Collider>& wall : _wallColliders)
    if (wall) wall->SetEnabled(false);
  _totalBooksInGate = 0;
}

}  // namespace ExamLevel

ENGINE_COMPONENT(ExamLevel::Platform) {
  Field("_wallColliders", &ExamLevel::Platform::_wallColliders);
  Field("_gradeTxt", &ExamLevel::Platform::_gradeTxt);
  Field("_stairs", &ExamLevel::Platform::_stairs);
  Field("_gate", &ExamLevel::Platform::_gate);
}
