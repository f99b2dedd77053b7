// Opening: which first line is a header, the format and version checks, faults reported with
// their line number, view content placed by view id, the older whole-document form with its
// version-1 repair, and what every read ends with.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/file/id_text.hpp"
#include "core/file/model_file_reader.hpp"
#include "core/file/model_file_writer.hpp"
#include "core/file/snapshot.hpp"
#include "temp_dir.hpp"

namespace morvandel {
namespace {

constexpr std::string_view kHeader = R"({"format":"pellatorn-designer","version":2})";
const std::string kA = "aaaaaaaa-0000-4000-8000-000000000001";
const std::string kB = "bbbbbbbb-0000-4000-8000-000000000002";
const std::string kE = "eeeeeeee-0000-4000-8000-000000000003";

// The value is taken without a check, so the argument has to be well-formed id text; a malformed
// id belongs in the text under test, not here.
Id id_of(std::string_view text) { return parse_id_text(text).value(); }

// The header, then the lines, each ended by a line feed.
std::string lines(std::initializer_list<std::string_view> body) {
    // Starting from the header makes body entry n line n + 1 of the text, which is why most faults
    // below are expected on "regel 2".
    std::string s(kHeader);
    s += '\n';
    for (std::string_view l : body) {
        s += l;
        s += '\n';
    }
    return s;
}

// The id and name are pasted in without JSON escaping, so callers must pass text that needs none.
// The notation is fixed to ArchiMate; a test that needs another one writes its own line.
std::string view_line(const std::string& id, std::string_view name = "v") {
    return R"({"type":"view","id":")" + id + R"(","name":")" + std::string(name) +
           R"(","notation":"ArchiMate"})";
}
// Leaves out the optional members such as cost, owner and criticality, and still reads. Tests that
// expect a node_line node to survive also include this line for kE, the element such nodes name.
std::string element_line(const std::string& id) {
    return R"({"type":"element","id":")" + id + R"(","kind":"Process","name":"e","documentation":""})";
}
// The default geometry is a position and a size, which the reader turns into two corners: x 10 and
// width 100 give a right edge of 110, y 20 and height 40 a bottom edge of 60.
std::string node_line(const std::string& view,
                      std::string_view rest = R"("x":10,"y":20,"width":100,"height":40)") {
    // The rest argument replaces the whole geometry, so a case can drop a member or give it a
    // wrong value while the ids stay good. It must not be empty, since a comma has already been
    // written before it.
    return R"({"type":"node","view":")" + view + R"(","element":")" + kE + "\"," + std::string(rest) + "}";
}

// Searching backwards from position 0 can match only at the very start, so this compares the
// prefix without scanning the rest of a long message.
bool starts_with(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// A header holds a format and a version and nothing else, as an object in either order or as a
// two-entry array; spaces, tabs or a carriage return may follow it. With anything else on the
// first line the text is parsed as one JSON document.
TEST(ModelFileReader, FirstLineDecidesTheForm) {
    const std::string model_line = R"({"type":"model","name":"x"})";
    const std::string body = model_line + "\n";
    struct Case {
        std::string text;
        std::string fault;  // empty: the read succeeds with the model name "x"
    };
    // Offsets in the failing cases count from the start of the whole text. With the extra "type"
    // member the first line is 54 bytes, its line feed sits at offset 54, and the model line that
    // may not follow begins at offset 55.
    const Case cases[] = {
        {std::string(kHeader) + "\n" + body, ""},
        {R"({"version":2,"format":"pellatorn-designer"})"
         "\n" +
             body,
         ""},
        {std::string(kHeader) + "  \t\n" + body, ""},
        {std::string(kHeader) + "\r\n" + model_line + "\r\n", ""},
        {R"(["pellatorn-designer",2])"
         "\n" +
             body,
         ""},
        {std::string(kHeader) + "\n" + model_line, ""},  // no line feed at the end
        // Not headers: the text is then read as one whole document, which fails.
        {R"({"format":"pellatorn-designer","version":2,"type":"x"})"
         "\n" +
             body,
         "ongeldig bestand: Na de waarde van het document mag geen andere waarde volgen. (offset 55)"},
        {"\n" + std::string(kHeader) + "\n" + body, "ongeldig bestand: "},
        {"\xEF\xBB\xBF" + std::string(kHeader) + "\n" + body, "ongeldig bestand: Een byte-order mark is niet toegestaan. (offset 0)"},
        {R"(["pellatorn-designer",2,3])"
         "\n" +
             body,
         "ongeldig bestand: "},
        {R"({"format":"pellatorn-designer"})"
         "\n" +
             body,
         "ongeldig bestand: "},
        {"", "ongeldig bestand: Het document is leeg. (offset 0)"},
    };
    // An empty fault selects the success branch. There the model name is checked as well, because
    // a reader that accepted the header and ignored the lines after it would also return ok.
    for (const Case& c : cases) {
        auto doc = parse_model_file(c.text);
        if (c.fault.empty()) {
            ASSERT_TRUE(doc.ok()) << c.text << "\n" << doc.error();
            EXPECT_EQ(doc->model.name, "x");
        } else {
            ASSERT_FALSE(doc.ok()) << c.text;
            // Only the start is compared, since several cases give just the Dutch prefix and leave
            // the parser's detail open.
            EXPECT_TRUE(starts_with(doc.error(), c.fault)) << c.text << "\n" << doc.error();
        }
    }
}

TEST(ModelFileReader, FormatIsCheckedBeforeVersionInBothForms) {
    // Has no opening brace because each case puts its own format and version in front. The extra
    // members keep that single line from being a header, which sends it down the whole-document
    // path.
    const std::string rest = R"("model":{"name":"","elements":[],"relationships":[]},"diagrams":[])";
    // Two cases have both a foreign format and a version that is too new, and expect the format
    // fault, which fixes the order of the checks. The format is compared with regard to case:
    // "Pellatorn-Designer" is unknown. 4294967295 is the largest 32-bit unsigned value, so it
    // still reads as a number and does not fail earlier.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"format":"ander","version":2})"
         "\n",
         R"(onbekend formaat "ander")"},
        {R"({"format":"pellatorn-designer","version":3})"
         "\n",
         "dit bestand is gemaakt met een nieuwere versie (formaatversie 3)"},
        {R"({"format":"Pellatorn-Designer","version":3})"
         "\n",
         R"(onbekend formaat "Pellatorn-Designer")"},
        {R"({"format":"ander","version":4294967295,)" + rest + "}", R"(onbekend formaat "ander")"},
        {R"({"format":"pellatorn-designer","version":7,)" + rest + "}",
         "dit bestand is gemaakt met een nieuwere versie (formaatversie 7)"},
    };
    for (const auto& [text, message] : cases) {
        auto doc = parse_model_file(text);
        ASSERT_FALSE(doc.ok()) << text;
        EXPECT_EQ(doc.error(), message);
    }
    // Older version numbers are accepted in the line form too, and a header with no lines after it
    // is enough for a successful read.
    for (std::uint32_t version : {0u, 1u}) {
        const std::string header =
            R"({"format":"pellatorn-designer","version":)" + std::to_string(version) + "}\n";
        EXPECT_TRUE(parse_model_file(header).ok()) << version;
    }
}

