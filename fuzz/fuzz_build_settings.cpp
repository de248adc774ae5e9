// content/settings/build.json: the build's service identifiers, SDK key and tokens among them.
#include "FuzzSupport.h"
#include "platform/services/BuildSettings.h"

namespace {

// The same text with every string value changed into another of the same form: each letter and digit
// moves to another of its class (hexadecimal digits stay hexadecimal, lowercase stays lowercase), an
// address keeps its scheme, keys and everything outside strings stay. Every check the settings make
// is a check of form, so the new text is accepted or refused exactly as the old one.
char Rotate(char c) {
  const auto in = [c](char lo, char hi) { return c >= lo && c <= hi; };
  if (in('0', '9')) return static_cast<char>('0' + (c - '0' + 7) % 10);
  if (in('a', 'f')) return static_cast<char>('a' + (c - 'a' + 5) % 6);
  if (in('g', 'z')) return static_cast<char>('g' + (c - 'g' + 11) % 20);
  if (in('A', 'Z')) return static_cast<char>('A' + (c - 'A' + 13) % 26);
  return c;
}

std::string Disguise(const std::string& text) {
  std::string out = text;
  std::size_t i = 0;
  const auto skipBlanksAndComments = [&](std::size_t j) {
    for (;;) {
      while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n' || text[j] == '\r')) ++j;
      if (text.compare(j, 2, "//") == 0) {
        j = text.find('\n', j);
        if (j == std::string::npos) return text.size();
      } else if (text.compare(j, 2, "/*") == 0) {
        j = text.find("*/", j + 2);
        if (j == std::string::npos) return text.size();
        j += 2;
      } else {
        return j;
      }
    }
  };
  while (i < text.size()) {
    const std::size_t next = skipBlanksAndComments(i);
    if (next != i) {
      i = next;
      continue;
    }
    if (text[i] != '"') {
      ++i;
      continue;
    }
    // A string: find its end, then decide whether it is a key (a ':' follows).
    std::size_t end = i + 1;
    while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
    end = std::min(end, text.size());
    const bool key = end < text.size() && skipBlanksAndComments(end + 1) < text.size() &&
                     text[skipBlanksAndComments(end + 1)] == ':';
    if (!key) {
      std::size_t j = i + 1;
      for (const char* scheme : {"https://", "http://"})
        if (text.compare(j, std::char_traits<char>::length(scheme), scheme) == 0) {
          j += std::char_traits<char>::length(scheme);
          break;
        }
      while (j < end) {
        if (text[j] == '\\') {
          j += text.compare(j, 2, "\\u") == 0 ? 6 : 2;  // escapes stay as written
          continue;
        }
        out[j] = Rotate(text[j]);
        ++j;
      }
    }
    i = end + 1;
  }
  return out;
}

// The message without its line and column: a place cannot quote a value, and in broken text where
// a value ends (and so where the parser stops) may follow from what the disguise rotated.
std::string WithoutPlace(const std::string& message) {
  const std::string file = "build.json: ";
  if (message.rfind(file, 0) != 0) return message;
  std::size_t at = file.size();
  const auto digits = [&] {
    const std::size_t from = at;
    while (at < message.size() && message[at] >= '0' && message[at] <= '9') ++at;
    return at > from;
  };
  if (!digits() || at >= message.size() || message[at] != ':') return message;
  ++at;
  if (!digits() || message.compare(at, 2, ": ") != 0) return message;
  return file + message.substr(at + 2);
}

std::string Outcome(const std::string& text) {
  try {
    engine::BuildSettings::Parse(text, "build.json");
  } catch (const engine::BuildSettingsError& e) {
    fuzz::CheckPrintable(e.what(), "a build settings error");
    return WithoutPlace(e.what());
  }
  return "";
}

}  // namespace

// Oracle: no value of the file shows in an error. The text with every value disguised must give the
// very same message (or load too): a message that quoted a value would differ. Where the two differ
// for another reason, neither may hold any run of the characters the disguise changed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::Text(data, size);
  const std::string disguised = Disguise(text);
  const std::string fault = Outcome(text);
  const std::string disguisedFault = Outcome(disguised);
  if (fault == disguisedFault) return 0;
  // The file's name starts every message; it is no value of the file.
  const auto said = [](const std::string& m) { return m.rfind("build.json: ", 0) == 0 ? m.substr(12) : m; };
  // In broken text where a value ends may follow from what the disguise rotated, and the parse with
  // it: the two errors may then differ, but neither may show a run of the text the disguise changed.
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == disguised[i]) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && text[j] != disguised[j]) ++j;
    // Shorter runs may be words of the message itself ("object"); identifiers and keys are longer.
    if (j - i >= 12) {
      const std::string value = text.substr(i, j - i), rotated = disguised.substr(i, j - i);
      fuzz::Check(said(fault).find(value) == std::string::npos &&
                      said(disguisedFault).find(rotated) == std::string::npos,
                  "an error shows a value (" + value + "): '" + fault + "' / '" + disguisedFault + "'");
    }
    i = j;
  }
  return 0;
}
