#pragma once
// File and folder names made from view, folder and model names.

#include <string>
#include <string_view>

namespace morvandel {

// Each double quote, '*', '/', ':', '<', '>', '?', backslash and '|', and each control
// character (below U+0020, and U+007F to U+009F), becomes '-'; everything else stays.
std::string sanitize_file_name_chars(std::string_view name);

// The sanitised name without white space, then without '.', then without white space at
// either end; "view" when nothing is left.
std::string export_file_stem(std::string_view name);

}  // namespace morvandel
