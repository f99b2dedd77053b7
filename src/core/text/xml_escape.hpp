#pragma once
// The escaping of every text written into XML, SVG and HTML.

#include <string>
#include <string_view>

namespace morvandel {

// "&" becomes "&amp;", "<" "&lt;", ">" "&gt;" and the double quote "&quot;"; apostrophes
// stay. The characters no written text carries (clean_text: every control character other
// than tab, line feed and carriage return, and every noncharacter) are left out, so that the
// written file can always be read back and drawn; tab, line feed and carriage return stay.
std::string escape_xml(std::string_view text);
// Appends the escaped text.
void append_escaped_xml(std::string& out, std::string_view text);

}  // namespace morvandel
