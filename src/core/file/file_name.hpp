#pragma once
// File and folder names made from view, folder and model names.

#include <cstddef>
#include <string>
#include <string_view>

namespace morvandel {

// Each double quote, '*', '/', ':', '<', '>', '?', backslash and '|', and each control
// character (below U+0020, and U+007F to U+009F), becomes '-'; everything else stays.
std::string sanitize_file_name_chars(std::string_view name);

// The most bytes a file or folder name may take on the usual file systems.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// The sanitised name without white space, then without '.', then without white space at
// either end; "view" when nothing is left. A longer stem is shortened to kMaxFileNameBytes
// as fit_file_name shortens it.
std::string export_file_stem(std::string_view name);

// `stem` followed by `tail` (an extension, or a number and an extension), in at most
// kMaxFileNameBytes bytes: a stem too long for that loses characters at its end, whole ones
// (a letter keeps its combining marks), and then the white space it ends with. `tail` is
// kept whole.
std::string fit_file_name(std::string_view stem, std::string_view tail);

}  // namespace morvandel
