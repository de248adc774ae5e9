#pragma once
// What every command of the `lifegame` program shares on the command line: the closing lines of its
// --help (exit codes and an example), and the message for a word it does not know (an unknown
// command or option names itself, the nearest real one and the real ones).
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace app {

// Ends the --help of `command` with its exit codes (one "CODE  meaning" per line) and one example.
void SetHelpFooter(CLI::App& command, const std::string& exitCodes, const std::string& example);

// The message for the first word of the command line that names no command or option of `cli` (or
// of the command it picks), such as
//   lifegame: unknown command 'chek' (did you mean 'check'?); the commands: autoplay, check, prefs
// or nullopt when every word is known (no word at all asks for a command). Values of options and
// positional arguments are not judged.
std::optional<std::string> UnknownWord(const CLI::App& cli, int argc, const char* const* argv);

}  // namespace app
