#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "core/text/decimal.hpp"

using namespace morvandel;

TEST(ParseDecimal, DutchAndPointNotations) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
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
    const std::string huge(400, '9');
    EXPECT_EQ(parse_decimal(huge), std::numeric_limits<double>::infinity());
    EXPECT_EQ(parse_decimal("-" + huge), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(parse_decimal("0," + std::string(400, '0') + "1"), 0.0);
}

TEST(ParseDecimal, KeepNumberCharacters) {
    EXPECT_EQ(keep_number_characters("\xe2\x82\xac -1.234,5 kEUR+"), "-1.234,5");
}

TEST(FormatAmount, DutchMoneyText) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double amount;
        const char* text;
    } cases[] = {
        {0.0, "€ 0"},
        {-0.0, "€ 0"},
        {999.999, "€ 1.000"},
        {1234567.891, "€ 1.234.567,89"},
        {-1234.5, "€ -1.234,50"},
        {0.05, "€ 0,05"},
        {-0.004, "€ 0"},
        {12.345, "€ 12,35"},
        {1.005, "€ 1"},
        {-0.5, "€ -0,50"},
        {100.0, "€ 100"},
        {std::nan(""), "€ 0"},
        {inf, "€ 92.233.720.368.547.758,07"},
        // The saturated count of −∞ is the most negative 64-bit integer: its magnitude must
        // not overflow.
        {-inf, "€ -92.233.720.368.547.758,08"},
        {-1e300, "€ -92.233.720.368.547.758,08"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_amount(c.amount), c.text) << c.amount;
}
