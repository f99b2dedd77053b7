/*
 * Writes each part of a model as one JSON object on its own line and reads such a line back into a
 * `Line` record. A line writer opens an object, puts the "type" tag and the fields in it, closes
 * it and ends the line; the header line alone has no tag and is read by `read_header`. On reading,
 * `read_line` finds the tag, picks the rule table of that kind and lets `read_line_record` fill a
 * fresh record from it. Rectangles pass through `LineRect`, which holds whole numbers, so a
 * written rectangle may read back slightly moved or resized.
 */
#include "core/file/model_file_lines.hpp"

#include <cmath>

#include "core/file/element_codec.hpp"
#include "core/file/id_text.hpp"
#include "core/file/json_decode.hpp"
#include "core/file/model_file_format.hpp"
#include "core/file/relationship_codec.hpp"
#include "core/file/snapshot.hpp"
#include "core/file/view_codec.hpp"
#include "core/text/convert.hpp"

namespace morvandel {

namespace {

// The grid step for positions and bend points. Widths and heights do not use it; they are only
// rounded to whole units.
constexpr float kGrid = 20.0f;

// The tag is looked up by the number of the kind, so `kLineTags` must keep the order of
// `LineKind`. `read_line_tag` relies on the same order in the other direction.
void write_tag(JsonWriter& w, LineKind kind) {
    write_string_field(w, "type", kLineTags[static_cast<std::size_t>(kind)]);
}

void write_int_field(JsonWriter& w, std::string_view key, std::int32_t v) {
    w.key(key);
    w.int_value(v);
}

// The four keys must match those in `line_rect_fields`, which requires all of them on reading.
void write_line_rect_fields(JsonWriter& w, const Rect& rect) {
    const LineRect r = LineRect::from_rect(rect);
    write_int_field(w, "x", r.x);
    write_int_field(w, "y", r.y);
    write_int_field(w, "width", r.width);
    write_int_field(w, "height", r.height);
}

// ---- reading

template <class R>
constexpr std::array<FieldRule<R>, 4> line_rect_fields() {
    // One set of rules for every record type with a `rect` of whole numbers. The lambdas capture
    // nothing, so the array can be built at compile time for each type.
    return {{
        {"x", true, [](JsonValue v, R& l) { return store(l.rect.x, read_i32_json(v)); }},
        {"y", true, [](JsonValue v, R& l) { return store(l.rect.y, read_i32_json(v)); }},
        {"width", true, [](JsonValue v, R& l) { return store(l.rect.width, read_i32_json(v)); }},
        {"height", true, [](JsonValue v, R& l) { return store(l.rect.height, read_i32_json(v)); }},
    }};
}

// Views, elements, relationships and the references to them all use this prefix, so an id read on
// one line equals the same id read on another. Only the folder of a view takes a different prefix,
// that of folder lines.
Result<Id> read_model_id(JsonValue v) { return read_lenient_id(v, kIdPrefixModel); }
Result<std::optional<Id>> read_optional_model_id(JsonValue v) {
    return read_optional_lenient_id(v, kIdPrefixModel);
}

// Reads a list such as [[20,40],[60,40]] into two pairs. The first bad point ends the reading with
// its error, and an empty list gives an empty vector. The numbers are kept as they stand, without
// snapping.
Result<std::vector<std::array<std::int32_t, 2>>> read_line_bendpoints(JsonValue v) {
    if (!v.is_array()) return invalid_type(v, "a sequence");
    std::vector<std::array<std::int32_t, 2>> out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        JsonValue p = v.item(i);
        // The kind is tested before the size, because `size()` treats whatever is not an array as
        // an object and may not be asked of a number or a string.
        if (!p.is_array()) return invalid_type(p, "a tuple of size 2");
        if (p.size() != 2) return invalid_length(p.size(), "a tuple of size 2");
        std::array<std::int32_t, 2> xy{};
        for (std::size_t k = 0; k < 2; ++k)
            if (auto r = store(xy[k], read_i32_json(p.item(k))); !r) return Error{r.error()};
        out.push_back(xy);
    }
    return out;
}

const std::array<FieldRule<Header>, 2> kHeaderFields = {{
    {"format", true, [](JsonValue v, Header& h) { return store(h.format, read_string_json(v)); }},
    {"version", true, [](JsonValue v, Header& h) { return store(h.version, read_u32_json(v)); }},
}};
const RecordRules<Header> kHeaderRules{"struct Header", "struct Header", 2, kHeaderFields, true, true};

const std::array<FieldRule<ModelLine>, 1> kModelLineFields = {{
    {"name", true, [](JsonValue v, ModelLine& m) { return store(m.name, read_string_json(v)); }},
}};
const RecordRules<ModelLine> kModelLineRules{"struct variant Line::Model", "struct variant Line::Model", 1,
                                             kModelLineFields};

const std::array<FieldRule<ViewLine>, 4> kViewLineFields = {{
    {"id", true, [](JsonValue v, ViewLine& l) { return store(l.id, read_model_id(v)); }},
    {"name", true, [](JsonValue v, ViewLine& l) { return store(l.name, read_string_json(v)); }},
    // A folder given as a number derives its id as folder lines derive theirs, so the two
    // meet.
    {"folder", false,
     [](JsonValue v, ViewLine& l) { return store(l.folder, read_optional_lenient_id(v, kIdPrefixMap)); }},
    {"notation", true, [](JsonValue v, ViewLine& l) { return store(l.notation, read_notation(v)); }},
}};
const RecordRules<ViewLine> kViewLineRules{"struct ViewLine", "struct ViewLine", 4, kViewLineFields};

// Built at compile time, so it is ready before the table below copies its entries at start-up. The
// entries are copied one by one because an array cannot be spliced into another array's
// initialiser.
constexpr auto kNodeRectFields = line_rect_fields<NodeLine>();
const std::array<FieldRule<NodeLine>, 10> kNodeLineFields = {{
    {"view", true, [](JsonValue v, NodeLine& l) { return store(l.view, read_model_id(v)); }},
    {"element", true, [](JsonValue v, NodeLine& l) { return store(l.element, read_model_id(v)); }},
    kNodeRectFields[0],
    kNodeRectFields[1],
    kNodeRectFields[2],
    kNodeRectFields[3],
    {"parent", false, [](JsonValue v, NodeLine& l) { return store(l.parent, read_optional_model_id(v)); }},
    {"nesting", false, [](JsonValue v, NodeLine& l) { return store(l.nesting, read_optional_model_id(v)); }},
    {"bpmn", false, [](JsonValue v, NodeLine& l) { return store(l.bpmn, read_optional_bpmn_kind(v)); }},
    {"dmn", false, [](JsonValue v, NodeLine& l) { return store(l.dmn, read_optional_dmn_kind(v)); }},
}};
const RecordRules<NodeLine> kNodeLineRules{
    "struct NodeLine", "struct NodeLine", 6, kNodeLineFields, false, false};

// "bendpoints" is optional because `write_connection_line` leaves it out for a connection without
// bend points.
const std::array<FieldRule<ConnectionLine>, 4> kConnectionLineFields = {{
    {"view", true, [](JsonValue v, ConnectionLine& l) { return store(l.view, read_model_id(v)); }},
    {"relationship", true,
     [](JsonValue v, ConnectionLine& l) { return store(l.relationship, read_model_id(v)); }},
    {"routing", true, [](JsonValue v, ConnectionLine& l) { return store(l.routing, read_routing(v)); }},
    {"bendpoints", false,
     [](JsonValue v, ConnectionLine& l) { return store(l.bendpoints, read_line_bendpoints(v)); }},
}};
const RecordRules<ConnectionLine> kConnectionLineRules{"struct ConnectionLine", "struct ConnectionLine", 3,
                                                       kConnectionLineFields};

constexpr auto kViewRefRectFields = line_rect_fields<ViewRefLine>();
// "view" is the view the reference stands in; "target" is the view it refers to, written from
// `ref.view`.
const std::array<FieldRule<ViewRefLine>, 6> kViewRefLineFields = {{
    {"view", true, [](JsonValue v, ViewRefLine& l) { return store(l.view, read_model_id(v)); }},
    {"target", true, [](JsonValue v, ViewRefLine& l) { return store(l.target, read_model_id(v)); }},
    kViewRefRectFields[0],
    kViewRefRectFields[1],
    kViewRefRectFields[2],
    kViewRefRectFields[3],
}};
const RecordRules<ViewRefLine> kViewRefLineRules{
    "struct ViewRefLine", "struct ViewRefLine", 6, kViewRefLineFields, false, false};

constexpr auto kNoteRectFields = line_rect_fields<NoteLine>();
const std::array<FieldRule<NoteLine>, 6> kNoteLineFields = {{
    {"view", true, [](JsonValue v, NoteLine& l) { return store(l.view, read_model_id(v)); }},
    kNoteRectFields[0],
    kNoteRectFields[1],
    kNoteRectFields[2],
    kNoteRectFields[3],
    {"text", true, [](JsonValue v, NoteLine& l) { return store(l.text, read_string_json(v)); }},
}};
const RecordRules<NoteLine> kNoteLineRules{
    "struct NoteLine", "struct NoteLine", 6, kNoteLineFields, false, false};

// The record of a line: from the whole object (its "type" member is skipped like any key the
// record does not name), or from the array's values after the tag.
template <class R>
Result<Line> read_line_record(JsonValue v, const RecordRules<R>& rules) {
    // Value-initialised, so an optional field missing from the line keeps its empty default.
    R record{};
    // An array is decoded from item 1, as item 0 is the tag; `read_line` has already refused an
    // empty array. An array for a record that does not allow that form falls through to the type
    // error.
    Result<void> r = v.is_object()       ? decode_record(v, rules, record)
                     : rules.allow_array ? decode_record_items(v, 1, rules, record)
                                         : Result<void>(invalid_type(v, rules.expecting));
    if (!r) return Error{r.error()};
    return Line(std::move(record));
}

}  // namespace

