#pragma once
// The escaping of every text written into XML, SVG and HTML.

#include <string>
#include <string_view>

namespace morvandel {

// "&" becomes "&amp;", "<" "&lt;", ">" "&gt;" and the double quote "&quot;"; apostrophes
// stay. Characters that XML 1.0 does not allow in a document at all (the control characters
// below U+0020 other than tab, line feed and carriage return, and U+FFFE and U+FFFF) are left
// out, so that the written file can always be read back.
std::string escape_xml(std::string_view text);
// Appends the escaped text.
void append_escaped_xml(std::string& out, std::string_view text);

}  // namespace morvandel