// Reading stops at the first faulty line. The number in the message counts from 1 with the header
// included, while an offset in the same message counts bytes from the start of that line.
TEST(ModelFileReader, FirstBadLineEndsTheReadWithItsNumber) {
    const std::string good = R"({"type":"model","name":"x"})";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        // Blank lines count: empty, JSON white space, a no-break space, a CR LF line.
        {lines({good, "", " \t", "\u00a0", "\r", "{"}), "ongeldige regel 7: "},
        {std::string(kHeader) + "\r\n\r\n" + good + "\r\n" + "[]\r\n",
         "ongeldige regel 4: invalid length 0, expected internally tagged enum Line"},
        {lines({good + " {}"}), "ongeldige regel 2: Na de waarde van het document mag geen andere waarde volgen. (offset 28)"},
        {lines({R"({"type":"nodes"})"}),
         "ongeldige regel 2: unknown variant `nodes`, expected one of `model`, `folder`, `view`, `element`, "
         "`relationship`, `node`, `connection`, `view_ref`, `note`"},
        {lines({R"({"name":"x"})"}), "ongeldige regel 2: missing field `type`"},
        {lines({R"({"type":"model","name":"x","type":"model"})"}),
         "ongeldige regel 2: duplicate field `type`"},
        {lines({R"({"type":1,"name":"x"})"}), "ongeldige regel 2: invalid type: integer `1`"},
        {lines({"3"}), "ongeldige regel 2: invalid type: integer `3`, expected internally tagged enum Line"},
        {lines({R"(["model"])"}),
         "ongeldige regel 2: invalid length 0, expected struct variant Line::Model with 1 element"},
        {lines({R"({"type":"model","name":"x","name":"y"})"}), "ongeldige regel 2: duplicate field `name`"},
        {lines({R"({"type":"model","name":null})"}),
         "ongeldige regel 2: invalid type: null, expected a string"},
        {lines({node_line(kA, R"("x":10,"y":20,"width":100)")}), "ongeldige regel 2: missing field `height`"},
        {lines({node_line(kA, R"("x":1.5,"y":20,"width":100,"height":40)")}),
         "ongeldige regel 2: invalid type"},
        {lines({node_line(kA, R"("x":20.0,"y":20,"width":100,"height":40)")}),
         "ongeldige regel 2: invalid type"},
        {lines({node_line(kA, R"("x":2e1,"y":20,"width":100,"height":40)")}),
         "ongeldige regel 2: invalid type"},
        {lines({node_line(kA, R"("x":3000000000,"y":20,"width":100,"height":40)")}),
         "ongeldige regel 2: invalid value: integer `3000000000`, expected i32"},
        {lines({R"(["node",")" + kA + R"(",")" + kE + R"(",0,0,1,1])"}),
         "ongeldige regel 2: invalid type: sequence, expected struct NodeLine"},
        {lines({R"(["view",")" + kA + R"(","v","ArchiMate"])"}), "ongeldige regel 2: "},
        {lines({R"({"type":"connection","view":")" + kA + R"(","relationship":")" + kB +
                R"(","routing":"Straight","bendpoints":null})"}),
         "ongeldige regel 2: invalid type: null, expected a sequence"},
        {lines({R"({"type":"connection","view":")" + kA + R"(","relationship":")" + kB +
                R"(","routing":"Straight","bendpoints":[[1]]})"}),
         "ongeldige regel 2: invalid length 1, expected a tuple of size 2"},
        {lines({R"({"type":"view","id":"12","name":"v","notation":"ArchiMate"})"}), "ongeldige regel 2: "},
        {lines({good, good, "\xff"}), "ongeldige regel 4: Ongeldige UTF-8. (offset 0)"},
        // The parser's own words are Dutch, like the message around them.
        {lines({good, R"({"type":"model","name":"xy" "z"})"}),
         "ongeldige regel 3: Een komma of '}' na een objectlid ontbreekt. (offset 28)"},
        {lines({R"({"type":"model","name":"x\q"})"}), "ongeldige regel 2: Ongeldig escapeteken in een tekst. (offset 25)"},
        // Found by fuzzing: a lone low surrogate escape was read into a name that is no UTF-8,
        // so the document's snapshot could not be read back.
        {lines({R"({"type":"folder","id":1,"name":"MDdDL\uDEAD\uDEAap","parent":null})"}),
         "ongeldige regel 2: Het surrogaatpaar in een tekst is ongeldig. (offset 51)"},
    };
    for (const Case& c : cases) {
        auto doc = parse_model_file(c.text);
        ASSERT_FALSE(doc.ok()) << c.text;
        // A prefix is enough here because some cases state only the line number or the first words
        // of the fault.
        EXPECT_TRUE(starts_with(doc.error(), c.message)) << c.text << "\n" << doc.error();
    }
}

