#pragma once
// CollectableInCrowd: a group of people standing on the track (each child is one person). When the
// leader comes within 2 units the group joins the crowd as that many new followers.
#include "platform/core/Core.h"

class CrowdMaker;

class CollectableInCrowd : public engine::Component {
 public:
  static constexpr float kCollectDistance = 2.f;
  static constexpr int kGroupEffect = 5;

  int _collectableCount() const { return transform().childCount(); }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override { (void)other; }

 protected:
  engine::Ref<CrowdMaker> _playerCrowd;
};
