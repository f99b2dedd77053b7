#pragma once
// Number conversions used wherever floating-point geometry or amounts become integers.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace morvandel {

// Converts with saturation: NaN gives 0, values beyond the target's range give its limits.
// The fraction is cut towards zero, as a plain cast would.
template <class Int, class Float>
constexpr Int saturating_cast(Float v) {
    static_assert(std::is_integral_v<Int> && std::is_floating_point_v<Float>);
    if (std::isnan(v)) return 0;
    if (v <= static_cast<Float>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (v >= static_cast<Float>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

// Round half away from zero, then convert with saturation.
template <class Int, class Float>
constexpr Int round_saturating(Float v) {
    return saturating_cast<Int>(std::round(v));
}

// Snaps a coordinate to a grid, rounding half away from zero.
inline float snap_to(float v, float grid) { return std::round(v / grid) * grid; }

}  // namespace morvandel
