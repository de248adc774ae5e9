/*
 * Takes a snapshot of where each configured car stands, then keeps sending random ones out from
 * those recorded places. The two vectors run parallel by index, so Start fills the positions
 * before it starts the launch coroutine.
 */
#include "levels/crawl/ObstaclesController.h"

#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"

namespace BabyCrawl {

void ObstaclesController::Start() {
  _objectsStartPositions.clear();
  // An empty slot still gets a position; leaving it out would shift the later ones onto the wrong
  // cars.
  for (const engine::Ref<CarMover>& car : _objectsToAnimate)
    _objectsStartPositions.push_back(car ? car->transform().position() : engine::Vector3{0, 0, 0});
  StartCoroutine(Launches());
}

engine::Coroutine ObstaclesController::Launches() {
  co_await engine::WaitForSeconds{kFirstLaunch};
  for (;;) {
    LaunchObject();
    co_await engine::WaitForSeconds{kInterval};
  }
}

CarMover* ObstaclesController::LaunchObject() {
  // Before Start has recorded the positions the smaller size is 0, so an early call launches
  // nothing.
  const int count = static_cast<int>(std::min(_objectsToAnimate.size(), _objectsStartPositions.size()));
  if (count == 0) return nullptr;
  const std::size_t i = static_cast<std::size_t>(engine::Random::Range(0, count));
  CarMover* car = _objectsToAnimate[i].get();
  if (!car) return nullptr;
  const engine::Vector3 home = _objectsStartPositions[i];
  engine::Transform& t = car->transform();
  // A car picked again while it drives starts over: its old drive must not pull it along too.
  engine::tween::KillTweensOf(t);
  car->gameObject().SetActive(true);
  t.SetPosition(home);
  // The callback runs later, so it checks that the car still exists.
  engine::Ref<engine::Transform> ref(&t);
  engine::tween::DOMoveX(t, car->TargetXPos(), car->TimeToMove()).OnComplete([ref, home] {
    if (ref) ref->SetPosition(home);
  });
  return car;
}

}  // namespace BabyCrawl

ENGINE_COMPONENT(BabyCrawl::ObstaclesController) {
  Field("_objectsToAnimate", &BabyCrawl::ObstaclesController::_objectsToAnimate);
}
