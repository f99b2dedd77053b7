#include <gtest/gtest.h>

#include <string>

#include "core/exchange/xml_escape.hpp"
#include "core/exchange/xml_tree.hpp"

using namespace morvandel;

TEST(EscapeXml, MarkupCharacters) {
    EXPECT_EQ(escape_xml("A & B <c> \"d\" 'e'"), "A &amp; B &lt;c&gt; &quot;d&quot; 'e'");
    EXPECT_EQ(escape_xml("&amp;"), "&amp;amp;");
    EXPECT_EQ(escape_xml("caf\xc3\xa9 \xef\xbf\xbd\t\r\n"), "caf\xc3\xa9 \xef\xbf\xbd\t\r\n");
}

TEST(EscapeXml, CharactersXmlForbidsAreLeftOut) {
    std::string text = "a";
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
    EXPECT_EQ(r->text, "a\t\n\nbcd");
}
