// lifegame: the command-line program around the game (autoplay, the browser player, check content,
// inspect saves).
#include <CLI/CLI.hpp>

#include <iostream>

#include "AutoplayCommand.h"
#include "CheckCommand.h"
#include "CommitTrace.h"
#include "PrefsCommand.h"
#include "buildinfo/BuildInfo.h"
#include "replay/ReplayCommand.h"
#include "web/ServeCommand.h"

int main(int argc, char** argv) {
  app::InstallCommitTraceFromEnvironment();
  CLI::App cli{"lifegame: the game logic of a 3D life game, with its tools"};
  cli.require_subcommand(1);
  cli.set_version_flag("--version", app::ProgramIdentity(), "print the version and the commit it was built from");

  app::AutoplayRequest autoplay;
  app::AutoplayOptions& ao = autoplay.options;
  std::string only;
  CLI::App* autoplayCmd = cli.add_subcommand("autoplay", "let the bot play the game headless, from the save on");
  autoplayCmd->add_option("--levels", ao.levels, "levels to play (a level counts when the age screen's next button is pressed)")
      ->capture_default_str();
  autoplayCmd->add_option("--seed", ao.seed, "seed of the game, the services and the bot's choices")->capture_default_str();
  autoplayCmd->add_option("--save", ao.saveDir, "save folder (the life goes on from it)")->capture_default_str();
  autoplayCmd->add_option("--out", ao.outputFolder, "output folder: analytics.jsonl, log.txt, report.json")->capture_default_str();
  autoplayCmd->add_option("--content", ao.contentRoot, "content folder")->capture_default_str();
  autoplayCmd->add_option("--fill-rate", ao.fillRate, "chance that an ad load fills, 0 to 1")->capture_default_str();
  autoplayCmd->add_flag("--watch-ads", ao.watchAds, "watch ads to the end (else close them early: no reward)");
  autoplayCmd->add_option("--country", ao.country, "country of the ad revenue table")->capture_default_str();
  autoplayCmd->add_option("--only", only, "load this scene straight away and play it once");
  autoplayCmd->add_option("--aim", autoplay.aim, "win, or lose to walk the losing paths")->capture_default_str();
  autoplayCmd->add_option("--offer-chance", ao.offerChance, "chance that the bot takes an offer, 0 to 1")->capture_default_str();
  autoplayCmd->add_flag("--stop-at-missing", ao.stopAtMissingScene,
                        "end cleanly when the game asks for a scene the build list lacks");
  autoplayCmd->add_flag("--quiet", autoplay.quiet, "no progress bar and no table, only the summary");
  autoplayCmd->add_option("--record", ao.recordFile, "write the run's session (every input) to this file");

  app::ReplayOptions replay;
  CLI::App* replayCmd = cli.add_subcommand("replay", "play a session headless and check it against its digests");
  replayCmd->add_option("FILE", replay.sessionFile, "session file")->required();
  replayCmd->add_option("--out", replay.outputFolder, "output folder: analytics.jsonl, log.txt, report.json, save/")->capture_default_str();
  replayCmd->add_option("--save", replay.saveDir, "play on this save folder (empty, or the session's start save) instead of <out>/save");
  replayCmd->add_option("--content", replay.contentRoot, "content folder")->capture_default_str();
  replayCmd->add_flag("--update", replay.update, "play it whole and write the session again with this build's digests");
  replayCmd->add_flag("--force", replay.force, "play a session of another program or content anyway");

  app::DiffOptions diff;
  CLI::App* diffCmd = cli.add_subcommand("diff", "compare the analytics of two run folders or session files");
  diffCmd->add_option("A", diff.a, "run folder, analytics.jsonl or session file")->required();
  diffCmd->add_option("B", diff.b, "run folder, analytics.jsonl or session file")->required();
  diffCmd->add_option("--ignore", diff.ignore, "leave out SERVICE or SERVICE:CALL (repeatable)");
  diffCmd->add_flag("--time", diff.time, "compare frame and time too");
  diffCmd->add_option("--content", diff.contentRoot, "content folder (to play session files)")->capture_default_str();

  std::string checkDir = "content";
  CLI::App* check = cli.add_subcommand("check", "validate every scene, prefab and asset of a content folder");
  check->add_option("DIR", checkDir, "content folder")->capture_default_str();

  app::PrefsRequest prefs;
  CLI::App* prefsCmd = cli.add_subcommand("prefs", "inspect or change a save's preference store");
  prefsCmd->add_option("--save", prefs.saveDir, "save folder")->capture_default_str();
  prefsCmd->add_option("action", prefs.action, "list | get | set | delete | reset")->required();
  prefsCmd->add_option("args", prefs.args, "KEY, or KEY TYPE VALUE for set");

  app::ServeRequest serve;
  CLI::App* serveCmd = cli.add_subcommand("serve", "the browser player on 127.0.0.1: the game runs here, a page shows and plays it");
  serveCmd->add_option("--port", serve.port, "port (0: a free one, printed)")->check(CLI::Range(0, 65535))->capture_default_str();
  serveCmd->add_option("--save", serve.saveDir, "save folder (one server at a time)")->capture_default_str();
  serveCmd->add_option("--scene", serve.scene, "scene to play after boot (default: where the save leads)");
  serveCmd->add_option("--content", serve.contentRoot, "content folder")->capture_default_str();
  serveCmd->add_option("--web", serve.webRoot, "folder of the page (default: the source tree's web/)");
  serveCmd->add_option("--out", serve.outputFolder, "output folder for analytics.jsonl and log.txt (default: none)");
  serveCmd->add_option("--seed", serve.seed, "seed (default: from the clock)");
  serveCmd->add_option("--fill-rate", serve.fillRate, "chance that an ad load fills, 0 to 1")
      ->check(CLI::Range(0.0, 1.0))
      ->capture_default_str();
  serveCmd->add_option("--country", serve.country, "country of the ad revenue table")->capture_default_str();
  serveCmd->add_option("--record", serve.recordDir, "record the session (every input) into this folder");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return 2;
  }

  if (*autoplayCmd) {
    if (!only.empty()) ao.only = only;
    return app::RunAutoplay(autoplay);
  }
  if (*replayCmd) return app::RunReplayCommand(replay);
  if (*diffCmd) return app::RunDiff(diff, std::cout, std::cerr);
  if (*check) return app::RunCheck(checkDir);
  if (*prefsCmd) return app::RunPrefs(prefs);
  if (*serveCmd) return app::RunServe(serve);
  return 2;
}
