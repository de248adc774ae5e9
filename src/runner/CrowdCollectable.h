#pragma once
// CrowdCollectable: a group of followers for the small crowd form; it joins the walking character's
// CrowdManager when the character comes within 2 units.
#include "platform/core/Core.h"

class CrowdManager;
class WalkingCharacter;

class CrowdCollectable : public engine::Component {
 public:
  int spermatoz() const { return transform().childCount(); }
  CrowdManager* playerCrowd() const;

  void Start() override;
  void Update() override;

 private:
  engine::Ref<WalkingCharacter> _player;
};
