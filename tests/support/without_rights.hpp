#pragma once
// Runs a step as a user without special rights. The superuser may write anywhere, so a test of
// what the permissions refuse runs that step, when it runs as root, in a child process that has
// given up its rights (user and group 65534) and reports back through a pipe.

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace morvandel::testing {

// The text `step` answers, run without special rights; "(child failed: ...)" when the child
// could not give up its rights or report. The folders the step needs must let others in.
template <class Step>
std::string run_without_rights(Step step) {
    if (geteuid() != 0) return step();
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return "(pipe)";
    const pid_t child = fork();
    if (child < 0) return "(fork)";
    if (child == 0) {
        close(pipe_fds[0]);
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const std::string text = step();
        const bool sent = ::write(pipe_fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(sent ? 0 : 3);
    }
    close(pipe_fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "(child failed: could not drop rights or report)";
    return out;
}

}  // namespace morvandel::testing
