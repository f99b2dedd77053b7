// Saving: the lines of a model file in their group and id order, geometry snapped to the
// grid, and the same bytes for the same document.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/file/id_text.hpp"
#include "core/file/model_file_lines.hpp"
#include "core/file/model_file_reader.hpp"
#include "core/file/model_file_writer.hpp"
#include "core/file/snapshot.hpp"
#include "random_document.hpp"
#include "temp_dir.hpp"

namespace morvandel {
namespace {

// The constants below depend on this succeeding, as value() is taken without a check. They are
// initialised in the order they stand in this file.
Id id_of(std::string_view text) { return parse_id_text(text).value(); }

// Within each pair the id ending in 1 sorts before the one ending in 2. The expected text depends
// on that order, so changing an id can move lines.
const Id kF1 = id_of("f0000000-0000-4000-8000-000000000001");
const Id kF2 = id_of("f0000000-0000-4000-8000-000000000002");
const Id kV1 = id_of("a0000000-0000-4000-8000-000000000001");
const Id kV2 = id_of("a0000000-0000-4000-8000-000000000002");
const Id kE1 = id_of("e0000000-0000-4000-8000-000000000001");
const Id kE2 = id_of("e0000000-0000-4000-8000-000000000002");
const Id kR1 = id_of("b0000000-0000-4000-8000-000000000001");
const Id kR2 = id_of("b0000000-0000-4000-8000-000000000002");

// Every kind of line, with every list stored out of id order.
Document sample() {
    // Where a list has two entries that carry ids, the one with the higher id goes in first, so a
    // writer that kept the stored order would fail the comparison.
    Document doc;
    doc.model.name = "Voorbeeld";
    Element e2;
    e2.id = kE2;
    e2.kind = ElementType::Process;
    e2.name = "b";
    // Copying e2 carries the Process kind over. Only e1 gets a cost, so the expected text shows
    // both a number (1500.0) and null.
    Element e1 = e2;
    e1.id = kE1;
    e1.name = "a";
    e1.cost = 1500;
    doc.model.append_element(e2);
    doc.model.append_element(e1);
    // r2 runs from kE2 to kE1, which lets the node of kE1 in the first view name it as the nesting
    // under its parent kE2. r1 joins the same two elements the other way round.
    Relationship r2{kR2, RelationshipKind::Composition, kE2, kE1, "", {}, {}};
    Relationship r1{kR1, RelationshipKind::Triggering, kE1, kE2, "", {}, {}};
    doc.model.append_relationship(r2);
    doc.model.append_relationship(r1);
    doc.folders = {Folder{kF2, "Sub", kF1}, Folder{kF1, "Map", {}}};

    Diagram v2;
    v2.id = kV2;
    v2.name = "Tweede";
    v2.folder = kF1;
    v2.notation = Notation::Bpmn;
    // Exact halves of a grid step go away from zero: x -10 becomes -20 and y 10 becomes 20. The
    // width 100.4 is rounded to 100, not to a grid step.
    v2.nodes = {Node{kE1, Rect{{-10, 10}, {90.4f, 50}}, {}, {}, {}, {}}};
    v2.notes = {Note{Rect{{0, 0}, {1, 1}}, "derde"}};
    Diagram v1;
    v1.id = kV1;
    v1.name = "Eerste";
    const float nan = std::nanf("");
    // The child kE1 is stored after its parent kE2 but written before it, since nodes follow the
    // element id and not the nesting. Its NaN x and width come out as 0, and y 1e10 is held at
    // 2147483647.
    v1.nodes = {Node{kE2, Rect{{30, -30}, {169.5f, 30}}, {}, {}, {}, {}},
                Node{kE1, Rect{{nan, 1e10f}, {nan, 1e10f}}, kE2, kR2, BpmnKind::Task, DmnKind::Decision}};
    // Bendpoints snap like corners: 13 and 29 both become 20, -31 becomes -40 and 50 becomes 60.
    // The straight connection has none, and its line leaves the key out.
    v1.connections = {Connection{kR2, Routing::Straight, {}},
                      Connection{kR1, Routing::Manual, {{13, 29}, {-31, 50}}}};
    v1.view_refs = {ViewRef{kV2, Rect{{10, 10}, {150, 70}}}};
    // Notes have no id to sort by, so those of one view keep their stored order: "tweede" stays
    // ahead of "eerste".
    v1.notes = {Note{Rect{{0, 0}, {100, 40}}, "tweede\nregel"}, Note{Rect{{0, 0}, {100, 40}}, "eerste"}};
    doc.diagrams = {v2, v1};
    return doc;
}

// In this raw string the \n inside a note's text is a backslash and an n, as JSON needs, while the
// real line breaks end the records, the last one included. A folder without a parent is written
// with null, but a view without a folder and a node without a parent omit the key.
constexpr std::string_view kSampleFile =
    R"({"format":"pellatorn-designer","version":2}
{"type":"model","name":"Voorbeeld"}
{"type":"folder","id":"f0000000-0000-4000-8000-000000000001","name":"Map","parent":null}
{"type":"folder","id":"f0000000-0000-4000-8000-000000000002","name":"Sub","parent":"f0000000-0000-4000-8000-000000000001"}
{"type":"view","id":"a0000000-0000-4000-8000-000000000001","name":"Eerste","notation":"ArchiMate"}
{"type":"view","id":"a0000000-0000-4000-8000-000000000002","name":"Tweede","folder":"f0000000-0000-4000-8000-000000000001","notation":"Bpmn"}
{"type":"element","id":"e0000000-0000-4000-8000-000000000001","kind":"Process","name":"a","documentation":"","criticality":null,"owner":"","cost":1500.0}
{"type":"element","id":"e0000000-0000-4000-8000-000000000002","kind":"Process","name":"b","documentation":"","criticality":null,"owner":"","cost":null}
{"type":"relationship","id":"b0000000-0000-4000-8000-000000000001","kind":"Triggering","source":"e0000000-0000-4000-8000-000000000001","target":"e0000000-0000-4000-8000-000000000002","name":""}
{"type":"relationship","id":"b0000000-0000-4000-8000-000000000002","kind":"Composition","source":"e0000000-0000-4000-8000-000000000002","target":"e0000000-0000-4000-8000-000000000001","name":""}
{"type":"node","view":"a0000000-0000-4000-8000-000000000001","element":"e0000000-0000-4000-8000-000000000001","x":0,"y":2147483647,"width":0,"height":0,"parent":"e0000000-0000-4000-8000-000000000002","nesting":"b0000000-0000-4000-8000-000000000002","bpmn":"Task","dmn":"Decision"}
{"type":"node","view":"a0000000-0000-4000-8000-000000000001","element":"e0000000-0000-4000-8000-000000000002","x":40,"y":-40,"width":140,"height":60}
{"type":"node","view":"a0000000-0000-4000-8000-000000000002","element":"e0000000-0000-4000-8000-000000000001","x":-20,"y":20,"width":100,"height":40}
{"type":"connection","view":"a0000000-0000-4000-8000-000000000001","relationship":"b0000000-0000-4000-8000-000000000001","routing":"Manual","bendpoints":[[20,20],[-40,60]]}
{"type":"connection","view":"a0000000-0000-4000-8000-000000000001","relationship":"b0000000-0000-4000-8000-000000000002","routing":"Straight"}
{"type":"view_ref","view":"a0000000-0000-4000-8000-000000000001","target":"a0000000-0000-4000-8000-000000000002","x":20,"y":20,"width":140,"height":60}
{"type":"note","view":"a0000000-0000-4000-8000-000000000001","x":0,"y":0,"width":100,"height":40,"text":"tweede\nregel"}
{"type":"note","view":"a0000000-0000-4000-8000-000000000001","x":0,"y":0,"width":100,"height":40,"text":"eerste"}
{"type":"note","view":"a0000000-0000-4000-8000-000000000002","x":0,"y":0,"width":1,"height":1,"text":"derde"}
)";

TEST(ModelFileWriter, WritesEveryLineInGroupAndIdOrder) {
    const Document doc = sample();
    // Taken before writing, so that sorting the document's own lists in place would show as a
    // difference afterwards.
    const std::string before = serialize_document(doc);
    EXPECT_EQ(model_file_text(doc), kSampleFile);
    EXPECT_EQ(serialize_document(doc), before);  // nothing reordered

    testing::TempDir dir;
    const auto path = dir / "model.pelladoc";
    ASSERT_TRUE(write_model_file(path, doc).ok());
    EXPECT_EQ(testing::read_file(path), kSampleFile);
    // The second write goes to a path that already exists and must replace the content, not append
    // to it.
    ASSERT_TRUE(write_model_file(path, doc).ok());
    EXPECT_EQ(testing::read_file(path), kSampleFile);
}

TEST(ModelFileWriter, EmptyAndNewDocuments) {
    EXPECT_EQ(model_file_text(Document{}),
              "{\"format\":\"pellatorn-designer\",\"version\":2}\n{\"type\":\"model\",\"name\":\"\"}\n");
    Document fresh = Document::new_default();
    // The default view's id is replaced by a fixed one so that the whole text can be compared
    // literally.
    fresh.diagrams[0].id = kV1;
    EXPECT_EQ(model_file_text(fresh),
              "{\"format\":\"pellatorn-designer\",\"version\":2}\n"
              "{\"type\":\"model\",\"name\":\"Nieuwe repository\"}\n"
              "{\"type\":\"view\",\"id\":\"a0000000-0000-4000-8000-000000000001\",\"name\":\"Standaardview\","
              "\"notation\":\"ArchiMate\"}\n");
}

TEST(ModelFileWriter, CornersSnapToTheGridAndSizesRoundToWholeUnits) {
    const float nan = std::nanf("");
    struct Case {
        Rect rect;
        LineRect line;
    };
    // Halves round away from zero, so -30 gives -40, while 29.9 gives 20. Sizes may be negative:
    // from 9.99 to 0 is -9.99, written as -10. NaN becomes 0, and values outside the int range
    // stop at its ends. The lowest int is spelled as a subtraction because 2147483648 itself does
    // not fit an int.
    const Case cases[] = {
        {Rect{{29.9f, 30}, {29.9f, 30}}, {20, 40, 0, 0}},
        {Rect{{0, 0}, {139.4f, 139.5f}}, {0, 0, 139, 140}},
        {Rect{{-30, 10}, {-30, 10}}, {-40, 20, 0, 0}},
        {Rect{{-10, 9.99f}, {0, 0}}, {-20, 0, 10, -10}},
        {Rect{{nan, 1e10f}, {0, -1e10f}}, {0, 2147483647, 0, -2147483647 - 1}},
        {Rect{{-1e10f, 0}, {1e10f, 0}}, {-2147483647 - 1, 0, 2147483647, 0}},
    };
    for (const Case& c : cases) {
        const LineRect l = LineRect::from_rect(c.rect);
        EXPECT_EQ(l, c.line) << l.x << " " << l.y << " " << l.width << " " << l.height;
    }
    // A snapped rect is moved, not resized, and reads back as such.
    EXPECT_EQ(LineRect::from_rect(Rect{{10, 10}, {150, 70}}).to_rect(), (Rect{{20, 20}, {160, 80}}));
    // Going back to a Rect only adds the size to the corner, 10 + 100 = 110 and 20 + 40 = 60.
    // Nothing is snapped, so x stays 10.
    EXPECT_EQ((LineRect{10, 20, 100, 40}.to_rect()), (Rect{{10, 20}, {110, 60}}));
}

// Saving what was read gives the bytes that were read: lists come back in id order and the
// geometry already on the grid.
TEST(ModelFileWriter, ReadingAndSavingAgainGivesTheSameBytes) {
    // Without the extreme floats and with this limit, coordinates and sizes stay far inside the
    // int range, so no value is clamped.
    testing::RandomDocuments random(11, {.limit = 100000.0f, .extreme_floats = false});
    for (int i = 0; i < 200; ++i) {
        // The random document itself is off the grid and need not survive unchanged. Only its
        // saved text is the reference, and the second save must reproduce it.
        const std::string text = model_file_text(random.next());
        auto back = parse_model_file(text);
        ASSERT_TRUE(back.ok()) << back.error() << "\n" << text;
        ASSERT_EQ(model_file_text(*back), text);
    }
}

}  // namespace
}  // namespace morvandel
