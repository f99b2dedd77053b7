/*
 * Checks which characters escape_xml replaces, which it drops and which it passes through. The
 * utf8 helper turns code points into bytes, so the tests can place a single character between two
 * letters and see whether it survives. One test also feeds the escaped text to build_xml_tree to
 * show that it parses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exchange/xml_tree.hpp"
#include "core/text/xml_escape.hpp"

using namespace morvandel;

namespace {

// Encodes one code point in one to four bytes; U+FDD0, for example, becomes EF B7 90. Surrogates
// are not rejected, so callers must not pass them.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

TEST(EscapeXml, MarkupCharacters) {
    EXPECT_EQ(escape_xml("A & B <c> \"d\" 'e'"), "A &amp; B &lt;c&gt; &quot;d&quot; 'e'");
    // Existing references are not recognised: their ampersand is escaped again, so the reader gets
    // back the literal text.
    EXPECT_EQ(escape_xml("&amp;"), "&amp;amp;");
    EXPECT_EQ(escape_xml("caf\xc3\xa9 \xef\xbf\xbd\t\r\n"), "caf\xc3\xa9 \xef\xbf\xbd\t\r\n");
}

TEST(EscapeXml, CharactersXmlForbidsAreLeftOut) {
    std::string text = "a";
    // Starts at NUL, which std::string can hold because it stores its length.
    for (char c = 0; c < 0x20; ++c) text.push_back(c);
    text +=
        "b\xef\xbf\xbe"
        "c\xef\xbf\xbf"
        "d";
    const std::string escaped = escape_xml(text);
    EXPECT_EQ(escaped, "a\t\n\rbcd");
    // What is written reads back.
    auto r = build_xml_tree("<r>" + escape_xml(text) + "</r>");
    ASSERT_TRUE(r.ok()) << r.error();
    // The parser turns a bare carriage return into a line feed, hence two line feeds here.
    EXPECT_EQ(r->text, "a\t\n\nbcd");
}

// The 66 noncharacters, DEL and the C1 control characters are left out too; the characters
// around them stay.
TEST(EscapeXml, NoncharactersAndEveryControlCharacterAreLeftOut) {
    std::vector<char32_t> gone;
    for (char32_t c = 0xFDD0; c <= 0xFDEF; ++c) gone.push_back(c);
    for (char32_t plane = 0; plane <= 0x10; ++plane) {
        // Shifting binds tighter than the bitwise or: plane 1 gives 0x1FFFE.
        gone.push_back(plane << 16 | 0xFFFE);
        gone.push_back(plane << 16 | 0xFFFF);
    }
    // 32 from the FDD0 block plus two in each of 17 planes; counted before the control characters
    // join the list.
    ASSERT_EQ(gone.size(), 66u);
    gone.push_back(0x7F);
    for (char32_t c = 0x80; c <= 0x9F; ++c) gone.push_back(c);
    for (char32_t c : gone) EXPECT_EQ(escape_xml("a" + utf8(c) + "b"), "ab") << std::hex << unsigned(c);
    // These sit just outside the dropped ranges, such as 0x7E before DEL and 0xA0 after C1, and
    // would catch a bound that is off by one.
    for (char32_t c : {0x7EU, 0xA0U, 0xFDCFU, 0xFDF0U, 0xFFFDU, 0xE000U, 0x10000U, 0x1FFFDU, 0x2FFFEU - 1, 0x10FFFDU})
        EXPECT_EQ(escape_xml("a" + utf8(c) + "b"), "a" + utf8(c) + "b") << std::hex << unsigned(c);
}
