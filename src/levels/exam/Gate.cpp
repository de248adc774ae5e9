#include "levels/exam/Gate.h"

#include "levels/exam/BookManager.h"
#include "platform/core/Reflection.h"

namespace ExamLevel {

void Gate::Start() { bookManager = engine::FindObjectOfType<BookManager>(); }

void Gate::Update() {
  if (bookManager && bookManager->TotalActiveBooks() >= kArrowBooks) bookManager->ShowArrows(true);
}

void Gate::OnTriggerStay(engine::Collider&) {
  if (!bookManager || bookManager->TotalActiveBooks() == 0 || !_canPassBook) return;
  StartCoroutine(PassBook());
}

engine::Coroutine Gate::PassBook() {
  _canPassBook = false;
  co_await engine::WaitForSeconds{kHandInInterval};
  // Open again even when the stack emptied meanwhile (the player moved on): a gate that stayed shut
  // would take no book ever again.
  _canPassBook = true;
  if (!bookManager || bookManager->TotalActiveBooks() == 0) co_return;
  const engine::Ref<Book> top = bookManager->Books().back();
  _handingIn = true;
  EventHandler::RaiseOnGateBook(top ? top->BookType() : BookType::Right);
  _handingIn = false;
  if (bookManager) bookManager->ShowArrows(true);
}

}  // namespace ExamLevel

ENGINE_COMPONENT(ExamLevel::Gate) {}
