#pragma once
// The fixture of the school, wedding and kiss level tests: an animator controller with every parameter
// these levels send, an effects container whose effects report where they played, a main camera, and
// the hub recorders of the runner tests.
#include <memory>
#include <string>
#include <vector>

#include "../runner/RunnerTest.h"
#include "EngineTest.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "runner/EffectsContainer.h"

namespace minilevels {

using runnertest::Heard;

class MiniLevelsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    using P = engine::AnimatorControllerParameterType;
    controller_ = std::make_unique<engine::AnimatorController>();
    controller_->_parameters = {{"Run", P::Bool},       {"KissLoop", P::Bool}, {"Victory", P::Trigger},
                                {"Excited", P::Trigger}, {"Win", P::Trigger},   {"Fail", P::Trigger},
                                {"Kiss", P::Trigger},    {"Smash", P::Trigger}, {"Draw", P::Trigger}};
  }

  engine::Animator* AnimatorOn(engine::GameObject* go) {
    auto* a = Add<engine::Animator>(go);
    a->_controller = controller_.get();
    return a;
  }

  // The scene's effects container with `count` effects that do not play on their own.
  Effects::EffectsContainer* Effects(int count) {
    engine::GameObject* go = Make("Effects");
    auto* container = Add<Effects::EffectsContainer>(go);
    for (int i = 0; i < count; ++i) {
      auto* effect = Add<engine::ParticleSystem>(Make("Effect" + std::to_string(i), &go->transform()));
      effect->_playOnAwake = false;
      effects.push_back(effect);
      basePlays.push_back(effect->playCount());  // it played once on being added
      container->_effects.emplace_back(effect);
    }
    return container;
  }
  int Plays(int effect) const {
    const auto i = static_cast<std::size_t>(effect);
    return effects[i]->playCount() - basePlays[i];
  }
  engine::Vector3 Where(int effect) const { return effects[static_cast<std::size_t>(effect)]->transform().position(); }

  engine::GameObject* MainCamera(engine::Vector3 at = {0, 6, -8}) {
    engine::GameObject* go = Make("Main Camera", nullptr, at);
    go->SetTag(engine::Camera::kMainCameraTag);
    Add<engine::Camera>(go);
    return go;
  }

  // A trigger or solid box collider on its own object, to pass to contact hooks.
  engine::BoxCollider* Box(const std::string& name, engine::Vector3 at = {0, 0, 0}) {
    return Add<engine::BoxCollider>(Make(name, nullptr, at));
  }

  std::unique_ptr<engine::AnimatorController> controller_;
  std::vector<engine::ParticleSystem*> effects;
  std::vector<int> basePlays;
};

}  // namespace minilevels
