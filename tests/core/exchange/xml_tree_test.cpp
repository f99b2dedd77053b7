#include <gtest/gtest.h>

#include <string>

#include "core/exchange/xml_tree.hpp"

using namespace morvandel;

namespace {

std::string error_of(std::string_view text) {
    auto r = build_xml_tree(text);
    return r.ok() ? std::string("<ok>") : r.error();
}

std::string nested(std::size_t depth) {
    std::string s;
    for (std::size_t i = 0; i < depth; ++i) s += "<a>";
    for (std::size_t i = 0; i < depth; ++i) s += "</a>";
    return s;
}

}  // namespace

TEST(XmlTree, TextWithoutElementIsAnEmptyFile) {
    for (const char* text : {"", "   \n", "<?xml version=\"1.0\"?>\n<!-- nothing here -->\n"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(error_of(text), "leeg bestand");
    }
}

TEST(XmlTree, CharacterDataAndReferences) {
    auto r = build_xml_tree("<r>a &lt; b &#x41; &foo;</r>");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->text, "a < b A ");

    // Text around a comment and inside a CDATA section is one text; line ends become \n.
    r = build_xml_tree("<name>ab<!-- c -->cd<![CDATA[<e>&amp;]]>f\r\ng\rh</name>");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->text, "abcd<e>&amp;f\ng\nh");

    // The declared encoding is ignored: the text is UTF-8.
    r = build_xml_tree("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xc3\xa9</r>");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->text, "caf\xc3\xa9");
}

TEST(XmlTree, LocalNamesAttributesAndLookups) {
    auto r = build_xml_tree(
        "<archimate:model xmlns:archimate=\"urn:x\" xmlns:xsi=\"urn:y\" xsi:type=\"A\" type=\"B\" "
        "note=\"line1\nline2\tend\">\n"
        "  <name> first </name><name>second</name><xsi:view/>\n"
        "</archimate:model>");
    ASSERT_TRUE(r.ok()) << r.error();
    const XmlElement& root = *r;
    EXPECT_EQ(root.name, "model");
    EXPECT_EQ(root.attribute("type"), "B");  // the later one of the same local name wins
    EXPECT_EQ(root.attribute("note"), "line1 line2 end");
    EXPECT_EQ(root.attribute("missing"), std::nullopt);
    ASSERT_EQ(root.children.size(), 3u);
    EXPECT_EQ(root.children[2].name, "view");
    EXPECT_EQ(root.child_text("name"), "first");
    EXPECT_EQ(root.child_text("nothing"), "");
    EXPECT_EQ(root.child("nothing"), nullptr);
    EXPECT_EQ(root.text, "\n  \n");  // white space between tags belongs to the text
}

TEST(XmlTree, MalformedInput) {
    struct Case {
        const char* text;
        const char* prefix;
    };
    const Case cases[] = {
        {"<a><b></a>", "ongeldige XML: mismatched tag at line 1"},
        {"<a>", "ongeldige XML: no element found"},
        {"<a>\xff</a>", "ongeldige XML: not well-formed (invalid token)"},
        {"<a>\xc3(</a>", "ongeldige XML: not well-formed (invalid token)"},
        // Stricter than a plain event reader: a second top-level element and &#0; are errors.
        {"<a/><b/>", "ongeldige XML: junk after document element"},
        {"<a>&#0;</a>", "ongeldige XML: reference to invalid character number"},
        // Attribute errors carry no prefix.
        {"<a b=\"1\" b=\"2\"/>", "duplicate attribute at line 1"},
        {"<a b=\"x &foo; y\"/>", "reference to entity \"foo\" in an attribute value"},
        {"<!DOCTYPE a [<!ENTITY e \"text\">]><a b=\"&e;\"/>",
         "reference to entity \"e\" in an attribute value"},
        {"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><a b=\"&e;\"/>",
         "reference to external entity in attribute"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string e = error_of(c.text);
        EXPECT_EQ(e.rfind(c.prefix, 0), 0u) << e;
    }
}

TEST(XmlTree, EntitiesOfADocumentTypeAreNeverExpanded) {
    // Billion laughs: nine levels of tenfold references would be 10^9 copies.
    std::string laughs = "<!DOCTYPE r [<!ENTITY l0 \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><r>[&l9;]</r>";
    auto r = build_xml_tree(laughs);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->text, "[]");

    // An external entity is never loaded.
    r = build_xml_tree("<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" MORVANDEL_SOURCE_DIR
                       "/CMakeLists.txt\">]><r>[&x;]</r>");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->text, "[]");
}

// Nesting has no cap: the tree is built and freed without recursion, so a depth far beyond
// what a stack could hold in frames is read whole.
TEST(XmlTree, DeepNestingIsReadWhole) {
    for (const std::size_t levels : {std::size_t{10001}, std::size_t{200000}}) {
        auto r = build_xml_tree(nested(levels));
        ASSERT_TRUE(r.ok()) << r.error();
        std::size_t depth = 1;
        for (const XmlElement* e = &*r; !e->children.empty(); e = &e->children[0]) ++depth;
        EXPECT_EQ(depth, levels);
    }
}

// Attributes of one tag are keyed by local name however many there are: a later one replaces
// an earlier one of the same local name in its place.
TEST(XmlTree, ManyAttributesKeepOneValuePerLocalName) {
    for (const std::size_t extra : {std::size_t{0}, std::size_t{1000}}) {
        std::string tag = "<e xmlns:p=\"urn:p\" xmlns:q=\"urn:q\" p:x=\"1\" y=\"2\"";
        for (std::size_t i = 0; i < extra; ++i) tag += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        tag += " q:x=\"3\" x=\"4\" q:y=\"5\"/>";
        SCOPED_TRACE(extra);
        auto r = build_xml_tree(tag);
        ASSERT_TRUE(r.ok()) << r.error();
        ASSERT_EQ(r->attributes.size(), extra + 4);  // p and q (of xmlns:p and xmlns:q), x, y, the a...
        EXPECT_EQ(r->attributes[0].first, "p");
        EXPECT_EQ(r->attributes[2].first, "x");
        EXPECT_EQ(r->attributes[2].second, "4");
        EXPECT_EQ(r->attributes[3].first, "y");
        EXPECT_EQ(r->attributes[3].second, "5");
        if (extra > 0) {
            EXPECT_EQ(r->attribute("a" + std::to_string(extra - 1)), std::to_string(extra - 1));
        }
    }
}

TEST(XmlTree, ParseF32Attribute) {
    struct Case {
        const char* value;
        float expected;
    };
    const Case cases[] = {
        {"12.5", 12.5f},
        {"-3", -3.0f},
        {"+4", 4.0f},
        {"1e2", 100.0f},
        {"1.", 1.0f},
        {".5", 0.5f},
        {" 12.5", 0.0f},
        {"12.5 ", 0.0f},
        {"", 0.0f},
        {"abc", 0.0f},
        {"1e", 0.0f},
        {"+-1", 0.0f},
        {"0x10", 0.0f},
        // Values that are not finite read as 0.
        {"NaN", 0.0f},
        {"inf", 0.0f},
        {"-Infinity", 0.0f},
        {"1e39", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        XmlElement e("node");
        e.set_attribute("w", c.value);
        EXPECT_EQ(parse_f32_attribute(e, "w"), c.expected);
    }
    EXPECT_EQ(parse_f32_attribute(XmlElement("node"), "w"), 0.0f);
}
