#include "core/paint/color.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace morvandel {
namespace {

// What `multiplied` must give: the alpha times the factor rounded half away from zero,
// held to 0..255.
std::uint8_t rounded_alpha(std::uint8_t a, float factor) {
    const float v = std::round(static_cast<float>(a) * factor);
    return v <= 0.f || std::isnan(v) ? 0 : v >= 255.f ? 255 : static_cast<std::uint8_t>(v);
}

TEST(Color, MultipliedRoundsTheAlphaHalfAwayFromZeroForEveryAlpha) {
    std::vector<float> factors{0.f, 0.25f, 0.5f, 1.f, 0.75f, 0.1f, 1.5f, -0.5f, 1e-9f, 0.999999f,
                               std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()};
    for (int i = 0; i <= 4096; ++i) factors.push_back(static_cast<float>(i) / 4096.f);
    // Factors that put a·factor exactly on a half, and one float either side of it.
    for (int a = 1; a < 256; a += 2)
        for (float half : {0.5f, 12.5f, 63.5f, 127.5f, 254.5f}) {
            const float f = half / static_cast<float>(a);
            factors.insert(factors.end(), {f, std::nextafter(f, 0.f), std::nextafter(f, 2.f)});
        }
    for (int a = 0; a < 256; ++a) {
        const Color c{10, 20, 30, static_cast<std::uint8_t>(a)};
        for (float f : factors) {
            const Color m = c.multiplied(f);
            ASSERT_EQ(m.a, rounded_alpha(c.a, f)) << "alpha " << a << " factor " << f;
            ASSERT_EQ(m.r, 10);
            ASSERT_EQ(m.b, 30);
        }
    }
    EXPECT_EQ(Color::rgb(0x102030).multiplied(0.25f).a, 64);
}

}  // namespace
}  // namespace morvandel
