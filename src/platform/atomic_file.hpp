#pragma once
// Whole-file reads and atomic whole-file writes.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace morvandel {

// Writes `bytes` to a new temporary file in the target's folder, checks every write, flushes
// it to disk and renames it over `path`, so the target holds either its old or its new content
// whatever happens. On failure the temporary file is removed and the error is the system's
// text.
Result<void> write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// The whole file; on failure the system's text.
Result<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace morvandel
