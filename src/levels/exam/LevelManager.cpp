/*
 * Links the entrance floors to the platform list through the event hub: PlatformCollider raises
 * the pass, and LevelManager counts it and enables the platform at that index. Neither holds a
 * reference to the other.
 */
#include "levels/exam/LevelManager.h"

#include "levels/common/LevelActors.h"
#include "levels/exam/EventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace ExamLevel {

void LevelManager::OnEnable() { EventHandler::onPlatformPass.Subscribe(this, &LevelManager::OnPlatformPass); }

void LevelManager::OnDisable() { EventHandler::onPlatformPass.Unsubscribe(this, &LevelManager::OnPlatformPass); }

void LevelManager::OnPlatformPass() {
  // Counting starts at 0 for the first platform, so the first pass enables index 1. Past the end
  // of the list the count still grows but enables nothing.
  ++_currentPlatform;
  if (_currentPlatform < static_cast<int>(platforms.size()))
    if (Platform* next = platforms[static_cast<std::size_t>(_currentPlatform)].get()) next->SetEnabled(true);
}

void PlatformCollider::OnTriggerEnter(engine::Collider& other) {
  if (LevelActors::IsPlayerBody(other)) EventHandler::RaiseOnPlatformPass();
}

void PlatformCollider::OnCollisionEnter(engine::Collision& collision) {
  if (collision.collider && LevelActors::IsPlayerBody(*collision.collider)) EventHandler::RaiseOnPlatformPass();
}

}  // namespace ExamLevel

ENGINE_COMPONENT(ExamLevel::LevelManager) { Field("platforms", &ExamLevel::LevelManager::platforms); }
ENGINE_COMPONENT(ExamLevel::PlatformCollider) {}
