/*
 * Turns the settings into JSON text and back, and words the messages for trouble with the store.
 * Writing walks the structs by hand and emits each field through one `JsonWriter`; reading is
 * driven by tables that pair a field name with a function storing the value in the struct. The two
 * halves must agree on names and shapes: a field renamed or added on one side needs the same
 * change on the other. An error from a nested value is passed up through each reader, so one bad
 * value refuses the whole record.
 */
#include "app/settings.hpp"

#include <array>

#include "core/file/json_decode.hpp"
#include "core/file/json_value.hpp"
#include "core/file/json_writer.hpp"
#include "core/file/relationship_codec.hpp"
#include "core/file/view_codec.hpp"

namespace morvandel {
namespace {

// ---- writing

bool is_valid_utf8(std::string_view s) {
    // Each round takes one whole sequence: `n` is the number of continuation bytes after the lead
    // and `cp` gathers the code point. For C3 A9, `n` is 1 and `cp` starts as 3; the second byte
    // adds its low six bits, 0x29, giving (3 << 6) | 0x29 = 0xE9.
    std::size_t i = 0;
    while (i < s.size()) {
        // Where `char` is signed, a byte from 0x80 up would be negative and pass for ASCII in the
        // test below.
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // C0 and C1 are left out because they could only encode values below 0x80, so two-byte
            // forms need no overlong test later on.
            n = 1, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            // F4 can still lead to values up to 0x13FFFF, which is why the upper limit is tested
            // again once `cp` is complete.
            n = 3, cp = c & 0x07;
        } else {
            // A continuation byte without a lead, C0, C1, or F5 and up.
            return false;
        }
        // The bytes left include the lead, so there must be more than `n`. A text ending in a lone
        // C3 has 1 left with `n` 1 and is refused before `s[i + k]` could read past the end.
        if (s.size() - i <= n) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF) ||
            cp > 0x10FFFF)
            return false;
        i += n + 1;
    }
    return true;
}

// Writes a node as an object with a single key naming its variant, such as
// {"Leaf":{"tabs":[...],"active":0}}, the shape `read_dock_node` expects. A split calls this
// function again for its two children, so the whole tree under a surface ends up nested in one
// value.
void write_dock_node(JsonWriter& w, const DockNode& node) {
    w.begin_object();
    if (node.is_leaf()) {
        w.key("Leaf");
        w.begin_object();
        w.key("tabs");
        w.begin_array();
        for (Pane p : node.tabs) write_enum_json(w, p);
        w.end_array();
        w.key("active");
        w.uint_value(node.active);
        w.end_object();
    } else {
        w.key("Split");
        w.begin_object();
        w.key("direction");
        write_enum_json(w, node.direction);
        w.key("fraction");
        w.f32_value(node.fraction);
        w.key("first");
        write_dock_node(w, node.children[0]);
        w.key("second");
        write_dock_node(w, node.children[1]);
        w.end_object();
    }
    w.end_object();
}

// A surface without a root is written as null instead of being skipped, so the surfaces after it
// keep their positions in the list when read back.
void write_dock(JsonWriter& w, const DockLayout& dock) {
    w.begin_object();
    w.key("surfaces");
    w.begin_array();
    for (const DockSurface& s : dock.surfaces) {
        if (s.root)
            write_dock_node(w, *s.root);
        else
            w.null_value();
    }
    w.end_array();
    w.key("focused_surface");
    if (dock.focused_surface)
        w.uint_value(*dock.focused_surface);
    else
        w.null_value();
    w.end_object();
}

// Elements and relationships are written in list order, and fields without a value are still
// written: an element without a parent gets "parent": null. The reader would also accept that
// field's absence.
void write_template(JsonWriter& w, const Template& t) {
    w.begin_object();
    write_string_field(w, "name", t.name);
    write_string_field(w, "description", t.description);
    w.key("elements");
    w.begin_array();
    for (const TemplateElement& e : t.elements) {
        w.begin_object();
        w.key("kind");
        write_enum_json(w, e.kind);
        write_string_field(w, "name", e.name);
        w.key("rect");
        write_rect_json(w, e.rect);
        w.key("parent");
        if (e.parent)
            w.uint_value(*e.parent);
        else
            w.null_value();
        w.end_object();
    }
    w.end_array();
    w.key("relationships");
    w.begin_array();
    for (const TemplateRelationship& r : t.relationships) {
        w.begin_object();
        w.key("kind");
        write_relationship_type_json(w, r.kind);
        w.key("source");
        w.uint_value(r.source);
        w.key("target");
        w.uint_value(r.target);
        write_bool_field(w, "nesting", r.nesting);
        w.key("routing");
        write_enum_json(w, r.routing);
        w.key("bendpoints");
        w.begin_array();
        for (const Point& p : r.bendpoints) write_point_json(w, p);
        w.end_array();
        w.end_object();
    }
    w.end_array();
    w.end_object();
}