// A cost beyond the range of 64-bit floats is left out with a message, the rest of the file
// kept; a cost of many digits within the range reads as the nearest double. Both forms, and
// both readers alike.
TEST(ModelFileReader, CostsBeyondTheRangeAreLeftOutWithAMessage) {
    // The element is called "e" in both texts below, so one expected message serves the
    // whole-document form and the line form.
    const std::string too_big = "kosten van \"e\" overgeslagen (getal te groot)";
    struct Case {
        std::string cost;
        std::optional<double> read;
        std::vector<std::string> left_out;
    };
    // The limit is the largest finite double, about 1.7977e308, so 1.8e308 is already too big. The
    // long 1 followed by 308 zeros and a fraction of zeros is exactly 1e308 and is kept: the value
    // counts, not the number of digits. A value too small to represent reads as 0.0 without a
    // message, which is not the same as having no cost.
    const Case cases[] = {
        {"1e400", std::nullopt, {too_big}},
        {"-1E+999", std::nullopt, {too_big}},
        {"1" + std::string(10000, '0'), std::nullopt, {too_big}},  // 10,001 digits
        {"1.8e308", std::nullopt, {too_big}},
        {"1" + std::string(308, '0') + "." + std::string(9692, '0'), 1e308, {}},  // 10,001 digits
        {"179769313486231570" + std::string(291, '0'), 1.7976931348623157e308, {}},
        {"0." + std::string(9999, '0') + "1", 0.0, {}},
        {"12.5", 12.5, {}},
    };
    // The cost 7.25 marks the place where each case's number goes in. The second element has no
    // cost, so its arrival shows that reading went on after a cost was left out.
    Document sample;
    sample.model.name = "m";
    sample.model.add_element(ElementType::Goal, "e");
    sample.model.elements[0].cost = 7.25;
    sample.model.add_element(ElementType::Goal, "f");
    const std::string whole = serialize_document(sample);
    const std::string written_cost = R"("cost":7.25)";
    // The replacement below relies on the writer spelling the cost exactly like this; without the
    // check, a changed spelling would hand npos to replace, which throws.
    ASSERT_NE(whole.find(written_cost), std::string::npos);

    for (const Case& c : cases) {
        // Cut to 40 characters, as some costs are about 10,000 digits long and would swamp a
        // failure message.
        SCOPED_TRACE(c.cost.substr(0, 40));
        std::string as_whole = whole;
        as_whole.replace(as_whole.find(written_cost), written_cost.size(), R"("cost":)" + c.cost);
        // The ids run against the order of the lines, kE before kA, so elements[0] is the one with
        // the cost only if the reader keeps file order.
        const std::string as_lines =
            lines({R"({"type":"model","name":"m"})",
                   R"({"type":"element","id":")" + kE + R"(","kind":"Goal","name":"e","documentation":"","cost":)" +
                       c.cost + "}",
                   R"({"type":"element","id":")" + kA + R"(","kind":"Goal","name":"f","documentation":""})"});
        for (const std::string& text : {as_whole, as_lines}) {
            for (auto read : {parse_model_file, parse_model_file_generally}) {
                // A new list for each read, so that the comparison also catches a message reported
                // twice or one left from an earlier read.
                std::vector<std::string> left_out;
                // Called through a function pointer, which carries no default arguments, so the
                // list has to be passed even though parse_model_file can be called directly
                // without it.
                auto doc = read(text, &left_out);
                ASSERT_TRUE(doc.ok()) << doc.error();
                ASSERT_EQ(doc->model.elements.size(), 2u);
                EXPECT_EQ(doc->model.elements[0].cost, c.read);
                EXPECT_EQ(doc->model.elements[1].name, "f");
                EXPECT_EQ(left_out, c.left_out);
            }
        }
    }
    // Without a name the message names the kind.
    std::vector<std::string> left_out;
    auto doc = parse_model_file(
        lines({R"({"type":"element","id":")" + kE + R"(","kind":"Goal","name":"","documentation":"","cost":1e999})"}),
        &left_out);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(left_out, std::vector<std::string>{"kosten van \"Goal\" overgeslagen (getal te groot)"});
    // Other numbers beyond the range still refuse the file, as any value of the wrong kind.
    auto bad = parse_model_file(lines({node_line(kA, R"("x":1e400,"y":20,"width":100,"height":40)")}));
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error(), "ongeldige regel 2: invalid type: floating point `inf`, expected i32");
}

