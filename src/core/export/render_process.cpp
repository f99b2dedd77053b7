#include "core/export/render_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "core/export/svg_render.hpp"
#include "core/file/file_read.hpp"

extern char** environ;

namespace morvandel {
namespace {

// The render process's exit status when the memory for its picture could not be had.
constexpr int kOutOfMemoryExit = 75;
// Its exit status when its request or its answer could not be passed.
constexpr int kBrokenPipeExit = 74;

// The request is one byte naming the format, then the SVG up to the end of the stream. The
// answer is 'O' (the file's bytes) or 'E' (a failure text), the length of what follows in 8
// bytes (little end first) and that many bytes: an answer cut short is seen as such.
char format_code(ExportFormat format) {
    switch (format) {
        case ExportFormat::Png: return 'p';
        case ExportFormat::Jpg: return 'j';
        default: return 'd';
    }
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

bool send_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads `size` bytes into `out`; false when the stream ends or fails first.
bool receive_exactly(int fd, char* out, std::size_t size) {
    while (size > 0) {
        const ssize_t n = read(fd, out, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Appends everything up to the end of the stream; false when reading fails.
bool receive_to_end(int fd, std::string& out) {
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    while (true) {
        const std::size_t at = out.size();
        out.resize(at + kChunk);
        const ssize_t n = read(fd, out.data() + at, kChunk);
        if (n < 0 && errno == EINTR) {
            out.resize(at);
            continue;
        }
        out.resize(at + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n <= 0) return n == 0;
    }
}

bool send_answer(int fd, char tag, const std::string& body) {
    char head[9] = {tag};
    const std::uint64_t size = body.size();
    for (int i = 0; i < 8; ++i) head[1 + i] = static_cast<char>(size >> (8 * i));
    return send_all(fd, head, sizeof head) && send_all(fd, body.data(), body.size());
}

// The render process: reads the request from `fd`, renders and answers; the exit status.
int serve_render_request(int fd) {
    // When the machine's memory runs out, the kernel ends this process before the program
    // that asked for the picture.
    if (const int adj = open("/proc/self/oom_score_adj", O_WRONLY | O_CLOEXEC); adj >= 0) {
        [[maybe_unused]] const ssize_t written = write(adj, "1000", 4);
        close(adj);
    }
    try {
        std::string request;
        if (!receive_to_end(fd, request) || request.empty()) return kBrokenPipeExit;
        const std::string_view svg = std::string_view(request).substr(1);
        Result<std::string> picture = request[0] == 'p'   ? svg_to_png(svg)
                                      : request[0] == 'j' ? svg_to_jpeg(svg)
                                                          : convert_svg_to_pdf(svg);
        if (!picture && picture.error() == kOutOfMemory) return kOutOfMemoryExit;
        const bool sent = picture ? send_answer(fd, 'O', *picture) : send_answer(fd, 'E', picture.error());
        return sent ? 0 : kBrokenPipeExit;
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryExit;
    }
}

// Runs before `main` (glibc hands a constructor the program's arguments): a program started
// as a render process serves its one request and ends without running its `main`.
__attribute__((constructor)) void serve_render_request_when_asked(int argc, char** argv, char**) {
    if (argc == 2 && argv && argv[1] && std::strcmp(argv[1], kRenderProcessArgument) == 0)
        _exit(serve_render_request(STDIN_FILENO));
}

// Starts the render process with `child_end` as its standard input; its process id, or the
// failure text.
Result<pid_t> start_render_process(int child_end) {
    posix_spawn_file_actions_t actions;
    if (const int e = posix_spawn_file_actions_init(&actions); e != 0) return fail(kOutOfMemory);
    // The socket becomes its standard input; no other descriptor of this program goes along.
    int e = posix_spawn_file_actions_adddup2(&actions, child_end, STDIN_FILENO);
    if (e == 0) e = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    char* const argv[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(kRenderProcessArgument), nullptr};
    if (e == 0) e = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (e == ENOMEM || e == EAGAIN) return fail(kOutOfMemory);
    if (e != 0) return fail(std::string("het tekenproces start niet: ") + std::strerror(e));
    return pid;
}

}  // namespace

Result<std::string> render_picture_apart(std::string_view svg, ExportFormat format) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return fail(errno == ENOMEM || errno == ENOBUFS ? std::string(kOutOfMemory)
                                                         : std::string("het tekenproces start niet: ") +
                                                               std::strerror(errno));
    Fd ours(fds[0]);
    Fd theirs(fds[1]);
    const auto pid = start_render_process(theirs.get());
    if (!pid) return fail(pid.error());
    theirs.reset();

    // The request; a process that ended early takes no more of it, and its exit status tells.
    const char code = format_code(format);
    if (send_all(ours.get(), &code, 1)) send_all(ours.get(), svg.data(), svg.size());
    shutdown(ours.get(), SHUT_WR);

    char head[9];
    bool whole = receive_exactly(ours.get(), head, sizeof head);
    std::string body;
    bool out_of_memory = false;
    if (whole) {
        std::uint64_t size = 0;
        for (int i = 0; i < 8; ++i) size |= std::uint64_t{static_cast<unsigned char>(head[1 + i])} << (8 * i);
        try {
            body.resize(size);
            whole = receive_exactly(ours.get(), body.data(), body.size());
        } catch (const std::bad_alloc&) {
            out_of_memory = true;
        } catch (const std::length_error&) {
            whole = false;
        }
    }
    ours.reset();  // a process still writing ends on the closed socket

    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(*pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // A whole answer counts even when someone else took the exit status.
    const bool ended_well = waited < 0 ? errno == ECHILD : WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (out_of_memory || !whole || !ended_well || (head[0] != 'O' && head[0] != 'E')) return fail(kOutOfMemory);
    if (head[0] == 'E') return fail(std::move(body));
    return body;
}

}  // namespace morvandel
