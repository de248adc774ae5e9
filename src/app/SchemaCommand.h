#pragma once
// `lifegame schema [--out FILE] [--content DIR]`: the JSON Schema of the content format, for editors.
#include <string>

namespace app {

struct SchemaRequest {
  std::string out;                      // empty: standard output
  std::string contentRoot = "content";  // whose prefab and asset paths the schema lists
};

// Returns the exit code: 0 when written, 1 when the file can't be written.
int RunSchema(const SchemaRequest& request);

}  // namespace app
