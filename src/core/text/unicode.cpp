/*
 * Reads UTF-8 one code point at a time and builds repairing, cutting, trimming, splitting and
 * per-character lower-casing on that reader, with character data and boundary rules from ICU.
 * Loops over next_code_point end because each call moves the position forward by at least one
 * byte. first_invalid_utf8 checks the bytes itself, without ICU. Trimming and splitting return
 * views into the caller's text, which must outlive them.
 */
#include "core/text/unicode.hpp"

#include <cstdint>
#include <cstring>

#include <unicode/locid.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include <unicode/utext.h>

namespace morvandel {

namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void append_utf8(std::string& out, char32_t c) {
    char buf[U8_MAX_LENGTH];
    std::int32_t len = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<std::uint8_t*>(buf), len, U8_MAX_LENGTH, static_cast<UChar32>(c), error);
    // A value above U+10FFFF or a surrogate cannot be encoded; U+FFFD is written in its place, so
    // the output stays well-formed.
    if (error) {
        len = 0;
        U8_APPEND_UNSAFE(buf, len, 0xFFFD);
    }
    out.append(buf, static_cast<std::size_t>(len));
}

}  // namespace

bool is_ascii(std::string_view text) {
    for (unsigned char b : text)
        if (b >= 0x80) return false;
    return true;
}

char32_t next_code_point(std::string_view text, std::size_t& pos) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    // ICU's macros index with signed 32-bit integers, so the text must be shorter than 2 GiB.
    const auto length = static_cast<std::int32_t>(text.size());
    auto i = static_cast<std::int32_t>(pos);
    UChar32 c;
    U8_NEXT_OR_FFFD(s, i, length, c);
    pos = static_cast<std::size_t>(i);
    return static_cast<char32_t>(c);
}

std::size_t grapheme_prefix_bytes(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text.size();
    // Holds the end of the last code point that fits. For "ab€" (5 bytes) and a limit of 4, the
    // walk reaches 5, stops, and keeps 2.
    std::size_t code_point_cut = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        next_code_point(text, pos);
        if (pos > max_bytes) break;
        code_point_cut = pos;
    }
    // Whether a cluster goes on past the cut depends only on what lies close behind it.
    const std::string_view near = text.substr(0, code_point_cut + 256);
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, near.data(), static_cast<std::int64_t>(near.size()), &status);
    UBreakIterator* breaks = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    std::size_t cut = 0;
    if (U_SUCCESS(status)) {
        ubrk_setUText(breaks, utext, &status);
        const auto limit = static_cast<std::int32_t>(code_point_cut);
        if (U_SUCCESS(status)) {
            // Indices into a UTF-8 UText are byte offsets, so a boundary serves directly as a
            // length. For "ae" plus a combining acute (4 bytes) and a limit of 3, the code point
            // cut is 2, inside the accented e, and the boundary before it gives 1.
            const std::int32_t at = ubrk_isBoundary(breaks, limit) ? limit : ubrk_preceding(breaks, limit);
            if (at != UBRK_DONE && at > 0) cut = static_cast<std::size_t>(at);
        }
    }
    ubrk_close(breaks);
    utext_close(utext);
    // A cut of zero means that ICU failed or that the first cluster is longer than the limit; both
    // fall back to the code point cut.
    return cut > 0 && cut <= code_point_cut ? cut : code_point_cut;
}

std::string to_valid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) append_utf8(out, next_code_point(text, pos));
    return out;
}

std::size_t first_invalid_utf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (n - i >= 8) {
            std::uint64_t w;
            std::memcpy(&w, s + i, 8);
            // Takes eight ASCII bytes in one step: a byte of 0x80 or more leaves a high bit set
            // and sends the block to the check below. The memcpy allows the read at an unaligned
            // address.
            if ((w & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
        // C0 and C1 could begin only overlong forms, and bytes above F4 only values beyond
        // U+10FFFF. These and stray continuation bytes reach the last branch.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            // The narrowed ranges refuse overlong forms after E0 and F0, surrogates after ED, and
            // values beyond U+10FFFF after F4. ED A0 80, for instance, would be U+D800.
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return i;
        }
        // The length is tested first, so no byte past the end is read. The answer is the offset of
        // the lead byte: "a" followed by E2 82 gives 1.
        if (n - i < len || s[i + 1] < lo || s[i + 1] > hi) return i;
        for (std::size_t k = 2; k < len; ++k)
            if ((s[i + k] & 0xC0) != 0x80) return i;
        i += len;
    }
    return n;
}

bool is_white_space(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!is_white_space(next_code_point(text, next))) break;
        begin = next;
    }
    // Marks the end of the last character that is not white space, so inner blanks stay: " a b "
    // gives begin 1 and end 4. When all is white space, both equal the size and the result is
    // empty.
    std::size_t end = begin;
    for (std::size_t pos = begin; pos < text.size();) {
        if (!is_white_space(next_code_point(text, pos))) end = pos;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string_view> split_white_space(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    bool in_word = false;
    for (std::size_t pos = 0; pos < text.size();) {
        // Kept before the read advances `pos`, so a word ends in front of a blank of several
        // bytes.
        const std::size_t at = pos;
        const bool space = is_white_space(next_code_point(text, pos));
        if (space && in_word) {
            words.push_back(text.substr(start, at - start));
            in_word = false;
        } else if (!space && !in_word) {
            start = at;
            in_word = true;
        }
    }
    // A word that runs to the end of the text has no blank behind it to close it.
    if (in_word) words.push_back(text.substr(start));
    return words;
}

std::string to_lower(std::string_view text) {
    if (is_ascii(text)) {
        std::string out(text);
        for (char& c : out) c = ascii_lower(c);
        return out;
    }
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    // The root locale keeps the result independent of the user's language; under Turkish rules "I"
    // would become a dotless i.
    u.toLower(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

std::size_t lower_char(char32_t c, std::array<char32_t, 3>& out) {
    if (c < 0x80) {
        out[0] = static_cast<char32_t>(ascii_lower(static_cast<char>(c)));
        return 1;
    }
    // A character above U+FFFF takes two UTF-16 units, a surrogate pair.
    UChar src[2];
    std::int32_t src_len = 0;
    UBool error = false;
    U16_APPEND(src, src_len, 2, static_cast<UChar32>(c), error);
    if (error) {
        out[0] = c;
        return 1;
    }
    // One character alone: no context rule can apply (a final sigma needs a letter before it).
    UChar dest[8];
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t dest_len = u_strToLower(dest, 8, src, src_len, "", &status);
    if (U_FAILURE(status) || dest_len > 8) {
        out[0] = c;
        return 1;
    }
    // Counts code points, not UTF-16 units. U+0130 gives two: i and the combining dot U+0307.
    std::size_t n = 0;
    for (std::int32_t i = 0; i < dest_len && n < out.size();) {
        UChar32 d;
        U16_NEXT(dest, i, dest_len, d);
        out[n++] = static_cast<char32_t>(d);
    }
    return n;
}

std::string to_lower_per_char(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::array<char32_t, 3> mapped{};
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_code_point(text, pos);
        const std::size_t n = lower_char(c, mapped);
        // Only the first n entries belong to this character; later ones may remain from an earlier
        // one.
        for (std::size_t k = 0; k < n; ++k) append_utf8(out, mapped[k]);
    }
    return out;
}

}  // namespace morvandel
