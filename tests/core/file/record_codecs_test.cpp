// What each record writes, the values particular to one record, and random records read back.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "core/file/decision_table_codec.hpp"
#include "core/file/element_codec.hpp"
#include "core/file/id_text.hpp"
#include "core/file/relationship_codec.hpp"
#include "core/file/view_codec.hpp"
#include "json_test_support.hpp"

namespace morvandel {
namespace {

using testing::read_text;
using testing::reread;
using testing::write_text;

const Id kA = *parse_id_text("11111111-2222-4333-8444-555555555555");
// The same id with its JSON quotes, ready to be joined into expected text. The two constants have
// to be changed together.
const std::string kAText = "\"11111111-2222-4333-8444-555555555555\"";

// Also pins the order of the keys and the two forms of an element: the bare object, and the line
// form with "type" in front of the same content.
TEST(ElementCodec, WritesTheSevenKeysAlwaysAndTheOthersOnlyWhenSet) {
    Element e;
    e.id = kA;
    e.kind = ElementType::Junction;
    const std::string seven = "\"id\":" + kAText +
                              R"(,"kind":"Junction","name":"","documentation":"","criticality":null,)"
                              R"("owner":"","cost":null)";
    EXPECT_EQ(write_text(e, write_element_object_json), "{" + seven + "}");
    EXPECT_EQ(write_text(e, write_element_json), R"({"type":"element",)" + seven + "}");

    // A default table is still written in full, with its default policies and empty arrays, since
    // what counts is whether the element has a table. The element has no columns, and no key for
    // them appears.
    e.or_junction = true;
    e.decision_table = DecisionTable{};
    EXPECT_EQ(write_text(e, write_element_object_json),
              "{" + seven +
                  R"(,"or_junction":true,"decision_table":{"hit_policy":"Unique","aggregation":"List",)"
                  R"("inputs":[],"outputs":[],"rules":[]}})");

    // The false flags of a column are written, but the unset reference has no key at all.
    Column c;
    c.name = "naam";
    EXPECT_EQ(write_text(c, write_column_json),
              R"({"name":"naam","data_type":"","primary_key":false,"not_null":false,"unique":false})");
    Clause clause;
    EXPECT_EQ(write_text(clause, write_clause_json), R"({"label":"","type_ref":"","allowed":""})");
    EXPECT_EQ(write_text(Rule{}, write_rule_json), R"({"inputs":[],"outputs":[],"annotation":""})");
}

TEST(RelationshipCodec, TheNestingMarkIsWrittenOnlyWhenSetAndMissingReadsAsUnset) {
    Relationship r = Relationship::make(RelationshipKind::Assignment, kA, kA);
    // Replaces the id that came with the new relationship by a known one.
    r.id = kA;
    const std::string plain = write_text(r, write_relationship_json);
    EXPECT_EQ(plain.find("made_by_nesting"), std::string::npos) << plain;
    r.made_by_nesting = true;
    const std::string marked = write_text(r, write_relationship_json);
    // Dropping the closing brace of the plain text and adding the mark shows that the key comes
    // last and that the rest is unchanged.
    EXPECT_EQ(marked, plain.substr(0, plain.size() - 1) + R"(,"made_by_nesting":true})");

    struct Case {
        std::string json;
        bool marked;
    };
    // Left without its closing brace, so that a case can add a key or close the object itself.
    const std::string start = R"({"id":)" + kAText + R"(,"kind":"Assignment","source":)" + kAText +
                              R"(,"target":)" + kAText + R"(,"name":"")";
    const Case cases[] = {
        {start + "}", false},
        {start + R"(,"made_by_nesting":false})", false},
        {start + R"(,"made_by_nesting":true})", true},
        {R"({"made_by_nesting":true,)" + start.substr(1) + "}", true},
    };
    for (const Case& c : cases) {
        auto back = read_text(c.json, read_relationship);
        ASSERT_TRUE(back.ok()) << c.json;
        EXPECT_EQ(back.value().made_by_nesting, c.marked) << c.json;
    }
}

TEST(ElementCodec, CostsAreWrittenAsPlainNumbersAndNotFiniteOnesAsNull) {
    const std::pair<double, std::string> written[] = {
        {1500.0, "1500.0"},
        {0.0, "0.0"},
        {-12.75, "-12.75"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& [cost, text] : written) {
        Element e;
        e.cost = cost;
        std::string json = write_text(e, write_element_object_json);
        // The brace belongs to the search: cost is the last key here, so "0.0}" cannot match the
        // beginning of a longer number such as 0.05.
        EXPECT_NE(json.find("\"cost\":" + text + "}"), std::string::npos) << json;
        auto back = read_text(json, read_element_json);
        ASSERT_TRUE(back.ok()) << back.error();
        if (std::isfinite(cost))
            EXPECT_EQ(back->cost, cost);
        else
            EXPECT_FALSE(back->cost.has_value()) << "a cost that is not finite comes back as none";
    }
    // Criticality and owner are left out on purpose, so these reads also show that an element may
    // lack them.
    const std::string head = "{\"id\":" + kAText + R"(,"kind":"Process","name":"n","documentation":"d",)";
    // An integer, a decimal and an exponent form must give the same double.
    for (std::string_view cost : {"1500", "1500.0", "1.5e3"}) {
        auto e = read_text(head + "\"cost\":" + std::string(cost) + "}", read_element_json);
        ASSERT_TRUE(e.ok());
        EXPECT_EQ(e->cost, 1500.0) << cost;
    }
    // Zero whatever its exponent, and -0, keep their sign and save as plain zeros.
    const std::pair<std::string_view, std::string_view> zeros[] = {
        {"0e400", "0.0"}, {"-0.0E+999", "-0.0"}, {"-0", "-0.0"}, {"0.000e309", "0.0"}};
    for (const auto& [cost, saved] : zeros) {
        auto e = read_text(head + "\"cost\":" + std::string(cost) + "}", read_element_json);
        ASSERT_TRUE(e.ok()) << cost << ": " << e.error();
        ASSERT_TRUE(e->cost.has_value());
        EXPECT_EQ(*e->cost, 0.0) << cost;
        // The comparison above cannot tell -0.0 from 0.0, as they are equal, so the sign is
        // checked on its own.
        EXPECT_EQ(std::signbit(*e->cost), saved[0] == '-') << cost;
        EXPECT_NE(write_text(*e, write_element_object_json).find("\"cost\":" + std::string(saved) + "}"),
                  std::string::npos)
            << cost;
    }
    // A number in quotes is refused, not converted.
    EXPECT_FALSE(read_text(head + R"("cost":"1500"})", read_element_json).ok());
}

// None is a real value of the enum, while an empty optional means that no assessment was made and
// is saved as null. Writing None as null would merge the two and fail the first half.
TEST(ElementCodec, AnAssessedNoneDiffersFromNotAssessed) {
    Element e;
    e.criticality = Criticality::None;
    auto back = read_text(write_text(e, write_element_object_json), read_element_json);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->criticality, std::optional<Criticality>(Criticality::None));
    e.criticality.reset();
    back = read_text(write_text(e, write_element_object_json), read_element_json);
    ASSERT_TRUE(back.ok());
    EXPECT_FALSE(back->criticality.has_value());
}

TEST(ViewCodec, NodesWriteParentAndNestingAlwaysAndTheNotationKindsOnlyWhenSet) {
    Node n;
    n.element = kA;
    // These records keep the corners as they are, min and max with x at 10.0. The snapping to a
    // grid seen in model files is not part of this writer.
    n.rect = Rect{{10, 20}, {150, 80}};
    const std::string base = "{\"element\":" + kAText + R"(,"rect":{"min":{"x":10.0,"y":20.0},)" +
                             R"("max":{"x":150.0,"y":80.0}},"parent":null,"nesting":null)";
    EXPECT_EQ(write_text(n, write_node_json), base + "}");
    // Set in the reverse of the written order, to show that the writer fixes the order of the
    // keys.
    n.dmn = DmnKind::Group;
    n.bpmn = BpmnKind::Lane;
    EXPECT_EQ(write_text(n, write_node_json), base + R"(,"bpmn":"Lane","dmn":"Group"})");

    // Unlike the connection line of a model file, this record writes an empty bendpoint list as
    // [].
    Connection c;
    c.relationship = kA;
    const std::string connection = write_text(c, write_connection_json);
    EXPECT_EQ(connection, "{\"relationship\":" + kAText + R"(,"routing":"Straight","bendpoints":[]})");
    auto back = read_text(connection, read_connection);
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(back->bendpoints.empty());
}

TEST(ViewCodec, PointsTakeAnyNumberAndCoordinatesKeepTheirSign) {
    // A point may be an object with its keys in either order or an array of two. 9007199254740993
    // is 2^53 + 1, which rounds to 2^53, and 1e-50 is too small for a float and becomes 0. The
    // last pair is the largest float and its negative, the edge that is still accepted.
    const std::pair<std::string, Point> cases[] = {
        {R"({"x":20,"y":20.0})", {20.0f, 20.0f}},
        {R"([0.1,-3e2])", {0.1f, -300.0f}},
        {R"({"y":-0.0,"x":-0})", {-0.0f, -0.0f}},
        {R"([0e400,-0.0E+999])", {0.0f, -0.0f}},
        {R"([9007199254740993,1e-50])", {9007199254740992.0f, 0.0f}},
        {R"([3.4028235e38,-3.4028235e38])",
         {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}},
    };
    for (const auto& [json, expected] : cases) {
        auto p = read_text(json, read_point);
        ASSERT_TRUE(p.ok()) << json;
        // Compared as bits, because == would accept 0.0 where -0.0 is expected.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(p->x), std::bit_cast<std::uint32_t>(expected.x)) << json;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(p->y), std::bit_cast<std::uint32_t>(expected.y)) << json;
    }
    // Beyond the float range a coordinate would become an infinity, which no file can hold.
    for (std::string_view json :
         {R"({"x":null,"y":0})", R"([0,"1"])", "[1]", "[1,2,3]", "[1e39,0]", "[0,-1e300]"})
        EXPECT_FALSE(read_text(json, read_point).ok()) << json;
}

TEST(CodecIds, EachKeyDerivesNumbersWithItsOwnPrefix) {
    // Elements and relationships share the model prefix, so the same number under either gives the
    // same id. Views have a prefix of their own.
    auto model = [](std::uint64_t n) { return derive_id_from_number(kIdPrefixModel, n); };
    auto element = read_text(R"({"id":7,"kind":"Process","name":"","documentation":""})", read_element_json);
    // The array form goes by position: id, kind, source, target and name.
    auto relationship = read_text(R"([3,"Flow",7,8,""])", read_relationship);
    auto column = read_text(R"({"name":"a","data_type":"b","references":7})", read_column_json);
    // Element 5, the rectangle as two corner points, parent 7 and nesting 3, again by position.
    auto node = read_text(R"([5,[[0,0],[1,1]],7,3])", read_node);
    auto connection = read_text(R"([3,"Manual",[]])", read_connection);
    auto view_ref = read_text(R"([5,[[0,0],[1,1]]])", read_view_ref);
    // Checked together before the results are dereferenced below.
    ASSERT_TRUE(element.ok() && relationship.ok() && column.ok() && node.ok() && connection.ok() &&
                view_ref.ok());
    EXPECT_EQ(element->id, model(7));
    EXPECT_EQ(relationship->id, model(3));
    EXPECT_EQ(relationship->source, model(7));
    EXPECT_EQ(relationship->target, model(8));
    EXPECT_EQ(column->references, model(7));
    EXPECT_EQ(node->element, model(5));
    EXPECT_EQ(node->parent, model(7));
    EXPECT_EQ(node->nesting, model(3));
    EXPECT_EQ(connection->relationship, model(3));
    EXPECT_EQ(view_ref->view, derive_id_from_number(kIdPrefixView, 5));
    // Both were read from the number 5, and only the prefix keeps the view apart from the element.
    EXPECT_NE(view_ref->view, node->element);
}

TEST(DecisionTableCodec, ReadingKeepsRowsAndCellsAsGiven) {
    // The rules stand before the clauses they belong to, and the hit policy is given as an object
    // with one key. The missing aggregation reads as List, and a clause given as a short array
    // gets empty text for the rest, so ["x"] becomes x with two empty fields.
    auto t = read_text(R"({"rules":[{"inputs":["a","b"],"outputs":[]}],"hit_policy":{"RuleOrder":null},)"
                       R"("inputs":[["x"],{"label":"y"},["z","t","a,b"]],"outputs":[]})",
                       read_decision_table);
    ASSERT_TRUE(t.ok()) << t.error();
    EXPECT_EQ(t->hit_policy, HitPolicy::RuleOrder);
    EXPECT_EQ(t->aggregation, CollectAggregation::List);
    ASSERT_EQ(t->inputs.size(), 3u);
    EXPECT_EQ(t->inputs[0], (Clause{"x", "", ""}));
    EXPECT_EQ(t->inputs[2], (Clause{"z", "t", "a,b"}));
    ASSERT_EQ(t->rules.size(), 1u);
    // The row has two cells against three input clauses and stays that way. Reading does not pad
    // or cut rows to fit the clauses.
    EXPECT_EQ(t->rules[0].inputs.size(), 2u) << "no cell is added or dropped";
    EXPECT_EQ(t->rules[0].annotation, "");
}

// ---- random records written and read back

class RandomRecords {
public:
    // The records made here stand alone: their ids are fresh and need not refer to anything. The
    // seed fixes the values drawn from rng_, but not the ids from Id::new_random.
    explicit RandomRecords(unsigned seed) : rng_(seed) {}

