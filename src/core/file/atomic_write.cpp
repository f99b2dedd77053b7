#include "core/file/atomic_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace morvandel {

namespace {

namespace fs = std::filesystem;

Error system_failure(int err, const fs::path& path) {
    return fail(std::system_category().message(err) + " (" + path.string() + ")");
}

// Opens a new file beside the target under a name nobody else uses.
int create_temporary(const fs::path& folder, const std::string& stem, fs::path& name) {
    std::random_device seed;
    std::mt19937_64 rng(seed());
    for (int attempt = 0; attempt < 32; ++attempt) {
        char suffix[17];
        const auto bits = rng();
        for (int i = 0; i < 16; ++i) suffix[i] = "0123456789abcdef"[(bits >> (4 * i)) & 0xf];
        suffix[16] = '\0';
        name = folder / ("." + stem + "." + suffix + ".tmp");
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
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

}  // namespace

Result<void> write_file_atomically(const fs::path& path, std::string_view bytes) {
    // Through a symbolic link to the file it names, as writing into the file would go.
    fs::path target = path;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        fs::path resolved = fs::canonical(path, ec);
        if (!ec) target = std::move(resolved);
    }

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return system_failure(EISDIR, path);

    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    fs::path temporary;
    const int fd = create_temporary(folder, target.filename().string(), temporary);
    if (fd < 0) return system_failure(errno, path);

    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return system_failure(err, path);
    };
    // The new file keeps the permissions of the one it replaces (best effort: a file of
    // another owner cannot be given them).
    if (exists) (void)::fchmod(fd, old.st_mode & 07777);
    if (!write_all(fd, bytes)) return abandon(errno);
    if (::fsync(fd) != 0) return abandon(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        return system_failure(err, path);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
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
    return {};
}

}  // namespace morvandel
