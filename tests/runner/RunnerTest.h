#pragma once
// The fixture of the runner tests: a character animator with the parameters the controllers send, and
// listeners on the static hubs that leave them as they found them.
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "EngineTest.h"
#include "common/EffectsContainer.h"
#include "common/VibrationManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "runner/CrowdMaker.h"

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
    controller_->_parameters = {
        {"Run", P::Bool}, {"Carry", P::Bool}, {"Win", P::Trigger}, {"Fail", P::Trigger}, {"Smash", P::Trigger}};
  }

  // An animator playing the character controller, on the object or a child of it.
  engine::Animator* AnimatorOn(engine::GameObject* go) {
    auto* a = Add<engine::Animator>(go);
    a->_controller = controller_.get();
    return a;
  }

  // A material that lives as long as the test.
  engine::Material* NewMaterial(const std::string& name) {
    materials_.push_back(std::make_unique<engine::Material>());
    materials_.back()->SetName(name);
    return materials_.back().get();
  }

  // An effect that plays only when asked (not on waking).
  engine::ParticleSystem* QuietEffect(engine::Transform* parent, const std::string& name = "fx") {
    engine::GameObject* go = Make(name, parent);
    go->SetActive(false);
    auto* p = Add<engine::ParticleSystem>(go);
    p->_playOnAwake = false;
    go->SetActive(true);
    return p;
  }

  // The scene's effects container with `count` effects (index i is effects[i]).
  Effects::EffectsContainer* MakeEffects(int count = 6) {
    engine::GameObject* go = Make("effects");
    effects.clear();
    auto* container = Add<Effects::EffectsContainer>(go);
    for (int i = 0; i < count; ++i) {
      engine::ParticleSystem* p = QuietEffect(&go->transform(), "effect" + std::to_string(i));
      effects.push_back(p);
      container->_effects.emplace_back(p);
    }
    return container;
  }

  // Haptic pulses need the scene's vibration manager.
  void MakeVibration() { Add<VibrationManager>(Make("vibration")); }

  // A template (asleep, outside every scene, as a prefab is) built by `fill`.
  template <class F>
  engine::GameObject* Template(const std::string& name, F&& fill) {
    if (!templates_) templates_ = engine().CreateDetachedScene("templates");
    engine::GameObject* t = nullptr;
    engine().BuildInto(templates_, [&] {
      t = engine::GameObject::Create(name);
      fill(*t);
    });
    return t;
  }

  // A follower template with an animator and a solid collider.
  engine::GameObject* FollowerTemplate(const std::string& name = "follower") {
    return Template(name, [&](engine::GameObject& t) {
      AnimatorOn(&t);
      Add<engine::SphereCollider>(&t)->radius = 0.15f;
    });
  }

  // A crowd leader at `at`, moved by a kinematic body, with `followers` made from the template.
  // `beforeStart` adds what the leader carries beside the crowd (a GateCrosser, a controller).
  CrowdMaker* MakeCrowd(engine::Vector3 at, int followers, engine::GameObject* crowdTemplate = nullptr,
                        const std::function<void(engine::GameObject&)>& beforeStart = {}) {
    leader = Make("leader", nullptr, at);
    auto* rb = Add<engine::Rigidbody>(leader);
    rb->isKinematic = true;
    rb->useGravity = false;
    Add<engine::BoxCollider>(leader)->size = {0.5f, 1.f, 0.5f};
    auto* crowd = Add<CrowdMaker>(leader);
    crowd->_crowdTemplate = crowdTemplate ? crowdTemplate : FollowerTemplate();
    crowd->_startCrowdCount = followers;
    if (beforeStart) beforeStart(*leader);
    Step();  // Start builds the slots and the start crowd
    return crowd;
  }

  std::unique_ptr<engine::AnimatorController> controller_;
  std::vector<std::unique_ptr<engine::Material>> materials_;
  std::vector<engine::ParticleSystem*> effects;
  engine::GameObject* leader = nullptr;

 private:
  engine::SceneData* templates_ = nullptr;
};

}  // namespace runnertest
