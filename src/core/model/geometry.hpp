#pragma once
// View coordinates: 32-bit floating point, origin top left, x to the right, y downwards.

#include <cmath>

namespace morvandel {

struct Point {
    float x = 0;
    float y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    Point min;
    Point max;

    static Rect from_min_size(Point min, float w, float h) { return Rect{min, {min.x + w, min.y + h}}; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Point center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    // The edges belong to the rect.
    bool contains(Point p) const { return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y; }
    Rect widened(float m) const { return Rect{{min.x - m, min.y - m}, {max.x + m, max.y + m}}; }
    Rect translated(float dx, float dy) const {
        return Rect{{min.x + dx, min.y + dy}, {max.x + dx, max.y + dy}};
    }
    // Smaller of each min, larger of each max; where one coordinate is not a number the
    // other one is taken.
    Rect united(const Rect& o) const {
        return Rect{{std::fmin(min.x, o.min.x), std::fmin(min.y, o.min.y)},
                    {std::fmax(max.x, o.max.x), std::fmax(max.y, o.max.y)}};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Whether every coordinate is a finite number. Geometry that is not finite has no form in a
// model file or snapshot, so no operation puts it into a view.
inline bool is_finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline bool is_finite(const Rect& r) { return is_finite(r.min) && is_finite(r.max); }

}  // namespace morvandel
