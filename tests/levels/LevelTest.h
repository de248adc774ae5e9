#pragma once
// The fixture of the mini-level tests: one animator controller with every parameter these levels send,
// hub recorders (shared with the runner tests), the scene's effects (SceneEffects), and a sound manager
// whose source tells what played.
#include <memory>
#include <string>
#include <vector>

#include "../runner/RunnerTest.h"
#include "EngineTest.h"
#include "SceneEffects.h"
#include "platform/render/Animator.h"
#include "platform/render/AudioClip.h"
#include "platform/render/AudioSource.h"
#include "settings/SoundManager.h"

namespace leveltest {

using runnertest::Heard;

class LevelTest : public testsupport::EngineTest, protected SceneEffects {
 protected:
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    using P = engine::AnimatorControllerParameterType;
    controller_ = std::make_unique<engine::AnimatorController>();
    controller_->_parameters = {
        {"Run", P::Bool},    {"Carry", P::Bool},  {"Talk", P::Trigger}, {"Answer", P::Trigger},  {"Clap", P::Trigger},
        {"Sad", P::Trigger}, {"Win", P::Trigger}, {"Fail", P::Trigger}, {"Victory", P::Trigger}, {"Smash", P::Trigger}};
  }

  // An animator that knows every parameter of the mini-levels.
  engine::Animator* AnimatorOn(engine::GameObject* go) {
    auto* a = Add<engine::Animator>(go);
    a->_controller = controller_.get();
    return a;
  }
  engine::Animator* Actor(const std::string& name) { return AnimatorOn(Make(name)); }

  // A sound manager with only the right-answer clip; its source shows what was played.
  engine::AudioSource* Sounds() {
    rightAnswerClip_ = std::make_unique<engine::AudioClip>();
    engine::GameObject* go = Make("Sounds");
    engine::AudioSource* source = Add<engine::AudioSource>(go);
    source->_playOnAwake = false;
    Add<SoundManager>(go)->_rightAnswer = rightAnswerClip_.get();
    return source;
  }
  engine::AudioClip* rightAnswerClip() const { return rightAnswerClip_.get(); }

  std::unique_ptr<engine::AnimatorController> controller_;
  std::unique_ptr<engine::AudioClip> rightAnswerClip_;
};

}  // namespace leveltest
