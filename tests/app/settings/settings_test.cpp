/*
 * Checks the stored text form of the settings from both sides. Reading is tested with hand-written
 * records: a full one, a minimal one, and a table of small variations that must be accepted or
 * refused as a whole. Writing is tested by reading the written text back and comparing, with a
 * record full of awkward strings and numbers, and by looking for fields in the text itself. The
 * helpers build their variants by replacing pieces of fixed texts, so the exact spelling of those
 * texts matters to the cases that use them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/settings.hpp"

namespace morvandel {
namespace {

// A stored record with every field, in another order than the written one, as one line.
const std::string kFull = R"({"templates":[{"name":"Ketens","description":"Twee stappen","elements":[
{"kind":"Process","name":"Stap 1","rect":{"min":{"x":0,"y":0},"max":{"x":140.5,"y":60}},"parent":null},
{"name":"Rol","kind":"Role","rect":{"min":{"x":-20,"y":40},"max":{"x":120,"y":100}}}],
"relationships":[{"kind":{"Access":"ReadWrite"},"source":1,"target":0,"nesting":false,"routing":"Orthogonal",
"bendpoints":[{"x":10,"y":-5.25}]},{"kind":{"Association":{"directed":true,"note":[1,{"a":null}]}},"source":0,
"target":7,"nesting":true,"routing":"Manual","bendpoints":[]}]}],
"export_dir":"/home/anna/Exports é","default_routing":"Orthogonal","snap_to_grid":false,"show_type_names":true,
"dock":{"surfaces":[{"Leaf":{"tabs":["Canvas","Tools"],"active":1}},null,
{"Split":{"direction":"Vertical","fraction":0.25,"first":{"Leaf":{"tabs":["Views"],"active":0}},
"second":{"Leaf":{"tabs":["Repository"],"active":0}}}}],"focused_surface":2}})";

// Holds just the required fields, without blanks. The cases below search for pieces of it
// literally, commas included, so reordering its fields or adding spaces breaks them.
const std::string kMinimal =
    R"({"dock":{"surfaces":[{"Leaf":{"tabs":["Canvas"],"active":0}}],"focused_surface":null},)"
    R"("show_type_names":false,"snap_to_grid":false,"default_routing":"Manual"})";

// `kMinimal` with one field's text replaced.
std::string minimal_with(const std::string& from, const std::string& to) {
    std::string s = kMinimal;
    // Finds the first match, so replacing "{" puts new text at the very front of the outer record.
    auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Without this check a missing piece would make replace throw out_of_range; now the failure is
    // reported and the text comes back unchanged.
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(ReadSettings, AFullRecordInAnyFieldOrder) {
    auto s = read_settings_stored(kFull);
    ASSERT_TRUE(s) << s.error();
    EXPECT_TRUE(s->show_type_names);
    EXPECT_FALSE(s->snap_to_grid);
    EXPECT_EQ(s->default_routing, Routing::Orthogonal);
    EXPECT_EQ(s->export_dir, std::filesystem::path("/home/anna/Exports é"));

    ASSERT_EQ(s->dock.surfaces.size(), 3u);
    EXPECT_EQ(s->dock.focused_surface, 2u);
    // The expected leaf starts with Canvas alone; Tools is added behind it, so active 1 means
    // Tools.
    DockNode tabs = DockNode::leaf(Pane::Canvas);
    tabs.tabs.push_back(Pane::Tools);
    tabs.active = 1;
    EXPECT_EQ(s->dock.surfaces[0].root, tabs);
    // A null surface is kept as one without a root. Dropping it would shift the split to index 1
    // and leave focused_surface 2 pointing past the end.
    EXPECT_EQ(s->dock.surfaces[1].root, std::nullopt);
    EXPECT_EQ(s->dock.surfaces[2].root,
              DockNode::split(SplitDirection::Vertical, 0.25f, DockNode::leaf(Pane::Views),
                              DockNode::leaf(Pane::Repository)));

    ASSERT_EQ(s->templates.size(), 1u);
    const Template& t = s->templates[0];
    EXPECT_EQ(t.name, "Ketens");
    EXPECT_EQ(t.description, "Twee stappen");
    ASSERT_EQ(t.elements.size(), 2u);
    EXPECT_EQ(t.elements[0].kind, ElementType::Process);
    EXPECT_EQ(t.elements[0].rect, (Rect{{0, 0}, {140.5f, 60}}));
    EXPECT_EQ(t.elements[0].parent, std::nullopt);
    EXPECT_EQ(t.elements[1].kind, ElementType::Role);
    EXPECT_EQ(t.elements[1].parent, std::nullopt);  // absent: top level
    ASSERT_EQ(t.relationships.size(), 2u);
    EXPECT_EQ(t.relationships[0].kind, RelationshipType::make_access(AccessKind::ReadWrite));
    EXPECT_EQ(t.relationships[0].routing, Routing::Orthogonal);
    // -5.25 and 140.5 are exact in binary, so these floats can be compared for equality.
    EXPECT_EQ(t.relationships[0].bendpoints, (std::vector<Point>{{10, -5.25f}}));
    // The unknown "note" beside "directed" is skipped, nested values included.
    EXPECT_EQ(t.relationships[1].kind, RelationshipType::make_association(true));
    EXPECT_EQ(t.relationships[1].target, 7u);  // indices are not checked against the elements
    EXPECT_TRUE(t.relationships[1].nesting);
}

TEST(ReadSettings, OnlyTheFourRequiredFields) {
    auto s = read_settings_stored(kMinimal);
    ASSERT_TRUE(s) << s.error();
    EXPECT_FALSE(s->snap_to_grid);
    EXPECT_EQ(s->default_routing, Routing::Manual);
    EXPECT_TRUE(s->templates.empty());
    EXPECT_EQ(s->export_dir, std::nullopt);
}

TEST(ReadSettings, RecordsReadWhole) {
    // The outer record is itself one level: 127 nested arrays inside it reach depth 128, which is
    // still read, and 128 arrays reach 129, which is refused.
    const std::string deep_ok = std::string(127, '[') + std::string(127, ']');
    const std::string deep_bad = std::string(128, '[') + std::string(128, ']');
    const std::string tmpl_head =
        R"("templates":[{"name":"a","description":"","elements":[],"relationships":[)";
    // Puts a template in front of the "show_type_names" key and then repeats that key, so its old
    // value still follows it. An empty rel gives an empty relationships list.
    auto with_relationship = [&](const std::string& rel) {
        return minimal_with(R"("show_type_names")", tmpl_head + rel + R"(]}],"show_type_names")");
    };
    const std::string rel_ok =
        R"({"kind":"Flow","source":0,"target":1,"nesting":false,"routing":"Straight","bendpoints":[]})";
    // Replaces the first match in rel_ok. There is no check here: from must occur in it, or
    // replace throws out_of_range.
    auto rel_with = [&](const std::string& from, const std::string& to) {
        std::string r = rel_ok;
        r.replace(r.find(from), from.size(), to);
        return with_relationship(r);
    };
    // Two cases cut this text at fixed offsets: substr(1) drops the opening brace, and substr(14)
    // drops {"kind":"Goal", which is 1 + 6 + 1 + 6 characters. Keep that beginning as it is, or
    // change the offsets too.
    const std::string elem_ok =
        R"({"kind":"Goal","name":"Doel","rect":{"min":{"x":0,"y":0},"max":{"x":1,"y":1}}})";
    auto with_element = [&](const std::string& e) {
        return minimal_with(R"("show_type_names")",
                            R"("templates":[{"name":"a","description":"","elements":[)" + e +
                                R"(],"relationships":[]}],"show_type_names")");
    };

    // read is the expected outcome, and what names the case in a failure message.
    struct Case {
        const char* what;
        std::string text;
        bool read;
    };
    // One fault anywhere, even deep in a template, refuses the whole record. Unknown fields are
    // skipped but must still be well-formed JSON, while a known field given twice is refused.
    // Names must match the stored spelling exactly, case included, and a relationship's source
    // must be a whole number of zero or more. After the record only blanks may follow.
    const Case cases[] = {
        {"minimal", kMinimal, true},
        {"blanks after the record", kMinimal + " \n\t\r ", true},
        {"text after the record", kMinimal + " x", false},
        {"a second record", kMinimal + kMinimal, false},
        {"byte-order mark", "\xEF\xBB\xBF" + kMinimal, false},
        {"empty text", "", false},
        {"not a record", "[]", false},
        {"missing dock",
         minimal_with(
             R"("dock":{"surfaces":[{"Leaf":{"tabs":["Canvas"],"active":0}}],"focused_surface":null},)", ""),
         false},
        {"missing show_type_names", minimal_with(R"("show_type_names":false,)", ""), false},
        {"missing snap_to_grid", minimal_with(R"("snap_to_grid":false,)", ""), false},
        {"missing default_routing", minimal_with(R"(,"default_routing":"Manual")", ""), false},
        {"snap_to_grid twice",
         minimal_with(R"("snap_to_grid":false)", R"("snap_to_grid":false,"snap_to_grid":true)"), false},
        {"templates twice", minimal_with("{", R"({"templates":[],"templates":[],)"), false},
        {"unknown field", minimal_with("{", R"({"kleur":{"a":[1,2,{"b":null}],"c":"d"},)"), true},
        {"unknown field, not well-formed", minimal_with("{", R"({"kleur":[1,},)"), false},
        {"unknown field, bad literal", minimal_with("{", R"({"kleur":tru,)"), false},
        {"depth 128", minimal_with("{", R"({"diep":)" + deep_ok + ","), true},
        {"depth 129", minimal_with("{", R"({"diep":)" + deep_bad + ","), false},
        {"routing in lower case", minimal_with(R"("Manual")", R"("manual")"), false},
        {"routing in upper case", minimal_with(R"("Manual")", R"("MANUAL")"), false},
        {"routing shown name", minimal_with(R"("Manual")", R"("Handmatig")"), false},
        {"routing as a number", minimal_with(R"("Manual")", "2"), false},
        {"bool as a number", minimal_with(R"("snap_to_grid":false)", R"("snap_to_grid":0)"), false},
        {"a pane by its title", minimal_with(R"(["Canvas"])", R"(["Tekencanvas"])"), false},
        {"a pane in lower case", minimal_with(R"(["Canvas"])", R"(["canvas"])"), false},
        {"a leaf without active", minimal_with(R"(,"active":0)", ""), false},
        {"a surface of another shape", minimal_with(R"({"Leaf":)", R"({"Blad":)"), false},
        {"export_dir none", minimal_with("{", R"({"export_dir":null,)"), true},
        {"export_dir a number", minimal_with("{", R"({"export_dir":3,)"), false},
        {"templates empty", minimal_with("{", R"({"templates":[],)"), true},
        {"template without elements or relationships", with_relationship(""), true},
        {"template missing its description",
         minimal_with("{", R"({"templates":[{"name":"a","elements":[],"relationships":[]}],)"), false},
        {"relationship", with_relationship(rel_ok), true},
        {"relationship kind unknown", rel_with(R"("Flow")", R"("Flows")"), false},
        {"relationship kind in lower case", rel_with(R"("Flow")", R"("flow")"), false},
        {"Access with its kind", rel_with(R"("Flow")", R"({"Access":"Access"})"), true},
        {"Access without its kind", rel_with(R"("Flow")", R"("Access")"), false},
        {"Access with an unknown kind", rel_with(R"("Flow")", R"({"Access":"read"})"), false},
        {"Association with directed", rel_with(R"("Flow")", R"({"Association":{"directed":false}})"), true},
        {"Association without directed", rel_with(R"("Flow")", R"({"Association":{}})"), false},
        {"Association as a plain name", rel_with(R"("Flow")", R"("Association")"), false},
        {"relationship without bendpoints", rel_with(R"(,"bendpoints":[])", ""), false},
        {"relationship without nesting", rel_with(R"("nesting":false,)", ""), false},
        {"negative index", rel_with(R"("source":0)", R"("source":-1)"), false},
        {"fractional index", rel_with(R"("source":0)", R"("source":0.5)"), false},
        {"element", with_element(elem_ok), true},
        {"element with a parent", with_element(R"({"parent":3,)" + elem_ok.substr(1)), true},
        {"element kind unknown", with_element(R"({"kind":"Doel")" + elem_ok.substr(14)), false},
        {"element without rect", with_element(R"({"kind":"Goal","name":"Doel"})"), false},
        {"rect without a corner", with_element(R"({"kind":"Goal","name":"D","rect":{"min":{"x":0,"y":0}}})"),
         false},
        {"corner without y",
         with_element(R"({"kind":"Goal","name":"D","rect":{"min":{"x":0},"max":{"x":1,"y":1}}})"), false},
    };
    for (const Case& c : cases) {
        auto s = read_settings_stored(c.text);
        // The reader's error is added only when reading failed, so an unexpected refusal shows its
        // reason.
        EXPECT_EQ(s.ok(), c.read) << c.what << (s.ok() ? std::string() : ": " + s.error());
    }
}

// Every element kind and relationship kind, corner cases of 32-bit floats, a floating window.
Settings rich_settings() {
    Settings s;
    s.dock = default_dock_layout();
    s.dock.surfaces.push_back(DockSurface{DockNode::leaf(Pane::Relations)});
    s.dock.surfaces.push_back(DockSurface{});
    s.dock.focused_surface = 1;
    s.show_type_names = true;
    s.snap_to_grid = false;
    s.default_routing = Routing::Manual;
    // The quotes, line break, backslash and control character must be escaped in the text, and é
    // takes two bytes. The space after \x01 is needed: without it the e would be taken as a third
    // hex digit.
    Template t = Template::make("Alles \"quoted\"\n", "tekst met \\ en \x01 en é");
    for (ElementType kind : all_values<ElementType>()) {
        // The element's own position, from which its values are derived. Positions 0, 3, 6 and so
        // on get no parent and the others point to the one before: 1 to 0, 2 to 1, 4 to 3. The
        // rectangle mixes inexact fractions, a negative zero, a tiny value and one close to the
        // largest float.
        std::uint64_t i = t.elements.size();
        t.elements.push_back(TemplateElement{kind, std::string(variant_name(kind)),
                                             Rect{{0.1f * i, -0.0f}, {1e-7f, 3.4e38f}},
                                             i % 3 ? std::optional<std::uint64_t>(i - 1) : std::nullopt});
    }
    std::vector<RelationshipType> kinds;
    // The plain kinds come first, followed by one entry for each access kind and a directed
    // association, since those two carry data besides the kind.
    for (RelationshipKind k : all_values<RelationshipKind>()) kinds.emplace_back(k);
    for (AccessKind a : all_values<AccessKind>()) kinds.push_back(RelationshipType::make_access(a));
    kinds.push_back(RelationshipType::make_association(true));
    // Targets count down from UINT64_MAX, far above 2^53, so they would not survive a detour
    // through double. The cast runs through routing values 0, 1 and 2. A float cannot hold
    // 16777217, which is 2^24 + 1, so that literal is already rounded before it is written.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        t.relationships.push_back(TemplateRelationship{kinds[i],
                                                       i,
                                                       UINT64_MAX - i,
                                                       i % 2 == 0,
                                                       static_cast<Routing>(i % 3),
                                                       {{1.5f, -2.0f}, {16777217.0f, 1e-30f}}});
    // The empty template goes first, which puts the rich one at index 1, where the sign check
    // below looks for it.
    s.templates = {Template::make("Leeg", ""), t};
    s.export_dir = std::filesystem::path("/home/anna/Afbeeldingen é");
    return s;
}

TEST(WriteSettings, ReadingTheWrittenTextGivesAnEqualRecord) {
    // Two extremes: a record with no templates and no export folder, and the rich one.
    for (const Settings& s :
         {Settings{default_dock_layout(), false, true, Routing::Straight, {}, {}}, rich_settings()}) {
        std::string text = write_settings_stored(s);
        auto back = read_settings_stored(text);
        ASSERT_TRUE(back) << back.error() << "\n" << text;
        EXPECT_EQ(*back, s);
        // Writing the result again must give the same text byte for byte. This also covers values
        // that compare equal but are written differently, such as 0 and -0.
        EXPECT_EQ(write_settings_stored(*back), text);
    }
    auto back = read_settings_stored(write_settings_stored(rich_settings()));
    ASSERT_TRUE(back);
    // -0.0f == 0.0f holds, so an equality check on the number cannot show a lost sign; the sign
    // bit has to be asked for.
    EXPECT_TRUE(std::signbit(back->templates[1].elements[0].rect.min.y));  // -0 keeps its sign
}

TEST(WriteSettings, WritesEveryFieldInDeclaredOrderNoneAsNull) {
    Settings s{default_dock_layout(), false, true, Routing::Straight, {Template::make("a", "b")}, {}};
    s.templates[0].elements.push_back(TemplateElement{ElementType::Goal, "d", Rect{}, std::nullopt});
    std::string text = write_settings_stored(s);
    // Each key must be found beyond the previous one. Starting at 0 works for the first key too,
    // as the opening brace stands before it.
    std::size_t last = 0;
    for (const char* key : {"\"dock\":", "\"show_type_names\":", "\"snap_to_grid\":", "\"default_routing\":",
                            "\"templates\":", "\"export_dir\":null"}) {
        std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    // The same rule one level down: a missing parent and a missing focus are written as null, not
    // left out.
    EXPECT_NE(text.find("\"parent\":null"), std::string::npos);
    EXPECT_NE(text.find("\"focused_surface\":null"), std::string::npos);
}

// A folder name that is not UTF-8 cannot be stored as text: it is left out, and everything else
// is still stored.
TEST(WriteSettings, AnExportFolderThatIsNotUtf8IsLeftOut) {
    // Four ways to break UTF-8: a byte that never occurs in it, a lead byte without its
    // continuation, an overlong form of a slash, and an encoded surrogate.
    for (std::string bad : {"/home/anna/\xff", "/tmp/\xc3", "/tmp/\xc0\xaf", "/tmp/\xed\xa0\x80"}) {
        Settings s = rich_settings();
        s.export_dir = std::filesystem::path(bad);
        auto back = read_settings_stored(write_settings_stored(s));
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back->export_dir, std::nullopt);
        // Puts back the one field that may differ, so a single comparison proves that all the
        // others survived.
        back->export_dir = s.export_dir;
        EXPECT_EQ(*back, s);
    }
}

}  // namespace
}  // namespace morvandel
