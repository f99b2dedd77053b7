/*
 * Reads a regular file into one string through POSIX calls. The checks run on the open descriptor
 * and not on the path, so the file that was checked is the file that is read. Each way out after
 * the open closes the descriptor.
 */
#include "core/file/file_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "core/file/large_buffer.hpp"
#include "core/text/system_error_text.hpp"

namespace morvandel {

Result<std::string> read_regular_file(const std::filesystem::path& path) {
    auto system_text = [](int err) { return fail(system_error_text(err)); };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return system_text(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // close may change errno, so the code is saved first.
        const int err = errno;
        ::close(fd);
        return system_text(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? system_error_text(EISDIR) : kNotRegularFile);
    }
    // Opening no longer has to be kept from waiting, so the flag is taken off again before
    // reading.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    if (static_cast<std::uint64_t>(st.st_size) > kMaxReadBytes) {
        ::close(fd);
        return fail(kFileTooLarge);
    }

    // The size the file has now; a file that grows meanwhile is read to its end, or to the
    // limit.
    std::string text;
    try {
        resize_large(text, static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return fail(kOutOfMemory);
    }
    std::size_t used = 0;
    char more[65536];
    int err = 0;
    bool too_large = false;
    bool no_memory = false;
    while (true) {
        // Once the string is full, the next read goes into the stack buffer, so the end of the
        // file is noticed without growing the string. A 100-byte file takes one read of 100 bytes
        // and one that returns 0.
        const bool full = used == text.size();
        const ssize_t n = full ? ::read(fd, more, sizeof more) : ::read(fd, text.data() + used, text.size() - used);
        if (n < 0) {
            // A signal interrupted the read before it gave any bytes; try again.
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (n == 0) break;
        if (full) {
            if (used + static_cast<std::size_t>(n) > kMaxReadBytes) {
                too_large = true;
                break;
            }
            try {
                text.append(more, static_cast<std::size_t>(n));
                // Opens up the spare capacity for the next reads. Only the first `used` bytes are
                // file content.
                text.resize(text.capacity());
            } catch (const std::bad_alloc&) {
                no_memory = true;
                break;
            }
        }
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (err != 0) return system_text(err);
    if (too_large) return fail(kFileTooLarge);
    if (no_memory) return fail(kOutOfMemory);
    // Cuts off room that was never filled, as when the file shrank after fstat.
    text.resize(used);
    return text;
}

}  // namespace morvandel
