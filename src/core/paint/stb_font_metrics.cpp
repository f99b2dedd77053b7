#include "core/paint/stb_font_metrics.hpp"

#include <vector>

#include <stb_truetype.h>

#include "core/paint/fonts.hpp"

namespace morvandel {

struct StbFontMetrics::Faces {
    struct Face {
        // stb_truetype keeps a pointer to the font bytes instead of copying them, so the data must
        // outlive this object.
        stbtt_fontinfo info{};
        bool ok = false;
        float unit_scale = 0;  // scale for a pixel height of 1
    };
    std::vector<Face> list;

    static Face open(std::span<const unsigned char> data) {
        Face f;
        if (data.empty()) return f;
        const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
        // A face that cannot be opened stays in the list with `ok` false. It then holds no glyphs,
        // and the indices of the others still match the order given.
        if (offset < 0 || !stbtt_InitFont(&f.info, data.data(), offset)) return f;
        f.ok = true;
        f.unit_scale = stbtt_ScaleForPixelHeight(&f.info, 1.f);
        return f;
    }
    static int glyph(const Face& f, char32_t c) {
        // Glyph index 0 means that the font lacks the character.
        return f.ok ? stbtt_FindGlyphIndex(&f.info, static_cast<int>(c)) : 0;
    }
    static float advance(const Face& f, int glyph) {
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&f.info, glyph, &adv, &lsb);
        return static_cast<float>(adv) * f.unit_scale;
    }
};

StbFontMetrics::StbFontMetrics() : StbFontMetrics(std::span<const std::span<const unsigned char>>(embedded_fonts())) {}

StbFontMetrics::StbFontMetrics(std::span<const std::span<const unsigned char>> faces)
    : faces_(std::make_unique<Faces>()) {
    for (const auto& data : faces) faces_->list.push_back(Faces::open(data));
    // Only the first face sets the ascent, so characters from different faces share one baseline.
    if (!faces_->list.empty() && faces_->list.front().ok) {
        int asc = 0, desc = 0, gap = 0;
        stbtt_GetFontVMetrics(&faces_->list.front().info, &asc, &desc, &gap);
        ascent_ = static_cast<float>(asc) * faces_->list.front().unit_scale;
    }
    fallback_ = 0;
    for (char32_t c : {kMissingGlyph, U'\uFFFD', U'?', U' '}) {
        if (face_of(c) >= 0) {
            missing_ = c;
            fallback_ = unit_advance(c);
            break;
        }
    }
    for (char32_t c = 0; c < kTable; ++c) {
        held_[c] = face_of(c) >= 0;
        table_[c] = unit_advance(c);
    }
}

StbFontMetrics::~StbFontMetrics() = default;

int StbFontMetrics::face_of(char32_t c) const {
    // Control characters have no glyph of their own, whatever a face maps them to.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c > 0x10FFFF) return -1;
    for (std::size_t i = 0; i < faces_->list.size(); ++i)
        if (Faces::glyph(faces_->list[i], c) != 0) return static_cast<int>(i);
    return -1;
}

bool StbFontMetrics::holds(char32_t c) const {
    if (c == U'\t') return true;
    return c < kTable ? held_[c] : face_of(c) >= 0;
}

float StbFontMetrics::unit_advance(char32_t c) const {
    if (c == U'\t') return 4 * unit_advance(U' ');
    const int face = face_of(c);
    if (face < 0) return fallback_;
    const auto& f = faces_->list[static_cast<std::size_t>(face)];
    return Faces::advance(f, Faces::glyph(f, c));
}

float StbFontMetrics::advance(char32_t c, float size) const {
    // A unit width of 0.5 at size 16 gives 8.
    const float unit = c < kTable ? table_[c] : unit_advance(c);
    return unit * size;
}

const StbFontMetrics& embedded_font_metrics() {
    static const StbFontMetrics metrics;
    return metrics;
}

}  // namespace morvandel
