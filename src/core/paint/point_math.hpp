#pragma once
// Small vector arithmetic on points for the painters and the routing.

#include <cmath>

#include "core/model/geometry.hpp"

namespace morvandel::pm {

inline Point add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point mul(Point a, float k) { return {a.x * k, a.y * k}; }
inline float dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
inline float length(Point a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// The vector turned by 90°: (x, y) -> (-y, x).
inline Point perp(Point a) { return {-a.y, a.x}; }

// The unit vector from `from` to `to`; (1, 0) when the points coincide or the length is not
// a finite positive number, so end marks never get a direction that is not a number.
inline Point direction(Point from, Point to) {
    const Point d = sub(to, from);
    const float len = length(d);
    if (!(len > 0) || !std::isfinite(len)) return {1, 0};
    const Point u{d.x / len, d.y / len};
    if (!std::isfinite(u.x) || !std::isfinite(u.y)) return {1, 0};
    return u;
}

}  // namespace morvandel::pm