// Snapping comes before the conversion, so the fraction still counts. A plain cast of a float
// outside the 32-bit range would be undefined, hence the saturating one.
std::int32_t snap_line_coordinate(float v) { return saturating_cast<std::int32_t>(snap_to(v, kGrid)); }

// The size is taken from the unsnapped corners, so snapping moves the rectangle without stretching
// it: x from 13 to 133.4 gives width 120 wherever the left edge lands. Halves round away from
// zero, and a rectangle whose max lies below its min keeps a negative size.
LineRect LineRect::from_rect(const Rect& r) {
    return LineRect{snap_line_coordinate(r.min.x), snap_line_coordinate(r.min.y),
                    saturating_cast<std::int32_t>(std::round(r.max.x - r.min.x)),
                    saturating_cast<std::int32_t>(std::round(r.max.y - r.min.y))};
}

// Each number becomes a float before the addition, since x + width could overflow as 32-bit
// integers. Nothing is snapped here, so a position off the grid in the file stays off it. Floats
// hold whole numbers exactly up to 16777216; larger ones may be rounded.
Rect LineRect::to_rect() const {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    return Rect{{fx, fy}, {fx + static_cast<float>(width), fy + static_cast<float>(height)}};
}

// This line carries no "type", so `read_line` would refuse it with a missing field.
void write_header_line(JsonWriter& w) {
    w.begin_object();
    write_string_field(w, "format", FORMAT_NAME);
    w.key("version");
    w.uint_value(FORMAT_VERSION);
    w.end_object();
    // `end_object` leaves the writer expecting a comma. Without this call the next line would join
    // this one and begin with that comma.
    w.line_break();
}

