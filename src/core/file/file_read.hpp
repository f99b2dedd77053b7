#pragma once
// Reading a whole file into memory. Only regular files are read: a FIFO would block the
// program until some writer appears, and a device such as /dev/zero never ends.

#include <filesystem>
#include <string>

#include "core/result.hpp"

namespace morvandel {

// The text shown when a path names something other than a regular file (a FIFO, a device,
// a socket or a folder).
inline constexpr const char* kNotRegularFile = "geen gewoon bestand";

// The whole content of the regular file at `path` (a symbolic link is followed). The failure
// text is the system's description, or `kNotRegularFile`; it does not name the path.
Result<std::string> read_regular_file(const std::filesystem::path& path);

}  // namespace morvandel
