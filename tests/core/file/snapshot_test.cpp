// The whole-document text: what a snapshot guarantees (same content, same text; one line;
// reads back to the same document) and the reading rules of the older whole-document files.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/file/id_text.hpp"
#include "core/file/model_file_reader.hpp"
#include "core/file/model_file_writer.hpp"
#include "core/file/snapshot.hpp"
#include "random_document.hpp"

namespace morvandel {
namespace {

// For well-formed literals: a text that does not parse has no value to take.
Id id_of(std::string_view text) { return parse_id_text(text).value(); }

// These take the place of the ids that new diagrams come with, so that the expected texts can
// spell them out.
const Id kView1 = id_of("11111111-1111-4111-8111-111111111111");
const Id kView2 = id_of("22222222-2222-4222-8222-222222222222");

// A whole-document text of version 2 with the given members after the version.
std::string whole(std::string_view members) {
    // The comma after the version is already here, so the members must begin with a key and may
    // not be empty. With "a":1 the text ends in "version":2,"a":1}.
    return R"({"format":"pellatorn-designer","version":2,)" + std::string(members) + "}";
}
// The smallest model with its three keys, so that it adds no fault of its own to the texts built
// with it.
constexpr std::string_view kModel = R"("model":{"name":"m","elements":[],"relationships":[]})";

TEST(Snapshot, NewDocumentGivesTheGoldenText) {
    Document doc = Document::new_default();
    doc.diagrams[0].id = kView1;
    const std::string text = serialize_document(doc);
    EXPECT_EQ(
        text,
        R"({"format":"pellatorn-designer","version":2,"model":{"name":"Nieuwe repository","elements":[],)"
        R"("relationships":[]},"diagrams":[{"id":"11111111-1111-4111-8111-111111111111",)"
        R"("name":"Standaardview","nodes":[],"connections":[],"view_refs":[],"folder":null,)"
        R"("notation":"ArchiMate"}],"folders":[]})");
    // Writing a second time must give the same text, so the first writing may not leave a visible
    // change in the document.
    EXPECT_EQ(serialize_document(doc), text);
}

TEST(Snapshot, TextFollowsTheStoredContentAndNothingElse) {
    Document doc = Document::new_default();
    doc.diagrams[0].id = kView1;
    Diagram second = Diagram::make("Tweede");
    second.id = kView2;
    doc.diagrams.push_back(second);
    const Id e = doc.model.add_element(ElementType::Process, "a");
    const std::string before = serialize_document(doc);

    // Filling the id indexes changes nothing.
    ASSERT_NE(doc.model.element(e), nullptr);
    // The element is in the model but has no node on this view, so nothing is found; the lookup is
    // made for its effect on the index.
    ASSERT_EQ(doc.diagrams[0].node(e), nullptr);
    EXPECT_EQ(serialize_document(doc), before);

    // The order of a list counts.
    std::swap(doc.diagrams[0], doc.diagrams[1]);
    EXPECT_NE(serialize_document(doc), before);
    std::swap(doc.diagrams[0], doc.diagrams[1]);
    EXPECT_EQ(serialize_document(doc), before);

    // "notes" comes last, and only while the view has a note.
    doc.diagrams[1].notes.push_back(Note{Rect{{0, 0}, {10, 10}}, "regel 1\nregel 2"});
    // The view with the note is the last in the list, which is why its closing brackets run
    // straight into "folders" in the second piece searched for below.
    const std::string with_note = serialize_document(doc);
    EXPECT_NE(with_note.find(R"("notation":"ArchiMate","notes":[{"rect":)"), std::string::npos);
    EXPECT_NE(with_note.find(R"("text":"regel 1\nregel 2"}]}],"folders")"), std::string::npos);
    // The note holds a real line break, which is written as a backslash and an n, so the whole
    // text stays on one line.
    EXPECT_EQ(with_note.find('\n'), std::string::npos);
    doc.diagrams[1].notes.clear();
    EXPECT_EQ(serialize_document(doc), before);
}

TEST(Snapshot, RandomDocumentsReadBackEqualAndGiveTheSameTextAgain) {
    testing::RandomDocuments random(7);
    for (int i = 0; i < 300; ++i) {
        const Document doc = random.next();
        const std::string text = serialize_document(doc);
        ASSERT_EQ(text.find('\n'), std::string::npos);
        auto back = parse_model_file(text);
        ASSERT_TRUE(back.ok()) << back.error() << "\n" << text;
        EXPECT_TRUE(*back == doc) << text;
        // The texts are compared as well as the documents, because equality can pass over a
        // difference: in C++ -0.0 equals 0.0, while the two are written differently.
        ASSERT_EQ(serialize_document(*back), text);
    }
}

// One buffer serialised into again and again, by documents larger and smaller than the one
// before, holds exactly the text of the last of them.
TEST(Snapshot, TextWrittenIntoAReusedBufferIsTheSameText) {
    testing::RandomDocuments random(11);
    // Starts with content that must be replaced and not added to.
    std::string buffer = "left over from before";
    for (int i = 0; i < 200; ++i) {
        const Document doc = random.next();
        serialize_document(doc, buffer);
        ASSERT_EQ(buffer, serialize_document(doc));
    }
    serialize_document(Document{}, buffer);
    EXPECT_EQ(buffer, serialize_document(Document{}));
}

// The memory of a large text serves a text of about its size again, but a far smaller text
// (after a switch to a small model) does not keep it.
TEST(Snapshot, AReusedBufferKeepsItsMemoryOnlyForATextOfAboutItsSize) {
    Document doc = Document::new_default();
    // 6 << 20 is 6291456, so the text takes a little over 6 MiB.
    doc.model.name = std::string(6 << 20, 'n');
    std::string buffer = serialize_document(doc);
    const char* const memory = buffer.data();
    // The new text has the same length, so it fits in the old memory, but one other letter, so a
    // buffer left unwritten would be noticed.
    doc.model.name.back() = 'm';
    serialize_document(doc, buffer);
    // On char pointers EXPECT_EQ compares the addresses and not the characters, so this checks
    // that the text stayed in the same memory.
    EXPECT_EQ(buffer.data(), memory);
    EXPECT_EQ(buffer, serialize_document(doc));

    const Document small = Document::new_default();
    serialize_document(small, buffer);
    EXPECT_EQ(buffer, serialize_document(small));
    // The buffer held more than 6 MiB before, so a capacity under 1 MiB shows that the large
    // memory was let go.
    EXPECT_LT(buffer.capacity(), std::size_t{1} << 20);
}

TEST(Snapshot, CoordinateThatIsNotFiniteIsWrittenAsNullAndDoesNotReadBack) {
    Document doc = Document::new_default();
    // JSON has no spelling for NaN. Just the x of the first corner is one; the y beside it is
    // written as the usual 0.0.
    doc.diagrams[0].notes.push_back(Note{Rect{{std::nanf(""), 0}, {10, 10}}, ""});
    const std::string text = serialize_document(doc);
    EXPECT_NE(text.find(R"("min":{"x":null,"y":0.0})"), std::string::npos);
    auto back = parse_model_file(text);
    ASSERT_FALSE(back.ok());
    EXPECT_EQ(back.error().rfind("ongeldig bestand: invalid type: null, expected f32", 0), 0u)
        << back.error();
}

TEST(WholeDocumentForm, FaultsNameWhatIsWrong) {
    const std::string view = R"({"nodes":[],"connections":[]})";
    // Each pair holds a text and a piece of the fault expected for it. The cases on the version
    // spell out the whole text, because whole() puts a valid version in. A number is accepted as
    // an id, so the folder {"id":1} fails on its missing name. A view in array form has eight
    // values, so nine are too many. The 1e39 lies above the largest 32-bit float, about 3.4e38.
    const std::pair<std::string, std::string> cases[] = {
        {"[]", "invalid type: sequence, expected struct ModelFile"},
        {whole(R"("model":{"name":"m","elements":[]},"diagrams":[])"), "missing field `relationships`"},
        {whole(std::string(kModel)), "missing field `diagrams`"},
        {whole(std::string(kModel) + R"(,"diagrams":[{"nodes":[]}])"), "missing field `connections`"},
        {whole(std::string(kModel) + R"(,"diagrams":[],"folders":[{"id":1}])"), "missing field `name`"},
        {R"({"version":2,"format":"pellatorn-designer","version":2})", "duplicate field `version`"},
        {whole(std::string(kModel) + "," + std::string(kModel) + R"(,"diagrams":[])"),
         "duplicate field `model`"},
        {whole(std::string(kModel) + R"(,"diagrams":[{"nodes":[],"nodes":[],"connections":[]}])"),
         "duplicate field `nodes`"},
        {whole(R"("model":["m",[]],"diagrams":[])"),
         "invalid length 2, expected struct Model with 3 elements"},
        {whole(std::string(kModel) + R"(,"diagrams":[[1,"v",[],[],[],null,"Bpmn",[],0]])"),
         "invalid length 9, expected 8 elements in sequence"},
        {whole(std::string(kModel) + R"(,"diagrams":[[1,"v",[]]])"),
         "invalid length 3, expected struct Diagram with 8 elements"},
        {whole(std::string(kModel) + R"(,"diagrams":[3])"),
         "invalid type: integer `3`, expected struct Diagram"},
        {whole(std::string(kModel) + R"(,"diagrams":[],"folders":{})"),
         "invalid type: map, expected a sequence"},
        {whole(std::string(kModel) + R"(,"diagrams":[{"nodes":[],"connections":[],"notation":"archimate"}])"),
         "unknown variant `archimate`"},
        {whole(std::string(kModel) + R"(,"diagrams":[{"id":-1,"nodes":[],"connections":[]}])"),
         "expected een UUID of een nummer"},
        {R"({"format":"pellatorn-designer","version":-1})", "expected u32"},
        {R"({"format":"pellatorn-designer","version":4294967296})", "expected u32"},
        {R"({"format":"pellatorn-designer","version":2.0})", "expected u32"},
        {R"({"format":"pellatorn-designer","version":2e0})", "expected u32"},
        // A coordinate beyond the range of 32-bit floats would become an infinity.
        {whole(
             std::string(kModel) +
             R"(,"diagrams":[{"nodes":[],"connections":[],"notes":[{"rect":[[1e39,0],[0,0]],"text":""}]}])"),
         "invalid value: floating point `1e+39`, expected a finite f32 coordinate"},
    };
    for (const auto& [text, fault] : cases) {
        auto doc = parse_model_file(text);
        ASSERT_FALSE(doc.ok()) << text;
        // The opening must stand at position 0, while the piece from the table may stand anywhere
        // in the message.
        EXPECT_EQ(doc.error().rfind("ongeldig bestand: ", 0), 0u) << doc.error();
        EXPECT_NE(doc.error().find(fault), std::string::npos) << text << "\n" << doc.error();
    }
}

TEST(WholeDocumentForm, MissingKeysTakeTheirDefaultsAndUnknownKeysAreSkipped) {
    // The second view is in array form with four values, the fewest that are read: the test above
    // has three refused.
    auto doc =
        parse_model_file(whole(R"("extra":[1,{}],"model":{"name":"m","elements":[],"relationships":[],)"
                               R"("x":1},"diagrams":[{"nodes":[],"connections":[],"y":null},)"
                               R"([7,"Vier waarden",[],[]]])"));
    ASSERT_TRUE(doc.ok()) << doc.error();
    ASSERT_EQ(doc->diagrams.size(), 2u);
    const Diagram& plain = doc->diagrams[0];
    EXPECT_FALSE(plain.id.is_nil());  // the nil id is replaced when the document is normalised
    EXPECT_EQ(plain.name, "Standaardview");
    EXPECT_EQ(plain.notation, Notation::ArchiMate);
    EXPECT_FALSE(plain.folder.has_value());
    EXPECT_TRUE(plain.view_refs.empty() && plain.notes.empty());
    // A number given as an id becomes an id derived from that number and a prefix, so the same
    // number under the same prefix gives the same id again.
    EXPECT_EQ(doc->diagrams[1].id, derive_id_from_number(kIdPrefixView, 7));
    EXPECT_EQ(doc->diagrams[1].name, "Vier waarden");
    EXPECT_TRUE(doc->folders.empty());
}

TEST(WholeDocumentForm, ZeroWithAnyExponentReadsAsZeroWhereverAFloatIsRead) {
    // Zero stays zero whatever its exponent, so 0e400 must be read although a power of 400 is
    // beyond the range of a double. The same spellings stand under an unknown key, where skipping
    // them must not cause a fault either.
    auto doc = parse_model_file(
        whole(R"("extra":[0e400,-0.0E+999,-0],"model":{"name":"m","elements":[],"relationships":[]},)"
              R"("diagrams":[{"nodes":[],"connections":[],)"
              R"("notes":[{"rect":[[0e400,-0.0E+999],[-0,0E-999]],"text":"n"}]}])"));
    ASSERT_TRUE(doc.ok()) << doc.error();
    ASSERT_EQ(doc->diagrams.size(), 1u);
    ASSERT_EQ(doc->diagrams[0].notes.size(), 1u);
    const Rect r = doc->diagrams[0].notes[0].rect;
    // A comparison with 0 passes for both zeros, so the signs are checked one by one below. The
    // first corner is [0e400,-0.0E+999] and the second [-0,0E-999], which makes min.y and max.x
    // the negative ones.
    EXPECT_TRUE(r.min.x == 0 && r.min.y == 0 && r.max.x == 0 && r.max.y == 0);
    EXPECT_EQ(std::signbit(r.min.x), false);
    EXPECT_EQ(std::signbit(r.min.y), true);
    EXPECT_EQ(std::signbit(r.max.x), true);
    EXPECT_EQ(std::signbit(r.max.y), false);
    // The model file writes these zeros without a sign: min.y is -0.0 here and comes out as "y":0.
    const std::string saved = model_file_text(*doc);
    EXPECT_NE(saved.find(R"("x":0,"y":0,"width":0,"height":0,"text":"n"})"), std::string::npos) << saved;
}

TEST(WholeDocumentForm, NumberedIdsMeetWhereTheyNameTheSameKindOfThing) {
    auto doc = parse_model_file(
        whole(std::string(kModel) +
              R"(,"diagrams":[)"
              R"({"id":5,"nodes":[],"connections":[],"folder":3},)"
              R"({"id":6,"nodes":[],"connections":[],"view_refs":[{"view":5,"rect":[[0,0],[1,1]]}]}],)"
              R"("folders":[{"id":3,"name":"map","parent":null}])"));
    ASSERT_TRUE(doc.ok()) << doc.error();
    // The first view names folder 3 before the list of folders appears in the text. Both sides
    // derive the id from the same number and prefix, so they agree whichever is read first.
    const Id folder = derive_id_from_number(kIdPrefixMap, 3);
    ASSERT_EQ(doc->folders.size(), 1u);
    EXPECT_EQ(doc->folders[0].id, folder);
    EXPECT_EQ(doc->diagrams[0].folder, folder);
    ASSERT_EQ(doc->diagrams[1].view_refs.size(), 1u);  // kept: it names a view that exists
    EXPECT_EQ(doc->diagrams[1].view_refs[0].view, doc->diagrams[0].id);
    EXPECT_EQ(doc->diagrams[0].id, derive_id_from_number(kIdPrefixView, 5));
}

}  // namespace
}  // namespace morvandel
