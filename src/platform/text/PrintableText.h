#pragma once
// Text from files (keys, names, values, file names) made safe to print on a terminal or in a log.
#include <string>
#include <string_view>

namespace engine {

// `text` with every byte or character that is not printable written as an escape, so that a message
// can never move the cursor, clear the screen or pose as another line: control characters (C0, DEL
// and C1) as \n, \t, \r or \xNN / \u0085, bytes that are not valid UTF-8 as \xNN, and the line
// separators and bidirectional overrides as \u2028 and the like. Valid printable UTF-8 stays as it
// is. A backslash is left alone, so escaping an escaped text changes nothing.
std::string PrintableText(std::string_view text);

}  // namespace engine
