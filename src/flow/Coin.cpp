#include "flow/Coin.h"

#include "common/CoinEventHandler.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "runner/BaseTypeController.h"
#include "settings/SoundManager.h"

using namespace engine;

namespace {
// The stack ball lives with the pick-ups; it is known here by its registered name only.
constexpr const char* kStackBallType = "StackCollectable";

// Compares registered type names, so a renamed stack ball type must be renamed in the constant
// above too.
bool HasComponentNamed(const GameObject& go, const char* typeName) {
  for (const auto& c : go.components())
    if (const TypeInfo* info = TypeRegistry::FindFor(*c); info && info->name == typeName) return true;
  return false;
}
}  // namespace

bool Coin::CanPick(const GameObject& picker) {
  return picker.GetComponent<BaseTypeController>() || HasComponentNamed(picker, kStackBallType);
}

void Coin::Start() {
  _collider = GetComponent<Collider>();
  _effect = GetComponentInChildren<ParticleSystem>(true);
}

void Coin::OnTriggerEnter(Collider& other) {
  if (_picked || !CanPick(other.gameObject())) return;
  _picked = true;
  if (_collider) _collider->SetEnabled(false);
  if (_effect) {
    // Detached first, because a child would be destroyed together with the coin.
    _effect->transform().SetParent(nullptr, true);
    _effect->gameObject().SetActive(true);
    _effect->Play();
  }
  if (SoundManager::I) SoundManager::I->PlaySound(SoundType::Coin);
  const Camera* camera = Camera::main();
  const Vector3 position = transform().position();
  // Without a main camera the world position is sent unprojected.
  CoinEventHandler::RaiseOnMoveCoin(camera ? camera->WorldToScreenPoint(position) : position);
  Destroy(&gameObject());
  SetEnabled(false);
}

ENGINE_COMPONENT(Coin) {}