void write_model_line(JsonWriter& w, const std::string& name) {
    w.begin_object();
    write_tag(w, LineKind::Model);
    write_string_field(w, "name", name);
    w.end_object();
    w.line_break();
}

// `write_folder_json` writes the complete object, so the tag has to come from there. The same
// holds for element lines.
void write_folder_line(JsonWriter& w, const Folder& folder) {
    write_folder_json(w, folder);
    w.line_break();
}

void write_view_line(JsonWriter& w, const Diagram& view) {
    w.begin_object();
    write_tag(w, LineKind::View);
    write_id_field(w, "id", view.id);
    write_string_field(w, "name", view.name);
    if (view.folder) write_id_field(w, "folder", *view.folder);
    w.key("notation");
    write_notation_json(w, view.notation);
    w.end_object();
    w.line_break();
}

void write_element_line(JsonWriter& w, const Element& element) {
    write_element_json(w, element);
    w.line_break();
}

// Here the codec adds only members, so the object and its tag are written around it.
void write_relationship_line(JsonWriter& w, const Relationship& relationship) {
    w.begin_object();
    write_tag(w, LineKind::Relationship);
    write_relationship_fields(w, relationship);
    w.end_object();
    w.line_break();
}

void write_node_line(JsonWriter& w, const Id& view, const Node& node) {
    w.begin_object();
    write_tag(w, LineKind::Node);
    write_id_field(w, "view", view);
    write_id_field(w, "element", node.element);
    write_line_rect_fields(w, node.rect);
    // An unset parent or nesting is left out, not written as null.
    if (node.parent) write_id_field(w, "parent", *node.parent);
    if (node.nesting) write_id_field(w, "nesting", *node.nesting);
    write_node_kind_fields(w, node);
    w.end_object();
    w.line_break();
}

