#pragma once
// ScenePlayers: the character set of a scene (entry i is the character for profile sex i). When the
// scene is built it shows the saved character, hands it to the level camera and carries the book
// holder along. In the scenes where the parents appear it shows the parent instead.
#include <vector>

#include "platform/core/Core.h"

class CameraController;

class ScenePlayers : public engine::Component {
 public:
  // Configuration.
  std::vector<engine::Ref<engine::GameObject>> _players;
  engine::Ref<CameraController> cameraController;  // may be absent: then the main camera rides along
  engine::Ref<engine::Transform> _bookCreator;     // may be absent
  bool _needParent = true;

  void Awake() override;
};