    bool coin() { return rng_() % 2 == 0; }
    std::size_t below(std::size_t n) { return rng_() % n; }
    Id id() { return Id::new_random(); }
    std::optional<Id> maybe_id() { return coin() ? std::optional<Id>(id()) : std::nullopt; }
    // The cast is right only while the enumerators run from 0 to enum_count - 1 without gaps.
    template <class E>
    E pick() {
        return static_cast<E>(below(enum_count<E>()));
    }
    template <class E>
    std::optional<E> maybe() {
        return coin() ? std::optional<E>(pick<E>()) : std::nullopt;
    }
    std::string text() {
        static const std::string_view pieces[] = {
            "a",  "Z",    " ",    "\"",       "\\",           "\n",
            "\t", "\x01", "\x1f", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
            "/",  "0"};
        std::string s;
        // The draw happens once, as the start of the countdown, and gives 0 to 11 pieces.
        for (std::size_t i = below(12); i > 0; --i) s += pieces[below(std::size(pieces))];
        // Added as a character, because a string_view made from a plain "\0" literal would be
        // empty.
        if (below(10) == 0) s.push_back('\0');
        return s;
    }
    float coordinate() {
        for (;;) {
            // Any 32-bit pattern is tried as a float, which reaches subnormal and huge values. A
            // quarter of the draws become whole numbers from -2000 to 1999 and one in twenty
            // becomes -0.0. NaN and infinity are drawn again, since a file cannot hold them.
            float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng_()));
            if (below(4) == 0) f = static_cast<float>(static_cast<int>(below(4000)) - 2000);
            if (below(20) == 0) f = -0.0f;
            if (std::isfinite(f)) return f;
        }
    }
    Point point() { return {coordinate(), coordinate()}; }
    Rect rect() { return {point(), point()}; }

