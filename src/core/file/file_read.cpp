#include "core/file/file_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/file/large_buffer.hpp"

namespace morvandel {

Result<std::string> read_regular_file(const std::filesystem::path& path) {
    auto system_text = [](int err) { return fail(std::system_category().message(err)); };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return system_text(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return system_text(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? std::system_category().message(EISDIR) : kNotRegularFile);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    // The size the file has now; a file that grows meanwhile is read to its end.
    std::string text;
    resize_large(text, static_cast<std::size_t>(st.st_size));
    std::size_t used = 0;
    char more[65536];
    int err = 0;
    while (true) {
        const bool full = used == text.size();
        const ssize_t n = full ? ::read(fd, more, sizeof more) : ::read(fd, text.data() + used, text.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (n == 0) break;
        if (full) {
            text.append(more, static_cast<std::size_t>(n));
            text.resize(text.capacity());
        }
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (err != 0) return system_text(err);
    text.resize(used);
    return text;
}

}  // namespace morvandel
