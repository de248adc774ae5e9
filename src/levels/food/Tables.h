#pragma once
// The tables of the food-serving levels. ChooseFood::Table gives one kind of food: each new contact
// announces it. ChooseFood::GirlTable is where orders are served: each new contact announces a serve.
// TableLighter brightens the highlight under a table while something stands on its trigger.
#include "common/ObjectTypes.h"
#include "platform/core/Core.h"

namespace engine {
class SpriteRenderer;
}

namespace ChooseFood {

class LevelController;

class Table : public engine::Component {
 public:
  // Configuration.
  ObjectCollectType _tableType = ObjectCollectType::Cake;
  engine::Ref<engine::GameObject> _onTableObject;  // the food shown; the player takes a copy

  void OnCollisionEnter(engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

class GirlTable : public engine::Component {
 public:
  void Start() override;
  void OnCollisionEnter(engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<ChooseFood::LevelController> levelController;  // the cafe's, when there is one
};

}  // namespace ChooseFood

class TableLighter : public engine::Component {
 public:
  static constexpr float kLitAlpha = 0.57f;
  static constexpr float kDimAlpha = 0.37f;
  static constexpr float kFadeTime = 0.3f;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Ref<engine::SpriteRenderer> _lighter;
};
