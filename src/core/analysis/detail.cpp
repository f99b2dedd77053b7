/*
 * Trims text cheaply when its ends are ASCII and leaves other ends to the Unicode trim.
 */
#include "core/analysis/detail.hpp"

#include "core/text/unicode.hpp"

namespace morvandel::analysis_detail {

namespace {
bool ascii_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

std::string_view trim_fast(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && ascii_space(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && ascii_space(static_cast<unsigned char>(text[end - 1]))) --end;
    if (begin == end) return {};
    // Such a byte is part of a multi-byte UTF-8 character, which may itself be white space, as the
    // no-break space is.
    if (static_cast<unsigned char>(text[begin]) >= 0x80 || static_cast<unsigned char>(text[end - 1]) >= 0x80)
        return trim_white_space(text);
    return text.substr(begin, end - begin);
}

}  // namespace morvandel::analysis_detail
