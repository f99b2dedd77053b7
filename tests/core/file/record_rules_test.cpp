// The reading rules that every record shares, run over every record kind: keys in any order,
// unknown keys skipped, repeated keys and missing keys refused by name, the array form with
// its lengths, values of the wrong kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/file/decision_table_codec.hpp"
#include "core/file/element_codec.hpp"
#include "core/file/json_decode.hpp"
#include "core/file/relationship_codec.hpp"
#include "core/file/view_codec.hpp"
#include "json_test_support.hpp"

namespace morvandel {
namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

// One row of the table that the RecordRule tests run over. The members feed both forms: object_of
// writes them with their keys, array_of writes the values alone. Their order must therefore be
// that of the array form as well as that of the written text.
struct RecordCase {
    std::string name;  // as the faults name it: "struct <name>"
    // Every key with a value, in written order, so that the object is the written form.
    Members members;
    // The order counts when several keys are gone at once: the missing-key test then expects the
    // first entry here in the fault. For Node that is "element", not "rect".
    std::vector<std::string> required;  // in key order
    // Being optional is not enough to be listed here. A Column may leave out "unique", yet
    // "unique":null must be refused.
    std::vector<std::string> nullable;  // keys that take null as none
    // The shortest array form that is read. It can exceed the number of required keys, because an
    // array cannot skip a value in the middle: DecisionTable requires four keys, but the optional
    // "aggregation" stands second, so its minimum is 5. It must be at least 1, since the array
    // test subtracts one from this unsigned number.
    std::size_t min_items;
    // Reads a text and writes the record back, or gives "fault: <text>".
    std::function<std::string(std::string_view)> reread;
};

// Wraps readers and writers of different types in one signature, so that the cases fit in one
// vector. The lambda copies both, because the returned function outlives the parameters.
template <class Read, class Write>
std::function<std::string(std::string_view)> rereader(Read read, Write write) {
    return [=](std::string_view text) { return testing::reread(text, read, write); };
}

// Joins the members without any escaping, so each value must already be JSON text. Order and
// repeated keys survive, which the tests for reversed and duplicate keys depend on.
std::string object_of(const Members& members) {
    std::string s = "{";
    for (const auto& [k, v] : members) {
        if (s.size() > 1) s += ',';
        s += '"' + k + "\":" + v;
    }
    return s + "}";
}

// Writes the first values without their keys. A count above the number of members is filled up
// with null: Point with a count of 3 gives [1.5,-2.0,null].
std::string array_of(const Members& members, std::size_t count) {
    std::string s = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) s += ',';
        s += i < members.size() ? members[i].second : "null";
    }
    return s + "]";
}

// The ids carry their JSON quotes, so they serve directly as member values. Constants in one file
// are initialised from top to bottom, so a string below that is built from others must stay under
// the ones it uses.
const std::string kId1 = "\"11111111-2222-4333-8444-555555555555\"";
const std::string kId2 = "\"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee\"";
const std::string kId3 = "\"01234567-89ab-4cde-8f01-23456789abcd\"";
const std::string kRect = R"({"min":{"x":-10.5,"y":0.0},"max":{"x":140.0,"y":60.25}})";
const std::string kColumn =
    R"({"name":"id","data_type":"INTEGER","primary_key":true,"not_null":true,"unique":false,"references":)" +
    kId2 + "}";
const std::string kClause = R"({"label":"Leeftijd","type_ref":"number","allowed":"jong,oud"})";
const std::string kRule = R"({"inputs":["< 18","-"],"outputs":["nee"],"annotation":"jong"})";
const std::string kTable = R"({"hit_policy":"First","aggregation":"Sum","inputs":[)" + kClause +
                           R"(],"outputs":[)" + kClause + R"(],"rules":[)" + kRule + "]}";

