// Enumerations in files: the name as a string, or an object with one member named by the
// variant; the kinds of relationships with their payloads.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/file/decision_table_codec.hpp"
#include "core/file/element_codec.hpp"
#include "core/file/json_decode.hpp"
#include "core/file/relationship_codec.hpp"
#include "core/file/view_codec.hpp"
#include "json_test_support.hpp"

namespace morvandel {
namespace {

using testing::read_text;

// Hides the enumeration's type behind a position, so that one set of tests can run over readers
// that return different types.
struct EnumCase {
    std::string name;
    // A view of the table in EnumInfo, not a copy. The order matters, because a name's index here
    // is compared with the position that read returns.
    std::span<const std::string_view> names;
    // The position of the variant read, or the fault text.
    std::function<Result<std::size_t>(JsonValue)> read;
};

// Wraps a typed reader in one that returns the variant's position. E is deduced from the reader,
// so the names always belong to the type that it reads.
template <class E>
EnumCase enum_case(std::string name, Result<E> (*read)(JsonValue)) {
    return {std::move(name), EnumInfo<E>::names, [read](JsonValue v) -> Result<std::size_t> {
                auto r = read(v);
                // The two Result types differ, so the fault is wrapped anew; its text passes
                // through unchanged, as the tests compare it literally.
                if (!r) return Error{r.error()};
                return index_of(*r);
            }};
}

// An enumeration is covered by both rules below once it has an entry here. The first argument
// becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
std::vector<EnumCase> enum_cases() {
    return {
        enum_case("ElementType", read_element_type_json),
        enum_case("Criticality", read_criticality_json),
        enum_case("AccessKind", read_enum_json<AccessKind>),
        enum_case("RaciRole", read_raci_role),
        enum_case("Multiplicity", read_multiplicity),
        enum_case("HitPolicy", read_hit_policy),
        enum_case("CollectAggregation", read_collect_aggregation),
        enum_case("Notation", read_notation),
        enum_case("Routing", read_routing),
        enum_case("BpmnKind", read_bpmn_kind),
        enum_case("DmnKind", read_dmn_kind),
    };
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EnumCase. Without it, a failure would print the raw bytes of the struct.
void PrintTo(const EnumCase& c, std::ostream* os) { *os << c.name; }

class EnumRule : public ::testing::TestWithParam<EnumCase> {};

// For AccessKind, whose second name is Read, the texts "Read", {"Read":null} and {"Read":{}} must
// all give position 1.
TEST_P(EnumRule, EveryNameReadsAsAStringOrAsAnObjectOfOneMember) {
    const EnumCase& c = GetParam();
    for (std::size_t i = 0; i < c.names.size(); ++i) {
        std::string name(c.names[i]);
        for (std::string json : {"\"" + name + "\"", "{\"" + name + "\":null}", "{\"" + name + "\":{}}"}) {
            auto r = read_text(json, c.read);
            ASSERT_TRUE(r.ok()) << json << ": " << r.error();
            EXPECT_EQ(*r, i) << json;
        }
    }
}

// Faults are compared in full. They fall into three groups: a name that is not in the list, a
// value that is neither string nor object, and an object with the wrong number of members or with
// a payload.
TEST_P(EnumRule, OtherValuesAreRefusedWithWhatWasExpected) {
    const EnumCase& c = GetParam();
    std::string list = "one of ";
    // Only the first name goes without a comma before it, which gives for AccessKind: one of
    // `Access`, `Read`, `Write`, `ReadWrite`.
    for (std::size_t i = 0; i < c.names.size(); ++i)
        list += (i ? ", `" : "`") + std::string(c.names[i]) + "`";
    std::string first(c.names[0]);
    // A name that differs only in case must be refused. This needs a first name with at least one
    // capital in every enumeration.
    std::string lower = first;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(ch));
    // The same key given twice counts as two members, not as one. An object with a member in it is
    // no valid payload, although the empty object is accepted in the test above.
    const std::pair<std::string, std::string> cases[] = {
        {"\"" + lower + "\"", "unknown variant `" + lower + "`, expected " + list},
        {R"("")", "unknown variant ``, expected " + list},
        {"{\"" + lower + "\":null}", "unknown variant `" + lower + "`, expected " + list},
        {"2", "invalid type: integer `2`, expected string or map"},
        {"null", "invalid type: null, expected string or map"},
        {"true", "invalid type: boolean `true`, expected string or map"},
        {"[\"" + first + "\"]", "invalid type: sequence, expected string or map"},
        {"{}", "invalid value: map, expected map with a single key"},
        {"{\"" + first + "\":null,\"" + first + "\":null}",
         "invalid value: map, expected map with a single key"},
        {"{\"" + first + "\":1}", "invalid type: integer `1`, expected unit"},
        {"{\"" + first + "\":\"x\"}", "invalid type: string \"x\", expected unit"},
        {"{\"" + first + "\":{\"a\":null}}", "invalid type: map, expected unit"},
    };
    for (const auto& [json, fault] : cases) {
        auto r = read_text(json, c.read);
        ASSERT_FALSE(r.ok()) << json;
        EXPECT_EQ(r.error(), fault) << json;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEnumeration, EnumRule, ::testing::ValuesIn(enum_cases()),
                         [](const auto& info) { return info.param.name; });

// Each text is read and written back, so the right-hand side is either the one written form or the
// fault. Kinds without a payload shrink to a bare string. Access must name its kind, which may
// itself be an object but is written as a string. Association takes an object or an array of
// exactly one boolean; an unknown member is passed over and is gone after writing, while a missing
// or repeated `directed` is a fault.
TEST(RelationshipKindRule, KindsReadWithTheirPayloadsAndAreWrittenInOneForm) {
    const std::string access_kinds = "`Access`, `Read`, `Write`, `ReadWrite`";
    const std::pair<std::string, std::string> cases[] = {
        {R"("Serving")", R"("Serving")"},
        {R"({"Serving":null})", R"("Serving")"},
        {R"({"Serving":{}})", R"("Serving")"},
        {R"({"Serving":1})", "fault: invalid type: integer `1`, expected unit"},
        {R"("Access")", "fault: invalid type: unit variant, expected newtype variant"},
        {R"({"Access":"Read"})", R"({"Access":"Read"})"},
        {R"({"Access":{"ReadWrite":null}})", R"({"Access":"ReadWrite"})"},
        {R"({"Access":"Access"})", R"({"Access":"Access"})"},
        {R"({"Access":null})", "fault: invalid type: null, expected string or map"},
        {R"({"Access":"read"})", "fault: unknown variant `read`, expected one of " + access_kinds},
        {R"("Association")", "fault: invalid type: unit variant, expected struct variant"},
        {R"({"Association":{"directed":true}})", R"({"Association":{"directed":true}})"},
        {R"({"Association":{"x":[1],"directed":true}})", R"({"Association":{"directed":true}})"},
        {R"({"Association":[false]})", R"({"Association":{"directed":false}})"},
        {R"({"Association":{}})", "fault: missing field `directed`"},
        {R"({"Association":{"directed":true,"directed":true}})", "fault: duplicate field `directed`"},
        {R"({"Association":{"directed":null}})", "fault: invalid type: null, expected a boolean"},
        {R"({"Association":[]})",
         "fault: invalid length 0, expected struct variant RelationshipType::Association with 1 element"},
        {R"({"Association":[true,false]})", "fault: invalid length 2, expected 1 element in sequence"},
        {R"({"Association":null})", "fault: invalid type: null, expected struct variant"},
        {R"({"Association":true})", "fault: invalid type: boolean `true`, expected struct variant"},
        {"{}", "fault: invalid value: map, expected map with a single key"},
        {R"({"Flow":null,"Serving":null})", "fault: invalid value: map, expected map with a single key"},
        {"8", "fault: invalid type: integer `8`, expected string or map"},
        {R"("serving")",
         "fault: unknown variant `serving`, expected one of `Composition`, `Aggregation`, `Assignment`, "
         "`Realization`, `Serving`, `Access`, `Influence`, `Triggering`, `Flow`, `Specialization`, "
         "`Association`"},
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(testing::reread(json, read_relationship_type, write_relationship_type_json), expected)
            << json;
}

// Starts from types made from the kind alone, so it also fixes their default payloads: Access gets
// the kind Access, and Association is undirected.
TEST(RelationshipKindRule, EveryKindIsWrittenAsItsNameOrWithItsPayload) {
    for (auto kind : all_values<RelationshipKind>()) {
        RelationshipType t(kind);
        std::string json = testing::write_text(t, write_relationship_type_json);
        std::string name(variant_name(kind));
        // These two cannot be written as a bare name, since the reader refuses that form for them
        // in the test above.
        if (kind == RelationshipKind::Access)
            EXPECT_EQ(json, R"({"Access":"Access"})");
        else if (kind == RelationshipKind::Association)
            EXPECT_EQ(json, R"({"Association":{"directed":false}})");
        else
            EXPECT_EQ(json, "\"" + name + "\"");
        // Reading the text back must give an equal value, so the payload has to survive and not
        // only the name.
        auto back = read_text(json, read_relationship_type);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(*back, t);
    }
}

}  // namespace
}  // namespace morvandel
