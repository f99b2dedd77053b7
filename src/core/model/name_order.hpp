#pragma once
// Orders of names in lists: case-insensitive by Unicode lower case.

#include <compare>
#include <string_view>

namespace morvandel {

// A total order on names: case-insensitive first (ASCII letters folded when both names are
// ASCII, else each character's own full lower-case mapping compared by code point), then
// the bytes themselves; equal only for identical texts.
std::strong_ordering compare_names_ci(std::string_view a, std::string_view b);

// The two names with each character replaced by its own full lower-case mapping (no context
// rule), compared code point by code point; a name that runs out first comes first.
std::strong_ordering compare_lowercase_chars(std::string_view a, std::string_view b);

// Both names lower-cased, then compared as bytes (a name before every longer name it begins).
bool name_less_caseless(std::string_view a, std::string_view b);

// Names that begin with `prefix` (already lower-cased) come first; otherwise as
// name_less_caseless.
bool name_less_prefix_first(std::string_view prefix, std::string_view a, std::string_view b);

}  // namespace morvandel
