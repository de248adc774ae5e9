#pragma once
// ChooseFood::ServingController: what the cafe date (LevelController) and the job (JobLevelController)
// share. The player carries one item at a time (a new pick drops the old one), orders of one to three
// items show in the bubble of their size, and a serve is right when the carried kinds, sorted, equal the
// order's kinds, sorted. The two levels differ in their pictures, hands, animators and pacing.
#include <vector>

#include "common/ObjectTypes.h"
#include "platform/core/Core.h"
#include "platform/render/Animator.h"
#include "platform/render/Sprite.h"

namespace Effects {
class EffectsContainer;
}

namespace ChooseFood {

class ServingController : public engine::Component {
 public:
  static constexpr float kRightScore = 0.2f;
  static constexpr float kPassMark = 0.5f;  // the job's score must be strictly above it
  static constexpr float kFadeTime = 1.f;
  static constexpr float kDropTime = 1.f;
  static constexpr float kClearDelay = 2.f;
  static constexpr float kClearTime = 1.f;

  // Configuration.
  engine::Ref<ObjecttypeSO> levelFoods;                            // the orders, in play order
  std::vector<engine::Ref<engine::GameObject>> foodIcons;          // bubbles for 1, 2 and 3 items
  std::vector<engine::Ref<engine::Sprite>> foodSprites;            // four pictures, see SpriteIndex
  std::vector<engine::Ref<engine::Transform>> _foodOnTablePivots;  // places on the serving table

  int MissionOrder() const { return _missionOrder; }
  int FoodOrder() const { return _foodOrder; }
  float Progress() const { return _progress; }
  const std::vector<ObjectCollectType>& FoodOnTray() const { return _foodOnTray; }
  int OrderCount() const;
  // The items of order `index`; empty when there is no such order.
  std::vector<ObjectCollectType> OrderItems(int index) const;

  // The picture of a kind, or none for a kind this level has no picture of.
  engine::Ref<engine::Sprite> GetSprite(ObjectCollectType kind) const;
  // Whether the tray, sorted by kind, equals the items, sorted by kind.
  static bool MatchesOrder(std::vector<ObjectCollectType> tray, std::vector<ObjectCollectType> items);

  // Shows the current order in the bubble of its size; with fadeOthers, every bubble fades out first.
  void ShowOrder(bool fadeOthers);
  // Clears the serving table: each served item shrinks away.
  void ScaleFoodOnTable();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Index into foodSprites of a kind's picture, -1 for none.
  virtual int SpriteIndex(ObjectCollectType kind) const = 0;
  virtual void OnTable(engine::GameObject* food, ObjectCollectType kind) = 0;
  virtual void OnFoodCheck() = 0;

  // Every bubble fades out.
  void FadeOutBubbles();
  // The level's end is reported once: a second touch of the serving table, or a score decision after
  // an early finish, must not report it again.
  void EndLevel(bool won);
  bool LevelEnded() const { return _levelEnded; }
  // The one carried item leaves the hand: it hops to the controller, shrinks and stays in the scene.
  void DropCarried(const std::vector<engine::Ref<engine::Transform>>& hands);
  // The held items go to the free places on the serving table, in hand order.
  void SendToTable(const std::vector<engine::Ref<engine::Transform>>& hands, bool activeHandsOnly, float jumpTime);

  engine::Ref<Effects::EffectsContainer> effectsContainer;
  int _missionOrder = 0;
  int _foodOrder = 0;
  float _progress = 0.f;
  std::vector<ObjectCollectType> _foodOnTray;

 private:
  bool _levelEnded = false;
};

}  // namespace ChooseFood
