#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <string>
#include <vector>

#include "core/model/name_order.hpp"

using namespace morvandel;

TEST(NameOrder, CompareNamesCaseInsensitiveThenBytes) {
    struct Case {
        const char* a;
        const char* b;
        std::strong_ordering expected;
    };
    const Case cases[] = {
        {"alpha", "Beta", std::strong_ordering::less},
        {"Beta", "beta", std::strong_ordering::less},    // equal folded; B (66) before b (98)
        {"Zeta", "zèta", std::strong_ordering::less},    // e (101) before è (232)
        {"ÉCOLE", "école", std::strong_ordering::less},  // equal lower-cased; byte 0x89 before 0xa9
        {"", "a", std::strong_ordering::less},
        {"abc", "abcd", std::strong_ordering::less},
        {"apple", "Äpfel", std::strong_ordering::less},        // a (97) before ä (228)
        {"_x", "Ax", std::strong_ordering::less},              // '_' (95) before folded 'a' (97)
        {"\u0130", "i\u0307", std::strong_ordering::greater},  // equal lower-cased; c4 after 69
        {"klant", "klant", std::strong_ordering::equal},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compare_names_ci(c.a, c.b), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(compare_names_ci(c.b, c.a), 0 <=> (c.expected <=> 0)) << c.b << " / " << c.a;
    }

    std::vector<std::string> names = {"zèta", "beta", "ÉCOLE", "", "Zeta", "école", "Beta", "alpha"};
    // By code point: é (233) comes after z (122).
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return compare_names_ci(a, b) < 0; });
    EXPECT_EQ(names,
              (std::vector<std::string>{"", "alpha", "Beta", "beta", "Zeta", "zèta", "ÉCOLE", "école"}));
}

TEST(NameOrder, LowercaseCharsHasNoContextRule) {
    // Per character a capital sigma is always σ (U+03C3), never the final ς (U+03C2).
    EXPECT_EQ(compare_lowercase_chars("ΟΔΟΣ", "οδοσ"), std::strong_ordering::equal);
    EXPECT_EQ(compare_lowercase_chars("ΟΔΟΣ", "οδος"), std::strong_ordering::greater);
    EXPECT_EQ(compare_lowercase_chars("\u0130", "i\u0307"), std::strong_ordering::equal);
    EXPECT_EQ(compare_lowercase_chars("\u0130", "i"), std::strong_ordering::greater);
    EXPECT_EQ(compare_lowercase_chars("STRASSE", "straße"), std::strong_ordering::less);  // s before ß
}

TEST(NameOrder, CaselessAndPrefixFirst) {
    EXPECT_TRUE(name_less_caseless("A", "b"));
    EXPECT_FALSE(name_less_caseless("b", "A"));
    EXPECT_FALSE(name_less_caseless("Abc", "abc"));
    EXPECT_FALSE(name_less_caseless("abc", "Abc"));
    EXPECT_TRUE(name_less_caseless("ab", "ABC"));
    EXPECT_TRUE(name_less_caseless("Ölfeld", "über"));  // ö (c3 b6) before ü (c3 bc)
    EXPECT_TRUE(name_less_caseless("zz", "Émile"));     // é is bytes c3 a9, after every ASCII byte

    EXPECT_TRUE(name_less_prefix_first("pro", "Proces B", "Aanvraag"));
    EXPECT_FALSE(name_less_prefix_first("pro", "Aanvraag", "Proces B"));
    EXPECT_TRUE(name_less_prefix_first("pro", "proces a", "Proces B"));
    EXPECT_TRUE(name_less_prefix_first("pro", "Aanvraag", "Besluit"));  // neither: by name
    EXPECT_TRUE(name_less_prefix_first("éc", "École", "Aanvraag"));
}
