#pragma once
// What tells one state of a file from another without reading it: its device and inode (a
// file replaced by a rename is another inode), its size and the time its content last
// changed, to the nanosecond.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace morvandel {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_seconds = 0;
    std::int64_t modified_nanoseconds = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file at `path`, through symbolic links; none when there is nothing
// there or it cannot be looked at.
std::optional<FileIdentity> file_identity(const std::filesystem::path& path);
// The identity of the open file `fd`.
std::optional<FileIdentity> file_identity(int fd);

}  // namespace morvandel