    Element element() {
        Element e;
        e.id = id();
        e.kind = pick<ElementType>();
        e.name = text();
        e.documentation = text();
        e.criticality = maybe<Criticality>();
        e.owner = text();
        // Unlike coordinates, a cost may turn out NaN or infinite here. The round-trip test allows
        // for that before it compares.
        if (coin()) e.cost = std::bit_cast<double>(static_cast<std::uint64_t>(rng_()));
        if (below(10) == 0) e.cost = -0.0;
        e.or_junction = coin();
        for (std::size_t i = below(3); i > 0; --i)
            e.columns.push_back(Column{text(), text(), coin(), coin(), coin(), maybe_id()});
        if (coin()) {
            DecisionTable t{pick<HitPolicy>(), pick<CollectAggregation>(), {}, {}, {}};
            for (std::size_t i = below(3); i > 0; --i) t.inputs.push_back(Clause{text(), text(), text()});
            for (std::size_t i = below(3); i > 0; --i) t.outputs.push_back(Clause{text(), text(), text()});
            for (std::size_t i = below(3); i > 0; --i) {
                Rule r;
                // The number of cells is drawn apart from the number of clauses, so rows that do
                // not match their table are covered as well.
                for (std::size_t j = below(3); j > 0; --j) r.inputs.push_back(text());
                for (std::size_t j = below(3); j > 0; --j) r.outputs.push_back(text());
                r.annotation = text();
                t.rules.push_back(std::move(r));
            }
            e.decision_table = std::move(t);
        }
        return e;
    }
    Relationship relationship() {
        Relationship r;
        r.id = id();
        auto kind = pick<RelationshipKind>();
        // Access kind and direction are varied only for the kinds that have them, Access and
        // Association. The others are built from the kind alone.
        r.kind = kind == RelationshipKind::Access        ? RelationshipType::make_access(pick<AccessKind>())
                 : kind == RelationshipKind::Association ? RelationshipType::make_association(coin())
                                                         : RelationshipType(kind);
        r.source = id();
        r.target = id();
        r.name = text();
        r.raci = maybe<RaciRole>();
        if (coin()) r.cardinality = Cardinality{pick<Multiplicity>(), pick<Multiplicity>()};
        r.made_by_nesting = coin();
        return r;
    }
    Node node() { return Node{id(), rect(), maybe_id(), maybe_id(), maybe<BpmnKind>(), maybe<DmnKind>()}; }
    Connection connection() {
        Connection c{id(), pick<Routing>(), {}};
        for (std::size_t i = below(4); i > 0; --i) c.bendpoints.push_back(point());
        return c;
    }
    ViewRef view_ref() { return ViewRef{id(), rect()}; }
    Note note() { return Note{rect(), text()}; }

private:
    // The cost needs all 64 bits of a draw. With a 32-bit generator the upper half, where a double
    // keeps its exponent, would be zero and only tiny values would come out.
    std::mt19937_64 rng_;
};

