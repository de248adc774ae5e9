/*
 * Compares PrintableText's result with exact expected text for control bytes, malformed UTF-8 and
 * readable Unicode, and runs it again on its own output.
 */
#include "platform/text/PrintableText.h"

#include <gtest/gtest.h>

namespace {

using engine::PrintableText;

TEST(PrintableText, EscapesWhatATerminalWouldObeyAndKeepsPrintableText) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Some literals are split because a hex escape takes every hex digit after it, so "\x9B2J" would
  // not compile as meant. The length 8 keeps the zero byte and what follows it.
  const Case cases[] = {
      {"plain /objects/0: ok", "plain /objects/0: ok"},
      {"\x1B[2J clear", "\\x1B[2J clear"},
      {"line\nbreak\ttab\rreturn", "line\\nbreak\\ttab\\rreturn"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7F", "del\\x7F"},
      {"raw \x9B byte", "raw \\x9B byte"},  // a lone continuation byte
      {"C1 \xC2\x9B"
       "2J",
       "C1 \\u009B2J"},                    // CSI as a character
      {"cut \xE2\x82", "cut \\xE2\\x82"},  // a sequence cut short
      {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
      {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
      {"bidi \xE2\x80\xAE"
       "evil",
       "bidi \\u202Eevil"},
      {"Ünïcødé Привет 世界 🎮", "Ünïcødé Привет 世界 🎮"},
      {"back\\slash \\x1B", "back\\slash \\x1B"},  // escaping twice changes nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrintableText(c.in), c.out);
    EXPECT_EQ(PrintableText(PrintableText(c.in)), c.out);
  }
}

}  // namespace
