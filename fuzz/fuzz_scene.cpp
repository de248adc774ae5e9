// A scene file of the content folder (JSON, comments allowed), as the game and `lifegame check` load it.
#include "ContentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzContentFile(fuzz::ContentKind::Scene, data, size);
  return 0;
}
