/*
 * Runs the counter as a loop driven by callbacks. A customer's walk ends by showing the order, a
 * pick puts a copy of the food in the hand, and a serve judges the tray and starts a delay, after
 * which the next customer is called. _missionOrder is the index of both the customer and the
 * order, so the two lists must run in the same sequence. _awaitingServe is raised on arrival and
 * lowered by the serve, which keeps each order to one verdict.
 */
#include "levels/food/JobLevelController.h"

#include "common/CheckAnimator.h"
#include "common/PickEventHandler.h"
#include "levels/common/LevelActors.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;

namespace ChooseFood {

void JobLevelController::Start() {
  // The base start empties the tray and finds the effects container, so it runs before the first
  // customer sets off.
  ServingController::Start();
  WalkAgent(0, kCounterX, true);
}

engine::GameObject* JobLevelController::Agent(int index) const {
  if (index < 0 || index >= static_cast<int>(_agents.size())) return nullptr;
  return _agents[static_cast<std::size_t>(index)].get();
}

engine::Animator* JobLevelController::AgentAnimator(int index) const {
  engine::GameObject* agent = Agent(index);
  return agent ? agent->GetComponentInChildren<engine::Animator>() : nullptr;
}

void JobLevelController::SetAgentRun(int index, bool run) const {
  engine::Animator* a = AgentAnimator(index);
  if (CheckAnimator::HasParameter(AnimatorParameter::Run, a)) a->SetBool(AnimatorParameter::Run, run);
}

void JobLevelController::WalkAgent(int index, float x, bool arrives) {
  engine::GameObject* agent = Agent(index);
  if (!agent) return;
  SetAgentRun(index, true);
  engine::Ref<JobLevelController> self(this);
  tw::DOMoveX(agent->transform(), x, kWalkTime).OnComplete([self, arrives] {
    if (!self) return;
    // Whoever is current when a walk ends stops and faces the counter.
    const int current = self->_missionOrder;
    if (engine::GameObject* now = self->Agent(current)) {
      self->SetAgentRun(current, false);
      tw::DORotate(now->transform(), {0, 0, 0}, kTurnTime);
    }
    // The leaving and the arriving customer walk for the same time, and both callbacks see the new
    // _missionOrder. Only the arriving walk may show the order and reopen serving.
    if (arrives) self->CreateFoodDialog();
  });
}

void JobLevelController::CreateFoodDialog() {
  // With three agents this holds when the third arrives at _missionOrder 2. The result from the
  // score comes later and is then ignored, because the base lets only the first one out.
  if (_missionOrder + 1 == static_cast<int>(_agents.size())) EndLevel(true);
  ShowOrder(false);
  _awaitingServe = true;
}

int JobLevelController::SpriteIndex(ObjectCollectType kind) const {
  switch (kind) {
    case ObjectCollectType::Cake:
    case ObjectCollectType::Phone: return 0;
    case ObjectCollectType::Strawberry:
    case ObjectCollectType::SoccerBall: return 1;
    case ObjectCollectType::Coffee:
    case ObjectCollectType::HeadPhones: return 2;
    case ObjectCollectType::IceCream: return 3;
    // An index of -1 makes the sprite lookup return null for kinds this level does not sell.
    default: return -1;
  }
}

void JobLevelController::OnTable(engine::GameObject* food, ObjectCollectType kind) {
  if (_foodOnTray.size() == 1) DropCarried(_handPivots);
  if (!food) return;
  // A copy goes into the hand, so the picked object itself stays where it is.
  engine::GameObject* copy = engine::Instantiate(*food, food->transform().position(), food->transform().rotation());
  if (!copy) return;
  copy->SetActive(true);
  engine::Transform& t = copy->transform();
  t.SetLocalScale({1, 1, 1});
  for (const engine::Ref<engine::Transform>& hand : _handPivots) {
    if (!hand || !hand->gameObject().activeInHierarchy()) continue;
    // If several hands are active, each plays the effect but the last one ends up as the parent.
    // The jump to local zero below therefore ends in that hand.
    t.SetParent(hand.get());
    LevelActors::PlayEffect(effectsContainer, 0, hand->position());
  }
  engine::Ref<JobLevelController> self(this);
  tw::DOLocalJump(t, {0, 0, 0}, 1.f, 1, kPickJumpTime).OnComplete([self, kind] {
    if (!self) return;
    LevelActors::SetBool(self->_playerAnimators, AnimatorParameter::Run, false);
    LevelActors::SetBool(self->_playerAnimators, AnimatorParameter::Carry, true);
    // The item counts only when its jump has landed, so a serve before that finds nothing of it on
    // the tray.
    self->_foodOnTray.push_back(kind);
  });
  ++_foodOrder;
}

void JobLevelController::OnFoodCheck() {
  LevelActors::SetBool(_playerAnimators, AnimatorParameter::Carry, false);
  if (_foodOnTray.empty() || !_awaitingServe || _missionOrder >= OrderCount()) return;
  _awaitingServe = false;

  // Judged first, while the tray is still filled and _missionOrder still points at this customer.
  const bool right = MatchesOrder(_foodOnTray, OrderItems(_missionOrder));
  SendToTable(_handPivots, true, kServeJumpTime);
  FadeOutBubbles();
  engine::Animator* customer = AgentAnimator(_missionOrder);
  const char* reaction = right ? "Clap" : "Sad";
  if (right) {
    _progress += kRightScore;
    PickEventHandler::RaiseOnPickObject(ObjectType::Right, kRightScore);
  }
  if (CheckAnimator::HasParameter(reaction, customer)) customer->SetTrigger(reaction);
  engine::Debug::Log("job score " + std::to_string(_progress));
  _foodOrder = 0;
  _foodOnTray.clear();
  engine::Ref<JobLevelController> self(this);
  tw::DelayedCall(kClearDelay, [self] {
    if (self) self->NextCustomer();
  }).SetTarget(this);
}

void JobLevelController::NextCustomer() {
  // The order matters: the served customer has to leave before the index moves on. With
  // _missionOrder at 1, customer 1 walks to -5 and then customer 2 walks to 0.
  WalkAgent(_missionOrder, kGoneX, false);
  ++_missionOrder;
  if (_missionOrder < OrderCount()) {
    WalkAgent(_missionOrder, kCounterX, true);
    ScaleFoodOnTable();
    return;
  }
  // The comparison is strict, so a score equal to the mark loses.
  EndLevel(_progress > kPassMark);
}

}  // namespace ChooseFood

ENGINE_COMPONENT(ChooseFood::JobLevelController) {
  Base<ChooseFood::ServingController>();
  Field("_agents", &ChooseFood::JobLevelController::_agents);
  Field("_handPivots", &ChooseFood::JobLevelController::_handPivots);
  Field("_playerAnimators", &ChooseFood::JobLevelController::_playerAnimators);
}
