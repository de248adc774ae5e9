#pragma once
// ContentSchema: a JSON Schema (draft 2020-12) of the content format, made from the reflection, so
// that an editor completes and underlines content files as the loader reads them: every component
// and asset type with its fields (their types, ranges, defaults and references), the object and
// prefab instance keys, the build list and the localization tables. References to prefabs and data
// assets list the paths a content folder holds (an asset reference only the assets of its type).
//
// One schema serves every kind of file: the root tells them apart by their keys ("type": a data
// asset, "scenes": the build list, "objects": a scene, "terms": a localization table, anything else:
// a prefab). What a schema can't see (a reference to an id of the same file, a term one language
// lacks, the rules across files) is left to `lifegame check`.
#include <string>

#include "platform/content/JsonFile.h"

namespace engine::content {

// The schema of content folder `dir` (its prefab and asset paths). Needs a running engine (the
// defaults are read from instances of the types).
Json ContentSchema(const std::string& dir);

}  // namespace engine::content
