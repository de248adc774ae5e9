#pragma once
// CameraController: the level camera trails the character at an offset and, when the level finishes,
// swings to a fixed finish view. It hears level finished for its whole life, enabled or not.
#include "platform/core/Core.h"

class CameraController : public engine::Component {
 public:
  // Configuration.
  engine::Ref<engine::GameObject> _player;            // the object followed; the scene's character when created
  engine::Vector3 _cameraOffset{0, 0, 0};             // camera position relative to the followed object
  float _cameraFollowSpeed = 1.f;                     // fraction of the way per second
  engine::Ref<engine::Transform> _cameraFinishPivot;  // optional finish view
  bool _twoPlayers = false;                           // scene data only

  engine::GameObject* Player() const { return _player.get(); }
  void SetPlayer(engine::GameObject* player) { _player = player; }
  engine::Vector3 CameraOffset() const { return _cameraOffset; }
  void SetCameraOffset(engine::Vector3 offset) { _cameraOffset = offset; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnLevelFinished();
  bool subscribed_ = false;
};
