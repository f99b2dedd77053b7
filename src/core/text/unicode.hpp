#pragma once
// Unicode text helpers over ICU: lower-casing, white space, code points of UTF-8 texts.
//
// Texts are UTF-8. A byte that does not start a well-formed sequence reads as U+FFFD.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvandel {

// True when every byte is below 128.
bool is_ascii(std::string_view text);

// The offset of the first byte that does not belong to a well-formed UTF-8 sequence (no
// overlong forms, no surrogates, nothing above U+10FFFF), or the size when there is none.
std::size_t first_invalid_utf8(std::string_view text);

// The code point at `pos`, advancing `pos` past it; U+FFFD for an ill-formed sequence
// (which then takes one byte or the bytes of its valid prefix). `pos` must be below the size.
char32_t next_code_point(std::string_view text, std::size_t& pos);

// The text with each ill-formed sequence replaced by U+FFFD, as next_code_point reads it.
std::string to_valid_utf8(std::string_view text);

// The length in bytes of the longest start of `text` that takes at most `max_bytes` bytes and
// ends between two user-perceived characters (grapheme clusters: a base letter keeps its
// combining marks, an emoji sequence stays whole); when even the first of those is longer, the
// longest such start that ends between two code points. The whole size when it fits.
std::size_t grapheme_prefix_bytes(std::string_view text, std::size_t max_bytes);

// Unicode White_Space (space, tab, line breaks, no-break space, the ideographic space, ...).
bool is_white_space(char32_t c);

// The text without white space at either end.
std::string_view trim_white_space(std::string_view text);

// The pieces of the text between runs of white space; no empty pieces.
std::vector<std::string_view> split_white_space(std::string_view text);

// Full lower-casing of a whole text by the language-neutral rules, context included: a
// capital sigma at the end of a word becomes a final sigma.
std::string to_lower(std::string_view text);

// The full lower-case mapping of one character on its own, with no context rule (a capital
// sigma always becomes σ). Answers how many code points were written (1 to 3).
std::size_t lower_char(char32_t c, std::array<char32_t, 3>& out);

// Each character replaced by its own full lower-case mapping (lower_char), in UTF-8.
std::string to_lower_per_char(std::string_view text);

}  // namespace morvandel
