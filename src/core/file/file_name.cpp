/*
 * Turns free text into names a file system accepts. Characters are replaced first, then the ends
 * are trimmed, and the length is cut last, so that the byte limit applies to the final text.
 */
#include "core/file/file_name.hpp"

#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

bool replaced(char32_t c) {
    switch (c) {
        case '"':
        case '*':
        case '/':
        case ':':
        case '<':
        case '>':
        case '?':
        case '\\':
        case '|':
            return true;
        default:
            return c < 0x20 || (c >= 0x7F && c <= 0x9F);
    }
}

std::string_view trim_dots(std::string_view s) {
    while (!s.empty() && s.front() == '.') s.remove_prefix(1);
    while (!s.empty() && s.back() == '.') s.remove_suffix(1);
    return s;
}

}  // namespace

std::string sanitize_file_name_chars(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    std::size_t pos = 0;
    while (pos < name.size()) {
        const std::size_t start = pos;
        // next_code_point moves pos past what it read, so start to pos spans the bytes of this
        // character.
        const char32_t c = next_code_point(name, pos);
        if (replaced(c))
            out.push_back('-');
        else
            out.append(name, start, pos - start);  // ill-formed bytes are kept as they are
    }
    return out;
}

std::string export_file_stem(std::string_view name) {
    const std::string clean = sanitize_file_name_chars(name);
    const std::string_view stem = trim_white_space(trim_dots(trim_white_space(clean)));
    // Replacement comes before this test, so the name "/" gives "-" and not "view".
    if (stem.empty()) return "view";
    return fit_file_name(stem, "");
}

std::string fit_file_name(std::string_view stem, std::string_view tail) {
    // A tail of 4 bytes leaves 251 for the stem. The comparison keeps the unsigned subtraction
    // from wrapping round.
    const std::size_t room = tail.size() < kMaxFileNameBytes ? kMaxFileNameBytes - tail.size() : 0;
    if (stem.size() > room) {
        stem = stem.substr(0, grapheme_prefix_bytes(stem, room));
        // Only the end is cut: the new length runs from the start of the stem to the end of the
        // trimmed part, so leading white space stays. A stem of nothing but white space is left
        // alone.
        if (const std::string_view trimmed = trim_white_space(stem); !trimmed.empty())
            stem = stem.substr(0, static_cast<std::size_t>(trimmed.data() - stem.data()) + trimmed.size());
    }
    std::string name(stem);
    name += tail;
    return name;
}

}  // namespace morvandel
