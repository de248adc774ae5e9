#include "platform/text/NearestName.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits between a and b, in halves: a change of case alone costs 1, any other edit 2 (optimal string
// alignment distance).
std::size_t Distance(std::string_view a, std::string_view b) {
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::size_t> d((n + 1) * (m + 1));
  const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * (m + 1) + j]; };
  for (std::size_t i = 0; i <= n; ++i) at(i, 0) = 2 * i;
  for (std::size_t j = 0; j <= m; ++j) at(0, j) = 2 * j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : Lower(a[i - 1]) == Lower(b[j - 1]) ? 1 : 2;
      std::size_t best = std::min({at(i - 1, j) + 2, at(i, j - 1) + 2, at(i - 1, j - 1) + change});
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
        best = std::min(best, at(i - 2, j - 2) + 2);
      at(i, j) = best;
    }
  }
  return at(n, m);
}

}  // namespace

std::string NearestName(std::string_view word, const std::vector<std::string>& names) {
  // A name of a very different length can't be a slip: it is not worth the table.
  const std::size_t limit = 2 * std::max<std::size_t>(1, word.size() / 3);
  std::size_t best = limit + 1;
  std::string found;
  for (const std::string& name : names) {
    const std::size_t gap = name.size() > word.size() ? name.size() - word.size() : word.size() - name.size();
    if (2 * gap > limit || name == word) continue;
    const std::size_t d = Distance(word, name);
    if (d < best) {
      best = d;
      found = name;
    }
  }
  return found;
}

}  // namespace engine
