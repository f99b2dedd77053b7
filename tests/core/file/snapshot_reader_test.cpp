// The direct reader of the written forms (the whole-document text, the lines of a model file)
// against the general reader: for every text both give the same document (compared by its
// snapshot text) or the same message, and the written texts themselves are read directly.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/file/id_text.hpp"
#include "core/file/model_file_reader.hpp"
#include "core/file/model_file_writer.hpp"
#include "core/file/snapshot.hpp"
#include "core/file/snapshot_reader.hpp"
#include "core/model/relationship_rules.hpp"
#include "random_document.hpp"
#include "support/reading_outcome.hpp"

namespace morvandel {
namespace {

using testing::reading_outcome_of;

// Both readers, side by side; the text in the message when they differ.
void expect_same_reading(const std::string& text, const std::string& label) {
    // Both outcomes are plain strings, so a document on one side and a message on the other also
    // count as a difference.
    const std::string direct = reading_outcome_of(parse_model_file, text);
    const std::string general = reading_outcome_of(parse_model_file_generally, text);
    if (direct == general) return;
    std::size_t at = 0;
    while (at < direct.size() && at < general.size() && direct[at] == general[at]) ++at;
    // The report starts up to 80 bytes before the first difference. The position found never
    // exceeds the length of either outcome, so neither substr can start past the end.
    const std::size_t from = at > 80 ? at - 80 : 0;
    ADD_FAILURE() << label << "\nfirst difference at " << at << "\ndirect:  " << direct.substr(from, 200)
                  << "\ngeneral: " << general.substr(from, 200) << "\ntext: " << text;
}

// Every start of the text, and the text with a few bytes changed, removed or added at random.
void expect_same_reading_when_changed(const std::string& text) {
    // Begins with the empty text and stops one byte short of the whole. Each start is read anew by
    // both readers, so the work grows with the square of the length; pass small texts.
    for (std::size_t n = 0; n < text.size(); ++n) expect_same_reading(text.substr(0, n), "start");
    // A fixed seed and plain remainders give the same changes in each run, so a failure can be
    // repeated.
    std::mt19937 rng(3);
    // Punctuation and number characters of JSON, with the first letters of null, true and false.
    // The last two bytes each begin a longer UTF-8 sequence, so that a string can turn into
    // invalid UTF-8.
    const std::string bytes = "\"\\{}[],:0123456789.-eE+ntfu \n\xc3\xed";
    for (int i = 0; i < 3000; ++i) {
        std::string changed = text;
        for (int k = 0, n = 1 + static_cast<int>(rng() % 3); k < n; ++k) {
            // The text must have at least three bytes: two removals may come before the third
            // pick, and a remainder by a size of zero is undefined.
            const std::size_t at = rng() % changed.size();
            switch (rng() % 3) {
                case 0:
                    changed[at] = bytes[rng() % bytes.size()];
                    break;
                case 1:
                    changed.erase(at, 1);
                    break;
                default:
                    changed.insert(at, 1, bytes[rng() % bytes.size()]);
            }
        }
        expect_same_reading(changed, "changed bytes");
    }
}

// A small document with a value for every optional key the writer writes.
Document full_document() {
    // The tests below search the texts of this document for exact pieces such as "cost":1250.5 or
    // "x":300, so a value changed here can leave a case without its place. The ASSERT_NE in those
    // loops then reports it.
    Document doc = Document::new_default();
    Model& m = doc.model;
    m.name = "Model \"één\"\n";
    const Id app = m.add_element(ElementType::ApplicationComponent, "App");
    const Id data = m.add_element(ElementType::DataObject, "Gegevens 😀");
    const Id table = m.add_element(ElementType::Artifact, "Tabel");
    const Id part = m.add_element(ElementType::ApplicationComponent, "Deel");
    // The elements are added before this reference is taken, so no later addition of an element
    // can move the one it refers to.
    Element& t = *m.element_mut(table);
    // Both kinds of line end, a tab, a backslash, a slash and a control character, so that the
    // text holds escapes to write and read back.
    t.documentation = "regel 1\r\nregel\t2 \\ / \x01";
    t.criticality = Criticality::High;
    t.owner = "Team";
    t.cost = 1250.5;
    t.or_junction = true;
    t.columns = {Column::new_key_column(), Column{"klant", "INTEGER", false, true, true, app}};
    DecisionTable dt;
    dt.hit_policy = HitPolicy::Collect;
    dt.aggregation = CollectAggregation::Sum;
    dt.inputs = {Clause{"Leeftijd", "number", ""}};
    dt.outputs = {Clause{"Korting", "string", "\"a\",\"b\""}};
    dt.rules = {Rule{{">= 18"}, {"\"a\""}, "volwassen"}};
    t.decision_table = dt;
    // Two of these kinds carry data and are written as objects, {"Access":"Write"} and
    // {"Association":{"directed":true}}, while Composition is a bare string. The cases below also
    // swap one shape for the other.
    const auto access = m.add_relationship(RelationshipType::make_access(AccessKind::Write), app, data);
    const auto association = m.add_relationship(RelationshipType::make_association(true), app, table);
    const auto composition = m.add_relationship(RelationshipKind::Composition, app, part);
    EXPECT_TRUE(access);
    EXPECT_TRUE(association);
    EXPECT_TRUE(composition);
    m.relationship_mut(association.value())->raci = RaciRole::Accountable;
    m.relationship_mut(association.value())->cardinality = Cardinality{Multiplicity::ZeroOrMany, Multiplicity::OneOrMany};
    doc.add_folder("Map", std::nullopt);
    doc.add_folder("Sub", doc.folders[0].id);
    Diagram& d = doc.diagrams[0];
    d.folder = doc.folders[1].id;
    d.notation = Notation::Bpmn;
    auto rect = [](float x0, float y0, float x1, float y1) { return Rect{Point{x0, y0}, Point{x1, y1}}; };
    // The negative zero here and the very small and very large coordinates in the next node must
    // survive the way to text and back.
    d.nodes.push_back(Node{app, rect(0.5f, -0.0f, 120, 55), {}, {}, BpmnKind::Pool, {}});
    d.nodes.push_back(Node{part, rect(10, 20.25f, 1e-7f, 3e38f), app, composition.value(), {}, DmnKind::InputData});
    d.nodes.push_back(Node{data, rect(300, 0, 400, 60), {}, {}, {}, {}});
    d.connections.push_back(Connection{access.value(), Routing::Manual, {Point{1, 2}, Point{-3.5f, 4}}});
    // Has no bend points, so that the text also holds "bendpoints":[] for a case to replace.
    d.connections.push_back(Connection{composition.value(), Routing::Straight, {}});
    Diagram second = Diagram::make("Tweede");
    second.view_refs.push_back(ViewRef{d.id, rect(1, 2, 3, 4)});
    second.notes.push_back(Note{rect(0, 0, 5, 5), "Notitie\n"});
    // Adding a diagram may move the others to new memory and leave the reference d dangling, so
    // this comes after its last use.
    doc.diagrams.push_back(second);
    // Stays last, so that it covers everything added above; the first test expects the document
    // read back to equal this one.
    doc.normalize();
    return doc;
}

// The default and the full document, then `count` random documents with plain numbers, then
// `count` with extreme ones.
std::vector<Document> sample_documents(unsigned plain_seed, unsigned extreme_seed, int count) {
    // The order fixes where the extreme documents begin: at index 2 + count, which is 62 for a
    // count of 60 and 42 for a count of 40. The tests use those numbers as limits, so they change
    // together with the count.
    std::vector<Document> docs = {Document::new_default(), full_document()};
    testing::RandomDocuments plain(plain_seed, {5000.0f, false});
    testing::RandomDocuments extreme(extreme_seed);
    for (int i = 0; i < count; ++i) docs.push_back(plain.next());
    for (int i = 0; i < count; ++i) docs.push_back(extreme.next());
    return docs;
}

TEST(SnapshotReader, WrittenTextsAreReadDirectlyToTheSameDocument) {
    const std::vector<Document> docs = sample_documents(7, 11, 60);
    std::size_t direct = 0;
    for (std::size_t i = 0; i < docs.size(); ++i) {
        const std::string text = serialize_document(docs[i]);
        // No value means that the direct reader gave the text up, not that the text is wrong. The
        // comparison at the end of the loop runs in either case.
        const std::optional<Document> read = read_written_document(text);
        // Extreme numbers (beyond the reach of the direct reader) leave some to the general reader.
        if (i < 62) {
            EXPECT_TRUE(read.has_value()) << i << "\n" << text;
        }
        if (read) {
            ++direct;
            EXPECT_TRUE(*read == docs[i]) << i;
        }
        expect_same_reading(text, "document " + std::to_string(i));
    }
    // The first 62 of the 122 documents are already required to be read directly, so at least 19
    // of the 60 extreme ones must be as well. Without this a direct reader that gave up on all of
    // those would go unnoticed.
    EXPECT_GT(direct, 80u);
}

// Changes to a written text, each at its first place; every one must be found.
TEST(SnapshotReader, ChangedTextsReadAsTheGeneralReaderReadsThem) {
    const std::string text = serialize_document(full_document());
    // The brackets balance, so what the readers meet is great depth, and an array where a string
    // belongs, rather than a broken text.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    const struct {
        // No outcome is listed: a case holds when both readers accept the text alike or refuse it
        // with the same message. Several replacements add a key "x" that takes over the rest of
        // the old value. After "references":null,"x":" the old id follows as the value of an
        // unknown key, and the text stays well formed.
        std::string find, replace;
    } cases[] = {
        // order, missing, repeated and unknown keys
        {R"({"format":"pellatorn-designer","version":2)", R"({"version":2,"format":"pellatorn-designer")"},
        {R"("kind":"ApplicationComponent","name":"App")", R"("name":"App","kind":"ApplicationComponent")"},
        {R"(,"documentation":"")", ""},
        {R"(,"owner":"")", ""},
        {R"(,"view_refs":[])", ""},
        {R"("name":"App")", R"("name":"App","name":"B")"},
        {R"("or_junction":true)", R"("or_junction":true,"or_junction":true)"},
        {R"("name":"App")", R"("name":"App","extra":[1,{"a":null}])"},
        {R"("folders":[)", R"("extra":1,"folders":[)"},
        {R"(,"folders":[)", R"(,"diagrams":[],"folders":[)"},
        // other kinds of values
        {R"("version":2)", R"("version":"2")"},
        {R"("version":2)", R"("version":2.0)"},
        {R"("version":2)", R"("version":1)"},
        {R"("version":2)", R"("version":3)"},
        {R"("format":"pellatorn-designer")", R"("format":"ander")"},
        {R"("name":"App")", R"("name":null)"},
        {R"("or_junction":true)", R"("or_junction":false)"},
        {R"("or_junction":true)", R"("or_junction":1)"},
        {R"("cost":1250.5)", R"("cost":"1250.5")"},
        {R"("cost":null)", R"("cost":12)"},
        {R"("cost":null)", R"("cost":-0)"},
        {R"("cost":null)", R"("cost":1e5)"},
        {R"("cost":null)", R"("cost":1e400)"},
        {R"("cost":null)", R"("cost":1e-400)"},
        {R"("cost":null)", R"("cost":123456789012345678901234567890)"},
        {R"("cost":null)", R"("cost":0.1e309)"},
        {R"("cost":null)", R"("cost":01)"},
        {R"("cost":null)", R"("cost":1.)"},
        {R"("cost":null)", R"("cost":-)"},
        {R"("cost":null)", R"("cost":.5)"},
        {R"("criticality":null)", R"("criticality":"Hoog")"},
        {R"("criticality":null)", R"("criticality":{"High":null})"},
        {R"("decision_table":{)", R"("decision_table":null,"x":{)"},
        {R"("kind":"Composition")", R"("kind":{"Composition":null})"},
        {R"("kind":"Composition")", R"("kind":"Access")"},
        {R"({"Access":"Write"})", R"("Access")"},
        {R"({"Access":"Write"})", R"({"Access":"Schrijf"})"},
        {R"({"Association":{"directed":true}})", R"({"Association":{"directed":true,"x":1}})"},
        {R"("parent":null)", R"("parent":7)"},
        {R"("references":")", R"("references":null,"x":")"},
        {R"("x":0.5)", R"("x":-0)"},
        {R"("x":0.5)", R"("x":-0.0)"},
        {R"("x":0.5)", R"("x":16777217)"},
        {R"("x":0.5)", R"("x":1234567890123456789)"},
        {R"("x":0.5)", R"("x":1e39)"},
        {R"("x":0.5)", R"("x":3.4028235677973366e38)"},
        {R"("x":0.5)", R"("x":7.038531e-26)"},
        {R"("x":0.5)", R"("x":1E-3)"},
        {R"("x":0.5)", R"("x":null)"},
        {R"("notation":"Bpmn")", R"("notation":"BPMN")"},
        {R"("routing":"Manual")", R"("routing":"Manual","routing":"Straight")"},
        {R"("bendpoints":[])", R"("bendpoints":null)"},
        {R"("id":")", R"("id":12,"x":")"},
        {R"("id":")", R"("id":"{)"},
        // records in their array form
        {R"({"x":0.5,"y":-0.0})", "[0.5,-0.0]"},
        {R"("nodes":[{"element":)", R"("nodes":[[)"},
        // strings
        {R"("name":"App")", R"("name":"A\u0070p")"},
        {R"("name":"App")", R"("name":"\ud83d\ude00\u0000\/\b\f")"},
        {R"("name":"App")", R"("name":"\udc00")"},
        {R"("name":"App")", R"("name":"\ud83d")"},
        {R"("name":"App")", R"("name":"\ud83dx")"},
        {R"("name":"App")", R"("name":"\ud83d\u0041")"},
        {R"("name":"App")", R"("name":"\x")"},
        {R"("name":"App")", "\"name\":\"A\x01p\""},
        {R"("name":"App")", "\"name\":\"A\xffp\""},
        {R"("name":"App")", "\"name\":\"A\xc3\""},
        {R"("name":"App")", "\"name\":\"\xed\xb0\x80\""},
        {R"("name":"App")", "\"name\":\"a\\\\udc00\""},
        // JSON around the document
        {R"({"format")", "\xEF\xBB\xBF{\"format\""},
        {R"({"format")", " {\"format\""},
        {R"("documentation":"")", R"("documentation":)" + deep},
        {R"("name":"App")", R"("name": "App")"},
    };
    for (const auto& c : cases) {
        const std::size_t at = text.find(c.find);
        // Stops the test at a piece that is not in the text, since replacing at npos would throw
        // and end it without naming the case.
        ASSERT_NE(at, std::string::npos) << c.find;
        std::string changed = text;
        changed.replace(at, c.find.size(), c.replace);
        expect_same_reading(changed, c.find + " -> " + c.replace);
    }
    // The last ending is a single zero byte. Its length is given because a string made from "\0"
    // alone would be empty.
    for (const std::string& end : {std::string(" \n"), std::string("x"), std::string("{}"), std::string("\0", 1)})
        expect_same_reading(text + end, "after the text");
    expect_same_reading_when_changed(text);
}

TEST(SnapshotReader, ModelFileLinesAreReadDirectlyAsTheGeneralReaderReadsThem) {
    const std::vector<Document> docs = sample_documents(13, 17, 40);
    for (std::size_t i = 0; i < docs.size(); ++i) {
        const std::string text = model_file_text(docs[i]);
        // Every record line the writer writes is read directly, but for numbers beyond the
        // reach of the direct reader.
        std::size_t from = text.find('\n') + 1;
        // The first line is passed over, and each further line is handed on without its newline.
        // From index 42 on the documents are the extreme ones, which are compared below but need
        // not be read directly.
        for (std::size_t to; i < 42 && (to = text.find('\n', from)) != std::string::npos; from = to + 1)
            EXPECT_TRUE(read_written_line(std::string_view(text).substr(from, to - from)).has_value())
                << text.substr(from, to - from);
        expect_same_reading(text, "model file " + std::to_string(i));
    }
    const std::string text = model_file_text(full_document());
    const struct {
        // A node's x is written here as a plain 300. The replacements try the same number as 300.0
        // and 3e2, then -0, and 3000000000, which does not fit in 32 signed bits. The last ones
        // put blank lines, a no-break space or a byte order mark between two lines, or turn a line
        // into an array.
        std::string find, replace;
    } cases[] = {
        {R"({"type":"node","view")", R"({"view")"},
        {R"({"type":"node",)", R"({"type":"node","type":"node",)"},
        {R"({"type":"node",)", R"({"type":"Node",)"},
        {R"("x":300,)", R"("x":300.0,)"},
        {R"("x":300,)", R"("x":-0,)"},
        {R"("x":300,)", R"("x":3000000000,)"},
        {R"("x":300,)", R"("x":3e2,)"},
        {R"("routing":"Manual",)", R"("routing":"Manual","bendpoints":[],)"},
        {R"("bendpoints":[[)", R"("bendpoints":[[0,0,0],[)"},
        {R"("bendpoints":[[)", R"("bendpoints":null,"x":[[)"},
        {R"(,"folder":")", R"(,"folder":null,"x":")"},
        {R"("notation":"Bpmn")", R"("notation":"Bpmn","folder":null)"},
        {"\n{\"type\":\"note\"", "\r\n \u00a0\n\n{\"type\":\"note\""},
        {"\n{\"type\":\"note\"", "\n\xEF\xBB\xBF{\"type\":\"note\""},
        {"\n{\"type\":\"note\"", "\n[\"note\""},
    };
    for (const auto& c : cases) {
        const std::size_t at = text.find(c.find);
        ASSERT_NE(at, std::string::npos) << c.find;
        std::string changed = text;
        changed.replace(at, c.find.size(), c.replace);
        expect_same_reading(changed, c.find + " -> " + c.replace);
    }
    expect_same_reading_when_changed(text);
}

TEST(SnapshotReader, SampleFilesReadAsTheGeneralReaderReadsThem) {
    std::size_t files = 0;
    // The folders are found from a source directory set at build time, so it does not matter where
    // the test is started.
    for (const char* folder : {"fuzz/seeds/model_file", "fuzz/seeds/whole_model"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(MORVANDEL_SOURCE_DIR) / folder)) {
            // Binary mode keeps the line ends as stored; text mode on Windows would turn \r\n into
            // \n before the readers see it.
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream content;
            content << in.rdbuf();
            expect_same_reading(content.str(), entry.path().string());
            // And the snapshot of what it reads to.
            if (auto doc = parse_model_file_generally(content.str()))
                expect_same_reading(serialize_document(*doc), entry.path().string() + " written again");
            ++files;
        }
    }
    // Without this, folders that had become empty would let the test pass with nothing read.
    EXPECT_GE(files, 5u);
}

}  // namespace
}  // namespace morvandel
