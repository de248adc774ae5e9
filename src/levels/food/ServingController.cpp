/*
 * Holds what the serving levels share: reading the order list, showing an order in a bubble,
 * moving food between hands and table, and reporting the result once. While enabled it forwards
 * the pick and serve events to virtual handlers, and the subclasses decide there what a pick or a
 * verdict means. Those handlers and the helpers here work on the same state, above all
 * _missionOrder and _foodOnTray. Food is tracked by parenting: an item belongs to the hand or
 * table spot whose first child it is.
 */
#include "levels/food/ServingController.h"

#include <algorithm>

#include "common/EffectsContainer.h"
#include "common/GameEventHandler.h"
#include "common/food/EventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace tw = engine::tween;

namespace ChooseFood {

namespace {
using PickHandler = void (ServingController::*)(engine::GameObject*, ObjectCollectType);
using ServeHandler = void (ServingController::*)();
}  // namespace

void ServingController::Start() {
  _foodOnTray.clear();
  effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>();
  if (OrderCount() == 0)
    engine::Debug::LogError(gameObject().name() + ": the serving level has no orders (levelFoods " +
                            (levelFoods ? "is empty" : "is not set") + "); nothing can be served");
}

void ServingController::OnEnable() {
  // The pointers name virtual methods, so a call through them reaches the subclass's own handler.
  EventHandler::onTable.Subscribe(this, static_cast<PickHandler>(&ServingController::OnTable));
  EventHandler::onFoodCheck.Subscribe(this, static_cast<ServeHandler>(&ServingController::OnFoodCheck));
}

void ServingController::OnDisable() {
  EventHandler::onTable.Unsubscribe(this, static_cast<PickHandler>(&ServingController::OnTable));
  EventHandler::onFoodCheck.Unsubscribe(this, static_cast<ServeHandler>(&ServingController::OnFoodCheck));
}

// A missing list counts as zero orders, so the index check in OrderItems also protects its access
// to levelFoods.
int ServingController::OrderCount() const { return levelFoods ? static_cast<int>(levelFoods->ObjectTypes.size()) : 0; }

std::vector<ObjectCollectType> ServingController::OrderItems(int index) const {
  // An index past the last order gives an empty list, for which ShowOrder displays nothing.
  if (index < 0 || index >= OrderCount()) return {};
  return levelFoods->ObjectTypes[static_cast<std::size_t>(index)].ObjectTypesLevel;
}

engine::Ref<engine::Sprite> ServingController::GetSprite(ObjectCollectType kind) const {
  const int i = SpriteIndex(kind);
  if (i < 0 || i >= static_cast<int>(foodSprites.size())) return nullptr;
  return foodSprites[static_cast<std::size_t>(i)];
}

// Both lists are taken by value because they get sorted. The sequence of picks does not matter but
// the amounts do: Coffee, Cake matches Cake, Coffee, while Cake, Cake does not match a single
// Cake.
bool ServingController::MatchesOrder(std::vector<ObjectCollectType> tray, std::vector<ObjectCollectType> items) {
  std::sort(tray.begin(), tray.end());
  std::sort(items.begin(), items.end());
  return tray == items;
}

void ServingController::FadeOutBubbles() {
  for (const engine::Ref<engine::GameObject>& icon : foodIcons)
    if (icon)
      if (auto* group = icon->GetComponent<engine::CanvasGroup>()) tw::DOFade(*group, 0.f, kFadeTime);
}

void ServingController::EndLevel(bool won) {
  // The first result stands. A level may report a win early and reach its regular end later, and
  // listeners must hear only one of them.
  if (_levelEnded) return;
  _levelEnded = true;
  if (won)
    GameEventHandler::RaiseOnLevelFinish();
  else
    GameEventHandler::RaiseOnLevelFailed();
}

void ServingController::ShowOrder(bool fadeOthers) {
  if (fadeOthers) FadeOutBubbles();
  const std::vector<ObjectCollectType> items = OrderItems(_missionOrder);
  const std::size_t n = items.size();
  // The bubble is chosen by the number of items: an order of two uses foodIcons[1]. Orders that
  // are empty, longer than three or without a bubble show nothing, though the fade-out above has
  // already begun.
  if (n < 1 || n > 3 || n > foodIcons.size() || !foodIcons[n - 1]) return;
  engine::GameObject& icon = *foodIcons[n - 1];
  icon.SetActive(true);
  if (auto* group = icon.GetComponent<engine::CanvasGroup>()) {
    tw::KillTweensOf(*group);  // the fade-out just started must not fight the fade-in
    // Starting from zero makes the bubble fade in visibly even when the previous order used the
    // same one.
    group->SetAlpha(0.f);
    tw::DOFade(*group, 1.f, kFadeTime);
  }
  for (std::size_t k = 0; k < n; ++k) {
    // A bubble with fewer children than the order has items shows only the first ones.
    if (static_cast<int>(k) >= icon.transform().childCount()) break;
    if (auto* image = icon.transform().GetChild(static_cast<int>(k))->GetComponent<engine::Image>())
      image->SetSprite(GetSprite(items[k]));
  }
}

void ServingController::DropCarried(const std::vector<engine::Ref<engine::Transform>>& hands) {
  for (const engine::Ref<engine::Transform>& hand : hands) {
    if (!hand || !hand->gameObject().activeInHierarchy() || hand->childCount() == 0) continue;
    engine::Transform& item = *hand->GetChild(0);
    tw::DOJump(item, transform().position(), 1.f, 1, kDropTime);
    tw::DOScale(item, 0.f, kDropTime);
    // Detaching frees the hand at once, so the next item attached becomes its first child and is
    // the one served later.
    item.SetParent(nullptr);
  }
  _foodOrder = 0;
  _foodOnTray.clear();
}

void ServingController::SendToTable(const std::vector<engine::Ref<engine::Transform>>& hands, bool activeHandsOnly,
                                    float jumpTime) {
  // Advances only when an item is sent, so empty hands leave no gap: if only the second hand holds
  // food, it goes to the first spot.
  std::size_t place = 0;
  for (const engine::Ref<engine::Transform>& hand : hands) {
    if (!hand || hand->childCount() == 0) continue;
    if (activeHandsOnly && !hand->gameObject().activeInHierarchy()) continue;
    // Running out of spots, or meeting an unset one, ends the loop and leaves the remaining items
    // in their hands.
    if (place >= _foodOnTablePivots.size() || !_foodOnTablePivots[place]) break;
    engine::Transform& item = *hand->GetChild(0);
    engine::Transform& spot = *_foodOnTablePivots[place++];
    // A pick jump still running would pull the item towards its parent's origin while the serving
    // jump moves it to the spot.
    tw::KillTweensOf(item);
    // The later clearing finds the item as a child of this spot.
    item.SetParent(&spot);
    tw::DOJump(item, spot.position(), 1.f, 1, jumpTime);
  }
}

void ServingController::ScaleFoodOnTable() {
  for (const engine::Ref<engine::Transform>& spot : _foodOnTablePivots) {
    if (!spot || spot->childCount() == 0) continue;
    engine::Transform& item = *spot->GetChild(0);
    // The item may be destroyed while it shrinks, so the callback holds a reference it can test.
    // Destroying waits for the end of the tween to keep the shrinking visible.
    engine::Ref<engine::GameObject> gone(&item.gameObject());
    tw::DOScale(item, 0.f, kClearTime).OnComplete([gone] {
      if (gone) engine::Object::Destroy(gone.get());
    });
  }
}

}  // namespace ChooseFood

ENGINE_COMPONENT(ChooseFood::ServingController) {
  Field("levelFoods", &ChooseFood::ServingController::levelFoods);
  Field("foodIcons", &ChooseFood::ServingController::foodIcons);
  Field("foodSprites", &ChooseFood::ServingController::foodSprites);
  Field("_foodOnTablePivots", &ChooseFood::ServingController::_foodOnTablePivots);
}
