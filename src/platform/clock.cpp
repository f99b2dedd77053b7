/*
 * Gives steady_clock's reading as fractional seconds; only differences between readings carry
 * meaning.
 */
#include "platform/clock.hpp"

#include <chrono>

namespace morvandel {

double SteadyClock::now_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace morvandel
