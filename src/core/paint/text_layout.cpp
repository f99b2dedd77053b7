/*
 * Decodes UTF-8 into placed glyphs and groups them into rows, in one pass over the text. A row
 * closes at a line feed or where the next character would pass the wrap width; only when all rows
 * are known are they aligned against the widest. Glyph positions are relative to their row, and
 * rows carry both glyph and byte ranges. The fitted variant uses those ranges to shorten rows that
 * are too wide, then lays the shortened text out again.
 */
#include "core/paint/text_layout.hpp"

#include <algorithm>
#include <array>

namespace morvandel {

namespace {

bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

// `pos` must be inside the text. It moves on by at least one byte even for malformed input, so
// loops over a text come to an end.
char32_t decode_utf8(std::string_view text, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    // The sequence length from the lead byte; 0 marks a byte that cannot start a sequence, such as
    // a stray continuation byte.
    const std::size_t len = b0 >= 0xF8 ? 0 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (len == 0) {
        ++pos;
        return U'\uFFFD';
    }
    // The next four bytes, zero past the end of the text.
    unsigned char s[4] = {0, 0, 0, 0};
    std::size_t nonzero = 0;
    for (std::size_t i = 0; i < 4 && pos + i < text.size(); ++i) {
        s[i] = static_cast<unsigned char>(text[pos + i]);
        nonzero += s[i] != 0;
    }
    bool ok = true;
    // The mask keeps the payload bits of the lead byte, and each further byte adds six. For E2 96
    // A1 that is 2, then 0x96, then 0x25A1.
    char32_t cp = s[0] & (0xFF >> (len + 1));
    for (std::size_t i = 1; i < len; ++i) {
        ok = ok && (s[i] & 0xC0) == 0x80;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    // The smallest code point each length may encode. It rejects overlong forms: C0 80 decodes to
    // 0, below the 0x80 that two bytes need.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && cp >= kMin[len] && !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
    if (ok) {
        pos += len;
        return cp;
    }
    // As the GUI's own decoder does: a bad sequence is one U+FFFD and takes up to its length
    // in bytes, fewer where the next bytes are zero or past the end.
    pos += std::min(len, nonzero);
    return U'\uFFFD';
}

void layout_text(const FontMetrics& metrics, std::string_view text, float size, float wrap_width,
                 TextAlign align, TextLayout& out) {
    if (text.size() > kMaxLaidOutBytes) {
        // Steps back over continuation bytes to the start of a character, so the cut does not
        // split one.
        std::size_t cut = kMaxLaidOutBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut);
    }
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
    // Where the latest run of blanks began. It becomes a break only once a word follows it.
    std::uint32_t blank_run_glyph = 0, blank_run_byte = 0;
    bool prev_blank = false;

    // The right edge of the last glyph that is not blank, so trailing blanks do not count towards
    // a row's width; a row of blanks alone has width 0.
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
            // The line feed belongs to neither row: this one ends before it and the next starts
            // after it.
            close_row(static_cast<std::uint32_t>(glyphs.size()), at);
            row_glyph = static_cast<std::uint32_t>(glyphs.size());
            row_byte = static_cast<std::uint32_t>(pos);
            pen = 0;
            have_break = prev_blank = false;
            continue;
        }
        // It gets no glyph, but its byte stays in the row's byte range, so a row can hold more
        // characters than glyphs.
        if (c == U'\r') continue;  // drawn as nothing
        const float adv = metrics.advance(c, size);
        const bool blank = is_blank(c);
        const auto index = static_cast<std::uint32_t>(glyphs.size());
        // Blanks at the very start of a row offer no break, since breaking there would leave an
        // empty row behind.
        if (!blank && prev_blank && blank_run_glyph > row_glyph) {
            have_break = true;
            break_blank_glyph = blank_run_glyph, break_blank_byte = blank_run_byte;
            break_word_glyph = index, break_word_byte = at;
        }
        // This can run twice for one character: first the open word moves to a new row, then, if
        // it is still too wide, it is split before this character. Requiring a glyph in the row
        // means that a character wider than the wrap width still gets placed. Blanks never cause a
        // wrap and may run past the edge.
        while (!blank && pen + adv > wrap_width && index > row_glyph) {
            if (have_break) {
                close_row(break_blank_glyph, break_blank_byte);
                // Moves the word to the start of the new row. With advances of 10 and a wrap width
                // of 50, "aaa bbbb" overflows at the second b: the first b goes from x 40 to 0 and
                // the pen from 50 to 10. If the word starts with the current character, no glyph
                // of it is stored yet and the pen gives the shift.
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
        // Recorded only after the wrap loop, which still needs the earlier break position.
        if (blank && !prev_blank) blank_run_glyph = index, blank_run_byte = at;
        prev_blank = blank;
        glyphs.push_back(LaidOutGlyph{metrics.drawn(c), pen, ascent, adv});
        pen += adv;
    }
    // The last row has no line feed to close it. A text that ends in one gets an empty final row
    // here.
    close_row(static_cast<std::uint32_t>(glyphs.size()), static_cast<std::uint32_t>(text.size()));

    float block = 0;
    for (const auto& row : out.rows) block = std::max(block, row.width);
    for (std::size_t i = 0; i < out.rows.size(); ++i) {
        auto& row = out.rows[i];
        // Alignment is within the widest row, not the wrap width: beside a row of 50, a row of 30
        // moves by 10 when centred and by 20 when set right.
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

void layout_text_fitted(const FontMetrics& metrics, std::string_view text, float size, float max_width,
                        TextAlign align, TextLayout& out) {
    // Most of the work is done here if the text already fits; otherwise this first layout only
    // supplies the row widths and glyph edges for the cut.
    layout_text(metrics, text, size, kNoWrap, align, out);
    bool fits = true;
    for (const TextRow& row : out.rows) fits = fits && row.width <= max_width;
    if (fits) return;

    constexpr std::string_view kEllipsis = "\u2026";
    const float ellipsis = metrics.advance(U'\u2026', size);
    // Built in a separate string because the row views below point into `out.text`, which the
    // second layout overwrites.
    std::string fitted;
    for (std::size_t r = 0; r < out.rows.size(); ++r) {
        const TextRow& row = out.rows[r];
        const std::string_view source = out.row_text(row);
        if (r > 0) fitted.push_back('\n');
        if (row.width <= max_width) {
            fitted.append(source);
            continue;
        }
        // Walk the row's characters with its glyphs (a carriage return has none) and keep
        // those that end before the room the ellipsis needs.
        const auto glyphs = out.row_glyphs(row);
        std::size_t pos = 0, kept = 0, g = 0;
        while (pos < source.size() && g < glyphs.size()) {
            const char32_t c = decode_utf8(source, pos);
            if (c == U'\r') continue;
            // Keeps a glyph only if the ellipsis still fits after it. With advances and ellipsis
            // of 10 and a limit of 35, glyphs ending at 10 and 20 stay, the one ending at 30 does
            // not, and the row becomes 30 wide.
            if (!(glyphs[g].x + glyphs[g].advance + ellipsis <= max_width)) break;
            // A byte offset just past a whole character, so the cut below cannot split one.
            kept = pos;
            ++g;
        }
        fitted.append(source.substr(0, kept));
        fitted.append(kEllipsis);
    }
    // Positions, widths and alignment all depend on the shortened rows, so the layout is made
    // anew.
    layout_text(metrics, fitted, size, kNoWrap, align, out);
}

TextLayout layout_text_fitted(const FontMetrics& metrics, std::string_view text, float size, float max_width,
                              TextAlign align) {
    TextLayout out;
    layout_text_fitted(metrics, text, size, max_width, align, out);
    return out;
}

}  // namespace morvandel
