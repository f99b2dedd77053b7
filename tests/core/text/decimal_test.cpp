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

// Text around the number is passed over, but nothing is read as another number than the one
// the text denotes: an exponent counts, and characters inside the number refuse it.
TEST(ParseDecimal, NeverAnotherNumber) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"1e3", 1000.0},
        {"1.0E7", 1e7},
        {"-2,5e-3", -0.0025},
        {"1.234,5E2", 123450.0},
        {"5E+2 EUR", 500.0},
        {"\xe2\x82\xac" "1.234,56EUR", 1234.56},  // "EU..." is no exponent
        {"12,5x", 12.5},
        {"1e", 1.0},
        {"\xe2\x82\xac 1 000", 1000.0},
        {"1\xc2\xa0" "234\xc2\xa0" "567,5", 1234567.5},  // no-break spaces between groups
        {"- 5", -5.0},
        {"1x2", std::nullopt},
        {"1e3x5", std::nullopt},
        {"12 en 5", std::nullopt},
        {"1 2", std::nullopt},
        {"1 2345", std::nullopt},
        {"1,5 2", std::nullopt},
        {"1.23,4", std::nullopt},
        {"1,234.56", std::nullopt},
        {"1.2.3,4", std::nullopt},
        {"1+2", std::nullopt},
        {"2-1", std::nullopt},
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
    EXPECT_EQ(parse_decimal("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(parse_decimal("-1,5E999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(parse_decimal("1e-400"), 0.0);
    EXPECT_EQ(parse_decimal("1e99999999999999999999"), std::numeric_limits<double>::infinity());
    // Many digits within range read as the nearest double.
    EXPECT_EQ(parse_decimal("1," + std::string(10000, '0') + "1"), 1.0);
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