// ---- reading

Result<std::uint64_t> read_u64_json(JsonValue v) {
    if (!v.is_u64()) return invalid_type(v, "u64");
    return v.as_u64();
}

// There are two layers here: null is a success holding an empty optional, while a value of the
// wrong type is an error. Callers must test the result before they look at the optional.
Result<std::optional<std::uint64_t>> read_optional_u64_json(JsonValue v) {
    if (v.is_null()) return std::optional<std::uint64_t>{};
    auto n = read_u64_json(v);
    if (!n) return Error{n.error()};
    return std::optional<std::uint64_t>(*n);
}

Result<std::size_t> read_index_json(JsonValue v) {
    auto n = read_u64_json(v);
    if (!n) return Error{n.error()};
    return static_cast<std::size_t>(*n);
}

// Declared early because reading is mutually recursive: the split table below calls it for both
// children, and its own body needs that table.
Result<DockNode> read_dock_node(JsonValue v);

// Holds the four fields of a split while they are read in whatever order they come, since
// `DockNode::split` wants them together. The defaults never reach a node, as all four fields are
// required.
struct SplitValue {
    SplitDirection direction = SplitDirection::Horizontal;
    float fraction = 0.5f;
    DockNode first;
    DockNode second;
};

// Each entry gives the field's name, whether it must be present, and how to store it. `store`
// takes the target and the reader's result, so a reader's error becomes the field's error.
const std::array<FieldRule<DockNode>, 2> kLeafFields = {{
    {"tabs", true,
     [](JsonValue v, DockNode& n) { return store(n.tabs, read_list_json<Pane>(v, read_enum_json<Pane>)); }},
    {"active", true, [](JsonValue v, DockNode& n) { return store(n.active, read_index_json(v)); }},
}};
// The number equals the count of entries marked true, here and in the other rules of this file;
// keep the two in step when a field is added or its flag changes.
const RecordRules<DockNode> kLeafRules{"struct variant", "struct variant DockNode::Leaf", 2, kLeafFields};

const std::array<FieldRule<SplitValue>, 4> kSplitFields = {{
    {"direction", true,
     [](JsonValue v, SplitValue& s) { return store(s.direction, read_enum_json<SplitDirection>(v)); }},
    {"fraction", true, [](JsonValue v, SplitValue& s) { return store(s.fraction, read_f32_json(v)); }},
    {"first", true, [](JsonValue v, SplitValue& s) { return store(s.first, read_dock_node(v)); }},
    {"second", true, [](JsonValue v, SplitValue& s) { return store(s.second, read_dock_node(v)); }},
}};
const RecordRules<SplitValue> kSplitRules{"struct variant", "struct variant DockNode::Split", 4,
                                          kSplitFields};

// The order matters: `read_dock_node` takes position 0 as the leaf and the other as the split.
constexpr std::array<std::string_view, 2> kDockNodeVariants{"Leaf", "Split"};

// Finds the variant name first, then reads the value under it with the rules for that variant. A
// leaf's rules fill a `DockNode` directly; a split goes through `SplitValue`, whose children have
// already been read by this same function when the node is put together.
Result<DockNode> read_dock_node(JsonValue v) {
    auto shape = read_variant_shape(v);
    if (!shape) return Error{shape.error()};
    auto pos = variant_position(shape->name, kDockNodeVariants);
    if (!pos) return Error{pos.error()};
    // A bare variant name, with no record under it, ends here.
    if (!shape->value) return Error{"invalid type: unit variant, expected struct variant"};
    if (*pos == 0) return read_record(*shape->value, kLeafRules);
    auto split = read_record(*shape->value, kSplitRules);
    if (!split) return Error{split.error()};
    return DockNode::split(split->direction, split->fraction, std::move(split->first),
                           std::move(split->second));
}

