/*
 * Keeps the carried books in step with the exam events it listens to while enabled. A pick appends
 * to _books and re-parents the object to this anchor, a hand-in takes the last entry off, and a
 * platform pass empties everything. _books and _totalActiveBooks change together in each handler,
 * because the gates read both to decide whether there is a book to take.
 */
#include "levels/exam/BookManager.h"

#include "common/EffectsContainer.h"
#include "levels/common/LevelActors.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;

namespace ExamLevel {

void BookManager::Start() { effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>(); }

void BookManager::OnEnable() {
  EventHandler::onBookPick.Subscribe(this, &BookManager::ActivateBook);
  EventHandler::onGateBook.Subscribe(this, &BookManager::DeactivateBook);
  EventHandler::onPlatformPass.Subscribe(this, &BookManager::DropBooks);
}

void BookManager::OnDisable() {
  EventHandler::onBookPick.Unsubscribe(this, &BookManager::ActivateBook);
  EventHandler::onGateBook.Unsubscribe(this, &BookManager::DeactivateBook);
  EventHandler::onPlatformPass.Unsubscribe(this, &BookManager::DropBooks);
}

void BookManager::ShowArrows(bool show) const {
  for (const engine::Ref<engine::GameObject>& arrow : _arrows)
    if (arrow) arrow->SetActive(show);
}

void BookManager::ActivateBook(ExamLevel::BookType type, engine::GameObject* book) {
  Book* picked = book ? book->GetComponent<Book>() : nullptr;
  // An object without a Book component leaves the list, the count and the object itself untouched.
  if (!picked) return;
  engine::Transform& t = book->transform();
  if (type == ExamLevel::BookType::Right) LevelActors::PlayEffect(effectsContainer, 0, t.position() + engine::Vec3::up);
  _books.emplace_back(picked);
  t.SetParent(&transform());
  if (t.childCount() > 0) t.GetChild(0)->SetLocalRotation(engine::Quaternion{1, 0, 0, 0});
  t.SetLocalScale({kCarriedScale, kCarriedScale, kCarriedScale});
  t.SetLocalEulerAngles({0, -90, 0});
  // The height uses the count before it is raised: the first book lands at 0, the third at 2 * 0.1
  // = 0.2.
  tw::DOLocalJump(t, {0, static_cast<float>(_totalActiveBooks) * kStackStep, 0}, 1.f, 1, kJumpTime);
  ++_totalActiveBooks;
}

void BookManager::DeactivateBook(ExamLevel::BookType) {
  if (_totalActiveBooks <= 0 || _books.empty()) return;
  // The top book is the last picked one; naming it beats counting the anchor's children, which a
  // destroy still pending at the end of the frame would leave in place.
  engine::Ref<Book> top = _books.back();
  _books.pop_back();
  if (top) engine::Object::Destroy(&top->gameObject());
  // The count falls even when the book's object is already gone, since its entry was popped too.
  --_totalActiveBooks;
}

void BookManager::DropBooks() {
  for (const engine::Ref<Book>& book : _books)
    if (book) engine::Object::Destroy(&book->gameObject());
  _books.clear();
  _totalActiveBooks = 0;
  // The gates only ever switch the arrows on, so the pass has to hide them.
  ShowArrows(false);
}

}  // namespace ExamLevel

ENGINE_COMPONENT(ExamLevel::BookManager) { Field("_arrows", &ExamLevel::BookManager::_arrows); }
