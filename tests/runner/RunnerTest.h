#pragma once
// The fixture of the runner tests: a character animator with the parameters the controllers send, and
// listeners on the static hubs that leave them as they found them.
#include <memory>
#include <tuple>
#include <vector>

#include "EngineTest.h"
#include "platform/render/Animator.h"

namespace runnertest {

// Records every raise of a hub event while it lives.
template <class... A>
class Heard {
 public:
  explicit Heard(engine::Event<A...>& event) : event_(event) {
    event_.Subscribe(this, &event_, [this](A... a) { calls.emplace_back(a...); });
  }
  ~Heard() { event_.Unsubscribe(this, &event_); }
  Heard(const Heard&) = delete;
  Heard& operator=(const Heard&) = delete;

  int count() const { return static_cast<int>(calls.size()); }
  std::vector<std::tuple<A...>> calls;

 private:
  engine::Event<A...>& event_;
};

class RunnerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    using P = engine::AnimatorControllerParameterType;
    controller_ = std::make_unique<engine::AnimatorController>();
    controller_->_parameters = {{"Run", P::Bool},      {"Carry", P::Bool}, {"Win", P::Trigger},
                                {"Fail", P::Trigger}, {"Smash", P::Trigger}};
  }

  // An animator playing the character controller, on the object or a child of it.
  engine::Animator* AnimatorOn(engine::GameObject* go) {
    auto* a = Add<engine::Animator>(go);
    a->_controller = controller_.get();
    return a;
  }

  std::unique_ptr<engine::AnimatorController> controller_;
};

}  // namespace runnertest
