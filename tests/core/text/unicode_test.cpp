#include <gtest/gtest.h>

#include "core/text/unicode.hpp"

using namespace morvandel;

TEST(Unicode, LowerCasingWholeTextAndPerCharacter) {
    struct Case {
        std::string text, whole, per_char;
    };
    const Case cases[] = {
        {"AbC-09 z", "abc-09 z", "abc-09 z"},
        {"ÉCOLE", "école", "école"},
        {"STRA\u1E9EE", "stra\u00dfe", "stra\u00dfe"},  // capital sharp s
        {"straße", "straße", "straße"},                 // already lower case: no expansion
        // A capital sigma ending a word is a final sigma only by the whole-text rule.
        {"ΟΔΟΣ ΣΑ", "οδος σα", "οδοσ σα"},
        {"\u0130", "i\u0307", "i\u0307"},  // one character to two
        {"", "", ""},
        // An ill-formed byte reads as U+FFFD.
        {"A\xff", "a\xef\xbf\xbd", "a\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_lower(c.text), c.whole) << c.text;
        EXPECT_EQ(to_lower_per_char(c.text), c.per_char) << c.text;
    }
}

TEST(Unicode, WhiteSpaceSplitsAndTrims) {
    using Words = std::vector<std::string_view>;
    EXPECT_EQ(split_white_space("  klant\u00a0\u00a0 order\u3000x\t\n"), (Words{"klant", "order", "x"}));
    EXPECT_EQ(split_white_space("\u2003 \u2028"), Words{});
    EXPECT_EQ(split_white_space(""), Words{});
    EXPECT_EQ(split_white_space("één"), Words{"één"});
    // A zero-width space is not white space.
    EXPECT_EQ(split_white_space("a\u200bb"), Words{"a\u200bb"});

    EXPECT_EQ(trim_white_space("\u00a0 r \u3000"), "r");
    EXPECT_EQ(trim_white_space("\u2003x  y\u00a0"), "x  y");
    EXPECT_EQ(trim_white_space(" \t "), "");
    EXPECT_EQ(trim_white_space("Σ"), "Σ");
}
