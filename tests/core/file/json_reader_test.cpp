/*
 * Pins down what JsonParser accepts, how the values it returns behave and which Dutch fault text a
 * refused document gives. The tests feed a text to parse(), check ok() and then walk the result
 * with item(), member() and the as_ functions. Numbers get the closest look: spelling and range
 * decide between integer and float, zero keeps its sign, and a number too large for a double is a
 * fault unless the parser was made with beyond_range_as_infinity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/file/json_value.hpp"

namespace morvandel {
namespace {

using namespace std::string_literals;

// One refused text. `text` is a std::string so that it can hold a U+0000 byte; the rows with such
// a byte use the `s` suffix, since a plain literal would be cut off there.
struct BadText {
    std::string label;
    std::string text;
    std::string fault;  // a part of the fault text
};

// Offsets count bytes from 0. A misspelt `tru` gives 3, the end of the text; a number out of range
// gives its first character, 15 in the row with three list items. The lone low surrogate after
// `["ab` is reported at 11, just past the closing quote, and not at its escape at 4.
TEST(JsonReader, EveryBadTextGivesAFaultText) {
    // The whole fault text, in Dutch, with the offset where the fault was found.
    const BadText cases[] = {
        {"empty", "", "Het document is leeg. (offset 0)"},
        {"blank", " \n\t", "Het document is leeg. (offset 3)"},
        {"byte-order mark", "\xEF\xBB\xBF{}", "Een byte-order mark is niet toegestaan. (offset 0)"},
        {"byte-order mark after space", " \xEF\xBB\xBF{}", "Ongeldige waarde. (offset 1)"},
        {"second value", "{} {}", "Na de waarde van het document mag geen andere waarde volgen. (offset 3)"},
        {"trailing text", "[1] x", "Na de waarde van het document mag geen andere waarde volgen. (offset 4)"},
        {"U+0000 byte after the value", "{}\0 "s,
         "Na de waarde van het document mag geen andere waarde volgen. (offset 2)"},
        {"U+0000 byte inside a value", "[1,\0]"s, "Ongeldige waarde. (offset 3)"},
        {"unclosed object", "{\"a\":1", "Een komma of '}' na een objectlid ontbreekt. (offset 6)"},
        {"member without name", "{1:2}", "De naam van een objectlid ontbreekt. (offset 1)"},
        {"member without colon", "{\"a\" 1}", "Een dubbele punt na de naam van een objectlid ontbreekt. (offset 5)"},
        {"items without comma", "[1 2]", "Een komma of ']' na een element van een lijst ontbreekt. (offset 3)"},
        {"trailing comma", "[1,]", "Ongeldige waarde. (offset 3)"},
        {"misspelt literal", "tru", "Ongeldige waarde. (offset 3)"},
        {"NaN literal", "NaN", "Ongeldige waarde. (offset 0)"},
        {"leading zero", "01", "Na de waarde van het document mag geen andere waarde volgen. (offset 1)"},
        {"point without fraction", "1.", "Het deel achter de punt van een getal ontbreekt. (offset 2)"},
        {"e without exponent", "1e", "De exponent van een getal ontbreekt. (offset 2)"},
        {"invalid UTF-8 in a string", "\"a\xFF\"", "Ongeldige UTF-8. (offset 2)"},
        {"overlong UTF-8 in a string", "\"\xC0\xAF\"", "Ongeldige UTF-8. (offset 1)"},
        {"UTF-8 outside a string", "\xC3\xA9", "Ongeldige waarde. (offset 0)"},
        {"unknown escape", "\"\\x\"", "Ongeldig escapeteken in een tekst. (offset 1)"},
        {"escape with a bad hex digit", "\"\\u12G4\"", "Ongeldig hexadecimaal cijfer na \\u in een tekst. (offset 1)"},
        {"unclosed string", "\"abc", "Het afsluitende aanhalingsteken van een tekst ontbreekt. (offset 4)"},
        {"lone surrogate escape", "\"\\ud800\"", "Het surrogaatpaar in een tekst is ongeldig. (offset 1)"},
        // A lone low surrogate would decode to bytes that are no UTF-8.
        {"lone low surrogate escape", "[\"ab\\udead\"]", "Het surrogaatpaar in een tekst is ongeldig. (offset 11)"},
        {"low surrogate escape first", "\"\\udc00\\ud800\"", "Het surrogaatpaar in een tekst is ongeldig."},
        {"lone low surrogate in a key", "{\"\\udfff\":1}", "Het surrogaatpaar in een tekst is ongeldig."},
        {"upper-case lone low surrogate after an escaped backslash", "[\"\\\\\\uDC00\"]",
         "Het surrogaatpaar in een tekst is ongeldig."},
        {"raw line feed in a string", "\"a\nb\"", "Ongeldig escapeteken in een tekst. (offset 2)"},
        {"number beyond 64-bit floats", "1e400", "Getal te groot voor een 64-bits kommagetal. (offset 0)"},
        {"negative number beyond 64-bit floats", "[-1e400]", "Getal te groot voor een 64-bits kommagetal. (offset 1)"},
        {"non-zero digit after zeros beyond 64-bit floats", "-0.001e400", "Getal te groot"},
        {"beyond 64-bit floats after a large exponent in range", "[0e400,\"1e999\",1e400]",
         "Getal te groot voor een 64-bits kommagetal. (offset 15)"},
        {"whole number of 400 digits", "1" + std::string(400, '0'), "Getal te groot"},
        {"nesting of 129 arrays", std::string(129, '[') + std::string(129, ']'),
         "Dieper genest dan 128 niveaus. (offset 128)"},
        {"nesting of 129 objects",
         [] {
             // The loop opens 128 objects and the innermost {} is level 129, one past the limit.
             std::string s;
             for (int i = 0; i < 128; ++i) s += "{\"a\":";
             s += "{}";
             for (int i = 0; i < 128; ++i) s += "}";
             return s;
         }(),
         "Dieper genest dan 128 niveaus."},
        {"deep nesting never closed", std::string(100000, '['), "Dieper genest dan 128 niveaus."},
    };
    JsonParser parser;
    for (const auto& c : cases) {
        auto r = parser.parse(c.text);
        ASSERT_FALSE(r.ok()) << c.label;
        // A row may leave out the offset, as the fault is searched for and not compared whole.
        EXPECT_NE(r.error().find(c.fault), std::string::npos) << c.label << ": " << r.error();
    }
}

TEST(JsonReader, ReadsOneValueWithWhiteSpaceAroundIt) {
    JsonParser parser;
    auto r = parser.parse(" \t\r\n[1, 2]\r\n ");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->size(), 2u);

    // The limit is exact: 128 open brackets pass here, while the table above refuses 129 at offset
    // 128, which is the 129th bracket.
    auto deep = parser.parse(std::string(128, '[') + std::string(128, ']'));
    EXPECT_TRUE(deep.ok()) << "128 levels are allowed";
}

// Repeated keys stay separate members and nothing is merged, so size() is 3 and a caller that
// looks up "b" has to choose between the two.
TEST(JsonReader, ObjectsKeepTheirMembersInTextOrderWithRepeatedKeys) {
    JsonParser parser;
    auto r = parser.parse(R"({"b":1,"a":{"z":null},"b":"two"})");
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->size(), 3u);
    EXPECT_EQ(r->member(0).key, "b");
    EXPECT_EQ(r->member(1).key, "a");
    EXPECT_EQ(r->member(2).key, "b");
    EXPECT_EQ(r->member(2).value.as_string(), "two");
    EXPECT_EQ(r->member(1).value.member(0).key, "z");
}

TEST(JsonReader, StringsAreReadByLength) {
    JsonParser parser;
    auto r = parser.parse(R"(["a\u0000b","\u00e9\ud83d\ude00","tab\there","\ud55c\uffff한"])");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->item(0).as_string(), "a\0b"s);
    EXPECT_EQ(r->item(1).as_string(), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(r->item(2).as_string(), "tab\there");
    EXPECT_EQ(r->item(3).as_string(), "\xED\x95\x9C\xEF\xBF\xBF\xED\x95\x9C");
}

TEST(JsonReader, NumbersKeepTheirKindAndSign) {
    JsonParser parser;
    // The last three stand at the edges: 2^64 - 1 fits unsigned, -2^63 fits signed, and 2^64 fits
    // neither and becomes a float.
    auto r =
        parser.parse("[0,-0,1.0,1e2,-0.0,18446744073709551615,-9223372036854775808,18446744073709551616]");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->item(0).kind(), JsonKind::Integer);
    // "-0" is written without a fraction: the integer 0, and -0.0 where a float is wanted.
    EXPECT_EQ(r->item(1).kind(), JsonKind::Integer);
    EXPECT_TRUE(r->item(1).is_i64());
    EXPECT_EQ(r->item(1).as_i64(), 0);
    // An integer 0 has no sign, so as_f64() cannot simply convert as_i64() here: that would give
    // +0.0.
    EXPECT_TRUE(std::signbit(r->item(1).as_f64()));
    EXPECT_EQ(r->item(2).kind(), JsonKind::Float);
    EXPECT_EQ(r->item(3).kind(), JsonKind::Float);
    EXPECT_TRUE(std::signbit(r->item(4).as_f64()));
    EXPECT_TRUE(r->item(5).is_u64());
    EXPECT_EQ(r->item(5).as_u64(), 18446744073709551615ull);
    EXPECT_TRUE(r->item(6).is_i64());
    EXPECT_FALSE(r->item(6).is_u64());
    EXPECT_EQ(r->item(7).kind(), JsonKind::Float) << "beyond 64 bits a whole number is a float";
}

TEST(JsonReader, EveryWholeMinusZeroIsFoundWhereverItStands) {
    JsonParser parser;
    // Minus zeros stand after floats, in a nested object and beside a plain 0, so a sign given to
    // the wrong value would show. -0e0 has an exponent and is therefore a float; -1 checks that
    // another negative integer keeps its value.
    auto r = parser.parse(R"({"a":[-0.0,{"b":-0}],"c":-0,"d":[0,-0e0,-0],"e":-1})");
    ASSERT_TRUE(r.ok());
    const JsonValue a = r->member(0).value;
    const JsonValue d = r->member(2).value;
    struct Case {
        const char* where;
        JsonValue value;
        bool integer;
        bool negative;
    };
    for (const Case& c :
         {Case{"a[0]", a.item(0), false, true}, Case{"a[1].b", a.item(1).member(0).value, true, true},
          Case{"c", r->member(1).value, true, true}, Case{"d[0]", d.item(0), true, false},
          Case{"d[1]", d.item(1), false, true}, Case{"d[2]", d.item(2), true, true}}) {
        EXPECT_EQ(c.value.is_integer(), c.integer) << c.where;
        EXPECT_EQ(c.value.as_f64(), 0.0) << c.where;
        // -0.0 == 0.0 holds, so the comparison above passes for either zero; the sign bit tells
        // them apart.
        EXPECT_EQ(std::signbit(c.value.as_f64()), c.negative) << c.where;
    }
    EXPECT_EQ(r->member(3).value.as_i64(), -1);
}

TEST(JsonReader, NumbersReadAsTheNearestDouble) {
    // Some rows turn on rounding. 2e-324 is less than half the smallest subnormal, about
    // 4.94e-324, so it gives 0. 9007199254740993 is 2^53 + 1, halfway between two doubles: the 1
    // after 600 zeros tips it up to 9007199254740994, where dropping that digit would give the
    // even neighbour 9007199254740992.
    const std::pair<std::string, double> cases[] = {
        {"0.1", 0.1},
        {"1e2", 100.0},
        {"12345678901234567890123", 1.2345678901234568e22},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"4.9e-324", 4.9406564584124654e-324},
        {"2e-324", 0.0},
        {"-1e-400", -0.0},
        // Zero is zero whatever its exponent; -0 keeps its sign.
        {"0e400", 0.0},
        {"-0.0E+999", -0.0},
        {"0.000e309", 0.0},
        {"-0", -0.0},
        {"0.1e309", 1e308},
        {"-0." + std::string(400, '0') + "1E+401", -1.0},
        // These two once crashed the reader's own conversion or gave a wrong value.
        {"1.3883393333334168e-335", 0.0},
        {"3333.3883393333334168e-330", 0.0},
        {"0." + std::string(500, '0') + "1e300", 1e-201},
        {"9007199254740993." + std::string(600, '0') + "1", 9007199254740994.0},
    };
    // The exponent alone does not tell the size of a number. In the row with 500 zeros the first
    // digit that counts is at place 501 after the point, so the value is 10^(300 - 501) = 1e-201;
    // with 400 zeros and E+401 the result is just -1.
    JsonParser parser;
    for (const auto& [text, value] : cases) {
        auto r = parser.parse(text);
        ASSERT_TRUE(r.ok()) << text << ": " << r.error();
        EXPECT_EQ(r->as_f64(), value) << text;
        EXPECT_EQ(std::signbit(r->as_f64()), std::signbit(value)) << text;
    }
    // Only numbers are read again in range; strings stay as written.
    auto r = parser.parse(R"(["0e400",0e400,{"1e999":-0E999}])");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->item(0).as_string(), "0e400");
    EXPECT_EQ(r->item(1).kind(), JsonKind::Float);
    EXPECT_EQ(r->item(2).member(0).key, "1e999");
    EXPECT_TRUE(std::signbit(r->item(2).member(0).value.as_f64()));
}

// Numbers of many digits within range read as the nearest double however the reader would
// have stopped at their length; beyond the range they are infinities where the caller asks so.
TEST(JsonReader, NumbersOfManyDigitsAndBeyondTheRange) {
    // 18 digits and 291 zeros: 179769313486231570 times 10^291 is 1.7976931348623157e308, the
    // largest double. The length of a whole number alone therefore does not put it out of range.
    const std::string largest = "179769313486231570" + std::string(291, '0');  // 309 digits
    const std::pair<std::string, double> within[] = {
        {largest, 1.7976931348623157e308},
        {"-" + largest + ".5", -1.7976931348623157e308},
        {"1" + std::string(308, '0') + "." + std::string(9692, '0'), 1e308},  // 10,001 digits
        {"[1" + std::string(308, '0') + "]", 1e308},
    };
    JsonParser parser;
    for (const auto& [text, value] : within) {
        // The trace is cut at 30 characters, as one of the texts has 10,001 digits.
        SCOPED_TRACE(text.substr(0, 30));
        auto r = parser.parse(text);
        ASSERT_TRUE(r.ok()) << r.error();
        EXPECT_EQ((r->is_array() ? r->item(0) : *r).as_f64(), value);
    }

    JsonParser lenient(JsonParseOptions{.beyond_range_as_infinity = true});
    // A large exponent and sheer length (a 1 with 400 zeros) both lead to infinity, with the sign
    // kept. -0.5e309 is -5e308, past the limit of about 1.8e308. 0e999 is still 0, and -1e-999 is
    // too small and becomes -0.0.
    auto r = lenient.parse("[1e400,-1" + std::string(400, '0') + ",\"1e999\",0e999,-1e-999,{\"k\":-0.5e309},1.5,7]");
    ASSERT_TRUE(r.ok()) << r.error();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(r->item(0).as_f64(), inf);
    EXPECT_EQ(r->item(0).kind(), JsonKind::Float);
    EXPECT_EQ(r->item(1).as_f64(), -inf);
    EXPECT_EQ(r->item(2).as_string(), "1e999");
    EXPECT_EQ(r->item(3).as_f64(), 0.0);
    EXPECT_TRUE(std::signbit(r->item(4).as_f64()));
    EXPECT_EQ(r->item(5).member(0).value.as_f64(), -inf);
    EXPECT_EQ(r->item(6).as_f64(), 1.5);
    // The option leaves numbers in range as they are: 7 is still an unsigned integer.
    EXPECT_EQ(r->item(7).as_u64(), 7u);
    // A number the reader takes but that lies beyond the range is an infinity too.
    r = lenient.parse("1.8e308");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->as_f64(), inf);
    // Faults elsewhere are still faults, with their own offsets.
    auto bad = lenient.parse("[1e400,]");
    ASSERT_FALSE(bad.ok());
    // Offset 7 is the closing bracket in the text as given, so taking 1e400 as infinity must not
    // shift the offsets after it.
    EXPECT_EQ(bad.error(), "Ongeldige waarde. (offset 7)");
}

TEST(JsonReader, AParserReadsTextAfterTextAndAfterAFault) {
    JsonParser parser;
    // About 300,000 bytes, far more than the texts that follow, so anything left over from it or
    // from the unclosed object would show in the last read.
    std::string big = "[" + std::string(200000, ' ') + "\"" + std::string(100000, 'x') + "\"]";
    ASSERT_TRUE(parser.parse(big).ok());
    ASSERT_FALSE(parser.parse("{").ok());
    auto r = parser.parse(R"({"k":"v"})");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->member(0).value.as_string(), "v");
}

}  // namespace
}  // namespace morvandel
