#pragma once
// The nearest of a list of names to a word that is not one of them, for "did you mean" in messages.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The name of `names` closest to `word` by edits (insert, delete, change or swap two neighbours of a
// character; case counts half), or empty when none is close enough to be a slip: at most a third of
// the word's length, and at least one edit. Ties go to the first name in the list.
std::string NearestName(std::string_view word, const std::vector<std::string>& names);

}  // namespace engine
