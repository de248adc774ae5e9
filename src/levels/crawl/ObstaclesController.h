#pragma once
// BabyCrawl::ObstaclesController: cars placed on the floor that drive back and forth. A second after it
// starts and then every 0.5 s it picks a random car, shows it (a car hidden by a hit comes back), puts
// it at its recorded place and drives it along x to its target; when it arrives it jumps back.
#include <vector>

#include "levels/crawl/CarMover.h"
#include "platform/core/Core.h"

namespace BabyCrawl {

class ObstaclesController : public engine::Component {
 public:
  static constexpr float kFirstLaunch = 1.f;
  static constexpr float kInterval = 0.5f;

  // Configuration.
  std::vector<engine::Ref<CarMover>> _objectsToAnimate;

  const std::vector<engine::Vector3>& ObjectsStartPositions() const { return _objectsStartPositions; }

  // Drives one random placed car now; returns it (null without cars).
  CarMover* LaunchObject();

  void Start() override;

 private:
  engine::Coroutine Launches();

  std::vector<engine::Vector3> _objectsStartPositions;  // recorded when the controller starts
};

}  // namespace BabyCrawl
