#pragma once
// The enum and record of the sample content (content/scenes/sample.json): they exist so that the
// loader, `lifegame check` and the tests have a type of every field kind to load. Not game code.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine::content {

class ContentSampleAsset;

enum class ContentSampleKind { Small, Medium, Large };

struct ContentSampleRecord {
  std::string _title;
  int _value = 0;
  Color _color;
  std::vector<float> _values;
  Ref<ContentSampleAsset> _asset;
};

}  // namespace engine::content
