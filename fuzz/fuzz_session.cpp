// A session file (lifegame replay, diff): the header, the inputs by frame, the digests, the end.
#include "FuzzSupport.h"
#include "app/replay/Session.h"

namespace {
namespace fs = std::filesystem;
}  // namespace

// Oracles: a refused session is a SessionError naming the file, and the file stays byte-identical;
// a session that reads has its end, frames that never go back and an embedded save that decodes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  const std::string bytes = fuzz::Text(data, size);
  const fs::path file = fuzz::ScratchFile("session.jsonl", bytes);
  app::Session session;
  try {
    session = app::ReadSession(file.string());
  } catch (const app::SessionError& e) {
    fuzz::Check(std::string(e.what()).rfind(file.string(), 0) == 0,
                std::string("the error does not name the file: ") + e.what());
    fuzz::Check(fuzz::ReadBytes(file) == bytes, "a refused session was changed");
    return 0;
  }
  fuzz::Check(session.end.has_value(), "a session read without its end line");
  for (std::size_t i = 1; i < session.events.size(); ++i)
    fuzz::Check(session.events[i].frame >= session.events[i - 1].frame, "a session read with its frames going back");
  try {
    session.SaveFiles();
    session.Host();
  } catch (const std::exception& e) {
    fuzz::Fail(std::string("a session that reads has a header that does not: ") + e.what());
  }
  return 0;
}
