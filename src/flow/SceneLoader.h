#pragma once
// SceneLoader: a level scene's exits: forward to the age screen, reload, skip through a rewarded ad.
#include <functional>
#include <string>

#include "platform/core/Core.h"

class SceneLoader : public engine::Component {
 public:
  static inline const std::string SKIP_PLACEMENT_PREFIX = "skip_level_ ";

  // Handed to the ad manager as the skip offer's reward; made when the component starts.
  std::function<void()> onLoadNextScene;

  void Start() override;
  // Stops every tween, loads "age_increase" and reports the level complete; L is unchanged.
  void LoadNextScene();
  void Reload();
  // Offers a rewarded ad whose reward leaves the level; level skipped is raised at once either way.
  void SkipLevel();
  void LoadScene(int index);
};