// A node nested by a relationship the file does not hold (another view's un-nesting once
// deleted it) opens out of its parent, with a message; a nesting by a relationship the file
// holds stays. Both forms, and both readers alike.
TEST(ModelFileReader, ANestingByAMissingRelationshipIsLeftOutWithAMessage) {
    Document doc;
    doc.model.name = "m";
    const Id db = doc.model.add_element(ElementType::DataObject, "Magazijn");
    const Id artikel = doc.model.add_element(ElementType::Artifact, "artikel");
    const Id unnamed = doc.model.add_element(ElementType::Artifact, "");
    const Id kept = doc.model.add_relationship(RelationshipKind::Realization, unnamed, db).value();
    const Id gone = doc.model.add_relationship(RelationshipKind::Realization, artikel, db).value();
    // An id that was never in the model, next to one that was removed from it; both must be
    // treated as a missing relationship.
    const Id gone_too = Id::new_random();
    Diagram view = Diagram::make("Opslag");
    view.id = id_of(kA);  // before the second view in both forms
    view.notation = Notation::Erd;
    const Rect r{{0, 0}, {400, 300}};
    // After the element and the rectangle come the parent and the nesting relationship. Both
    // artifacts sit in db, one by a relationship that will be removed and one by a relationship
    // that stays.
    view.nodes = {Node{db, r, {}, {}, {}, {}}, Node{artikel, r, db, gone, {}, {}}, Node{unnamed, r, db, kept, {}, {}}};
    doc.diagrams.push_back(view);
    // The copy swaps the roles: artikel keeps its parent but names no relationship, which is
    // allowed, while the unnamed artifact now names one that does not exist.
    Diagram second = view;
    second.id = id_of(kB);
    second.name = "Tweede";
    second.nodes[1].nesting.reset();
    second.nodes[2].nesting = gone_too;
    doc.diagrams.push_back(second);
    // Removed from the model only after the views are complete, so the first view goes on naming
    // an id that the model no longer holds.
    doc.model.remove_relationship(gone);

    // Messages come in the order of the views. The second artifact has an empty name, so its kind
    // stands in for it.
    const std::vector<std::string> expected = {
        "nesting van \"artikel\" in view \"Opslag\" overgeslagen (relatie bestaat niet)",
        "nesting van \"Artifact\" in view \"Tweede\" overgeslagen (relatie bestaat niet)"};
    for (const std::string& text : {model_file_text(doc), serialize_document(doc)}) {
        for (auto read : {parse_model_file, parse_model_file_generally}) {
            std::vector<std::string> left_out;
            auto opened = read(text, &left_out);
            ASSERT_TRUE(opened.ok()) << opened.error();
            EXPECT_EQ(left_out, expected);
            ASSERT_EQ(opened->diagrams.size(), 2u);
            const Diagram& first_view = opened->diagrams[0];
            const Diagram& second_view = opened->diagrams[1];
            // Stops the test if the node itself was lost; it should only leave its parent, and the
            // lines below dereference it.
            ASSERT_TRUE(first_view.node(artikel));
            EXPECT_FALSE(first_view.node(artikel)->parent);
            EXPECT_FALSE(first_view.node(artikel)->nesting);
            EXPECT_EQ(first_view.node(unnamed)->nesting, kept);
            EXPECT_EQ(second_view.node(artikel)->parent, db) << "a nesting without a relationship stays";
            EXPECT_FALSE(second_view.node(unnamed)->parent);
        }
    }
}

