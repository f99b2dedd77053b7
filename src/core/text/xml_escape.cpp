/*
 * Escapes text by copying each unchanged run in one append and putting entities between the runs.
 * The appending function does the work; the other supplies an empty string.
 */
#include "core/text/xml_escape.hpp"

#include "core/text/clean_text.hpp"

namespace morvandel {

void append_escaped_xml(std::string& out, std::string_view text) {
    std::size_t plain = 0;  // start of the run not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view replacement;
        std::size_t skip = 1;
        switch (text[i]) {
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
            default:
                // Zero means the character may be written: `continue` then goes to the next byte
                // and leaves the run open.
                skip = unwritable_length(text, i);
                if (skip > 0) break;  // left out: replacement stays empty
                continue;
        }
        out.append(text, plain, i - plain);
        out.append(replacement);
        // The loop adds the last step itself: a skip of 3 at i = 5 gives i = 7 and plain = 8.
        i += skip - 1;
        plain = i + 1;
    }
    out.append(text, plain, text.size() - plain);
}

std::string escape_xml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped_xml(out, text);
    return out;
}

}  // namespace morvandel