// The counterpart of the null in `write_dock`: it gives a surface without a root and is not an
// error.
Result<DockSurface> read_dock_surface(JsonValue v) {
    if (v.is_null()) return DockSurface{};
    auto node = read_dock_node(v);
    if (!node) return Error{node.error()};
    return DockSurface{std::move(*node)};
}

const std::array<FieldRule<DockLayout>, 2> kDockFields = {{
    {"surfaces", true,
     [](JsonValue v, DockLayout& d) {
         return store(d.surfaces, read_list_json<DockSurface>(v, read_dock_surface));
     }},
    {"focused_surface", false,
     [](JsonValue v, DockLayout& d) {
         // Done by hand because the number is read as 64 bits while the field holds a
         // `std::size_t`, so the optional has to be rebuilt. Both returns spell out
         // `Result<void>`, as a lambda without a declared return type needs them to be the same
         // type.
         auto n = read_optional_u64_json(v);
         if (!n) return Result<void>(Error{n.error()});
         d.focused_surface =
             n->has_value() ? std::optional<std::size_t>(static_cast<std::size_t>(**n)) : std::nullopt;
         return Result<void>();
     }},
}};
// One required field out of two: a dock without "focused_surface" is accepted.
const RecordRules<DockLayout> kDockRules{"struct DockLayout", "struct DockLayout", 1, kDockFields};

const std::array<FieldRule<TemplateElement>, 4> kElementFields = {{
    {"kind", true,
     [](JsonValue v, TemplateElement& e) { return store(e.kind, read_enum_json<ElementType>(v)); }},
    {"name", true, [](JsonValue v, TemplateElement& e) { return store(e.name, read_string_json(v)); }},
    {"rect", true, [](JsonValue v, TemplateElement& e) { return store(e.rect, read_rect(v)); }},
    {"parent", false,
     [](JsonValue v, TemplateElement& e) { return store(e.parent, read_optional_u64_json(v)); }},
}};
// Three of the four, because "parent" may be left out.
const RecordRules<TemplateElement> kElementRules{"struct TemplateElement", "struct TemplateElement", 3,
                                                 kElementFields};

const std::array<FieldRule<TemplateRelationship>, 6> kRelationshipFields = {{
    {"kind", true,
     [](JsonValue v, TemplateRelationship& r) { return store(r.kind, read_relationship_type(v)); }},
    {"source", true, [](JsonValue v, TemplateRelationship& r) { return store(r.source, read_u64_json(v)); }},
    {"target", true, [](JsonValue v, TemplateRelationship& r) { return store(r.target, read_u64_json(v)); }},
    {"nesting", true,
     [](JsonValue v, TemplateRelationship& r) { return store(r.nesting, read_bool_json(v)); }},
    {"routing", true,
     [](JsonValue v, TemplateRelationship& r) { return store(r.routing, read_enum_json<Routing>(v)); }},
    {"bendpoints", true,
     [](JsonValue v, TemplateRelationship& r) { return store(r.bendpoints, read_bendpoint_list(v)); }},
}};
const RecordRules<TemplateRelationship> kRelationshipRules{
    "struct TemplateRelationship", "struct TemplateRelationship", 6, kRelationshipFields};

// These wrappers give `read_list_json` a function that takes just the value, with the rules
// already chosen.
Result<TemplateElement> read_template_element(JsonValue v) { return read_record(v, kElementRules); }
Result<TemplateRelationship> read_template_relationship(JsonValue v) {
    return read_record(v, kRelationshipRules);
}

const std::array<FieldRule<Template>, 4> kTemplateFields = {{
    {"name", true, [](JsonValue v, Template& t) { return store(t.name, read_string_json(v)); }},
    {"description", true, [](JsonValue v, Template& t) { return store(t.description, read_string_json(v)); }},
    {"elements", true,
     [](JsonValue v, Template& t) {
         return store(t.elements, read_list_json<TemplateElement>(v, read_template_element));
     }},
    {"relationships", true,
     [](JsonValue v, Template& t) {
         return store(t.relationships, read_list_json<TemplateRelationship>(v, read_template_relationship));
     }},
}};
const RecordRules<Template> kTemplateRules{"struct Template", "struct Template", 4, kTemplateFields};