// A nesting names a relationship between the node's element and its parent's, either way. One
// that names a relationship between other elements (taking the node out would once delete it),
// or that has no parent, is left out with a message, and the node opens out of its parent; the
// relationship and its line stay. Both forms, and both readers alike; a file whose nestings
// all join their elements opens and saves to the same bytes.
TEST(ModelFileReader, ANestingByARelationshipBetweenOtherElementsIsLeftOutWithAMessage) {
    Document doc;
    doc.model.name = "m";
    Model& m = doc.model;
    const Id db = m.add_element(ElementType::DataObject, "Magazijn");
    const Id archive = m.add_element(ElementType::DataObject, "Archief");
    const Id artikel = m.add_element(ElementType::Artifact, "artikel");
    const Id klant = m.add_element(ElementType::Artifact, "klant");
    const Id group = m.add_element(ElementType::Grouping, "Groep");
    const Id a = m.add_element(ElementType::Process, "Proces A");
    const Id b = m.add_element(ElementType::Process, "");
    const Id stored = m.add_relationship(RelationshipKind::Realization, artikel, db).value();     // child to parent
    const Id archived = m.add_relationship(RelationshipKind::Realization, klant, archive).value();  // not to db
    const Id holds = m.add_relationship(RelationshipKind::Aggregation, group, a).value();         // parent to child
    const Rect r{{0, 0}, {400, 300}};
    Diagram erd = Diagram::make("Opslag");
    erd.id = id_of(kA);  // before the second view in both forms
    erd.notation = Notation::Erd;
    // klant sits inside db but names the relationship that joins it to archive, so only one end
    // matches. artikel is the sound case beside it, with its relationship running from child to
    // parent.
    erd.nodes = {Node{db, r, {}, {}, {}, {}}, Node{archive, r, {}, {}, {}, {}}, Node{artikel, r, db, stored, {}, {}},
                 Node{klant, r, db, archived, {}, {}}};
    erd.connections = {Connection{stored, Routing::Straight, {}}, Connection{archived, Routing::Straight, {}}};
    Diagram plain = Diagram::make("Tweede");
    plain.id = id_of(kB);
    // a is nested by a relationship running from parent to child, which counts just as well. b
    // names one that touches neither b nor the group, and b has no name, so its message uses the
    // kind.
    plain.nodes = {Node{group, r, {}, {}, {}, {}}, Node{a, r, group, holds, {}, {}}, Node{b, r, group, archived, {}, {}}};
    Diagram third = Diagram::make("Derde");
    third.id = id_of(kE);
    // The relationship exists and has artikel at one end, but without a parent there is no second
    // element to compare it with, hence the separate reason in the third message.
    third.nodes = {Node{artikel, r, {}, stored, {}, {}}};
    doc.diagrams = {erd, plain, third};

    const std::vector<std::string> expected = {
        "nesting van \"klant\" in view \"Opslag\" overgeslagen (relatie loopt niet tussen \"klant\" en \"Magazijn\")",
        "nesting van \"Process\" in view \"Tweede\" overgeslagen (relatie loopt niet tussen \"Process\" en \"Groep\")",
        "nesting van \"artikel\" in view \"Derde\" overgeslagen (geen omvattend element)"};
    for (const std::string& text : {model_file_text(doc), serialize_document(doc)}) {
        for (auto read : {parse_model_file, parse_model_file_generally}) {
            std::vector<std::string> left_out;
            auto opened = read(text, &left_out);
            ASSERT_TRUE(opened.ok()) << opened.error();
            EXPECT_EQ(left_out, expected);
            ASSERT_EQ(opened->diagrams.size(), 3u);
            const Diagram& first = opened->diagrams[0];
            const Diagram& second = opened->diagrams[1];
            EXPECT_EQ(first.node(artikel)->nesting, stored);
            EXPECT_EQ(first.node(klant)->parent, std::nullopt);
            EXPECT_EQ(first.node(klant)->nesting, std::nullopt);
            // Only the nesting is dropped. The relationship it named is valid between klant and
            // archive, so it must remain in the model, and its connection must remain in the view.
            EXPECT_TRUE(opened->model.relationship(archived));
            EXPECT_TRUE(first.connection(archived));
            EXPECT_EQ(second.node(a)->parent, group);
            EXPECT_EQ(second.node(a)->nesting, holds);
            EXPECT_EQ(second.node(b)->parent, std::nullopt);
            EXPECT_EQ(second.node(b)->nesting, std::nullopt);
            EXPECT_EQ(opened->diagrams[2].node(artikel)->nesting, std::nullopt);
        }
    }

    // Takes out klant with its connection, then b, then the third view, so the nestings left are
    // stored and holds, one in each direction.
    doc.diagrams[0].nodes.pop_back();
    doc.diagrams[0].connections.pop_back();
    doc.diagrams[1].nodes.pop_back();
    doc.diagrams.pop_back();
    // Each writer's output is compared with what the same writer makes of the reopened document,
    // since the two forms differ in their text. A dropped nesting or a renewed id would show up as
    // a difference in bytes.
    for (auto write : {model_file_text, serialize_document}) {
        const std::string text = write(doc);
        for (auto read : {parse_model_file, parse_model_file_generally}) {
            std::vector<std::string> left_out;
            auto opened = read(text, &left_out);
            ASSERT_TRUE(opened.ok()) << opened.error();
            EXPECT_TRUE(left_out.empty());
            EXPECT_EQ(write(*opened), text);
        }
    }
}

