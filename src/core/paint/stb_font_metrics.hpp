#pragma once
// Font metrics read from the embedded font files with stb_truetype, for layouts made
// without the GUI (tests, image exports). They mirror what the GUI atlas bakes: Ubuntu Light
// first, DejaVu Sans for the characters Ubuntu lacks, U+FFFD for anything else, a tab four
// blanks wide.

#include <array>
#include <memory>
#include <span>

#include "core/paint/text_layout.hpp"

namespace morvandel {

class StbFontMetrics final : public FontMetrics {
public:
    // The embedded Ubuntu Light with DejaVu Sans behind it.
    StbFontMetrics();
    StbFontMetrics(std::span<const unsigned char> primary, std::span<const unsigned char> fallback);
    ~StbFontMetrics() override;
    StbFontMetrics(const StbFontMetrics&) = delete;
    StbFontMetrics& operator=(const StbFontMetrics&) = delete;

    float advance(char32_t c, float size) const override;
    float ascent(float size) const override { return ascent_ * size; }
    float line_height(float size) const override { return size; }

private:
    struct Faces;
    float unit_advance(char32_t c) const;

    std::unique_ptr<Faces> faces_;
    std::array<float, 0x180> table_{};  // advances at size 1 of the first code points
    float fallback_ = 0;
    float ascent_ = 0;
};

}  // namespace morvandel
