#pragma once
// ExamLevel::Gate: the hand-in zone of one platform. While the player stands in it with books, it takes
// the top book every 0.1 s. Its per-frame check shows the guidance arrows once four books are carried;
// switching the component off stops only that check, not the hand-ins.
#include "platform/core/Core.h"

namespace ExamLevel {

class BookManager;

class Gate : public engine::Component {
 public:
  static constexpr float kHandInInterval = 0.1f;
  static constexpr int kArrowBooks = 4;

  // True while this gate announces a handed-in book, so that only its own platform counts it.
  bool IsHandingIn() const { return _handingIn; }
  bool CanPassBook() const { return _canPassBook; }

  void Start() override;
  void Update() override;
  void OnTriggerStay(engine::Collider& other) override;

 private:
  engine::Coroutine PassBook();

  engine::Ref<BookManager> bookManager;
  bool _canPassBook = true;
  bool _handingIn = false;
};

}  // namespace ExamLevel
