#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <string_view>
#include <vector>

#include "platform/text/NearestName.h"

namespace app {
namespace {

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

std::string Nearest(const std::string& word, const std::vector<std::string>& names) {
  const std::string near = engine::NearestName(word, names);
  return near.empty() ? std::string() : " (did you mean '" + near + "'?)";
}

// The options a command takes as they are written: "--levels", "-h".
std::vector<std::string> OptionWords(const CLI::App& command) {
  std::vector<std::string> words;
  for (const CLI::Option* o : command.get_options()) {
    for (const std::string& l : o->get_lnames()) words.push_back("--" + l);
    for (const std::string& s : o->get_snames()) words.push_back("-" + s);
  }
  return words;
}

// Whether option `word` of `command` takes a value, which is then the next word unless written "--x=v".
bool TakesValue(const CLI::App& command, const std::string& word) {
  for (const CLI::Option* o : command.get_options())
    if (o->check_name(word)) return o->get_type_size() != 0;
  return false;
}

}  // namespace

void SetHelpFooter(CLI::App& command, const std::string& exitCodes, const std::string& example) {
  command.footer("Exit codes:\n" + exitCodes + "\nExample:\n  " + example);
}

std::optional<std::string> UnknownWord(const CLI::App& cli, int argc, const char* const* argv) {
  const CLI::App* at = &cli;
  std::string name = cli.get_name().empty() ? "lifegame" : cli.get_name();
  std::vector<std::string> commands;
  for (const CLI::App* sub : cli.get_subcommands({})) commands.push_back(sub->get_name());
  if (argc <= 1) return name + ": name a command: " + Join(commands) + " (" + name + " --help says what each does)";
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--") break;  // what follows is positional
    // A negative number is a value ("prefs set level int -5"), not an option.
    const bool number = word.size() > 1 && (std::isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.');
    if (word.size() > 1 && word[0] == '-' && !number) {
      const std::string option = word.substr(0, word.find('='));
      const std::vector<std::string> known = OptionWords(*at);
      bool found = false;
      for (const std::string& k : known) found = found || k == option;
      if (!found)
        return name + ": unknown option '" + option + "'" + Nearest(option, known) + "; the options: " + Join(known);
      if (option == word && TakesValue(*at, option)) ++i;  // its value
      continue;
    }
    if (at != &cli) continue;  // a positional argument of the command: its own to judge
    const CLI::App* sub = nullptr;
    for (const CLI::App* s : cli.get_subcommands({}))
      if (s->check_name(word)) sub = s;
    if (!sub)
      return name + ": unknown command '" + word + "'" + Nearest(word, commands) + "; the commands: " + Join(commands);
    at = sub;
    name += " " + sub->get_name();
  }
  return std::nullopt;
}

}  // namespace app