// Each value must be spelled as the writer spells it, with 0.0 rather than 0, because the first
// test expects the identical text back. A key added to a record belongs here at its place in the
// written order, with the lists and the minimum brought in line.
std::vector<RecordCase> record_cases() {
    return {
        {"Point", {{"x", "1.5"}, {"y", "-2.0"}}, {"x", "y"}, {}, 2, rereader(read_point, write_point_json)},
        {"Rect",
         {{"min", R"({"x":0.0,"y":0.0})"}, {"max", R"({"x":140.0,"y":60.0})"}},
         {"min", "max"},
         {},
         2,
         rereader(read_rect, write_rect_json)},
        {"Node",
         {{"element", kId1},
          {"rect", kRect},
          {"parent", kId2},
          {"nesting", kId3},
          {"bpmn", R"("Task")"},
          {"dmn", R"("Decision")"}},
         {"element", "rect"},
         {"parent", "nesting", "bpmn", "dmn"},
         4,
         rereader(read_node, write_node_json)},
        {"Connection",
         {{"relationship", kId1}, {"routing", R"("Orthogonal")"}, {"bendpoints", R"([{"x":10.0,"y":20.5}])"}},
         {"relationship", "routing", "bendpoints"},
         {},
         3,
         rereader(read_connection, write_connection_json)},
        {"ViewRef",
         {{"view", kId1}, {"rect", kRect}},
         {"view", "rect"},
         {},
         2,
         rereader(read_view_ref, write_view_ref_json)},
        {"Note",
         {{"rect", kRect}, {"text", R"("regel\nregel")"}},
         {"rect", "text"},
         {},
         2,
         rereader(read_note, write_note_json)},
        {"Column",
         {{"name", R"("id")"},
          {"data_type", R"("INTEGER")"},
          {"primary_key", "true"},
          {"not_null", "true"},
          {"unique", "false"},
          {"references", kId2}},
         {"name", "data_type"},
         {"references"},
         2,
         rereader(read_column_json, write_column_json)},
        {"Element",
         {{"id", kId1},
          {"kind", R"("Process")"},
          {"name", R"("Bestellen")"},
          {"documentation", R"("doc")"},
          {"criticality", R"("High")"},
          {"owner", R"("Jan")"},
          {"cost", "1500.5"},
          {"or_junction", "true"},
          {"columns", "[" + kColumn + "]"},
          {"decision_table", kTable}},
         {"id", "kind", "name", "documentation"},
         {"criticality", "cost", "decision_table"},
         4,
         rereader(read_element_json, write_element_object_json)},
        {"Clause",
         {{"label", R"("Leeftijd")"}, {"type_ref", R"("number")"}, {"allowed", R"("jong,oud")"}},
         {"label"},
         {},
         1,
         rereader(read_clause, write_clause_json)},
        {"Rule",
         {{"inputs", R"(["< 18","-"])"}, {"outputs", R"(["nee"])"}, {"annotation", R"("jong")"}},
         {"inputs", "outputs"},
         {},
         2,
         rereader(read_rule, write_rule_json)},
        {"DecisionTable",
         {{"hit_policy", R"("First")"},
          {"aggregation", R"("Sum")"},
          {"inputs", "[" + kClause + "]"},
          {"outputs", "[" + kClause + "]"},
          {"rules", "[" + kRule + "]"}},
         {"hit_policy", "inputs", "outputs", "rules"},
         {},
         5,
         rereader(read_decision_table, write_decision_table_json)},
        {"Relationship",
         {{"id", kId1},
          {"kind", R"({"Access":"Read"})"},
          {"source", kId2},
          {"target", kId3},
          {"name", R"("leest")"},
          {"raci", R"("Accountable")"},
          {"cardinality", R"({"source":"ExactlyOne","target":"ZeroOrMany"})"},
          {"made_by_nesting", "true"}},
         {"id", "kind", "source", "target", "name"},
         {"raci", "cardinality"},
         5,
         rereader(read_relationship, write_relationship_json)},
        {"Cardinality",
         {{"source", R"("ZeroOrOne")"}, {"target", R"("OneOrMany")"}},
         {"source", "target"},
         {},
         2,
         rereader(read_cardinality, write_cardinality_json)},
    };
}

