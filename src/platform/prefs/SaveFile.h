#pragma once
// A file of the save written whole or not at all. The bytes go to `<path>.tmp`, which is written,
// synced to the disk and closed, each step checked, before it is renamed over `path`: a full disk,
// a failed write or a crash leaves the previous file as it was (or no file, if there was none).
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// Replaces the file at `path` with `bytes`. Returns the error of the first step that failed, after
// removing the temporary file; an empty error code when the new file is in place.
std::error_code ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace engine
