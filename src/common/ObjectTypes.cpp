/*
 * Registers the collectable kinds and the mission lists with reflection.
 */
#include "common/ObjectTypes.h"

#include "platform/core/Reflection.h"

ENGINE_ENUM(ObjectCollectType) {
  Value("Cake", ObjectCollectType::Cake);
  Value("Strawberry", ObjectCollectType::Strawberry);
  Value("Coffee", ObjectCollectType::Coffee);
  Value("IceCream", ObjectCollectType::IceCream);
  Value("Phone", ObjectCollectType::Phone);
  Value("SoccerBall", ObjectCollectType::SoccerBall);
  Value("HeadPhones", ObjectCollectType::HeadPhones);
  Value("Milk", ObjectCollectType::Milk);
  Value("Bear", ObjectCollectType::Bear);
  Value("Banana", ObjectCollectType::Banana);
}

ENGINE_RECORD(ObjectTypes) { Field("ObjectTypesLevel", &ObjectTypes::ObjectTypesLevel); }

// Two levels of lists: the asset holds one ObjectTypes record per mission, and each record holds
// that mission's kinds in ObjectTypesLevel.
ENGINE_ASSET(ObjecttypeSO) { Field("ObjectTypes", &ObjecttypeSO::ObjectTypes); }
