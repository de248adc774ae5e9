#pragma once
// PickEventHandler: the hub through which anything picked, caught, stacked or unstacked is announced.
// onPickObject drives the level's progress slider; the others serve the ball line, the cyber runner's
// signs and the catch-up level.
#include "platform/core/Event.h"

namespace engine {
class Transform;
}

enum class ObjectType { Right = 0, Wrong = 1 };

class PickEventHandler {
 public:
  PickEventHandler() = delete;

  static inline engine::Event<> onPickEnemy;
  static inline engine::Event<ObjectType, float> onPickObject;                    // objectType, valueToUpdate
  static inline engine::Event<bool> onChooseSide;                                 // pickSide
  static inline engine::Event<engine::Transform*, ObjectType> onCreatePlusMinus;  // transform, isRight
  static inline engine::Event<engine::Transform*> onAddToStack;                   // collectable
  static inline engine::Event<engine::Transform*> onRemoveFromStack;              // collectable
  static inline engine::Event<engine::Transform*> onHandWrite;                    // transform
  static inline engine::Event<engine::Transform*> onFinishLevel;                  // collectable

  static void RaiseOnPickEnemy() { onPickEnemy.Raise(); }
  static void RaiseOnPickObject(ObjectType objectType, float valueToUpdate) {
    onPickObject.Raise(objectType, valueToUpdate);
  }
  static void RaiseOnPickSide(bool pickSide) { onChooseSide.Raise(pickSide); }
  static void RaiseOnCreatePlusMinus(engine::Transform* transform, ObjectType isRight) {
    onCreatePlusMinus.Raise(transform, isRight);
  }
  static void RaiseOnStack(engine::Transform* transform) { onAddToStack.Raise(transform); }
  static void RaiseOnRemove(engine::Transform* transform) { onRemoveFromStack.Raise(transform); }
  static void RaiseOnHandWrite(engine::Transform* transform) { onHandWrite.Raise(transform); }
  static void RaiseOnFinishLevel(engine::Transform* transform) { onFinishLevel.Raise(transform); }
};