TEST(ModelFileReader, LinesReadInEveryAcceptedForm) {
    // Arrays give the members by position and may stop before the bendpoints. Objects take their
    // members in any order, even with "type" last, and an unknown member such as "extra" is
    // skipped whatever it contains.
    const std::string text = lines({
        R"(["model","Naam"])",
        R"(["view",")" + kA + R"(","v",null,"Bpmn"])",
        element_line(kE),
        R"({"element":")" + kE + R"(","height":40,"extra":[1,{}],"y":20,"width":100,"x":-20,"view":")" + kA +
            R"(","type":"node"})",
        R"(["connection",")" + kA + R"(",")" + kB + R"(","Manual",[[0,-20],[2147483647,5]]])",
        R"(["connection",")" + kA + R"(",")" + kB + R"(","Straight"])",
    });
    auto doc = parse_model_file(text);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc->model.name, "Naam");
    ASSERT_EQ(doc->diagrams.size(), 1u);
    const Diagram& v = doc->diagrams[0];
    EXPECT_EQ(v.id, id_of(kA));
    EXPECT_EQ(v.notation, Notation::Bpmn);
    ASSERT_EQ(v.nodes.size(), 1u);
    // From x -20 and width 100 the right edge is 80; from y 20 and height 40 the bottom edge is
    // 60.
    EXPECT_EQ(v.nodes[0].rect, (Rect{{-20, 20}, {80, 60}}));
    // The connections' relationship does not exist: normalising removes them; they were read.
    EXPECT_TRUE(v.connections.empty());
}

TEST(ModelFileReader, ZeroSpellingsReadAsZeroAndSaveInTheCanonicalForm) {
    const std::string kF = "ffffffff-0000-4000-8000-000000000004";
    // Starts with the quote that closes the id and ends with a comma, so that a cost member and
    // the closing brace can follow directly.
    const std::string element =
        R"(","kind":"Process","name":"e","documentation":"","criticality":null,"owner":"",)";
    const std::string node = R"({"type":"node","view":")" + kA + R"(","element":")";
    // Written in the order and spelling of the writer. One element costs 0.0 and the other -0.0,
    // because the sign of a zero cost is kept on saving whereas a coordinate of -0 is saved as 0.
    const std::string canonical = lines({
        R"({"type":"model","name":"m"})",
        view_line(kA),
        R"({"type":"element","id":")" + kE + element + R"("cost":0.0})",
        R"({"type":"element","id":")" + kF + element + R"("cost":-0.0})",
        R"({"type":"relationship","id":")" + kB + R"(","kind":"Triggering","source":")" + kE +
            R"(","target":")" + kF + R"(","name":""})",
        node + kE + R"(","x":0,"y":0,"width":100,"height":40})",
        node + kF + R"(","x":200,"y":0,"width":100,"height":40})",
        R"({"type":"connection","view":")" + kA + R"(","relationship":")" + kB +
            R"(","routing":"Manual","bendpoints":[[0,0]]})",
    });
    auto plain = parse_model_file(canonical);
    ASSERT_TRUE(plain.ok()) << plain.error();
    // The text must first survive a read and a save unchanged; otherwise a mismatch in the cases
    // below could come from the sample and not from the spelling being tried.
    ASSERT_EQ(model_file_text(*plain), canonical);

    struct Case {
        std::string canonical;  // a part of the canonical text
        std::string written;    // how another tool may write it
    };
    // Zero stays zero whatever its exponent, so 0e400 is a valid cost and not one that is too
    // large. The last case puts such numbers in an unknown member, where they must not fail the
    // read although their values are not kept.
    const Case cases[] = {
        {R"("x":0,"y":0,"width":100)", R"("x":-0,"y":-0,"width":100)"},
        {"[[0,0]]", "[[-0,-0]]"},
        {R"("cost":0.0})", R"("cost":0e400})"},
        {R"("cost":-0.0})", R"("cost":-0.0E+999})"},
        {R"("cost":-0.0})", R"("cost":-0})"},
        {R"("name":"m"})", R"("name":"m","extra":[0e400,-0.0E+999,-0,{"y":0E+99999999999}]})"},
    };
    for (const Case& c : cases) {
        std::string text = canonical;
        // Finds the first occurrence and replaces only that one, so each case changes a single
        // place in the canonical text.
        const std::size_t at = text.find(c.canonical);
        ASSERT_NE(at, std::string::npos) << c.canonical;
        text.replace(at, c.canonical.size(), c.written);
        auto doc = parse_model_file(text);
        ASSERT_TRUE(doc.ok()) << c.written << ": " << doc.error();
        EXPECT_EQ(model_file_text(*doc), canonical) << c.written;
    }
}

