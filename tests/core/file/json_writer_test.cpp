/*
 * Checks the JSON text made by JsonWriter and the append_json_ functions, both against literal
 * texts and by reading it back with JsonParser. Strings must come back byte for byte and finite
 * floats bit for bit, while NaN and the infinities are written as null. The random input comes
 * from generators with a fixed seed, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "core/file/json_decode.hpp"
#include "core/file/json_value.hpp"
#include "core/file/json_writer.hpp"

namespace morvandel {
namespace {

using namespace std::string_literals;

std::string string_json(std::string_view s) {
    std::string out;
    append_json_string(out, s);
    return out;
}
std::string f64_json(double v) {
    std::string out;
    append_json_f64(out, v);
    return out;
}
std::string f32_json(float v) {
    std::string out;
    append_json_f32(out, v);
    return out;
}

TEST(JsonWriter, EscapesQuotesBackslashesAndControlCharactersOnly) {
    // The five control characters with a short escape use it; 0x00, 0x01 and 0x1f take the
    // four-digit form. DEL, the slash and UTF-8 bytes pass through as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"", R"("")"},
        {"a\"b", R"("a\"b")"},
        {"back\\slash", R"("back\\slash")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {"nul\0"s, R"("nul\u0000")"},
        {"\x7f/\xC3\xA9", "\"\x7f/\xC3\xA9\""},
        // Long runs around the escapes, so the eight-byte scan meets them at every offset.
        {std::string(13, 'a') + "\"" + std::string(9, 'b') + "\n",
         "\"" + std::string(13, 'a') + "\\\"" + std::string(9, 'b') + "\\n\""},
    };
    for (const auto& [text, json] : cases) EXPECT_EQ(string_json(text), json);
}

TEST(JsonWriter, StringsReadBackUnchanged) {
    std::mt19937 rng(7);
    JsonParser parser;
    for (int i = 0; i < 2000; ++i) {
        // Lengths run from 0 to 39. The bytes below stay under 128, as random higher ones would
        // often be invalid UTF-8, which the parser refuses.
        std::string s(rng() % 40, ' ');
        // ASCII with every control character, quotes and backslashes among it.
        for (char& c : s) c = static_cast<char>(rng() % 128);
        auto r = parser.parse(string_json(s));
        ASSERT_TRUE(r.ok()) << r.error();
        ASSERT_EQ(r->as_string(), s);
    }
}

TEST(JsonWriter, FloatsTakeTheirShortestTextWithAPointForOrdinaryMagnitudes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A whole value gets .0 so that it reads back as a float and not as an integer. The exponent
    // form is in use at 1e16 but not at 1e15, and at 1e-7 but not at 0.00001. JSON has no NaN or
    // infinity, hence null.
    const std::pair<double, std::string> f64_cases[] = {
        {1500.0, "1500.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {100000.0, "100000.0"},
        {-42.0, "-42.0"},
        {0.1, "0.1"},
        {1500.25, "1500.25"},
        {0.00001, "0.00001"},
        {1e15, "1000000000000000.0"},
        {9007199254740994.0, "9007199254740994.0"},
        {1e16, "1e+16"},
        {1e-7, "1e-07"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {nan, "null"},
        {inf, "null"},
        {-inf, "null"},
    };
    for (const auto& [v, text] : f64_cases) EXPECT_EQ(f64_json(v), text) << v;

    // Shortest means shortest for a float: widened to a double, 0.1f would need
    // 0.10000000149011612. The smallest subnormal is about 1.4e-45, yet 1e-45 is enough to find it
    // again.
    const std::pair<float, std::string> f32_cases[] = {
        {140.0f, "140.0"},
        {-0.0f, "-0.0"},
        {0.1f, "0.1"},
        {12.5f, "12.5"},
        {16777216.0f, "16777216.0"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "null"},
    };
    for (const auto& [v, text] : f32_cases) EXPECT_EQ(f32_json(v), text) << v;
}

template <class F, class Bits, class Read>
void expect_bits_survive(Bits bits, Read read) {
    F v = std::bit_cast<F>(bits);
    // Random bits also give NaN and infinities, which have no number to read back.
    if (!std::isfinite(v)) return;
    std::string text;
    if constexpr (sizeof(F) == 4)
        append_json_f32(text, v);
    else
        append_json_f64(text, v);
    // Made once per float type and kept for all patterns. An ASSERT below ends just this helper,
    // so the caller's loop goes on with the next pattern.
    static JsonParser parser;
    auto parsed = parser.parse(text);
    ASSERT_TRUE(parsed.ok()) << text;
    auto back = read(*parsed);
    ASSERT_TRUE(back.ok()) << text;
    // Comparing the bits tells -0 from 0, which comparing the values would not.
    ASSERT_EQ(std::bit_cast<Bits>(*back), bits) << text;
}

TEST(JsonWriter, FloatsReadBackBitForBit) {
    std::mt19937_64 rng(11);
    for (int i = 0; i < 100000; ++i) {
        expect_bits_survive<double>(static_cast<std::uint64_t>(rng()), read_f64_json);
        expect_bits_survive<float>(static_cast<std::uint32_t>(rng()), read_f32_json);
    }
    const std::uint32_t f32_specials[] = {
        0x80000000u,  // -0
        0x00000001u,  // smallest subnormal
        0x007FFFFFu,  // largest subnormal
        0x7F7FFFFFu,  // largest
        0x15AE43FDu,  // its shortest text reads back wrongly through a double
        0x95AE43FDu,
    };
    // Going from text to double to float rounds twice and can land on a neighbouring float, so
    // narrowing as_f64() is not enough for these patterns.
    for (auto bits : f32_specials) expect_bits_survive<float>(bits, read_f32_json);
    const std::uint64_t f64_specials[] = {0x8000000000000000ull, 1ull, 0x7FEFFFFFFFFFFFFFull};
    for (auto bits : f64_specials) expect_bits_survive<double>(bits, read_f64_json);
}

TEST(JsonWriter, PutsCommasBetweenMembersAndItemsOnly) {
    // The writer adds to the text it is given and puts no comma after it. The empty object and
    // array among the items check that closing one brings back the comma before the next item.
    JsonWriter w(std::string("prefix:"));
    w.begin_object();
    w.key("a");
    w.begin_array();
    w.int_value(-1);
    w.begin_object();
    w.end_object();
    w.string_value("x");
    w.begin_array();
    w.end_array();
    w.uint_value(18446744073709551615ull);
    w.end_array();
    w.key("b");
    w.null_value();
    w.key("c");
    w.bool_value(false);
    w.end_object();
    EXPECT_EQ(w.text(), R"(prefix:{"a":[-1,{},"x",[],18446744073709551615],"b":null,"c":false})");
    // take() comes last because it is called on an rvalue, after which the writer's text should
    // not be relied on.
    EXPECT_EQ(std::move(w).take(), R"(prefix:{"a":[-1,{},"x",[],18446744073709551615],"b":null,"c":false})");
}

}  // namespace
}  // namespace morvandel
