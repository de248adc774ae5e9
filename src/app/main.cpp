// lifegame: the command-line program around the game (check content, inspect saves).
#include <CLI/CLI.hpp>

#include <iostream>

#include "CheckCommand.h"
#include "PrefsCommand.h"

int main(int argc, char** argv) {
  CLI::App cli{"lifegame: the game logic of a 3D life game, with its tools"};
  cli.require_subcommand(1);

  std::string checkDir = "content";
  CLI::App* check = cli.add_subcommand("check", "validate every scene, prefab and asset of a content folder");
  check->add_option("DIR", checkDir, "content folder")->capture_default_str();

  app::PrefsRequest prefs;
  CLI::App* prefsCmd = cli.add_subcommand("prefs", "inspect or change a save's preference store");
  prefsCmd->add_option("--save", prefs.saveDir, "save folder")->capture_default_str();
  prefsCmd->add_option("action", prefs.action, "list | get | set | delete | reset")->required();
  prefsCmd->add_option("args", prefs.args, "KEY, or KEY TYPE VALUE for set");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return 2;
  }

  if (*check) return app::RunCheck(checkDir);
  if (*prefsCmd) return app::RunPrefs(prefs);
  return 2;
}
