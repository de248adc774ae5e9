#pragma once
// ChooseFood::JobLevelController: the job. Customers come to the counter one at a time, each with one
// order; each serve is judged, the customer walks off and the next one comes. After the last order more
// than 0.5 (three right orders) wins and less loses. The arrival of the last entry of `_agents` finishes
// the level early, so scenes list one customer more than there are orders when the score is to decide.
//
// A customer is served once: from a judged serve until the next customer's order shows, the serving
// table takes nothing, so a second touch during the walk-off pause cannot judge the same customer again
// and skip the next one. The tray empties as the order is handed over, so an item picked during that
// pause is carried on to the next customer.
#include <vector>

#include "levels/food/ServingController.h"

namespace ChooseFood {

class JobLevelController : public ServingController {
 public:
  static constexpr float kWalkTime = 1.f;
  static constexpr float kTurnTime = 0.5f;
  static constexpr float kCounterX = 0.f;
  static constexpr float kGoneX = -5.f;
  static constexpr float kPickJumpTime = 1.f;
  static constexpr float kServeJumpTime = 1.f;

  // Configuration.
  std::vector<engine::Ref<engine::GameObject>> _agents;  // the customers in order; each has an animator
  std::vector<engine::Ref<engine::Transform>> _handPivots;
  std::vector<engine::Ref<engine::Animator>> _playerAnimators;  // the carrying character

  // A customer stands at the counter with an order shown, waiting to be served.
  bool AwaitingServe() const { return _awaitingServe; }

  void Start() override;
  void CreateFoodDialog();

 protected:
  int SpriteIndex(ObjectCollectType kind) const override;
  void OnTable(engine::GameObject* food, ObjectCollectType kind) override;
  void OnFoodCheck() override;

 private:
  engine::GameObject* Agent(int index) const;
  engine::Animator* AgentAnimator(int index) const;
  void SetAgentRun(int index, bool run) const;
  // Walks a customer along x; `arrives` tells whether its order is shown when it gets there.
  void WalkAgent(int index, float x, bool arrives);
  void NextCustomer();

  bool _awaitingServe = false;
};

}  // namespace ChooseFood
