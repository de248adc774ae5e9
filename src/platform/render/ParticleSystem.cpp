/*
 * Tracks whether an effect plays by comparing game time with an end time fixed when it starts.
 * Play and Stop reach child systems by default, and enabling or disabling the component starts or
 * stops only itself.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"

namespace engine {

void ParticleSystem::PlaySelf() {
  if (!gameObject().activeInHierarchy()) return;
  playing_ = true;
  lastPlayTime_ = Time::timeAsDouble();
  // The end is fixed here: a play at 4 with duration 1.5 ends at 5.5, and later changes to
  // _duration wait for the next play.
  endTime_ = lastPlayTime_ + _duration;
  ++playCount_;
}

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) {
    PlaySelf();
    return;
  }
  // Calls PlaySelf, not Play, so a nested system is not restarted and counted again by each
  // ancestor.
  for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>()) p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren) {
  if (!withChildren) {
    playing_ = false;
    return;
  }
  for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) p->playing_ = false;
}

bool ParticleSystem::isPlaying() const {
  // The end is judged against game time, so a paused game (time scale 0) keeps its effects alive.
  return playing_ && (_loop || Time::timeAsDouble() < endTime_);
}

void ParticleSystem::OnEnable() {
  if (_playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() { playing_ = false; }

ENGINE_COMPONENT(ParticleSystem) {
  Field("_playOnAwake", &ParticleSystem::_playOnAwake);
  Field("_duration", &ParticleSystem::_duration);
  Field("_loop", &ParticleSystem::_loop);
  // Play is overloaded; the cast selects the version without arguments, which includes children.
  Method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play));
  Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop));
}

}  // namespace engine
