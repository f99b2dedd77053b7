/*
 * Fills a FileIdentity from the system's stat record, looked up by path or by open descriptor.
 * Both go through identity_of, so an unchanged file gives equal results either way.
 */
#include "core/file/file_identity.hpp"

#include <sys/stat.h>

namespace morvandel {
namespace {

FileIdentity identity_of(const struct stat& st) {
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                        static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

}  // namespace

std::optional<FileIdentity> file_identity(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return identity_of(st);
}

// Asks about the open file itself, so a rename over its path does not change the inode seen here.
std::optional<FileIdentity> file_identity(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return identity_of(st);
}

}  // namespace morvandel
