/*
 * Converts the records of a view to JSON text and back. Points, rectangles, nodes, connections and
 * view references are written by reserving room in the writer, filling it through a moving raw
 * pointer and passing the end position to finish_value; notes and a node's rare members go through
 * the writer member by member. Reading is driven by tables: each record has a list of member names
 * with the function that stores each one, and read_record applies it. Nested records and lists go
 * back through the readers declared in the header, so a point is read by the same rules wherever
 * it occurs.
 */
#include "core/file/view_codec.hpp"

#include <array>
#include <cmath>
#include <cstring>

#include "core/file/id_text.hpp"
#include "core/file/json_decode.hpp"

namespace morvandel {

namespace {

// The bytes of one point and one rectangle at most.
constexpr std::size_t kPointRoom = 12 + 2 * kJsonNumberRoom;
// The fixed text of a point takes 11 bytes (5 for each key part, 1 for the brace) and that of a
// rectangle 15 (7, 7 and 1), so each constant leaves one byte spare. A longer key needs a larger
// constant, because put_point and put_rect get no end pointer to check against.
constexpr std::size_t kRectRoom = 16 + 2 * kPointRoom;

// Writes at p and returns the position just past the closing brace, so calls can be chained. The
// caller must have reserved kPointRoom bytes.
char* put_point(char* p, const Point& point) {
    p = put_literal(p, "{\"x\":");
    p = put_json_f32(p, point.x);
    p = put_literal(p, ",\"y\":");
    p = put_json_f32(p, point.y);
    *p++ = '}';
    return p;
}

// Needs kRectRoom bytes at p, under the same contract as put_point.
char* put_rect(char* p, const Rect& r) {
    p = put_literal(p, "{\"min\":");
    p = put_point(p, r.min);
    p = put_literal(p, ",\"max\":");
    p = put_point(p, r.max);
    *p++ = '}';
    return p;
}

}  // namespace

void write_point_json(JsonWriter& w, const Point& p) { w.finish_value(put_point(w.begin_value(kPointRoom), p)); }

void write_rect_json(JsonWriter& w, const Rect& r) { w.finish_value(put_rect(w.begin_value(kRectRoom), r)); }

// Writes members without braces, so the caller must have an object open. The two tests are
// independent: a node with both kinds set gets both members, "bpmn" first.
void write_node_kind_fields(JsonWriter& w, const Node& node) {
    if (node.bpmn) {
        w.key("bpmn");
        write_bpmn_kind_json(w, *node.bpmn);
    }
    if (node.dmn) {
        w.key("dmn");
        write_dmn_kind_json(w, *node.dmn);
    }
}

void write_node_json(JsonWriter& w, const Node& node) {
    // The room covers 41 bytes of fixed text within the 64, three ids of 38 bytes (36 characters
    // and two quotes) and the rectangle. A null parent or nesting takes only 4 bytes of its 38.
    // The kind members are not counted here, which is why they are written after finish_value.
    char* p = w.begin_value(64 + 3 * 38 + kRectRoom);
    p = put_literal(p, "{\"element\":");
    p = put_uuid_json(p, node.element);
    p = put_literal(p, ",\"rect\":");
    p = put_rect(p, node.rect);
    p = put_literal(p, ",\"parent\":");
    p = put_optional_uuid_json(p, node.parent);
    p = put_literal(p, ",\"nesting\":");
    p = put_optional_uuid_json(p, node.nesting);
    if (!node.bpmn && !node.dmn) {
        *p++ = '}';
        w.finish_value(p);
        return;
    }
    // The members so far, then the rare ones through the writer.
    w.finish_value(p);
    // The opening brace was put as plain text above, so the object is still open here; end_object
    // supplies the brace that the short path puts itself.
    write_node_kind_fields(w, node);
    w.end_object();
}

void write_connection_json(JsonWriter& w, const Connection& connection) {
    // Fixed text takes 44 of the 80 bytes, leaving 36 for the quoted routing name. Each bend
    // point's comma fits in the spare byte of its kPointRoom, and one further kPointRoom is added,
    // so the size stays above zero points' needs too.
    char* p = w.begin_value(80 + 38 + kPointRoom * (connection.bendpoints.size() + 1));
    p = put_literal(p, "{\"relationship\":");
    p = put_uuid_json(p, connection.relationship);
    p = put_literal(p, ",\"routing\":");
    p = put_enum_json(p, connection.routing);
    p = put_literal(p, ",\"bendpoints\":[");
    // Puts a comma before each point except the first: two points give [P,P], none gives [].
    bool first = true;
    for (const Point& point : connection.bendpoints) {
        if (!first) *p++ = ',';
        first = false;
        p = put_point(p, point);
    }
    p = put_literal(p, "]}");
    w.finish_value(p);
}

void write_view_ref_json(JsonWriter& w, const ViewRef& ref) {
    // The keys and the closing brace take 17 of the 32 bytes; the 38 are for the quoted id.
    char* p = w.begin_value(32 + 38 + kRectRoom);
    p = put_literal(p, "{\"view\":");
    p = put_uuid_json(p, ref.view);
    p = put_literal(p, ",\"rect\":");
    p = put_rect(p, ref.rect);
    *p++ = '}';
    w.finish_value(p);
}

// The text has no fixed greatest length, so a note is built through the writer instead of in room
// reserved up front.
void write_note_json(JsonWriter& w, const Note& note) {
    w.begin_object();
    w.key("rect");
    write_rect_json(w, note.rect);
    write_string_field(w, "text", note.text);
    w.end_object();
}

Result<Notation> read_notation(JsonValue v) { return read_enum_json<Notation>(v); }
Result<Routing> read_routing(JsonValue v) { return read_enum_json<Routing>(v); }
Result<BpmnKind> read_bpmn_kind(JsonValue v) { return read_enum_json<BpmnKind>(v); }
Result<DmnKind> read_dmn_kind(JsonValue v) { return read_enum_json<DmnKind>(v); }
Result<std::optional<BpmnKind>> read_optional_bpmn_kind(JsonValue v) {
    return read_optional_enum_json<BpmnKind>(v);
}
Result<std::optional<DmnKind>> read_optional_dmn_kind(JsonValue v) {
    return read_optional_enum_json<DmnKind>(v);
}

namespace {

// Any number within the 32-bit float range; one that would round to an infinity is refused,
// since a coordinate that is not finite has no JSON form and could not be read back.
Result<float> read_coordinate(JsonValue v) {
    // 0.1 becomes the nearest float, while 1e39 lies above the largest float (about 3.4e38) and is
    // refused.
    auto f = read_f32_json(v);
    if (f && !std::isfinite(*f)) return invalid_value(describe_json_value(v), "a finite f32 coordinate");
    return f;
}

// The array size must match the number of entries: more entries do not compile, and fewer leave
// blank rules at the end of the table.
const std::array<FieldRule<Point>, 2> kPointFields = {{
    {"x", true, [](JsonValue v, Point& p) { return store(p.x, read_coordinate(v)); }},
    {"y", true, [](JsonValue v, Point& p) { return store(p.y, read_coordinate(v)); }},
}};
const RecordRules<Point> kPointRules{"struct Point", "struct Point", 2, kPointFields};

// read_point is defined further down but declared in the header; the functions in these tables run
// only when a record is read.
const std::array<FieldRule<Rect>, 2> kRectFields = {{
    {"min", true, [](JsonValue v, Rect& r) { return store(r.min, read_point(v)); }},
    {"max", true, [](JsonValue v, Rect& r) { return store(r.max, read_point(v)); }},
}};
const RecordRules<Rect> kRectRules{"struct Rect", "struct Rect", 2, kRectFields};

// The members marked false are exactly those whose field can be empty, and each of them is read by
// an optional reader.
const std::array<FieldRule<Node>, 6> kNodeFields = {{
    {"element", true,
     [](JsonValue v, Node& n) { return store(n.element, read_lenient_id(v, kIdPrefixModel)); }},
    {"rect", true, [](JsonValue v, Node& n) { return store(n.rect, read_rect(v)); }},
    {"parent", false,
     [](JsonValue v, Node& n) { return store(n.parent, read_optional_lenient_id(v, kIdPrefixModel)); }},
    {"nesting", false,
     [](JsonValue v, Node& n) { return store(n.nesting, read_optional_lenient_id(v, kIdPrefixModel)); }},
    {"bpmn", false, [](JsonValue v, Node& n) { return store(n.bpmn, read_optional_bpmn_kind(v)); }},
    {"dmn", false, [](JsonValue v, Node& n) { return store(n.dmn, read_optional_dmn_kind(v)); }},
}};
const RecordRules<Node> kNodeRules{"struct Node", "struct Node", 4, kNodeFields};

const std::array<FieldRule<Connection>, 3> kConnectionFields = {{
    {"relationship", true,
     [](JsonValue v, Connection& c) { return store(c.relationship, read_lenient_id(v, kIdPrefixModel)); }},
    {"routing", true, [](JsonValue v, Connection& c) { return store(c.routing, read_routing(v)); }},
    {"bendpoints", true,
     [](JsonValue v, Connection& c) { return store(c.bendpoints, read_bendpoint_list(v)); }},
}};
const RecordRules<Connection> kConnectionRules{"struct Connection", "struct Connection", 3,
                                               kConnectionFields};

// The id here is read with the view prefix, unlike the ids of nodes and connections, which take
// the model prefix.
const std::array<FieldRule<ViewRef>, 2> kViewRefFields = {{
    {"view", true, [](JsonValue v, ViewRef& r) { return store(r.view, read_lenient_id(v, kIdPrefixView)); }},
    {"rect", true, [](JsonValue v, ViewRef& r) { return store(r.rect, read_rect(v)); }},
}};
const RecordRules<ViewRef> kViewRefRules{"struct ViewRef", "struct ViewRef", 2, kViewRefFields};

const std::array<FieldRule<Note>, 2> kNoteFields = {{
    {"rect", true, [](JsonValue v, Note& n) { return store(n.rect, read_rect(v)); }},
    {"text", true, [](JsonValue v, Note& n) { return store(n.text, read_string_json(v)); }},
}};
const RecordRules<Note> kNoteRules{"struct Note", "struct Note", 2, kNoteFields};

}  // namespace

// Each of these readers only pairs a record with its rules; a new member belongs in the field
// table above and in the matching writer.
Result<Point> read_point(JsonValue v) { return read_record(v, kPointRules); }
Result<Rect> read_rect(JsonValue v) { return read_record(v, kRectRules); }
Result<Node> read_node(JsonValue v) { return read_record(v, kNodeRules); }
Result<Connection> read_connection(JsonValue v) { return read_record(v, kConnectionRules); }
Result<ViewRef> read_view_ref(JsonValue v) { return read_record(v, kViewRefRules); }
Result<Note> read_note(JsonValue v) { return read_record(v, kNoteRules); }

// Each list reader passes the single-record reader to read_list_json, so an element follows the
// same rules as a record read alone.
Result<std::vector<Point>> read_bendpoint_list(JsonValue v) { return read_list_json<Point>(v, read_point); }
Result<std::vector<Node>> read_node_list(JsonValue v) { return read_list_json<Node>(v, read_node); }
Result<std::vector<Connection>> read_connection_list(JsonValue v) {
    return read_list_json<Connection>(v, read_connection);
}
Result<std::vector<ViewRef>> read_view_ref_list(JsonValue v) {
    return read_list_json<ViewRef>(v, read_view_ref);
}
Result<std::vector<Note>> read_note_list(JsonValue v) { return read_list_json<Note>(v, read_note); }

}  // namespace morvandel
