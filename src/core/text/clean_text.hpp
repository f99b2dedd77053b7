#pragma once
// What no written text carries. Every text export (SQL, CSV, HTML, SVG, XML) passes the texts
// it takes from the model through these, before its own quoting or escaping.
//
// Left out everywhere: the control characters U+0000–U+001F other than tab, line feed and
// carriage return, U+007F and U+0080–U+009F, and the 66 noncharacters (U+FDD0–U+FDEF and the
// last two code points, U+xFFFE and U+xFFFF, of each of the 17 planes). Tab, line feed and
// carriage return are kept where the format carries them, or each becomes a blank.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvandel {

enum class LineBreaks : std::uint8_t { Keep, AsBlank };

// The length in bytes of the character that starts at `i` when it is left out of every
// written text; 0 when it is written (tab, line feed and carriage return included).
inline std::size_t unwritable_length(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    if (c >= 0x20 && c < 0x7F) return 0;
    if (c < 0x20) return (c == '\t' || c == '\n' || c == '\r') ? 0 : 1;
    if (c == 0x7F) return 1;
    const std::size_t left = text.size() - i;
    if (c == 0xC2) return (left >= 2 && at(i + 1) >= 0x80 && at(i + 1) <= 0x9F) ? 2 : 0;  // U+0080–U+009F
    if (c == 0xEF && left >= 3) {
        if (at(i + 1) == 0xB7 && at(i + 2) >= 0x90 && at(i + 2) <= 0xAF) return 3;  // U+FDD0–U+FDEF
        if (at(i + 1) == 0xBF && (at(i + 2) & 0xFE) == 0xBE) return 3;             // U+FFFE, U+FFFF
        return 0;
    }
    // U+1FFFE … U+10FFFF: F0–F4, a byte ending in 1111, BF, BE or BF.
    if (c >= 0xF0 && c <= 0xF4 && left >= 4 && (at(i + 1) & 0xCF) == 0x8F && at(i + 2) == 0xBF &&
        (at(i + 3) & 0xFE) == 0xBE)
        return 4;
    return 0;
}

// Whether the byte is a tab, a line feed or a carriage return.
inline bool is_line_break_or_tab(char c) { return c == '\t' || c == '\n' || c == '\r'; }

// Appends the text without the characters no written text carries; with AsBlank, each tab,
// line feed and carriage return becomes a blank.
void append_clean_text(std::string& out, std::string_view text, LineBreaks breaks);
// The text without the characters no written text carries.
std::string clean_text(std::string_view text, LineBreaks breaks);
// Whether clean_text would change the text.
bool needs_cleaning(std::string_view text, LineBreaks breaks);

}  // namespace morvandel