// GoogleTest finds this through the namespace of RecordCase. Without it a failure would print the
// raw bytes of the struct.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class RecordRule : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordRule, KeysInAnyOrderAndUnknownKeysReadLikeTheWrittenForm) {
    const RecordCase& c = GetParam();
    const std::string written = object_of(c.members);
    // The comparisons below rest on this one: other forms can only come back as this text if the
    // writer itself produces it.
    EXPECT_EQ(c.reread(written), written);

    Members reversed(c.members.rbegin(), c.members.rend());
    EXPECT_EQ(c.reread(object_of(reversed)), written);

    Members with_unknown;
    // The skipped value is nested and has an "id" of its own. The reader must pass over the whole
    // of it: for Element, taking the inner "id" for the record's would clash with the real one.
    with_unknown.push_back({"onbekend", R"({"diep":[1,{"x":null}],"id":"geen id"})"});
    for (const auto& m : c.members) {
        with_unknown.push_back(m);
        // A key that merely starts like a known one, such as "min_extra", must not match it.
        with_unknown.push_back({m.first + "_extra", "null"});
        // Keys are compared exactly, letter case included.
        std::string upper = m.first;
        // Turns "min" into "Min". A reader that ignored case would see the key a second time, as
        // the real one was added just before, and refuse the text.
        upper[0] = static_cast<char>(std::toupper(upper[0]));
        with_unknown.push_back({upper, "[[[]]]"});
    }
    EXPECT_EQ(c.reread(object_of(with_unknown)), written);
}

TEST_P(RecordRule, AKeyGivenTwiceIsRefusedByName) {
    const RecordCase& c = GetParam();
    for (const auto& m : c.members) {
        Members twice = c.members;
        // The copy has the same value as the original, so it is the repeated key that is refused
        // and not a contradiction between values.
        twice.push_back(m);
        EXPECT_EQ(c.reread(object_of(twice)), "fault: duplicate field `" + m.first + "`");
    }
}

TEST_P(RecordRule, TheFirstMissingRequiredKeyIsNamedAndOptionalKeysMayBeMissing) {
    const RecordCase& c = GetParam();
    for (const auto& m : c.members) {
        Members without = c.members;
        std::erase_if(without, [&](const auto& x) { return x.first == m.first; });
        // For an optional key it is enough that no fault comes back; the text itself is not
        // compared, since the member is no longer in the input.
        bool required = std::find(c.required.begin(), c.required.end(), m.first) != c.required.end();
        std::string result = c.reread(object_of(without));
        if (required)
            EXPECT_EQ(result, "fault: missing field `" + m.first + "`");
        else
            EXPECT_EQ(result.rfind("fault", 0), std::string::npos) << m.first << ": " << result;
    }
    // Point is left with {} and must name "x"; Node keeps its four optional keys and must name
    // "element".
    Members only_optional = c.members;
    std::erase_if(only_optional, [&](const auto& x) {
        return std::find(c.required.begin(), c.required.end(), x.first) != c.required.end();
    });
    EXPECT_EQ(c.reread(object_of(only_optional)), "fault: missing field `" + c.required.front() + "`");
}

TEST_P(RecordRule, NullStandsForNoneInOptionalValuesOnly) {
    const RecordCase& c = GetParam();
    for (const auto& m : c.members) {
        Members with_null = c.members;
        for (auto& x : with_null)
            if (x.first == m.first) x.second = "null";
        bool nullable = std::find(c.nullable.begin(), c.nullable.end(), m.first) != c.nullable.end();
        std::string result = c.reread(object_of(with_null));
        // Compares two booleans, so it fails both when a nullable key refuses null and when
        // another key accepts it. Searching from position 0 looks at the start of the result
        // alone.
        EXPECT_EQ(result.rfind("fault", 0) == std::string::npos, nullable) << m.first << ": " << result;
    }
}

