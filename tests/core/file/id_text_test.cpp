/*
 * Checks how an id is read from text and from JSON, and how it is written back. parse_id_text
 * takes the spellings of a UUID directly; read_lenient_id takes a JSON value that is either such a
 * text or a number, and turns a number into an id with the help of a prefix. The JSON cases go
 * through read_text, which parses the text, hands the value to the reading function and returns
 * its result or a fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/file/id_text.hpp"
#include "json_test_support.hpp"

namespace morvandel {
namespace {

using testing::read_text;

constexpr std::string_view kId = "0f8fad5b-d9cb-469f-a165-70867728950e";

TEST(IdText, EverySpellingReadsAsTheSameIdAndIsWrittenInLowerCase) {
    // The length tells the forms apart: 32 bare digits, 36 with hyphens, 38 with braces around
    // them and 45 after urn:uuid: (9 + 36).
    const std::string_view spellings[] = {
        "0f8fad5b-d9cb-469f-a165-70867728950e",
        "0F8FAD5B-D9CB-469F-A165-70867728950E",
        "0f8fad5bd9cb469fa16570867728950e",
        "0F8fAD5bD9cB469fA16570867728950E",
        "{0f8fad5b-d9cb-469f-a165-70867728950e}",
        "{0F8FAD5B-D9CB-469F-A165-70867728950E}",
        "urn:uuid:0f8fad5b-d9cb-469f-a165-70867728950e",
        "URN:UUID:0F8FAD5B-D9CB-469F-A165-70867728950E",
        "Urn:Uuid:0f8fad5b-d9cb-469f-a165-70867728950e",
    };
    for (auto text : spellings) {
        auto id = parse_id_text(text);
        ASSERT_TRUE(id.ok()) << text << ": " << id.error();
        EXPECT_EQ(id->to_string(), kId) << text;
        std::string json = testing::write_text(*id, write_uuid_json);
        EXPECT_EQ(json, "\"" + std::string(kId) + "\"");
    }
}

TEST(IdText, OtherTextsAreRefusedWithTheReason) {
    // Lengths 0, 2 and 35 fail on the length alone; the other rows have an accepted length and
    // fail on what is inside. Positions count from 1 over the whole text, so the `z` between
    // braces is at 37: one brace and 36 characters.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "expected 32, 36, 38 or 45 characters, found 0"},
        {"12", "found 2"},
        {"0f8fad5b-d9cb-469f-a165-70867728950", "found 35"},
        {"0f8fad5bd9cb469fa16570867728950g", "invalid character `g` at position 32"},
        {"0f8fad5b-d9cb-469f-a165-70867728950x", "invalid character `x` at position 36"},
        {"0f8fad5bd-9cb-469f-a165-70867728950e", "group 1 should hold 8 digits, found 9"},
        {"0f8fad5b-d9cb-469f-a16570867728950e-", "group 4 should hold 4 digits, found 16"},
        {"0f8fad5b-d9cb+469f-a165-70867728950e", "expected 5 groups"},
        {"(0f8fad5b-d9cb-469f-a165-70867728950e)", "between braces"},
        {"{0f8fad5b-d9cb-469f-a165-70867728950z}", "at position 37"},
        {"urn:uuix:0f8fad5b-d9cb-469f-a165-70867728950e", "prefix urn:uuid:"},
    };
    for (const auto& [text, reason] : cases) {
        auto id = parse_id_text(text);
        ASSERT_FALSE(id.ok()) << text;
        EXPECT_NE(id.error().find(reason), std::string::npos) << text << ": " << id.error();
    }
}

TEST(IdText, NumbersGiveTheIdsDerivedFromTheirPrefix) {
    struct Case {
        std::string_view prefix;
        std::uint64_t n;
        std::string_view id;
    };
    // The ids are spelt out because a changed derivation would give the same number another id,
    // and comparing the function with itself would not show that. The third group of each starts
    // with 5, the version digit of name-based UUIDs.
    const Case cases[] = {
        {kIdPrefixModel, 1, "1f92085a-f2de-5a48-b20e-f52e8f07e4db"},
        {kIdPrefixMap, 1, "5d4c64d7-6e01-54b7-b237-462d66297c6b"},
        {kIdPrefixModel, 0, "3647fe92-7fd1-5b6a-83c8-28722d8656cf"},
        {kIdPrefixView, 2, "e36a2e26-53ec-58be-b5ae-ae44931f152c"},
        {kIdPrefixViewWithoutNumber, 1, "f6fa6c59-b9b8-5e87-9cc0-0c1462fdde7d"},
        {kIdPrefixViewWithoutNumber, 2, "0128c174-99bc-5f24-ac3f-6fffce9ad10a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(derive_id_from_number(c.prefix, c.n).to_string(), c.id);
        auto read = read_text(std::to_string(c.n), [&](JsonValue v) { return read_lenient_id(v, c.prefix); });
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read->to_string(), c.id);
    }
    // 2^64 - 1 is the largest number that still reads as an integer; one more becomes a float,
    // which the next test sees refused.
    auto largest = read_text("18446744073709551615", [](JsonValue v) { return read_lenient_id(v, "model"); });
    ASSERT_TRUE(largest.ok());
    EXPECT_EQ(*largest, derive_id_from_number("model", 18446744073709551615ull));
    // The prefix is part of the derivation, so a model and a map with the same number do not share
    // an id.
    EXPECT_NE(derive_id_from_number("model", 7), derive_id_from_number("map", 7));
}

TEST(IdText, ValuesThatAreNoIdAreRefused) {
    // The kind decides, not the value: 1.0 and 1e2 are whole but read as floats. A quoted "12" is
    // taken as a UUID text and fails as one, not as the number 12.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"-1", "invalid type: integer `-1`, expected een UUID of een nummer"},
        {"1.5", "invalid type: floating point `1.5`, expected een UUID of een nummer"},
        {"1.0", "expected een UUID of een nummer"},
        {"1e2", "expected een UUID of een nummer"},
        {"-0", "invalid type: integer `-0`, expected een UUID of een nummer"},
        {"18446744073709551616", "expected een UUID of een nummer"},
        {"true", "invalid type: boolean `true`, expected een UUID of een nummer"},
        {"null", "invalid type: null, expected een UUID of een nummer"},
        {"[]", "invalid type: sequence, expected een UUID of een nummer"},
        {"{}", "invalid type: map, expected een UUID of een nummer"},
        {R"("")", R"(invalid UUID "": expected 32, 36, 38 or 45 characters, found 0)"},
        {R"("12")", R"(invalid UUID "12")"},
    };
    for (const auto& [json, fault] : cases) {
        auto id = read_text(json, [](JsonValue v) { return read_lenient_id(v, "model"); });
        ASSERT_FALSE(id.ok()) << json;
        EXPECT_NE(id.error().find(fault), std::string::npos) << json << ": " << id.error();
    }
}

TEST(IdText, AnOptionalIdTakesNullAsNone) {
    auto none = read_text("null", [](JsonValue v) { return read_optional_lenient_id(v, "map"); });
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());
    auto some = read_text("3", [](JsonValue v) { return read_optional_lenient_id(v, "map"); });
    ASSERT_TRUE(some.ok());
    EXPECT_EQ(*some, derive_id_from_number("map", 3));
    // Being optional lets null through; false is still a fault, not a missing id.
    EXPECT_FALSE(read_text("false", [](JsonValue v) { return read_optional_lenient_id(v, "map"); }).ok());
}

}  // namespace
}  // namespace morvandel
