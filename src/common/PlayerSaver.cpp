/*
 * Reads and writes the player profile in PlayerPrefs. Single properties pass straight through,
 * while the worn clothes are a list packed into one comma-separated string. GetActiveWear splits
 * that string again and lets ParsePiece decide which pieces count.
 */
#include "common/PlayerSaver.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "platform/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

void PlayerSaver::SetProperty(const std::string& property, int value) { PlayerPrefs::SetInt(property, value); }
void PlayerSaver::SetProperty(const std::string& property, const std::string& value) {
  PlayerPrefs::SetString(property, value);
}
// A missing key reads as 0, the same as a stored 0.
int PlayerSaver::GetProperty(const std::string& property) { return PlayerPrefs::GetInt(property, 0); }
std::string PlayerSaver::GetStringProperty(const std::string& property) { return PlayerPrefs::GetString(property, ""); }

void PlayerSaver::SaveActiveWear(const std::vector<int>& activeChilds) {
  std::string text;
  for (std::size_t i = 0; i < activeChilds.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(activeChilds[i]);
  }
  PlayerPrefs::SetString(WEAR_SKIN, text);
}

namespace {
// The cast matters because isspace is undefined for negative char values.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A signed 32-bit decimal with optional blanks around it; anything else is not a piece we keep.
bool ParsePiece(std::string_view piece, int& out) {
  while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
  if (piece.empty()) return false;
  // from_chars accepts a minus but no plus, so one plus is removed here; "+-5" is refused.
  if (piece.front() == '+') {
    piece.remove_prefix(1);
    if (piece.empty() || piece.front() == '-' || piece.front() == '+') return false;
  }
  // Both checks are needed: "12a" parses as 12 but stops early, and 99999999999 is out of range.
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), out);
  return ec == std::errc() && end == piece.data() + piece.size();
}
}  // namespace

std::vector<int> PlayerSaver::GetActiveWear() {
  // HasKey separates a saved empty list, which stays empty, from a key never written.
  const std::string text = PlayerPrefs::HasKey(WEAR_SKIN) ? PlayerPrefs::GetString(WEAR_SKIN, "") : DEFAULT_WEAR;
  std::vector<int> out;
  std::string_view rest = text;
  for (;;) {
    auto comma = rest.find(',');
    int value = 0;
    // For "1,x,3" this keeps 1 and 3.
    if (ParsePiece(rest.substr(0, comma), value)) out.push_back(value);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return out;
}
