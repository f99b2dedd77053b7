#pragma once
// Reading a whole file into memory. Only regular files are read: a FIFO would block the
// program until some writer appears, and a device such as /dev/zero never ends.

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/result.hpp"

namespace morvandel {

// The text shown when a path names something other than a regular file (a FIFO, a device,
// a socket or a folder).
inline constexpr const char* kNotRegularFile = "geen gewoon bestand";

// The largest file read: far above any real model or exchange file, and small enough to be
// held next to what is read from it. A larger file is refused before anything is read.
inline constexpr std::uint64_t kMaxReadBytes = std::uint64_t{1} << 30;

// The texts shown when a file is larger than `kMaxReadBytes`, and when the memory to hold it
// could not be had.
inline constexpr const char* kFileTooLarge = "bestand te groot, meer dan 1 GiB";
inline constexpr const char* kOutOfMemory = "onvoldoende geheugen";

// The whole content of the regular file at `path` (a symbolic link is followed). The failure
// text is the system's error in Dutch (`system_error_text`), `kNotRegularFile`,
// `kFileTooLarge` or `kOutOfMemory`; it does not name the path. Never throws.
Result<std::string> read_regular_file(const std::filesystem::path& path);

}  // namespace morvandel