TEST_P(RecordRule, EveryKeyRefusesAValueOfTheWrongKind) {
    const RecordCase& c = GetParam();
    for (const auto& m : c.members) {
        // Lists and records must refuse these texts too, where a plain [] would pass as an empty
        // list. For "bendpoints", [[]] holds a point without values; for "rect" it is an array
        // form with one value instead of two. The object has just an unknown key, so a record
        // misses its required ones.
        for (std::string wrong : {"[[]]", R"({"":{}})"}) {
            Members changed = c.members;
            for (auto& x : changed)
                if (x.first == m.first) x.second = wrong;
            EXPECT_EQ(c.reread(object_of(changed)).rfind("fault", 0), 0u) << m.first << " = " << wrong;
        }
    }
}

TEST_P(RecordRule, TheArrayFormHoldsTheValuesInKeyOrder) {
    const RecordCase& c = GetParam();
    const std::size_t n = c.members.size();
    EXPECT_EQ(c.reread(array_of(c.members, n)), object_of(c.members));
    // Cuts optional values off the end: Node is read with 4 and with 5 of its 6 values. Where the
    // minimum equals n, as for Point, the loop does not run.
    for (std::size_t len = c.min_items; len < n; ++len)
        EXPECT_EQ(c.reread(array_of(c.members, len)).rfind("fault", 0), std::string::npos) << len << " items";

    // The two faults are worded differently. Node with 3 values gives "invalid length 3, expected
    // struct Node with 6 elements"; with 7 it gives "invalid length 7, expected 6 elements in
    // sequence", without the record's name.
    const std::string too_short = c.reread(array_of(c.members, c.min_items - 1));
    EXPECT_EQ(too_short, "fault: invalid length " + std::to_string(c.min_items - 1) + ", expected struct " +
                             c.name + " with " + std::to_string(n) + " elements");
    EXPECT_EQ(c.reread(array_of(c.members, n + 1)), "fault: invalid length " + std::to_string(n + 1) +
                                                        ", expected " + std::to_string(n) +
                                                        " elements in sequence");
}

TEST_P(RecordRule, AValueThatIsNeitherObjectNorArrayIsRefused) {
    const RecordCase& c = GetParam();
    const std::pair<std::string, std::string> cases[] = {
        {"null", "null"},
        {"true", "boolean `true`"},
        {"7", "integer `7`"},
        {"-2.5", "floating point `-2.5`"},
        {R"("tekst")", R"(string "tekst")"},
    };
    for (const auto& [json, found] : cases)
        EXPECT_EQ(c.reread(json), "fault: invalid type: " + found + ", expected struct " + c.name);
}

// The case name becomes the last part of each test's name, so it must be unique and free of blanks
// and punctuation.
INSTANTIATE_TEST_SUITE_P(EveryRecord, RecordRule, ::testing::ValuesIn(record_cases()),
                         [](const auto& info) { return info.param.name; });

// A record that refuses unknown keys and has no array form, with whole numbers in it.
struct Header {
    std::string format;
    std::uint32_t version = 0;
    std::int32_t offset = 0;
};
// The order of the entries is that of the values in the array form, as in ["f",2,-7], and that of
// the expected keys in the fault for an unknown one. The flag after the name marks a required key.
const std::array<FieldRule<Header>, 3> kHeaderFields = {{
    {"format", true, [](JsonValue v, Header& h) { return store(h.format, read_string_json(v)); }},
    {"version", true, [](JsonValue v, Header& h) { return store(h.version, read_u32_json(v)); }},
    {"offset", false, [](JsonValue v, Header& h) { return store(h.offset, read_i32_json(v)); }},
}};
// One switch sets two options in opposite directions: strict refuses unknown keys and does without
// the array form.
RecordRules<Header> header_rules(bool strict) {
    return {"struct Header", "struct Header", 2, kHeaderFields, strict, !strict};
}
// Flattens value and fault into one string, so that a table can hold either as its expected
// result.
std::string read_header(std::string_view text, bool strict) {
    auto h = testing::read_text(text, [&](JsonValue v) { return read_record(v, header_rules(strict)); });
    if (!h) return "fault: " + h.error();
    return h->format + " " + std::to_string(h->version) + " " + std::to_string(h->offset);
}

