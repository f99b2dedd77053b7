/*
 * Checks that currency signs, letters, spaces and plus signs are dropped before decimal text is
 * read, and that the remainder must form one number or the parse gives nullopt.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "core/exchange/decimal.hpp"

using namespace morvandel;

TEST(ParseDecimal, DutchAndPointNotations) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // With a comma present the dots only group digits, so 1.234,56 gives 1234.56; without one, a
    // second dot is an error, as is a second comma.
    const Case cases[] = {
        {"\xe2\x82\xac 1.234,56", 1234.56},
        {"1,5", 1.5},
        {"-12,5", -12.5},
        {"1.5", 1.5},
        {"1.234", 1.234},  // without a comma the dot is the decimal point
        {"5 000", 5000.0},
        {"+5", 5.0},
        {"1e3", 13.0},  // the letter is dropped before reading
        {"  42  ", 42.0},
        {"5.", 5.0},
        {",5", 0.5},
        {"1.234.567", std::nullopt},
        {"1,234,567", std::nullopt},
        {"12-", std::nullopt},
        {"--1", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"onbekend", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_decimal(c.text), c.expected);
    }
}

TEST(ParseDecimal, OutOfRange) {
    // Four hundred nines exceed the largest double, about 1.8e308: the result is infinity, not
    // nullopt.
    const std::string huge(400, '9');
    EXPECT_EQ(parse_decimal(huge), std::numeric_limits<double>::infinity());
    EXPECT_EQ(parse_decimal("-" + huge), -std::numeric_limits<double>::infinity());
    // This is 1e-401, below the smallest positive double, so it reads as zero.
    EXPECT_EQ(parse_decimal("0," + std::string(400, '0') + "1"), 0.0);
}

TEST(ParseDecimal, KeepNumberCharacters) {
    EXPECT_EQ(keep_number_characters("\xe2\x82\xac -1.234,5 kEUR+"), "-1.234,5");
}
