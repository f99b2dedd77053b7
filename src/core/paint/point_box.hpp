#pragma once
// The box of a run of points, for quick looks at long lines: whether a stretch lies wholly
// beyond or wholly within a rectangle (the painter's clip, the fills of the ground). On x86-64
// several points are taken at once.

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/model/geometry.hpp"

namespace morvandel {

struct PointsBox {
    Rect box;
    bool finite = true;  // every coordinate a finite number; else the box means nothing
};

// The box of p[0] to p[n - 1] (n at least 2).
inline PointsBox box_of_points(const Point* p, std::size_t n) {
#if defined(__SSE2__)
    static_assert(sizeof(Point) == 2 * sizeof(float) && offsetof(Point, y) == sizeof(float));
    // Each register holds two points; v - v is 0 for a finite number and NaN for any other.
    const __m128 first = _mm_loadu_ps(&p[0].x);
    __m128 lo0 = first, lo1 = first, hi0 = first, hi1 = first;
    __m128 bad0 = _mm_sub_ps(first, first), bad1 = bad0;
    std::size_t k = 2;
    for (; k + 4 <= n; k += 4) {
        const __m128 q0 = _mm_loadu_ps(&p[k].x), q1 = _mm_loadu_ps(&p[k + 2].x);
        lo0 = _mm_min_ps(lo0, q0), lo1 = _mm_min_ps(lo1, q1);
        hi0 = _mm_max_ps(hi0, q0), hi1 = _mm_max_ps(hi1, q1);
        bad0 = _mm_add_ps(bad0, _mm_sub_ps(q0, q0)), bad1 = _mm_add_ps(bad1, _mm_sub_ps(q1, q1));
    }
    for (; k < n; k += 2) {
        // The last two points (again, when one is left over).
        const __m128 q = _mm_loadu_ps(&p[k + 2 <= n ? k : n - 2].x);
        lo0 = _mm_min_ps(lo0, q), hi0 = _mm_max_ps(hi0, q), bad0 = _mm_add_ps(bad0, _mm_sub_ps(q, q));
    }
    __m128 lo = _mm_min_ps(lo0, lo1), hi = _mm_max_ps(hi0, hi1), bad = _mm_add_ps(bad0, bad1);
    lo = _mm_min_ps(lo, _mm_movehl_ps(lo, lo));
    hi = _mm_max_ps(hi, _mm_movehl_ps(hi, hi));
    bad = _mm_add_ps(bad, _mm_movehl_ps(bad, bad));
    alignas(16) float out[12];
    _mm_store_ps(out, lo);
    _mm_store_ps(out + 4, hi);
    _mm_store_ps(out + 8, bad);
    return PointsBox{Rect{{out[0], out[1]}, {out[4], out[5]}}, out[8] == 0 && out[9] == 0};
#else
    Point lo = p[0], hi = p[0];
    float bad = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Point q = p[k];
        lo = {q.x < lo.x ? q.x : lo.x, q.y < lo.y ? q.y : lo.y};
        hi = {q.x > hi.x ? q.x : hi.x, q.y > hi.y ? q.y : hi.y};
        bad += (q.x - q.x) + (q.y - q.y);
    }
    return PointsBox{Rect{lo, hi}, bad == 0};
#endif
}

}  // namespace morvandel
