#include "SchemaCommand.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <system_error>

#include "platform/content/ContentSchema.h"
#include "platform/core/Engine.h"
#include "platform/text/PrintableText.h"

namespace app {

int RunSchema(const SchemaRequest& r) {
  // The defaults are read from instances of the types, which may look for the engine.
  std::unique_ptr<engine::Engine> own;
  if (!engine::Engine::TryCurrent()) own = std::make_unique<engine::Engine>();
  const std::string text = engine::content::ContentSchema(r.contentRoot).dump(1, '\t') + "\n";
  if (r.out.empty()) {
    std::cout << text;
    return 0;
  }
  // Written beside and renamed over, so an editor never reads half a schema.
  const std::filesystem::path out(r.out);
  const std::filesystem::path part = out.string() + ".part";
  std::error_code ec;
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
  {
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush()) {
      std::cerr << "lifegame schema: can't write " << engine::PrintableText(part.string()) << "\n";
      std::filesystem::remove(part, ec);
      return 1;
    }
  }
  std::filesystem::rename(part, out, ec);
  if (ec) {
    std::cerr << "lifegame schema: can't write " << engine::PrintableText(out.string()) << ": " << ec.message() << "\n";
    std::filesystem::remove(part, ec);
    return 1;
  }
  return 0;
}

}  // namespace app