TEST(ModelFileReader, ContentFindsItsViewWhereverItStands) {
    // Placement cannot happen line by line: the first node comes before both its view and its
    // element, and the view that finally gets the content is the last one with that id. Of the two
    // model lines the later one gives the name.
    const std::string text = lines({
        node_line(kA),  // before its view line
        node_line(kB),  // names no view of the file: dropped
        R"({"type":"note","view":")" + kA + R"(","x":0,"y":0,"width":10,"height":10,"text":"n"})",
        view_line(kA, "eerste"),
        element_line(kE),
        view_line(kA, "tweede"),  // same id: takes the content
        R"({"type":"model","name":"oud"})",
        R"({"type":"model","name":"nieuw"})",
    });
    auto doc = parse_model_file(text);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc->model.name, "nieuw");
    ASSERT_EQ(doc->diagrams.size(), 2u);
    const Diagram& first = doc->diagrams[0];
    const Diagram& second = doc->diagrams[1];
    EXPECT_EQ(first.name, "eerste");
    EXPECT_EQ(first.id, id_of(kA));
    // The first view keeps the shared id but loses the content, even though the note stood before
    // either view line.
    EXPECT_TRUE(first.nodes.empty() && first.notes.empty());
    EXPECT_EQ(second.name, "tweede");
    EXPECT_NE(second.id, id_of(kA));  // normalising gave the repeated id a fresh one
    ASSERT_EQ(second.nodes.size(), 1u);
    EXPECT_EQ(second.nodes[0].rect, (Rect{{10, 20}, {110, 60}}));
    ASSERT_EQ(second.notes.size(), 1u);
    EXPECT_EQ(second.notes[0].text, "n");
}

TEST(ModelFileReader, HeaderAloneGivesTheDefaultView) {
    // An empty model is valid, and the document still ends up with one view to show, complete with
    // a name, a notation and an id of its own.
    auto doc = parse_model_file(std::string(kHeader) + "\n");
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc->model.name, "");
    EXPECT_TRUE(doc->model.elements.empty() && doc->model.relationships.empty() && doc->folders.empty());
    ASSERT_EQ(doc->diagrams.size(), 1u);
    EXPECT_EQ(doc->diagrams[0].name, "Standaardview");
    EXPECT_EQ(doc->diagrams[0].notation, Notation::ArchiMate);
    EXPECT_FALSE(doc->diagrams[0].id.is_nil());
}

TEST(ModelFileReader, RelationshipsTheRulesRefuseRefuseTheFile) {
    // The source names kA, which no element line defines. The message names that missing element
    // and not the relationship, and unlike a faulty line it carries no line number.
    const std::string missing = lines({element_line(kE), R"({"type":"relationship","id":")" + kB +
                                                             R"(","kind":"Triggering","source":")" + kA +
                                                             R"(","target":")" + kE + R"(","name":""})"});
    auto doc = parse_model_file(missing);
    ASSERT_FALSE(doc.ok());
    EXPECT_EQ(doc.error(), "ongeldig model: element " + kA + " bestaat niet");

    // Here both elements exist but their kinds do not allow a Serving relationship in this
    // direction. The text also shows that ids in the older form may be plain numbers.
    const std::string refused =
        R"({"format":"pellatorn-designer","version":2,"model":{"name":"","elements":[)"
        R"({"id":1,"kind":"BusinessObject","name":"","documentation":""},)"
        R"({"id":2,"kind":"Process","name":"","documentation":""}],)"
        R"("relationships":[{"id":3,"kind":"Serving","source":1,"target":2,"name":""}]},)"
        R"("diagrams":[]})";
    doc = parse_model_file(refused);
    ASSERT_FALSE(doc.ok());
    EXPECT_EQ(doc.error(), "ongeldig model: Serving van Business Object naar Process is niet toegestaan");
}

