#pragma once
// Colours and strokes as the painters take them: 8-bit red, green, blue and alpha, with
// straight (not premultiplied) alpha.

#include <cmath>
#include <cstdint>

namespace morvandel {

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    // An opaque colour from 0xrrggbb.
    static constexpr Color rgb(std::uint32_t hex) {
        return Color{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
                     static_cast<std::uint8_t>(hex), 255};
    }
    static constexpr Color transparent() { return Color{}; }

    constexpr bool is_transparent() const { return a == 0; }
    // The same colour with its alpha multiplied by `factor` (0..1), rounded.
    // Every dimmed shape of a frame passes through here, so the rounding is done inline: half
    // away from zero as std::round, which is a library call on the baseline x86-64 target.
    Color multiplied(float factor) const {
        const float v = static_cast<float>(a) * factor;
        Color c = *this;
        if (!(v > 0.f)) {  // also NaN
            c.a = 0;
        } else if (v >= 255.f) {
            c.a = 255;
        } else {
            const auto whole = static_cast<std::uint8_t>(v);
            c.a = v - static_cast<float>(whole) >= 0.5f ? static_cast<std::uint8_t>(whole + 1) : whole;
        }
        return c;
    }
    // The channels multiplied by alpha, as premultiplied consumers want them.
    Color premultiplied() const {
        auto mul = [this](std::uint8_t ch) {
            return static_cast<std::uint8_t>((static_cast<unsigned>(ch) * a + 127) / 255);
        };
        return Color{mul(r), mul(g), mul(b), a};
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// A line's width and colour. A width of 0 or less, or a fully transparent colour, draws
// nothing.
struct Stroke {
    float width = 0;
    Color color;

    constexpr bool visible() const { return width > 0 && !color.is_transparent(); }
    friend constexpr bool operator==(const Stroke&, const Stroke&) = default;
};

// The colours the painters use by name.
namespace colors {
inline constexpr Color kSelection = Color::rgb(0x3080ff);
inline constexpr Color kSearchHit = Color::rgb(0xff8c00);
inline constexpr Color kBlack = Color::rgb(0x000000);
inline constexpr Color kWhite = Color::rgb(0xffffff);
}  // namespace colors

}  // namespace morvandel
