/*
 * Copies text in runs: the stretches between characters to drop or replace are appended whole, so
 * a text without any takes a single append. needs_cleaning makes the same tests without writing,
 * so a change to one loop belongs in both.
 */
#include "core/text/clean_text.hpp"

namespace morvandel {

void append_clean_text(std::string& out, std::string_view text, LineBreaks breaks) {
    std::size_t plain = 0;  // start of the run not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (breaks == LineBreaks::AsBlank && is_line_break_or_tab(text[i])) {
            out.append(text, plain, i - plain);
            out.push_back(' ');
            plain = i + 1;
            continue;
        }
        const std::size_t n = unwritable_length(text, i);
        if (n == 0) continue;
        out.append(text, plain, i - plain);
        // The loop's own step adds the last byte: three bytes at 5 make i 7, and scanning resumes
        // at 8.
        i += n - 1;
        plain = i + 1;
    }
    out.append(text, plain, text.size() - plain);
}

bool needs_cleaning(std::string_view text, LineBreaks breaks) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) continue;
        if ((breaks == LineBreaks::AsBlank && is_line_break_or_tab(text[i])) || unwritable_length(text, i) > 0)
            return true;
    }
    return false;
}

std::string clean_text(std::string_view text, LineBreaks breaks) {
    std::string out;
    out.reserve(text.size());
    append_clean_text(out, text, breaks);
    return out;
}

}  // namespace morvandel