// Stricter than ==, which takes 0.0 and -0.0 as equal.
bool same_bits(const Point& a, const Point& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}
bool same_bits(const Rect& a, const Rect& b) { return same_bits(a.min, b.min) && same_bits(a.max, b.max); }

// Returns a default record when reading fails, so the caller goes on to a comparison instead of
// reaching into a failed result. The check is an EXPECT because a fatal assertion cannot be used
// in a function that returns a value.
template <class T, class Write, class Read>
T write_and_read(const T& record, Write write, Read read) {
    std::string json = write_text(record, write);
    auto back = read_text(json, read);
    EXPECT_TRUE(back.ok()) << json << ": " << (back.ok() ? "" : back.error());
    return back.ok() ? std::move(back).value() : T{};
}

TEST(RoundTrip, RandomRecordsReadBackEqualWithEveryBitOfTheirNumbers) {
    RandomRecords random(2024);
    for (int i = 0; i < 300; ++i) {
        Element e = random.element();
        Element e2 = write_and_read(e, write_element_object_json, read_element_json);
        // Such a cost is saved as null and comes back as none, so the original is adjusted first.
        // This has to precede the comparison, where a NaN would not even equal itself.
        if (e.cost && !std::isfinite(*e.cost)) e.cost.reset();
        ASSERT_EQ(e2, e);
        if (e.cost) {
            // Dereferencing e2.cost is fine here because the assertion above has already shown the
            // two elements equal.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*e2.cost), std::bit_cast<std::uint64_t>(*e.cost));
        }
        ASSERT_EQ(write_and_read(e, write_element_json, read_element_json), e) << "the line form";

        Relationship r = random.relationship();
        ASSERT_EQ(write_and_read(r, write_relationship_json, read_relationship), r);

        Node n = random.node();
        Node n2 = write_and_read(n, write_node_json, read_node);
        ASSERT_EQ(n2, n);
        EXPECT_TRUE(same_bits(n2.rect, n.rect));

        Connection c = random.connection();
        Connection c2 = write_and_read(c, write_connection_json, read_connection);
        // Ends the test on a difference, so the loop below can index both lists by the same count.
        ASSERT_EQ(c2, c);
        for (std::size_t k = 0; k < c.bendpoints.size(); ++k)
            EXPECT_TRUE(same_bits(c2.bendpoints[k], c.bendpoints[k]));

        ViewRef v = random.view_ref();
        ViewRef v2 = write_and_read(v, write_view_ref_json, read_view_ref);
        ASSERT_EQ(v2, v);
        EXPECT_TRUE(same_bits(v2.rect, v.rect));

        Note note = random.note();
        Note note2 = write_and_read(note, write_note_json, read_note);
        ASSERT_EQ(note2, note);
        EXPECT_TRUE(same_bits(note2.rect, note.rect));
    }
}

}  // namespace
}  // namespace morvandel
