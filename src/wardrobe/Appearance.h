#pragma once
// Shared by the scene loaders: reading a stored look as an index into a loader's list, and the number
// of values each profile key can hold.
//
// A stored value that the list cannot show (an old save, a hand-edited one) is reported once in the log
// with the key and the loader, and the scene keeps the look it was built with.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace Appearance {

// The value stored under `key` as an index into a list of `count` entries, after subtracting `offset`
// (the pet list starts at stored value 1). None when the key is absent or the value is outside the list
// (then one warning names the key, the value and `loader`).
std::optional<std::size_t> StoredIndex(const std::string& key, std::size_t count, std::string_view loader,
                                       int offset = 0);

// The same for a value already read.
std::optional<std::size_t> IndexOf(int value, const std::string& key, std::size_t count, std::string_view loader,
                                   int offset = 0);

// How many values the key can hold (0 .. n-1), for the keys whose range the game fixes; 0 for a key
// whose range is scene data.
int ValueCount(std::string_view key);

// "PlayerLoader on 'Girl/Body'": a loader named by its type and the path of its object.
std::string Describe(std::string_view type, const engine::GameObject& object);

// For the content check: a fault text when a loader's list `what` has fewer than `need` entries for
// the values of `key`, empty otherwise.
std::string ShortList(std::string_view type, const engine::GameObject& object, std::string_view what, std::size_t have,
                      int need, std::string_view key);

}  // namespace Appearance
