#include "core/paint/stb_font_metrics.hpp"

#include <stb_truetype.h>

#include "core/paint/fonts.hpp"

namespace morvandel {

struct StbFontMetrics::Faces {
    struct Face {
        stbtt_fontinfo info{};
        bool ok = false;
        float unit_scale = 0;  // scale for a pixel height of 1
    };
    Face primary;
    Face fallback;

    static Face open(std::span<const unsigned char> data) {
        Face f;
        if (data.empty()) return f;
        const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&f.info, data.data(), offset)) return f;
        f.ok = true;
        f.unit_scale = stbtt_ScaleForPixelHeight(&f.info, 1.f);
        return f;
    }
    // The advance at size 1, or a negative number when the face has no glyph.
    static float advance(const Face& f, char32_t c) {
        if (!f.ok) return -1;
        const int glyph = stbtt_FindGlyphIndex(&f.info, static_cast<int>(c));
        if (glyph == 0) return -1;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&f.info, glyph, &adv, &lsb);
        return static_cast<float>(adv) * f.unit_scale;
    }
};

StbFontMetrics::StbFontMetrics() : StbFontMetrics(ubuntu_light_font(), dejavu_sans_font()) {}

StbFontMetrics::StbFontMetrics(std::span<const unsigned char> primary,
                               std::span<const unsigned char> fallback)
    : faces_(std::make_unique<Faces>()) {
    faces_->primary = Faces::open(primary);
    faces_->fallback = Faces::open(fallback);
    if (faces_->primary.ok) {
        int asc = 0, desc = 0, gap = 0;
        stbtt_GetFontVMetrics(&faces_->primary.info, &asc, &desc, &gap);
        ascent_ = static_cast<float>(asc) * faces_->primary.unit_scale;
    }
    fallback_ = 0;
    for (char32_t c : {U'\uFFFD', U'?', U' '}) {
        float a = Faces::advance(faces_->primary, c);
        if (a < 0) a = Faces::advance(faces_->fallback, c);
        if (a >= 0) {
            fallback_ = a;
            break;
        }
    }
    for (char32_t c = 0; c < table_.size(); ++c) table_[c] = unit_advance(c);
}

StbFontMetrics::~StbFontMetrics() = default;

float StbFontMetrics::unit_advance(char32_t c) const {
    if (c == U'\t') return 4 * unit_advance(U' ');
    if (!in_text_glyph_ranges(c)) return fallback_;
    float a = Faces::advance(faces_->primary, c);
    if (a < 0) a = Faces::advance(faces_->fallback, c);
    return a < 0 ? fallback_ : a;
}

float StbFontMetrics::advance(char32_t c, float size) const {
    const float unit = c < table_.size() ? table_[c] : unit_advance(c);
    return unit * size;
}

}  // namespace morvandel
