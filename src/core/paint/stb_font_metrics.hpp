#pragma once
// Font metrics read from the embedded font files with stb_truetype, for layouts on screen and
// in every export alike. They mirror what the GUI atlas bakes: a character comes from the
// first of Ubuntu Light, DejaVu Sans and Droid Sans Fallback that holds it; a character none
// of them holds is drawn and measured as a white square (□, U+25A1), the mark of a glyph the
// fonts lack, so that it is never taken for a changed or broken character; a tab is four
// blanks wide.

#include <array>
#include <bitset>
#include <memory>
#include <span>

#include "core/paint/text_layout.hpp"

namespace morvandel {

class StbFontMetrics final : public FontMetrics {
public:
    // The embedded faces, in their order.
    StbFontMetrics();
    // Faces asked in the order given.
    explicit StbFontMetrics(std::span<const std::span<const unsigned char>> faces);
    ~StbFontMetrics() override;
    StbFontMetrics(const StbFontMetrics&) = delete;
    StbFontMetrics& operator=(const StbFontMetrics&) = delete;

    float advance(char32_t c, float size) const override;
    float ascent(float size) const override { return ascent_ * size; }
    float line_height(float size) const override { return size; }
    char32_t drawn(char32_t c) const override { return holds(c) ? c : missing_; }
    // What a character no face holds is drawn as.
    char32_t missing_glyph() const { return missing_; }

    // Whether one of the faces has a glyph for the character (a tab counts as held).
    bool holds(char32_t c) const;
    // The index of the first face that holds the character, or -1.
    int face_of(char32_t c) const;

private:
    struct Faces;
    float unit_advance(char32_t c) const;

    static constexpr std::size_t kTable = 0x800;  // code points measured up front
    std::unique_ptr<Faces> faces_;
    std::array<float, kTable> table_{};  // advances at size 1
    std::bitset<kTable> held_;
    float fallback_ = 0;
    char32_t missing_ = kMissingGlyph;
    float ascent_ = 0;
};

// One instance over the embedded faces, made on first use, for callers without their own.
const StbFontMetrics& embedded_font_metrics();

}  // namespace morvandel
