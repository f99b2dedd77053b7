#include "core/file/atomic_write.hpp"

#include <fcntl.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <random>
#include <ctime>
#include <string>
#include <vector>

#include "core/file/file_read.hpp"
#include "core/text/system_error_text.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

namespace fs = std::filesystem;

Error system_failure(int err, const fs::path& path) {
    return fail(system_error_text(err) + " (" + path.string() + ")");
}

// The name of a temporary file of `stem`: "." + stem + "." + 16 hex digits + ".tmp".
std::string temporary_name(const std::string& stem, std::uint64_t bits) {
    char suffix[17];
    for (int i = 0; i < 16; ++i) suffix[i] = "0123456789abcdef"[(bits >> (4 * i)) & 0xf];
    suffix[16] = '\0';
    return "." + stem + "." + suffix + ".tmp";
}

bool is_temporary_name_of(const std::string& name, const std::string& stem) {
    const std::size_t head = stem.size() + 2;  // "." stem "."
    if (name.size() != head + 16 + 4 || name[0] != '.' || name.compare(1, stem.size(), stem) != 0 ||
        name[head - 1] != '.' || name.compare(head + 16, 4, ".tmp") != 0)
        return false;
    for (std::size_t i = head; i < head + 16; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return false;
    return true;
}

// Opens a new file beside the target under a name nobody else uses.
int create_temporary(const fs::path& folder, const std::string& stem, fs::path& name) {
    std::random_device seed;
    std::mt19937_64 rng(seed());
    for (int attempt = 0; attempt < 32; ++attempt) {
        name = folder / temporary_name(stem, rng());
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives the unnamed file `fd` a temporary name beside the target.
bool name_unnamed(int fd, const fs::path& folder, const std::string& stem, fs::path& name) {
    std::random_device seed;
    std::mt19937_64 rng(seed());
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 32; ++attempt) {
        name = folder / temporary_name(stem, rng());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

// A save that was killed between naming its temporary file and the rename leaves that file
// behind; so does one on a file system without unnamed files. The next save of the same
// target removes those that nobody has touched for a while (a save still running in another
// program keeps writing to its file).
void sweep_stale_temporaries(const fs::path& folder, const std::string& stem) {
    constexpr std::time_t kStaleAfterSeconds = 600;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!is_temporary_name_of(name, stem)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (now - st.st_mtime >= kStaleAfterSeconds) stale.push_back(name);
    }
    for (const auto& name : stale) (void)::unlinkat(::dirfd(dir), name.c_str(), 0);
    ::closedir(dir);
}

// The extended attributes of `from` (access control lists among them) onto `fd`, as far as
// the system lets us.
void copy_extended_attributes(const fs::path& from, int fd) {
    const ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
    if (size <= 0) return;
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ::listxattr(from.c_str(), names.data(), names.size());
    if (got <= 0) return;
    std::vector<char> value;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
        const char* name = names.data() + at;
        at += std::char_traits<char>::length(name) + 1;
        const ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
        if (length < 0) continue;
        value.resize(static_cast<std::size_t>(length));
        const ssize_t read = ::getxattr(from.c_str(), name, value.data(), value.size());
        if (read < 0) continue;
        (void)::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(read), 0);
    }
}

bool write_all(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, std::min<std::size_t>(left, std::size_t{1} << 30));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The path the last of a chain of symbolic links at `path` names (`path` itself when it is no
// link), whether or not something exists there. A relative link is read from its own folder.
Result<fs::path> follow_links(const fs::path& path) {
    constexpr int kMaxLinks = 40;  // as the system itself follows them
    fs::path at = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT) return at;
            return system_failure(errno, path);
        }
        if (!S_ISLNK(st.st_mode)) return at;
        std::string link(static_cast<std::size_t>(st.st_size) + PATH_MAX + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n < 0) return system_failure(errno, path);
        link.resize(static_cast<std::size_t>(n));
        const fs::path next(link);
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return system_failure(ELOOP, path);
}

}  // namespace

Result<void> write_file_atomically(const fs::path& path, std::string_view bytes,
                                   std::optional<FileIdentity>* written) {
    // Through symbolic links to the file the last one names, as writing into the file would
    // go; a link to a file that does not exist yet creates that file.
    auto target = follow_links(path);
    if (!target) return Error{target.error()};

    struct stat old {};
    const bool exists = ::lstat(target->c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return system_failure(EISDIR, path);
    // A FIFO, a device or a socket is never replaced by a file.
    if (exists && !S_ISREG(old.st_mode)) return fail(std::string(kNotRegularFile) + " (" + path.string() + ")");

    // A file we could not open for writing is not replaced behind the user's back: a plain
    // write would have been refused too.
    if (exists) {
        const int probe = ::open(target->c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) return system_failure(errno, path);
        ::close(probe);
    }

    fs::path folder = target->parent_path();
    if (folder.empty()) folder = ".";
    // The temporary names carry the target's name, shortened so that they stay within the
    // 255 bytes of a file name: "." + stem + "." + 16 digits + ".tmp".
    std::string stem = target->filename().string();
    constexpr std::size_t kMaxStemBytes = 255 - 22;
    if (stem.size() > kMaxStemBytes) stem.resize(grapheme_prefix_bytes(stem, kMaxStemBytes));
    sweep_stale_temporaries(folder, stem);

    // An unnamed file first, where the file system has them: a save that is killed while it
    // writes then leaves nothing behind.
    fs::path temporary;
    bool named = false;
    // (Naming it later goes through /proc.)
    int fd = ::access("/proc/self/fd", F_OK) == 0 ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    if (fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            return system_failure(errno, path);
        fd = create_temporary(folder, stem, temporary);
        if (fd < 0) return system_failure(errno, path);
        named = true;
    }

    auto abandon = [&](int err) {
        ::close(fd);
        if (named) ::unlink(temporary.c_str());
        return system_failure(err, path);
    };
    // The new file keeps the permissions, group and extended attributes of the one it
    // replaces (best effort: a file of another owner cannot be given them all).
    if (exists) {
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        (void)::fchmod(fd, old.st_mode & 07777);
        copy_extended_attributes(*target, fd);
    }
    if (!write_all(fd, bytes)) return abandon(errno);
    if (::fsync(fd) != 0) return abandon(errno);
    // Naming, closing and renaming leave the content, the size and its time as they are.
    const std::optional<FileIdentity> identity = file_identity(fd);
    if (!named) {
        if (!name_unnamed(fd, folder, stem, temporary)) return abandon(errno);
        named = true;
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        return system_failure(err, path);
    }
    if (::rename(temporary.c_str(), target->c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        return system_failure(err, path);
    }
    // Make the rename itself durable. The new content is in place whatever this answers, so
    // a failure here is not reported as a failed write.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    if (written) *written = identity;
    return {};
}

}  // namespace morvandel
