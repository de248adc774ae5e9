#pragma once
// ContentSampleAsset: the data asset of the sample content; it holds records and may refer to
// another sample asset. Not game code.
#include <string>
#include <vector>

#include "platform/content/ContentSampleRecord.h"
#include "platform/core/Asset.h"

namespace engine::content {

class ContentSampleAsset : public Asset {
 public:
  std::string _title;
  float _scale = 1.f;
  std::vector<ContentSampleRecord> _entries;
  Ref<ContentSampleAsset> _next;
};

}  // namespace engine::content