// Writes one member into an object the caller has open, and does not end the line. For an empty
// list it would write "bendpoints":[].
void write_bendpoints_field(JsonWriter& w, const std::vector<Point>& bendpoints) {
    w.key("bendpoints");
    w.begin_array();
    for (const Point& p : bendpoints) {
        w.begin_array();
        w.int_value(snap_line_coordinate(p.x));
        w.int_value(snap_line_coordinate(p.y));
        w.end_array();
    }
    w.end_array();
}

void write_connection_line(JsonWriter& w, const Id& view, const Connection& connection) {
    w.begin_object();
    write_tag(w, LineKind::Connection);
    write_id_field(w, "view", view);
    write_id_field(w, "relationship", connection.relationship);
    w.key("routing");
    write_routing_json(w, connection.routing);
    if (!connection.bendpoints.empty()) write_bendpoints_field(w, connection.bendpoints);
    w.end_object();
    w.line_break();
}

void write_view_ref_line(JsonWriter& w, const Id& view, const ViewRef& ref) {
    w.begin_object();
    write_tag(w, LineKind::ViewRef);
    write_id_field(w, "view", view);
    write_id_field(w, "target", ref.view);
    write_line_rect_fields(w, ref.rect);
    w.end_object();
    w.line_break();
}

void write_note_line(JsonWriter& w, const Id& view, const Note& note) {
    w.begin_object();
    write_tag(w, LineKind::Note);
    write_id_field(w, "view", view);
    write_line_rect_fields(w, note.rect);
    write_string_field(w, "text", note.text);
    w.end_object();
    w.line_break();
}

// Checks only the shape of the header. Comparing the format name and the version with the expected
// ones is left to the caller.
Result<Header> read_header(JsonValue v) { return read_record(v, kHeaderRules); }

Result<LineKind> read_line_tag(JsonValue v) {
    if (!v.is_string()) return invalid_type(v, "variant identifier");
    auto pos = variant_position(v.as_string(), kLineTags);
    if (!pos) return Error{pos.error()};
    return static_cast<LineKind>(*pos);
}

Result<Line> read_line(JsonValue v) {
    std::optional<JsonValue> tag;
    if (v.is_object()) {
        // The tag may stand anywhere among the members. The loop runs on after finding it, so that
        // a second "type" is refused instead of one of the two winning silently.
        for (std::size_t i = 0; i < v.size(); ++i) {
            JsonValue::Member m = v.member(i);
            if (m.key != "type") continue;
            if (tag) return duplicate_field("type");
            tag = m.value;
        }
        if (!tag) return missing_field("type");
    } else if (v.is_array()) {
        // Item 0 exists only in an array that is not empty, so this check must come first.
        if (v.size() == 0) return invalid_length(0, "internally tagged enum Line");
        tag = v.item(0);
    } else {
        return invalid_type(v, "internally tagged enum Line");
    }
    // An unknown tag is reported before any field of the record is looked at.
    auto kind = read_line_tag(*tag);
    if (!kind) return Error{kind.error()};
    // There is no default case, so a compiler can warn when a new `LineKind` has no branch here.
    switch (*kind) {
        case LineKind::Model:
            return read_line_record(v, kModelLineRules);
        case LineKind::Folder:
            return read_line_record(v, folder_record_rules());
        case LineKind::View:
            return read_line_record(v, kViewLineRules);
        case LineKind::Element:
            return read_line_record(v, element_record_rules());
        case LineKind::Relationship:
            return read_line_record(v, relationship_record_rules());
        case LineKind::Node:
            return read_line_record(v, kNodeLineRules);
        case LineKind::Connection:
            return read_line_record(v, kConnectionLineRules);
        case LineKind::ViewRef:
            return read_line_record(v, kViewRefLineRules);
        case LineKind::Note:
            return read_line_record(v, kNoteLineRules);
    }
    // Reached only when the position of the tag matches none of the cases above, as when
    // `kLineTags` has an entry without a branch.
    return invalid_type(v, "internally tagged enum Line");
}

}  // namespace morvandel
