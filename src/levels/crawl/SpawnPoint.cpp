/*
 * Copies a random template at the spawn point, sends the copy off on an x tween and leaves its
 * removal to the tween's completion. The coroutine started in Start only repeats LaunchObject,
 * which can also be called on its own.
 */
#include "levels/crawl/SpawnPoint.h"

#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"

namespace BabyCrawl {

void SpawnPoint::Start() { StartCoroutine(Launches()); }

engine::Coroutine SpawnPoint::Launches() {
  co_await engine::WaitForSeconds{kFirstLaunch};
  for (;;) {
    LaunchObject();
    if (_delayToNewObject <= 0.f) co_return;  // no interval: a single car, as a repeat of zero gives
    co_await engine::WaitForSeconds{_delayToNewObject};
  }
}

CarMover* SpawnPoint::LaunchObject() {
  if (carMovers.empty()) return nullptr;
  const CarMover* pick =
      carMovers[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(carMovers.size())))].get();
  // An empty slot costs only this turn; the coroutine tries again after its delay.
  if (!pick) return nullptr;
  engine::Transform& t = transform();
  CarMover* car = engine::Instantiate(*pick, t.position(), t.rotation(), &t);
  if (!car) return nullptr;
  const float x = t.position().x;
  // The side decides the direction: x = -4 drives to 6, x = 4 drives to -6.
  const float targetX = x < 0.f ? x + kCrossing : x - kCrossing;
  engine::Ref<engine::GameObject> arrived(&car->gameObject());
  engine::tween::DOMoveX(car->transform(), targetX, _carSpeed).OnComplete([arrived] {
    if (arrived) engine::Object::Destroy(arrived.get());
  });
  return car;
}

}  // namespace BabyCrawl

ENGINE_COMPONENT(BabyCrawl::SpawnPoint) {
  Field("carMovers", &BabyCrawl::SpawnPoint::carMovers);
  Field("_delayToNewObject", &BabyCrawl::SpawnPoint::_delayToNewObject);
  Field("_carSpeed", &BabyCrawl::SpawnPoint::_carSpeed);
}
