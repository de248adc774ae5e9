/*
 * Binds names to the sample asset's fields, among them its record list and its reference to
 * another asset.
 */
#include "platform/content/ContentSampleAsset.h"

#include "platform/core/Reflection.h"

namespace engine::content {

ENGINE_ASSET(ContentSampleAsset) {
  Field("_title", &ContentSampleAsset::_title);
  Field("_scale", &ContentSampleAsset::_scale);
  Field("_entries", &ContentSampleAsset::_entries);
  Field("_next", &ContentSampleAsset::_next);
}

}  // namespace engine::content
