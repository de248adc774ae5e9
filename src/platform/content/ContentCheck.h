#pragma once
// `lifegame check [DIR]`: loads every file of a content folder and reports one line per file.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/content/ContentError.h"

namespace engine::content {

// A file of a format of its own (localization tables, build settings) checked with the rest.
struct ExtraCheck {
  std::string file;                   // names the line of a success
  std::function<std::string()> load;  // throws on a fault (a ContentError names the file itself);
                                      // returns a note for the "ok" line, such as " (3 languages)"
  // Faults found once `load` went through (a term one table lacks), each a line of its own in place
  // of the "ok" line; may be empty.
  std::function<std::vector<ContentError>()> faults;
};

struct CheckOptions {
  // One JSON object a line for each fault ({"file", "line", "column", "pointer", "message"}) and
  // nothing else, for scripts and editors; else the lines for people, below.
  bool json = false;
};

// Checks `dir` (default "content/" in the program): build_list.json, then every .json file under
// assets/, prefabs/ and scenes/, in name order, then `extra`, then the rules across files
// (ENGINE_CONTENT_FOLDER_RULE). Prints "<file>: ok" or the fault, one line per file, then a summary
// line, and returns 0 when every file loaded, 1 otherwise. A fault reads "<file>: <line>:<column>:
// <pointer>: <reason>". A fault caused by another file's (a scene whose prefab failed) names that
// root cause rather than repeating it once it was printed, and the summary counts root causes. A
// file or folder that can't be read (a link loop, no access) is a fault of its own line and the
// check goes on. Every line is printable text (PrintableText). Scenes are built into a detached
// scene and never woken, so no game code runs. Uses the running engine if there is one (leaving two
// empty detached scenes in it) or else runs its own for the check.
int RunCheck(const std::string& dir, std::ostream& out, const std::vector<ExtraCheck>& extra = {},
             const CheckOptions& options = {});

// The fault with its line and column found from its pointer in its file, when it has none yet.
ContentError Located(const ContentError& fault);

}  // namespace engine::content
