#pragma once
// Whole-file reads; atomic whole-file writes come from the core.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/file/atomic_write.hpp"
#include "core/result.hpp"

namespace morvandel {

// The whole file; on failure the system's text.
Result<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace morvandel
