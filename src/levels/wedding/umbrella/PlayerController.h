#pragma once
// UmbrellaLevel::PlayerController: the umbrella the player holds over the couple. A thing it catches is
// gone and the next one is sent; a thing that arrives plays the arrival effect and the next is sent.
// At the end the couple under it plays its finish animation (a kiss) and the umbrella goes; on a loss
// they are sad.
#include <string>
#include <vector>

#include "common/PickEventHandler.h"
#include "platform/core/Core.h"

namespace engine {
class Animator;
}
namespace Effects {
class EffectsContainer;
}

namespace UmbrellaLevel {

class PlayerController : public engine::Component {
 public:
  static constexpr int kArrivalEffect = 0;
  static constexpr int kCatchEffect = 1;

  // Configuration.
  std::vector<engine::Ref<engine::Animator>> _playerAC;  // the characters under the umbrella
  std::string _finishTrigger = "Kiss";
  bool _setBool = false;  // send _finishTrigger as a bool set to true

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void OnPickObject(::ObjectType type, float value);
  void OnLevelFinished();
  void OnLevelFailed();

  engine::Ref<Effects::EffectsContainer> _effectsContainer;
};

}  // namespace UmbrellaLevel