Result<Template> read_template(JsonValue v) { return read_record(v, kTemplateRules); }

// The text is taken as the path's bytes without a check that the folder exists. Null means no
// folder, as the writer puts it.
Result<std::optional<std::filesystem::path>> read_export_dir(JsonValue v) {
    if (v.is_null()) return std::optional<std::filesystem::path>{};
    auto text = read_string_json(v);
    if (!text) return Error{text.error()};
    return std::optional<std::filesystem::path>(std::filesystem::path(std::move(*text)));
}

// A field added later should be marked false if records written before it must still be readable;
// marked true, its absence refuses such a record as a whole.
const std::array<FieldRule<Settings>, 6> kSettingsFields = {{
    {"dock", true, [](JsonValue v, Settings& s) { return store(s.dock, read_record(v, kDockRules)); }},
    {"show_type_names", true,
     [](JsonValue v, Settings& s) { return store(s.show_type_names, read_bool_json(v)); }},
    {"snap_to_grid", true, [](JsonValue v, Settings& s) { return store(s.snap_to_grid, read_bool_json(v)); }},
    {"default_routing", true,
     [](JsonValue v, Settings& s) { return store(s.default_routing, read_enum_json<Routing>(v)); }},
    {"templates", false,
     [](JsonValue v, Settings& s) { return store(s.templates, read_list_json<Template>(v, read_template)); }},
    {"export_dir", false, [](JsonValue v, Settings& s) { return store(s.export_dir, read_export_dir(v)); }},
}};
const RecordRules<Settings> kSettingsRules{"struct Settings", "struct Settings", 4, kSettingsFields};

}  // namespace

Result<Settings> read_settings_stored(std::string_view text) {
    JsonParser parser;
    auto root = parser.parse(text);
    if (!root) return Error{root.error()};
    // Fields that are absent keep these values: no templates, no export folder.
    return read_record(*root, kSettingsRules, Settings{});
}

// The templates and the export folder are written even when there are none, as an empty list and
// as null, although the reader could do without them.
std::string write_settings_stored(const Settings& settings) {
    JsonWriter w;
    w.begin_object();
    w.key("dock");
    write_dock(w, settings.dock);
    write_bool_field(w, "show_type_names", settings.show_type_names);
    write_bool_field(w, "snap_to_grid", settings.snap_to_grid);
    w.key("default_routing");
    write_enum_json(w, settings.default_routing);
    w.key("templates");
    w.begin_array();
    for (const Template& t : settings.templates) write_template(w, t);
    w.end_array();
    // A path that is not valid UTF-8 comes back as no folder, so such settings do not compare
    // equal to what is read from their own text. The test relies on paths whose native characters
    // are `char`, as on POSIX systems.
    w.key("export_dir");
    if (settings.export_dir && is_valid_utf8(settings.export_dir->native()))
        w.string_value(settings.export_dir->native());
    else
        w.null_value();
    w.end_object();
    return std::move(w).take();
}

std::string settings_not_kept_text(std::string_view folder) {
    return "De instellingen in " + std::string(folder) +
           " zijn onleesbaar en konden niet opzij worden gezet: in deze sessie worden geen instellingen bewaard.";
}

// Only the text for `NotWritten` uses `trouble.detail`; the other kinds are fully told by their
// sentence and the folder.
std::string store_trouble_text(const StoreTrouble& trouble) {
    const std::string& folder = trouble.folder;
    // There is no default case: `NotWritten` breaks out to the general text at the end, and a kind
    // added without a case of its own would get that text too.
    switch (trouble.kind) {
        case StoreTrouble::Kind::SettingsNotKept:
            return settings_not_kept_text(folder);
        case StoreTrouble::Kind::WindowMemoryNotKept:
            return "Het venstergeheugen (imgui.ini) in " + folder +
                   " is onleesbaar of te groot en kon niet opzij worden gezet: in deze sessie wordt het niet bewaard.";
        case StoreTrouble::Kind::WindowMemorySetAside:
            return "Het venstergeheugen (imgui.ini) in " + folder +
                   " was te groot en is opzij gezet: de vensters beginnen op hun standaardplaats.";
        case StoreTrouble::Kind::NotWritten:
            break;
    }
    return "De instellingen konden niet worden bewaard in " + folder + ": " + trouble.detail;
}

}  // namespace morvandel
