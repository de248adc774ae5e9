#pragma once
// AudioClip: a sound as the game sees it: a name and a length in seconds. No samples are kept;
// an AudioSource plays a clip for its length of game time.
#include "platform/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  // Configuration (asset data).
  float _length = 1.f;

  float length() const { return _length; }
};

}  // namespace engine
