#pragma once
// The fixture of the school, wedding and kiss level tests: an animator controller with every parameter
// these levels send, the scene's effects (SceneEffects), a main camera, and the hub recorders of the
// runner tests.
#include <memory>
#include <string>
#include <vector>

#include "../runner/RunnerTest.h"
#include "EngineTest.h"
#include "SceneEffects.h"
#include "common/EffectsContainer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace minilevels {

using runnertest::Heard;

class MiniLevelsTest : public testsupport::EngineTest, protected leveltest::SceneEffects {
 protected:
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    using P = engine::AnimatorControllerParameterType;
    controller_ = std::make_unique<engine::AnimatorController>();
    controller_->_parameters = {{"Run", P::Bool},        {"KissLoop", P::Bool}, {"Victory", P::Trigger},
                                {"Excited", P::Trigger}, {"Win", P::Trigger},   {"Fail", P::Trigger},
                                {"Kiss", P::Trigger},    {"Smash", P::Trigger}, {"Draw", P::Trigger}};
  }

  engine::Animator* AnimatorOn(engine::GameObject* go) {
    auto* a = Add<engine::Animator>(go);
    a->_controller = controller_.get();
    return a;
  }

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
};

}  // namespace minilevels
