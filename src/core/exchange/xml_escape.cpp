/*
 * Scans the bytes once and copies unchanged stretches whole, ending a stretch only where a
 * character is replaced or dropped; escape_xml wraps the appending form around a fresh string.
 */
#include "core/exchange/xml_escape.hpp"

namespace morvandel {

// The text must not view into out, whose buffer may move as it grows.
void append_escaped_xml(std::string& out, std::string_view text) {
    std::size_t plain = 0;  // start of the run not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::string_view replacement;
        std::size_t skip = 1;
        switch (c) {
            case '&':
                replacement = "&amp;";
                break;
            case '<':
                replacement = "&lt;";
                break;
            case '>':
                replacement = "&gt;";
                break;
            case '"':
                replacement = "&quot;";
                break;
            case '\t':
            case '\n':
            case '\r':
                continue;
            default:
                if (c < 0x20) break;  // left out: replacement stays empty
                // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
                if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                    (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
                    skip = 3;
                    break;
                }
                continue;
        }
        out.append(text, plain, i - plain);
        out.append(replacement);
        // The loop's own increment adds the last step: a three-byte character at 3 moves i to 5,
        // and the next run starts at 6.
        i += skip - 1;
        plain = i + 1;
    }
    // With nothing replaced this is the whole text; after a replaced last character it adds
    // nothing.
    out.append(text, plain, text.size() - plain);
}

std::string escape_xml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped_xml(out, text);
    return out;
}

}  // namespace morvandel
