#pragma once
// BabyCrawl::SpawnPoint: a source of passing cars at one side of the floor. A second after it starts
// and then every `_delayToNewObject` seconds it sends a random car across: from x < 0 ten units to the
// right, otherwise (x = 0 included) ten units to the left, over `_carSpeed` seconds; the car is gone
// when it arrives.
#include <vector>

#include "levels/crawl/CarMover.h"
#include "platform/core/Core.h"

namespace BabyCrawl {

class SpawnPoint : public engine::Component {
 public:
  static constexpr float kFirstLaunch = 1.f;
  static constexpr float kCrossing = 10.f;

  // Configuration.
  std::vector<engine::Ref<CarMover>> carMovers;  // templates
  float _delayToNewObject = 2.f;
  float _carSpeed = 4.f;  // seconds one crossing takes

  // Sends one car across now; returns it (null without templates).
  CarMover* LaunchObject();

  void Start() override;

 private:
  engine::Coroutine Launches();
};

}  // namespace BabyCrawl