TEST(ModelFileReader, OlderWholeDocumentSpreadOverManyLines) {
    // The first line is a lone brace and so no header. A rectangle is accepted both as an object
    // with min and max and as two pairs of corners, and unlike the geometry of a node line it may
    // hold fractions such as 120.5.
    const std::string text = R"({
  "version": 2,
  "format": "pellatorn-designer",
  "model": {
    "name": "Oud model",
    "elements": [
      {"id": 1, "kind": "Process", "name": "a", "documentation": ""},
      {"id": 2, "kind": "Process", "name": "b", "documentation": ""}
    ],
    "relationships": [
      {"id": 3, "kind": "Triggering", "source": 1, "target": 2, "name": ""}
    ]
  },
  "diagrams": [
    {
      "id": 4,
      "name": "Plaat",
      "nodes": [
        {"element": 1, "rect": {"min": {"x": 0, "y": 0}, "max": {"x": 120.5, "y": 55}}},
        {"element": 2, "rect": [[200, 0], [320, 55]]}
      ],
      "connections": [{"relationship": 3, "routing": "Orthogonal", "bendpoints": []}]
    }
  ]
}
)";
    auto doc = parse_model_file(text);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc->model.name, "Oud model");
    EXPECT_EQ(doc->model.relationships.size(), 1u);
    ASSERT_EQ(doc->diagrams.size(), 1u);
    const Diagram& v = doc->diagrams[0];
    // A numeric id is turned into a full id by a fixed derivation from the view prefix and the
    // number, so the test can compute the same id itself.
    EXPECT_EQ(v.id, derive_id_from_number(kIdPrefixView, 4));
    ASSERT_EQ(v.nodes.size(), 2u);
    EXPECT_EQ(v.nodes[0].rect, (Rect{{0, 0}, {120.5f, 55}}));
    ASSERT_EQ(v.connections.size(), 1u);
    EXPECT_EQ(v.connections[0].routing, Routing::Orthogonal);
}

TEST(ModelFileReader, VersionOneGivesViewsWithoutUsableIdsDerivedOnes) {
    // The two texts differ in the version number alone. Their views have in turn a good id, no id,
    // and the first id once more, so the second and third need a new one.
    auto text = [&](int version) {
        return R"({"format":"pellatorn-designer","version":)" + std::to_string(version) +
               R"(,"model":{"name":"","elements":[],"relationships":[]},"diagrams":[)"
               R"({"id":")" +
               kA +
               R"(","nodes":[],"connections":[]},{"nodes":[],"connections":[]},)"
               R"({"id":")" +
               kA + R"(","nodes":[],"connections":[]}]})";
    };
    auto v1 = parse_model_file(text(1));
    ASSERT_TRUE(v1.ok()) << v1.error();
    ASSERT_EQ(v1->diagrams.size(), 3u);
    EXPECT_EQ(v1->diagrams[0].id, id_of(kA));
    // Fixed values, because version 1 derives these ids instead of making them up on each read:
    // opening the same old file again must give the same views.
    EXPECT_EQ(v1->diagrams[1].id, id_of("f6fa6c59-b9b8-5e87-9cc0-0c1462fdde7d"));
    EXPECT_EQ(v1->diagrams[2].id, id_of("0128c174-99bc-5f24-ac3f-6fffce9ad10a"));

    auto v2 = parse_model_file(text(2));
    ASSERT_TRUE(v2.ok()) << v2.error();
    ASSERT_EQ(v2->diagrams.size(), 3u);
    EXPECT_EQ(v2->diagrams[0].id, id_of(kA));
    // In version 2 such views also get new ids, but not the derived ones, which shows that the
    // repair depends on the version and not just on the missing or repeated id.
    for (int i : {1, 2}) {
        EXPECT_NE(v2->diagrams[i].id, v1->diagrams[i].id);
        EXPECT_NE(v2->diagrams[i].id, id_of(kA));
    }
}

TEST(OpenModelFile, ReadsAFileAndSaysWhyItCannot) {
    testing::TempDir dir;
    testing::write_file(dir / "goed.pelladoc", lines({R"({"type":"model","name":"x"})"}));
    auto doc = open_model_file(dir / "goed.pelladoc");
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc->model.name, "x");

    std::filesystem::create_directory(dir / "map.pelladoc");
    // The byte C3 opens a two-byte sequence that 28 cannot complete. The bytes stand in an
    // ordinary literal because escapes have no effect in a raw string.
    testing::write_file(dir / "kapot.pelladoc", lines({R"({"type":"model","name":"a)"
                                                       "\xC3\x28"
                                                       R"("})"}));
    // The bad byte is counted from the start of the file: 43 bytes of header, a line feed and 25
    // bytes of the model line come before it, which makes 69. The first file is never created, so
    // it tests a missing path.
    const std::pair<std::string, std::string> cases[] = {
        {"ontbreekt.pelladoc", "bestand of map bestaat niet"},
        {"map.pelladoc", "is een map"},
        {"kapot.pelladoc", "invalid UTF-8 at byte 69"},
    };
    for (const auto& [name, reason] : cases) {
        auto failed = open_model_file(dir / name);
        ASSERT_FALSE(failed.ok()) << name;
        // The reason stands between a fixed opening and the full path, so the message tells which
        // file failed as well as why.
        EXPECT_EQ(failed.error(), "openen mislukt: " + reason + " (" + (dir / name).string() + ")");
    }
}

}  // namespace
}  // namespace morvandel
