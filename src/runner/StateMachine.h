#pragma once
// State and StateMachine: a small state framework for a walking character. A state gets Enter when it
// becomes current and Exit when it is left; the machine only switches, the owner calls the updates.
class StateMachine;
class WalkingCharacter;

class State {
 public:
  State(WalkingCharacter* player, StateMachine* stateMachine) : player(player), stateMachine(stateMachine) {}
  virtual ~State() = default;

  virtual void Enter() {}
  virtual void HandleInput() {}
  virtual void LogicUpdate() {}
  virtual void PhysicsUpdate() {}
  virtual void Exit() {}

 protected:
  WalkingCharacter* player;
  StateMachine* stateMachine;
};

class StateMachine {
 public:
  State* CurrentState() const { return _currentState; }
  void SetCurrentState(State* state) { _currentState = state; }

  void Initialize(State* startingState) {
    _currentState = startingState;
    if (_currentState) _currentState->Enter();
  }
  void ChangeState(State* newState) {
    if (_currentState) _currentState->Exit();
    _currentState = newState;
    if (_currentState) _currentState->Enter();
  }

 private:
  State* _currentState = nullptr;
};
