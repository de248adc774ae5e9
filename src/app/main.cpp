// lifegame: the command-line program around the game (autoplay, the browser player, check content,
// inspect saves).
#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>

#include "AutoplayCommand.h"
#include "CheckCommand.h"
#include "CommandLine.h"
#include "CommitTrace.h"
#include "PrefsCommand.h"
#include "SchemaCommand.h"
#include "buildinfo/BuildInfo.h"
#include "replay/ReplayCommand.h"
#include "simulate/Simulate.h"
#include "web/ServeCommand.h"

// Declares the whole command tree, parses the arguments once and hands the chosen command's
// request to its Run function, whose result becomes the exit code. Each option is bound to a field
// of a request object living in this function, so the parser writes straight into what the Run
// functions receive. Defaults are therefore set before the options are declared, and requests are
// read only after the parse. Help and version requests end with the parser's own code, bad
// arguments with 2. A new command needs three things here: its declaration, its help footer and
// its line in the dispatch at the end.
int main(int argc, char** argv) {
  // Comes ahead of the parser, so it has run on every path out of this function, help and bad
  // arguments included.
  app::InstallCommitTraceFromEnvironment();
  CLI::App cli{"lifegame: the game logic of a 3D life game, with its tools"};
  // Exactly one top-level command: with none the parse throws, which ends in exit code 2 below.
  // The nested merge command is not counted here, because it belongs to simulate.
  cli.require_subcommand(1);
  // The flag makes the parse throw CallForVersion, so --version works without a command even
  // though one is required.
  cli.set_version_flag("--version", app::ProgramIdentity(), "print the version and the commit it was built from");
  // Bad arguments exit 2 for every command.
  const std::string kBadArguments = "  2  bad arguments (an unknown command or option, a value out of range)\n";
  // The literals before kBadArguments are joined by the language, and the + then works because
  // kBadArguments is a std::string. Were it a plain literal, the sum would not compile.
  app::SetHelpFooter(cli,
                     "  0  the command succeeded\n  1  a game, content or save fault (one line says what and where)\n" +
                         kBadArguments,
                     "lifegame check content");

  app::AutoplayRequest autoplay;
  // A reference, not a copy: what the parser stores through ao lands in the request that
  // RunAutoplay gets. A copy would leave the request with its starting values.
  app::AutoplayOptions& ao = autoplay.options;
  std::string only;
  // These three have to be set before their options are declared below, since capture_default_str
  // prints the value a field holds at that moment. Set after the parse, they would overwrite what
  // the user typed.
  ao.clickChance = app::AutoplayOptions::kDefaultClickChance;
  ao.skipLevelChance = app::AutoplayOptions::kDefaultSkipLevelChance;
  ao.notLikeChance = app::AutoplayOptions::kDefaultNotLikeChance;
  // The returned pointer is owned by cli and stays valid as long as it does. It is kept to attach
  // options here and to ask after the parse whether the command was given.
  CLI::App* autoplayCmd = cli.add_subcommand("autoplay", "let the bot play the game headless, from the save on");
  autoplayCmd
      ->add_option("--levels", ao.levels,
                   "levels to play (a level counts when the age screen's next button is pressed)")
      ->capture_default_str();
  autoplayCmd->add_option("--seed", ao.seed, "seed of the game, the services and the bot's choices")
      ->capture_default_str();
  autoplayCmd->add_option("--save", ao.saveDir, "save folder (the life goes on from it)")->capture_default_str();
  autoplayCmd->add_option("--out", ao.outputFolder, "output folder: analytics.jsonl, log.txt, report.json")
      ->capture_default_str();
  autoplayCmd->add_option("--content", ao.contentRoot, "content folder")->capture_default_str();
  autoplayCmd->add_option("--fill-rate", ao.fillRate, "chance that an ad load fills, 0 to 1")->capture_default_str();
  // Three cases: without the option the field keeps its starting value, "--watch-ads 0.3" stores
  // 0.3, and a bare "--watch-ads" stores 1, taken from default_str. Here default_str is thus the
  // value of the bare flag, not the default of a missing option, so capture_default_str would
  // change what the bare flag means. The option_text keeps that 1 from showing up in the help as
  // the default.
  autoplayCmd
      ->add_option(
          "--watch-ads", ao.watchAds,
          "chance of watching each ad to its end, else it is closed early (no reward); default 0, the flag alone 1")
      ->expected(0, 1)
      ->default_str("1")
      ->option_text("[FLOAT]");
  autoplayCmd->add_option("--click-chance", ao.clickChance, "chance of clicking each rewarded ad, 0 to 1")
      ->capture_default_str();
  autoplayCmd->add_option("--skip-chance", ao.skipLevelChance, "chance of skipping a lost level through its ad, 0 to 1")
      ->capture_default_str();
  autoplayCmd
      ->add_option("--not-like-chance", ao.notLikeChance, "chance of disliking a life choice (its ad, the level again)")
      ->capture_default_str();
  autoplayCmd->add_option("--offline", autoplay.offline,
                          "FRAME-FRAME: the device is offline for those frames (repeatable)");
  autoplayCmd->add_option("--country", ao.country, "country of the ad revenue table")->capture_default_str();
  // Bound to a local string rather than to the options; it is copied over after the parse, and
  // only when it is not empty, so ao.only stays untouched without the option.
  autoplayCmd->add_option("--only", only, "load this scene straight away and play it once");
  autoplayCmd->add_option("--aim", autoplay.aim, "win, or lose to walk the losing paths")->capture_default_str();
  autoplayCmd->add_option("--offer-chance", ao.offerChance, "chance that the bot takes an offer, 0 to 1")
      ->capture_default_str();
  autoplayCmd->add_flag("--stop-at-missing", ao.stopAtMissingScene,
                        "end cleanly when the game asks for a scene the build list lacks");
  autoplayCmd->add_flag("--quiet", autoplay.quiet, "no progress bar and no table, only the summary");
  autoplayCmd->add_option("--record", ao.recordFile, "write the run's session (every input) to this file");
  app::SetHelpFooter(*autoplayCmd,
                     "  0  every level ended as the bot aimed\n"
                     "  1  a game or content fault (one line: the scene, the frame, what went wrong)\n" +
                         kBadArguments,
                     "lifegame autoplay --levels 25 --seed 7 --save save/ --out run/");

  std::string checkDir = "content";
  bool checkJson = false;
  CLI::App* check = cli.add_subcommand("check", "validate every scene, prefab and asset of a content folder");
  // Not required, so a plain "lifegame check" looks at the folder named by the starting value,
  // content.
  check->add_option("DIR", checkDir, "content folder")->capture_default_str();
  check->add_flag("--json", checkJson,
                  "one JSON object a line for each fault: file, line, column, pointer, message (nothing else)");
  app::SetHelpFooter(
      *check,
      "  0  every file is sound\n  1  a fault in a file (one line each: file, line:column, pointer, reason)\n" +
          kBadArguments,
      "lifegame check content --json");

  app::PrefsRequest prefs;
  CLI::App* prefsCmd = cli.add_subcommand("prefs", "inspect or change a save's preference store");
  prefsCmd->add_option("--save", prefs.saveDir, "save folder")->capture_default_str();
  // Positional words are filled in the order they are declared, so action has to come before args:
  // in "prefs set KEY TYPE VALUE" the first word goes to action and the rest to args. The parser
  // accepts any word as the action, so telling them apart is left to RunPrefs.
  prefsCmd->add_option("action", prefs.action, "list | get | set | delete | reset")->required();
  prefsCmd->add_option("args", prefs.args, "KEY, or KEY TYPE VALUE for set");
  prefsCmd->add_flag("--json", prefs.json, "list: one JSON object a line ({\"key\", \"type\", \"value\"})");
  app::SetHelpFooter(*prefsCmd,
                     "  0  done\n  1  no such save or key, or the store can't be read or saved\n" + kBadArguments,
                     "lifegame prefs --save save/ list --json");

  app::ServeRequest serve;
  CLI::App* serveCmd = cli.add_subcommand(
      "serve", "the browser player on 127.0.0.1: the game runs here, a page shows and plays it");
  // The range is checked during the parse: 70000 is refused with exit code 2 before RunServe is
  // called, while 0 passes.
  serveCmd->add_option("--port", serve.port, "port (0: a free one, printed)")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  serveCmd->add_option("--save", serve.saveDir, "save folder (one server at a time)")->capture_default_str();
  // Options without capture_default_str show no default value in the help. Their text has to say
  // what happens when they are left out, and must be kept in step with the command.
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
  app::SetHelpFooter(*serveCmd,
                     "  0  stopped by Ctrl-C, the save written\n"
                     "  1  could not start or serve (the port or the save in use, the page or content missing)\n" +
                         kBadArguments,
                     "lifegame serve --port 0 --save save/");

  app::ReplayOptions replay;
  CLI::App* replayCmd = cli.add_subcommand("replay", "play a session headless and check it against its digests");
  // Required, so a missing session file is a parse error with exit code 2 and not a fault of the
  // replay with exit code 1.
  replayCmd->add_option("FILE", replay.sessionFile, "session file")->required();
  replayCmd->add_option("--out", replay.outputFolder, "output folder: analytics.jsonl, log.txt, report.json, save/")
      ->capture_default_str();
  replayCmd->add_option("--save", replay.saveDir,
                        "play on this save folder (empty, or the session's start save) instead of <out>/save");
  replayCmd->add_option("--content", replay.contentRoot, "content folder")->capture_default_str();
  replayCmd->add_flag("--update", replay.update, "play it whole and write the session again with this build's digests");
  replayCmd->add_flag("--force", replay.force, "play a session of another program or content anyway");

  app::SetHelpFooter(*replayCmd,
                     "  0  played to its end with every digest as recorded (or re-recorded with --update)\n"
                     "  1  a digest differs (one line: the frame, the scene, what differs, the last inputs), or the\n"
                     "     session is refused (another program or content without --force, a corrupt line)\n" +
                         kBadArguments,
                     "lifegame replay tests/replays/bot_life_two_rounds.jsonl --out run/");

  app::DiffOptions diff;
  CLI::App* diffCmd = cli.add_subcommand("diff", "compare the analytics of two run folders or session files");
  // The order of declaration decides the sides: the first word is A, the second B.
  diffCmd->add_option("A", diff.a, "run folder, analytics.jsonl or session file")->required();
  diffCmd->add_option("B", diff.b, "run folder, analytics.jsonl or session file")->required();
  diffCmd->add_option("--ignore", diff.ignore, "leave out SERVICE or SERVICE:CALL (repeatable)");
  diffCmd->add_flag("--time", diff.time, "compare frame and time too");
  diffCmd->add_option("--content", diff.contentRoot, "content folder (to play session files)")->capture_default_str();
  // Does not use kBadArguments, because for this command code 2 also covers a side that can't be
  // read; 1 is kept for streams that differ, so a script can tell the two apart.
  app::SetHelpFooter(
      *diffCmd,
      "  0  the two streams are equal\n  1  they differ (the first difference and a summary)\n  2  bad arguments, or a side that can't be read\n",
      "lifegame diff before/ after/ --ignore mediation");

  app::SchemaRequest schema;
  CLI::App* schemaCmd = cli.add_subcommand("schema", "write the JSON Schema of the content format, for editors");
  schemaCmd->add_option("--out", schema.out, "file to write (default: standard output)");
  schemaCmd->add_option("--content", schema.contentRoot, "content folder whose prefab and asset paths it lists")
      ->capture_default_str();
  app::SetHelpFooter(*schemaCmd, "  0  written\n  1  the file can't be written\n" + kBadArguments,
                     "lifegame schema --out build/lifegame.schema.json");

  app::SimulateRequest simulate;
  // The program as it was started, for example "./lifegame"; it is not resolved to a full path
  // here.
  simulate.program = argv[0];
  // Lends simulate the same check that the check command runs, given the folder alone and no JSON
  // flag.
  simulate.check = [](const std::string& dir) { return app::RunCheck(dir); };
  CLI::App* simulateCmd = cli.add_subcommand("simulate",
                                             "play many virtual players' lives in parallel and report the economy");
  simulateCmd->add_option("--population", simulate.population, "population file (JSON): who the players are");
  // With take_last a repeated option is no error and the last value wins: "--players 10 --players
  // 200" gives 200. A caller can so append its own values to a ready command line. A single-value
  // option without it, such as --content, is refused when given twice.
  simulateCmd->add_option("--players", simulate.players, "number of players")->take_last();
  simulateCmd->add_option("--levels", simulate.levels, "most levels a player plays")
      ->take_last()
      ->capture_default_str();
  simulateCmd->add_option("--seed", simulate.seed, "seed of the simulation (player i's seed comes from it and i)")
      ->take_last()
      ->capture_default_str();
  simulateCmd->add_option("--jobs", simulate.jobs, "worker processes (default: every core)")->take_last();
  simulateCmd->add_option("--out", simulate.out, "output folder: report.json, report.html, the players' figures")
      ->take_last()
      ->capture_default_str();
  simulateCmd->add_option("--content", simulate.content, "content folder")->capture_default_str();
  simulateCmd->add_option("--variant", simulate.variants,
                          "NAME=DIR: the same players again with DIR's files over the content (repeatable)");
  // K counts from 1 while remainders count from 0, hence the K - 1: 3/4 takes the players whose
  // number leaves 2 when divided by 4, such as 2, 6 and 10. The shards 1/N to N/N together cover
  // each player exactly once.
  simulateCmd->add_option("--shard", simulate.shard, "K/N: play only the players i with i % N = K - 1");
  simulateCmd->add_flag("--resume", simulate.resume,
                        "go on with the simulation in --out, playing the players not done");
  // Optional, so that player 0 can be told from no player asked for.
  std::optional<int> simulatePlayer;
  simulateCmd->add_option("--player", simulatePlayer, "play this player only (a replay)");
  simulateCmd->add_flag("--quiet", simulate.quiet, "no progress bar");
  std::vector<std::string> mergeDirs;
  std::string mergeOut = "sim";
  // A command inside simulate, with its own --out: only an --out written after the word merge
  // reaches mergeOut, while one written before it goes to simulate.out, which the merge is not
  // given.
  CLI::App* mergeCmd = simulateCmd->add_subcommand("merge", "merge shard folders into the report of one run");
  mergeCmd->add_option("DIR", mergeDirs, "shard output folders")->required();
  mergeCmd->add_option("--out", mergeOut, "output folder of the merged report")->capture_default_str();
  app::SetHelpFooter(*simulateCmd,
                     "  0  every player played and the report written\n"
                     "  1  a player's life faulted (named with its seed), or the population or a variant is refused\n" +
                         kBadArguments,
                     "lifegame simulate --population examples/population.json --players 200 --levels 24 --out sim/");
  app::SetHelpFooter(*mergeCmd,
                     "  0  merged\n  1  a shard folder is missing or does not match the others\n" + kBadArguments,
                     "lifegame simulate merge shard-1/ shard-2/ --out sim/");

  // A word that names no command or option: named, with the nearest real one.
  if (const std::optional<std::string> unknown = app::UnknownWord(cli, argc, argv)) {
    // Checked before the parse, so this line is printed instead of the parser's own message. The
    // check is given cli, so commands and options have to be declared above it to be known.
    std::cerr << *unknown << "\n";
    return 2;
  }

  // The parser reports help and version requests as exceptions too, and their types derive from
  // ParseError. Their handlers must stand before the general one, or asking for help would exit
  // with 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Prints the help and returns the parser's code for success, 0.
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    // Called for the message it prints; the parser's own error code is dropped in favour of the 2
    // that the help texts promise.
    cli.exit(e);
    return 2;
  }

  // A command converts to true when it was given on the command line. Only one top-level command
  // can be, so the order of these tests matters only for merge and simulate.
  if (*autoplayCmd) {
    if (!only.empty()) ao.only = only;
    return app::RunAutoplay(autoplay);
  }
  if (*replayCmd) return app::RunReplayCommand(replay);
  if (*diffCmd) return app::RunDiff(diff, std::cout, std::cerr);
  if (*check) return app::RunCheck(checkDir, checkJson);
  if (*prefsCmd) return app::RunPrefs(prefs);
  if (*serveCmd) return app::RunServe(serve);
  if (*schemaCmd) return app::RunSchema(schema);
  // Has to be tested before simulate: "simulate merge" marks both commands as given, and the other
  // order would start a simulation instead of a merge.
  if (*mergeCmd) return app::RunSimulateMerge(mergeDirs, mergeOut);
  if (*simulateCmd) {
    simulate.player = simulatePlayer;
    return app::RunSimulate(simulate);
  }
  // The parser already refuses a line without a command, so this is reached only by a command that
  // was declared above but has no line in this dispatch.
  return 2;
}
