/*
 * Forwards whole-file reads to the core's reader, result unchanged.
 */
#include "platform/atomic_file.hpp"

#include "core/file/file_read.hpp"

namespace morvandel {

Result<std::string> read_whole_file(const std::filesystem::path& path) { return read_regular_file(path); }

}  // namespace morvandel
