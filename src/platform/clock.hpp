#pragma once
// Monotonic time in seconds, for the settings writer.

namespace morvandel {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now_seconds() = 0;
};

// std::chrono::steady_clock.
class SteadyClock final : public Clock {
public:
    double now_seconds() override;
};

}  // namespace morvandel
