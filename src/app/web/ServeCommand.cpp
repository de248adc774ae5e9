#include "app/web/ServeCommand.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/replay/Session.h"
#include "app/web/WebGame.h"
#include "app/web/WebServer.h"
#include "platform/text/PrintableText.h"

namespace app {
namespace fs = std::filesystem;

namespace {

// A folder of its own under the system's temporary folder, removed with what is in it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "lifegame-serve-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      throw HostError("cannot make a folder for the session under " + fs::temp_directory_path().string());
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

std::string DefaultWebRoot() {
#ifdef LIFEGAME_WEB_DIR
  return LIFEGAME_WEB_DIR;
#else
  return "web";
#endif
}

int RunServe(const ServeRequest& r) {
  using engine::PrintableText;
  if (r.port < 0 || r.port > 65535) {
    std::cerr << "serve: the port is 0 (any free one) to 65535\n";
    return 2;
  }
  if (!IsCountryCode(r.country)) {
    std::cerr << "serve: --country must be a two-letter country code such as US, got '" << PrintableText(r.country)
              << "'\n";
    return 2;
  }
  const std::string webRoot = r.webRoot.empty() ? DefaultWebRoot() : r.webRoot;
  if (!fs::exists(fs::path(webRoot) / "index.html") ||
      !fs::exists(fs::path(webRoot) / "node_modules" / "three" / "build" / "three.module.js")) {
    std::cerr << "serve: the page is not set up in " << PrintableText(webRoot)
              << " (index.html and node_modules/three are needed: run scripts/setup.sh)\n";
    return 1;
  }

  // SIGINT and SIGTERM are taken by one thread: every other thread starts with them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A tab that goes away mid-write must not end the process.
  std::signal(SIGPIPE, SIG_IGN);

  // The first write of the save that failed, if one did; read once the game has closed.
  std::string saveFault;
  try {
    web::WebGameOptions o;
    o.host.contentRoot = r.contentRoot;
    o.host.saveDir = r.saveDir;
    o.host.outputFolder = r.outputFolder;
    o.host.seed = r.seed ? r.seed
                         : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    o.host.fillRate = r.fillRate;
    o.host.country = r.country;
    // The game holds the save's lock (a second process on it is refused) and writes it as it closes.
    o.host.command = "serve";
    o.host.onSaveFault = [&saveFault](const std::string& why) {
      if (saveFault.empty()) saveFault = why;
    };
    o.startScene = r.scene;
    // The session is recorded from before the game opens the save, always: the page's Record button
    // downloads it. Without --record DIR it lives in a folder of its own that goes when the server does.
    std::optional<TemporaryFolder> scratch;  // declared first: it goes after the writer
    std::optional<SessionWriter> recording;
    std::string recordDir = r.recordDir;
    if (recordDir.empty()) recordDir = scratch.emplace().path().string();
    {
      // One file per serve: an earlier session of the same seed is kept.
      std::string file = (fs::path(recordDir) / ("session-" + std::to_string(o.host.seed) + ".jsonl")).string();
      for (int n = 2; fs::exists(file); ++n)
        file = (fs::path(recordDir) / ("session-" + std::to_string(o.host.seed) + "-" + std::to_string(n) + ".jsonl"))
                   .string();
      recording.emplace(file, o.host, "serve");
      o.recorder = &*recording;
      o.sessionSnapshot = [&recording](GameHost& host) { return recording->Snapshot(host); };
      if (!scratch) std::cout << "lifegame serve: recording the session to " << PrintableText(file) << std::endl;
    }
    auto game = std::make_unique<web::WebGame>(o);
    auto server = std::make_unique<web::WebServer>(*game, webRoot);
    const int port = server->Bind(r.port);
    if (port < 0) {
      std::cerr << "serve: cannot listen on 127.0.0.1:" << r.port << " (is another server on it?)\n";
      return 1;
    }
    std::cout << "lifegame serve: http://127.0.0.1:" << port << "/ (save " << PrintableText(r.saveDir)
              << "; Ctrl-C stops)" << std::endl;
    game->Start();
    std::atomic<bool> listened{false};
    std::thread stopper([&] {
      int sig = 0;
      sigwait(&stopSignals, &sig);
      if (listened) return;
      game->Stop();
      server->Stop();
      // The server ends within moments; a second signal meanwhile is not ignored: it ends the
      // process at once, with the save as the game last wrote it.
      sigwait(&stopSignals, &sig);
      if (listened) return;
      std::cerr << "serve: stopped at once by a second signal; the save is as last written\n";
      std::_Exit(128 + sig);
    });
    server->Listen();
    // Listen also returns when the socket fails: the stopper is woken as a signal would.
    listened = true;
    game->Stop();
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    if (recording) recording->Finish(game->host(), "");
    const std::int64_t frame = game->frame();
    server.reset();
    game.reset();  // the last write of the save
    if (!saveFault.empty()) {
      std::cerr << "serve: stopped at frame " << frame << "; the save " << PrintableText(r.saveDir)
                << " could not be written: " << PrintableText(saveFault) << "\n";
      return 1;
    }
    std::cout << "lifegame serve: stopped at frame " << frame << "; the save is written" << std::endl;
  } catch (const HostError& e) {
    std::cerr << "serve: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace app
