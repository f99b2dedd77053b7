#include "core/paint/text_layout.hpp"

#include <algorithm>
#include <array>

namespace morvandel {

namespace {

constexpr std::array<std::uint16_t, 23> kTextGlyphRanges = {
    0x0020, 0x017F,  // Basic Latin, Latin-1 Supplement, Latin Extended-A
    0x2000, 0x206F,  // General Punctuation
    0x20A0, 0x20CF,  // Currency Symbols
    0x2190, 0x21FF,  // Arrows
    0x2300, 0x23FF,  // Miscellaneous Technical
    0x25A0, 0x25FF,  // Geometric Shapes
    0x2600, 0x26FF,  // Miscellaneous Symbols
    0x2713, 0x2717,  // check marks and crosses
    0x2122, 0x2122,  // trade mark
    0x2026, 0x2026,  // ellipsis (also inside General Punctuation; harmless)
    0xFFFD, 0xFFFD,  // the fallback character
    0,
};

bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

std::span<const std::uint16_t> text_glyph_ranges() { return kTextGlyphRanges; }

bool in_text_glyph_ranges(char32_t c) {
    for (std::size_t i = 0; i + 1 < kTextGlyphRanges.size() && kTextGlyphRanges[i] != 0; i += 2)
        if (c >= kTextGlyphRanges[i] && c <= kTextGlyphRanges[i + 1]) return true;
    return false;
}

char32_t decode_utf8(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++pos;
        return U'\uFFFD';
    }
    if (pos + extra >= text.size()) {
        ++pos;
        return U'\uFFFD';
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    if (cp < min || cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return U'\uFFFD';
    return cp;
}

void layout_text(const FontMetrics& metrics, std::string_view text, float size, float wrap_width,
                 TextAlign align, TextLayout& out) {
    out.text.assign(text);
    out.font_size = size;
    out.glyphs.clear();
    out.rows.clear();
    out.size = {0, 0};
    if (text.empty()) return;

    const float ascent = metrics.ascent(size);
    const float line_height = metrics.line_height(size);
    auto& glyphs = out.glyphs;

    std::uint32_t row_glyph = 0;  // first glyph of the open row
    std::uint32_t row_byte = 0;   // first byte of the open row
    float pen = 0;
    // The latest place in the open row where it may wrap: the blank run that ends before a
    // word, and the word's first glyph.
    bool have_break = false;
    std::uint32_t break_blank_glyph = 0, break_blank_byte = 0;
    std::uint32_t break_word_glyph = 0, break_word_byte = 0;
    std::uint32_t blank_run_glyph = 0, blank_run_byte = 0;
    bool prev_blank = false;

    auto ink_width = [&](std::uint32_t begin, std::uint32_t end) {
        for (std::uint32_t i = end; i > begin; --i)
            if (!is_blank(glyphs[i - 1].ch)) return glyphs[i - 1].x + glyphs[i - 1].advance;
        return 0.f;
    };
    auto close_row = [&](std::uint32_t glyph_end, std::uint32_t byte_end) {
        TextRow row;
        row.glyph_begin = row_glyph;
        row.glyph_end = glyph_end;
        row.byte_begin = row_byte;
        row.byte_end = byte_end;
        row.width = ink_width(row_glyph, glyph_end);
        out.rows.push_back(row);
    };

    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto at = static_cast<std::uint32_t>(pos);
        const char32_t c = decode_utf8(text, pos);
        if (c == U'\n') {
            close_row(static_cast<std::uint32_t>(glyphs.size()), at);
            row_glyph = static_cast<std::uint32_t>(glyphs.size());
            row_byte = static_cast<std::uint32_t>(pos);
            pen = 0;
            have_break = prev_blank = false;
            continue;
        }
        if (c == U'\r') continue;  // drawn as nothing
        const float adv = metrics.advance(c, size);
        const bool blank = is_blank(c);
        const auto index = static_cast<std::uint32_t>(glyphs.size());
        if (!blank && prev_blank && blank_run_glyph > row_glyph) {
            have_break = true;
            break_blank_glyph = blank_run_glyph, break_blank_byte = blank_run_byte;
            break_word_glyph = index, break_word_byte = at;
        }
        while (!blank && pen + adv > wrap_width && index > row_glyph) {
            if (have_break) {
                close_row(break_blank_glyph, break_blank_byte);
                const float shift = break_word_glyph < index ? glyphs[break_word_glyph].x : pen;
                for (std::uint32_t i = break_word_glyph; i < index; ++i) glyphs[i].x -= shift;
                pen -= shift;
                row_glyph = break_word_glyph;
                row_byte = break_word_byte;
                have_break = false;
            } else {
                close_row(index, at);
                row_glyph = index;
                row_byte = at;
                pen = 0;
            }
        }
        if (blank && !prev_blank) blank_run_glyph = index, blank_run_byte = at;
        prev_blank = blank;
        glyphs.push_back(LaidOutGlyph{c, pen, ascent, adv});
        pen += adv;
    }
    close_row(static_cast<std::uint32_t>(glyphs.size()), static_cast<std::uint32_t>(text.size()));

    float block = 0;
    for (const auto& row : out.rows) block = std::max(block, row.width);
    for (std::size_t i = 0; i < out.rows.size(); ++i) {
        auto& row = out.rows[i];
        const float x = align == TextAlign::Left     ? 0.f
                        : align == TextAlign::Center ? (block - row.width) * 0.5f
                                                     : block - row.width;
        row.pos = {x, static_cast<float>(i) * line_height};
    }
    out.size = {block, static_cast<float>(out.rows.size()) * line_height};
}

TextLayout layout_text(const FontMetrics& metrics, std::string_view text, float size, float wrap_width,
                       TextAlign align) {
    TextLayout out;
    layout_text(metrics, text, size, wrap_width, align, out);
    return out;
}

}  // namespace morvandel
