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
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/export/svg_render.hpp"
#include "core/file/file_read.hpp"
#include "core/text/system_error_text.hpp"

extern char** environ;

namespace morvandel {
namespace {

// The render process's exit status when the memory for its picture could not be had.
constexpr int kOutOfMemoryExit = 75;
// Its exit status when its request or its answer could not be passed.
constexpr int kBrokenPipeExit = 74;

// A request is one byte naming the format, the length of the SVG in 8 bytes (little end
// first) and the SVG. An answer is 'O' (the file's bytes) or 'E' (a failure text), the length
// of what follows in 8 bytes and that many bytes: an answer cut short is seen as such.
char format_code(ExportFormat format) {
    switch (format) {
        case ExportFormat::Png: return 'p';
        case ExportFormat::Jpg: return 'j';
        default: return 'd';
    }
}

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

bool send_message(int fd, char tag, std::string_view body) {
    char head[9] = {tag};
    const std::uint64_t size = body.size();
    for (int i = 0; i < 8; ++i) head[1 + i] = static_cast<char>(size >> (8 * i));
    return send_all(fd, head, sizeof head) && send_all(fd, body.data(), body.size());
}

// The tag and the length of the message whose head is next on `fd`; none when the stream
// ends or fails first.
std::optional<std::pair<char, std::uint64_t>> receive_head(int fd) {
    char head[9];
    if (!receive_exactly(fd, head, sizeof head)) return std::nullopt;
    std::uint64_t size = 0;
    for (int i = 0; i < 8; ++i) size |= std::uint64_t{static_cast<unsigned char>(head[1 + i])} << (8 * i);
    return std::pair{head[0], size};
}

// The render process: answers each request read from `fd` until the stream ends; the exit
// status.
int serve_render_requests(int fd) {
    // When the machine's memory runs out, the kernel ends this process before the program
    // that asked for the picture.
    if (const int adj = open("/proc/self/oom_score_adj", O_WRONLY | O_CLOEXEC); adj >= 0) {
        [[maybe_unused]] const ssize_t written = write(adj, "1000", 4);
        close(adj);
    }
    try {
        std::string svg;
        while (const auto head = receive_head(fd)) {
            svg.resize(head->second);
            if (!receive_exactly(fd, svg.data(), svg.size())) return kBrokenPipeExit;
            Result<std::string> picture = head->first == 'p'   ? svg_to_png(svg)
                                          : head->first == 'j' ? svg_to_jpeg(svg)
                                                               : convert_svg_to_pdf(svg);
            if (!picture && picture.error() == kOutOfMemory) return kOutOfMemoryExit;
            const bool sent = picture ? send_message(fd, 'O', *picture) : send_message(fd, 'E', picture.error());
            if (!sent) return kBrokenPipeExit;
        }
        return 0;
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryExit;
    } catch (const std::length_error&) {
        return kOutOfMemoryExit;
    }
}

// Runs before `main` (glibc hands a constructor the program's arguments): a program started
// as a render process serves its requests and ends without running its `main`.
__attribute__((constructor)) void serve_render_requests_when_asked(int argc, char** argv, char**) {
    if (argc == 2 && argv && argv[1] && std::strcmp(argv[1], kRenderProcessArgument) == 0)
        _exit(serve_render_requests(STDIN_FILENO));
}

// Starts the render process with `child_end` as its standard input; its process id, or the
// failure text.
Result<pid_t> start_render_process(int child_end) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return fail(kOutOfMemory);
    // The socket becomes its standard input; no other descriptor of this program goes along.
    int e = posix_spawn_file_actions_adddup2(&actions, child_end, STDIN_FILENO);
    if (e == 0) e = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    char* const argv[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(kRenderProcessArgument), nullptr};
    if (e == 0) e = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (e == ENOMEM || e == EAGAIN) return fail(kOutOfMemory);
    if (e != 0) return fail(std::string("het tekenproces start niet: ") + system_error_text(e));
    return pid;
}

}  // namespace

RenderProcess::~RenderProcess() { end(); }

bool RenderProcess::end() {
    if (pid_ < 0) return true;
    close(socket_);  // a process still reading or writing ends on the closed socket
    socket_ = -1;
    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(pid_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    pid_ = -1;
    // Someone else may have taken the exit status (SIGCHLD ignored): then it counts as well.
    return waited < 0 ? errno == ECHILD : WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Result<std::string> RenderProcess::render(std::string_view svg, ExportFormat format) {
    if (pid_ < 0) {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            return fail(errno == ENOMEM || errno == ENOBUFS ? std::string(kOutOfMemory)
                                                             : std::string("het tekenproces start niet: ") +
                                                                   system_error_text(errno));
        const auto pid = start_render_process(fds[1]);
        close(fds[1]);
        if (!pid) {
            close(fds[0]);
            return fail(pid.error());
        }
        pid_ = *pid;
        socket_ = fds[0];
    }
    // A process that ended takes no more of the request; the answer is then missing.
    send_message(socket_, format_code(format), svg);
    const auto head = receive_head(socket_);
    if (!head || (head->first != 'O' && head->first != 'E')) {
        end();
        return fail(kOutOfMemory);
    }
    std::string body;
    try {
        body.resize(head->second);
    } catch (const std::exception&) {  // std::bad_alloc, or a length beyond any string
        end();
        return fail(kOutOfMemory);
    }
    if (!receive_exactly(socket_, body.data(), body.size())) {
        end();
        return fail(kOutOfMemory);
    }
    if (head->first == 'E') return fail(std::move(body));
    return body;
}

}  // namespace morvandel
