#include "flow/CoinCounter.h"

#include "common/CoinEventHandler.h"
#include "common/ShopActivity.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

void CoinCounter::Start() {
  if (_cointCounter) _cointCounter->SetText(std::to_string(ShopActivity::GetCoinsValue()));
}

void CoinCounter::OnEnable() {
  CoinEventHandler::onUpdateCoinsCount.Subscribe(this, &CoinCounter::OnUpdateCoins);
  CoinEventHandler::onMoveCoin.Subscribe(this, &CoinCounter::OnMoveCoin);
}

void CoinCounter::OnDisable() {
  CoinEventHandler::onUpdateCoinsCount.Unsubscribe(this, &CoinCounter::OnUpdateCoins);
  CoinEventHandler::onMoveCoin.Unsubscribe(this, &CoinCounter::OnMoveCoin);
}

void CoinCounter::OnMoveCoin(Vector3 screenPosition) {
  // The template is needed for a pick to count: without it no copy flies, so no landing raises the
  // +1.
  if (!_coinTemplate) return;
  GameObject* copy = Instantiate(_coinTemplate->gameObject(), &transform());
  copy->SetActive(true);
  copy->transform().SetPosition(screenPosition);
  auto* rect = copy->GetComponent<RectTransform>();
  if (!rect) rect = copy->AddComponent<RectTransform>();
  tween::DOScale(copy->transform(), kFlyScale, kFlySeconds);
  const Vector2 pivot = _coinPivot ? _coinPivot->anchoredPosition() : Vector2{0, 0};
  Ref<GameObject> flying = copy;
  tween::DOAnchorPos(*rect, pivot, kFlySeconds).OnComplete([flying] {
    // Only the destroy depends on the copy; the +1 is raised even if the copy is already gone when
    // this runs.
    if (flying) Object::Destroy(flying.get());
    CoinEventHandler::RaiseOnUpdateCoinValue(1);
  });
}

void CoinCounter::OnUpdateCoins(int valueToUpdate) {
  if (_coinCounterImage) {
    Transform& icon = _coinCounterImage->transform();
    // A pulse lasts 0.1 s, so coins landing close together overlap; stopping the old one and
    // resetting the scale makes each pulse start from normal size.
    tween::KillTweensOf(icon);
    icon.SetLocalScale({1, 1, 1});
    // The sequence takes the icon as its target so that the kill above can find it next time.
    tween::Sequence::Create()
        .Append(tween::DOScale(icon, kPulseScale, kPulseSeconds))
        .Append(tween::DOScale(icon, 1.f, kPulseSeconds))
        .SetTarget(&icon);
  }
  // The stored balance is the truth: the label may still show the scene's placeholder.
  const int balance = ShopActivity::GetCoinsValue() + valueToUpdate;
  if (_cointCounter) _cointCounter->SetText(std::to_string(balance));
  ShopActivity::SetCoinsValue(balance);
}

ENGINE_COMPONENT(CoinCounter) {
  Field("_cointCounter", &CoinCounter::_cointCounter);
  Field("_coinPivot", &CoinCounter::_coinPivot);
  Field("_coinCounterImage", &CoinCounter::_coinCounterImage);
  Field("_coinTemplate", &CoinCounter::_coinTemplate);
}
