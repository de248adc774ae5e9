#pragma once
// One content file (scene, prefab or data asset) read from the fuzzer's bytes, placed beside the real
// content so that its references to real prefabs and assets resolve.
#include <cstddef>
#include <cstdint>

namespace fuzz {

enum class ContentKind { Scene, Prefab, Asset };

// Loads the bytes as content/<kind>/fuzz.json. Oracles: the loader's own JSON reader gives the JSON
// library's tree or the same fault, word for word; a fault is a ContentError (any other
// exception escapes and is a crash) with a printable message, and nothing of the failed file stays:
// the scene holds no object, and loading the file again fails the same way (no half-built template
// or asset was kept). A file that loads passes the game's content rules without a crash.
void FuzzContentFile(ContentKind kind, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
