/*
 * Counts the processors in the calling thread's affinity mask, else asks the standard library.
 */
#include "core/processors.hpp"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace morvandel {

unsigned usable_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
    // hardware_concurrency() may return 0 when unknown, hence the floor.
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace morvandel
