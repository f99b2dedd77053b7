#pragma once
// Running an outside tool from a test: its exit status and everything it wrote to its output.

#include <cstdio>
#include <string>

namespace morvandel::test_support {

struct Command {
    int status = -1;  // as pclose gives it; -1 when the command could not be started
    std::string out;
};

inline Command run(const std::string& command) {
    Command r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    r.status = pclose(p);
    return r;
}

}  // namespace morvandel::test_support
