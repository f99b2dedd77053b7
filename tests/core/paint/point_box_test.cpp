#include "core/paint/point_box.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace morvandel {
namespace {

// The box and finiteness of every run length from 2 to 40 points, against a plain loop, with a
// NaN or an infinity put at each place in turn (the SIMD loop takes points in pairs and fours,
// so each place meets another lane or the tail).
TEST(PointsBox, EveryLengthAndEveryPlaceOfABadCoordinate) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-1e6f, 1e6f);
    const float bad_values[] = {std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY};
    for (std::size_t n = 2; n <= 40; ++n) {
        std::vector<Point> pts(n);
        for (Point& p : pts) p = {coord(rng), coord(rng)};
        Point lo = pts[0], hi = pts[0];
        for (const Point p : pts) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        const PointsBox all = box_of_points(pts.data(), n);
        EXPECT_TRUE(all.finite) << n;
        EXPECT_EQ(all.box.min, lo) << n;
        EXPECT_EQ(all.box.max, hi) << n;
        for (std::size_t k = 0; k < n; ++k)
            for (const float bad : bad_values)
                for (const bool on_y : {false, true}) {
                    std::vector<Point> spoiled = pts;
                    (on_y ? spoiled[k].y : spoiled[k].x) = bad;
                    EXPECT_FALSE(box_of_points(spoiled.data(), n).finite) << n << " at " << k << " " << bad;
                }
    }
}

}  // namespace
}  // namespace morvandel