TEST(RecordOptions, AStrictRecordRefusesUnknownKeysAndTheArrayForm) {
    EXPECT_EQ(read_header(R"({"version":2,"format":"f"})", true), "f 2 0");
    EXPECT_EQ(read_header(R"({"format":"f","version":2,"type":"x"})", true),
              "fault: unknown field `type`, expected one of `format`, `version`, `offset`");
    EXPECT_EQ(read_header(R"(["f",2])", true), "fault: invalid type: sequence, expected struct Header");
    EXPECT_EQ(read_header(R"({"format":"f","version":2,"type":"x"})", false), "f 2 0");
    EXPECT_EQ(read_header(R"(["f",2,-7])", false), "f 2 -7");
}

// A whole number out of range is an invalid value, while one with a fraction or an exponent is an
// invalid type even if it comes to a whole number: 2e0 is refused and shown as 2.0. The upper
// limits, 4294967295 and 2147483647, are tried at the edge and one beyond.
TEST(RecordOptions, WholeNumbersMustBeWholeAndInRange) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"format":"f","version":4294967295,"offset":-2147483648})", "f 4294967295 -2147483648"},
        {R"({"format":"f","version":0,"offset":2147483647})", "f 0 2147483647"},
        {R"({"format":"f","version":4294967296})",
         "fault: invalid value: integer `4294967296`, expected u32"},
        {R"({"format":"f","version":-1})", "fault: invalid value: integer `-1`, expected u32"},
        {R"({"format":"f","version":2.0})", "fault: invalid type: floating point `2.0`, expected u32"},
        {R"({"format":"f","version":2e0})", "fault: invalid type: floating point `2.0`, expected u32"},
        {R"({"format":"f","version":"2"})", R"(fault: invalid type: string "2", expected u32)"},
        {R"({"format":"f","version":1,"offset":2147483648})",
         "fault: invalid value: integer `2147483648`, expected i32"},
        {R"({"format":"f","version":1,"offset":1.5})",
         "fault: invalid type: floating point `1.5`, expected i32"},
    };
    for (const auto& [json, result] : cases) EXPECT_EQ(read_header(json, false), result) << json;
}

// The lists inside records: arrays only, read item by item, the first bad item failing all.
TEST(RecordLists, ListsMustBeArraysAndFailAtTheirFirstBadItem) {
    using testing::read_text;
    // Neither null nor an empty object may pass for an empty list.
    for (std::string_view json : {"null", "{}", R"("x")"}) {
        auto nodes = read_text(json, read_node_list);
        ASSERT_FALSE(nodes.ok());
        EXPECT_NE(nodes.error().find("expected a sequence"), std::string::npos) << nodes.error();
        EXPECT_FALSE(read_text(json, read_clause_list).ok());
        EXPECT_FALSE(read_text(json, read_text_list).ok());
        EXPECT_FALSE(read_text(json, read_column_list_json).ok());
        EXPECT_FALSE(read_text(json, read_bendpoint_list).ok());
    }
    // The items may mix both forms of a point. The third has one value instead of two, and its
    // fault becomes that of the whole list, without the item's place.
    auto points = read_text(R"([[1,2],{"x":3,"y":4},[5]])", read_bendpoint_list);
    ASSERT_FALSE(points.ok());
    EXPECT_EQ(points.error(), "invalid length 1, expected struct Point with 2 elements");
    auto cells = read_text(R"(["a",null])", read_text_list);
    ASSERT_FALSE(cells.ok());
    EXPECT_EQ(cells.error(), "invalid type: null, expected a string");
    auto empty = read_text("[]", read_note_list);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace morvandel
