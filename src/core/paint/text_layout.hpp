#pragma once
// Text layout: one routine measures and wraps text into rows of glyphs over a small
// font-metrics interface. The GUI hands it the metrics of its font atlas; tests and headless
// exports read the same embedded font file, so a row measures the same on screen and in an
// exported image.

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/geometry.hpp"

namespace morvandel {

// Sizes are font sizes in pixels: the height from the lowest descender to the highest
// ascender, as the GUI atlas bakes them.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // How far the pen moves after the character at this size.
    virtual float advance(char32_t c, float size) const = 0;
    // Distance from a row's top to its baseline.
    virtual float ascent(float size) const = 0;
    // Distance between the tops of two rows.
    virtual float line_height(float size) const = 0;
    // The character drawn for `c`: itself, or the missing-glyph mark (kMissingGlyph) when no
    // font holds it.
    virtual char32_t drawn(char32_t c) const { return c; }
};

// One placed character (as drawn: the missing-glyph mark for one no font holds). `x` is relative to the row's left end, `y` is the baseline's
// distance below the row's top.
struct LaidOutGlyph {
    char32_t ch = 0;
    float x = 0;
    float y = 0;
    float advance = 0;
};

// One row: its top-left corner relative to the text's anchor, its glyphs (a range of
// `TextLayout::glyphs`) and the bytes of the source text they came from.
struct TextRow {
    Point pos;
    float width = 0;
    std::uint32_t glyph_begin = 0;
    std::uint32_t glyph_end = 0;
    std::uint32_t byte_begin = 0;
    std::uint32_t byte_end = 0;
};

enum class TextAlign : std::uint8_t { Left, Center, Right };

struct TextLayout {
    std::string text;  // the source text (UTF-8)
    float font_size = 0;
    std::vector<LaidOutGlyph> glyphs;
    std::vector<TextRow> rows;
    Point size;  // width of the widest row, height of all rows

    bool empty() const { return rows.empty(); }
    std::span<const LaidOutGlyph> row_glyphs(const TextRow& row) const {
        return std::span<const LaidOutGlyph>(glyphs).subspan(row.glyph_begin,
                                                             row.glyph_end - row.glyph_begin);
    }
    std::string_view row_text(const TextRow& row) const {
        return std::string_view(text).substr(row.byte_begin, row.byte_end - row.byte_begin);
    }
};

// What a character no font holds is drawn as, in the window and in every export: a white
// square, as programs show a glyph their fonts lack (U+FFFD stays the mark of malformed text).
inline constexpr char32_t kMissingGlyph = U'\u25A1';

inline constexpr float kNoWrap = std::numeric_limits<float>::infinity();

// Only this many bytes of a text are laid out (whole characters): more than any shape can
// show, and a name of megabytes from a file is then not measured again in every frame.
inline constexpr std::size_t kMaxLaidOutBytes = 16 * 1024;

// Lays `text` out at `size`: rows break at line feeds and, when a row would grow wider than
// `wrap_width`, at the last blank before the word that does not fit (the blanks at such a
// break are dropped); a word wider than the wrap width on its own is broken between
// characters. Each row is placed inside the block's width by `align`. An empty text gives
// no rows. Bytes past `kMaxLaidOutBytes` are left out. The result goes into `out`, whose buffers are reused.
void layout_text(const FontMetrics& metrics, std::string_view text, float size, float wrap_width,
                 TextAlign align, TextLayout& out);
TextLayout layout_text(const FontMetrics& metrics, std::string_view text, float size,
                       float wrap_width = kNoWrap, TextAlign align = TextAlign::Left);

// Lays `text` out as layout_text does without wrapping, every row at most `max_width` wide:
// a wider row is cut after the last whole character that leaves room for an ellipsis "…",
// which then ends the row (a row where no character fits beside it keeps the ellipsis
// alone). A name of any length then lays out only what its shape can show.
void layout_text_fitted(const FontMetrics& metrics, std::string_view text, float size, float max_width,
                        TextAlign align, TextLayout& out);
TextLayout layout_text_fitted(const FontMetrics& metrics, std::string_view text, float size, float max_width,
                              TextAlign align = TextAlign::Left);

// Decodes one code point from UTF-8 at `pos`, advancing it, as the GUI decodes the texts it
// draws: malformed bytes (surrogates and code points beyond U+10FFFF among them) give U+FFFD.
char32_t decode_utf8(std::string_view text, std::size_t& pos);


}  // namespace morvandel
