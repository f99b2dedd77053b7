#include "core/file/view_codec.hpp"

#include <array>
#include <cmath>

#include "core/file/id_text.hpp"
#include "core/file/json_decode.hpp"

namespace morvandel {

void write_point_json(JsonWriter& w, const Point& p) {
    w.begin_object();
    w.key("x");
    w.f32_value(p.x);
    w.key("y");
    w.f32_value(p.y);
    w.end_object();
}

void write_rect_json(JsonWriter& w, const Rect& r) {
    w.begin_object();
    w.key("min");
    write_point_json(w, r.min);
    w.key("max");
    write_point_json(w, r.max);
    w.end_object();
}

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
    w.begin_object();
    write_id_field(w, "element", node.element);
    w.key("rect");
    write_rect_json(w, node.rect);
    write_optional_id_field(w, "parent", node.parent);
    write_optional_id_field(w, "nesting", node.nesting);
    write_node_kind_fields(w, node);
    w.end_object();
}

void write_connection_json(JsonWriter& w, const Connection& connection) {
    w.begin_object();
    write_id_field(w, "relationship", connection.relationship);
    w.key("routing");
    write_routing_json(w, connection.routing);
    w.key("bendpoints");
    w.begin_array();
    for (const auto& p : connection.bendpoints) write_point_json(w, p);
    w.end_array();
    w.end_object();
}

void write_view_ref_json(JsonWriter& w, const ViewRef& ref) {
    w.begin_object();
    write_id_field(w, "view", ref.view);
    w.key("rect");
    write_rect_json(w, ref.rect);
    w.end_object();
}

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
    auto f = read_f32_json(v);
    if (f && !std::isfinite(*f)) return invalid_value(describe_json_value(v), "a finite f32 coordinate");
    return f;
}

const std::array<FieldRule<Point>, 2> kPointFields = {{
    {"x", true, [](JsonValue v, Point& p) { return store(p.x, read_coordinate(v)); }},
    {"y", true, [](JsonValue v, Point& p) { return store(p.y, read_coordinate(v)); }},
}};
const RecordRules<Point> kPointRules{"struct Point", "struct Point", 2, kPointFields};

const std::array<FieldRule<Rect>, 2> kRectFields = {{
    {"min", true, [](JsonValue v, Rect& r) { return store(r.min, read_point(v)); }},
    {"max", true, [](JsonValue v, Rect& r) { return store(r.max, read_point(v)); }},
}};
const RecordRules<Rect> kRectRules{"struct Rect", "struct Rect", 2, kRectFields};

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

Result<Point> read_point(JsonValue v) { return read_record(v, kPointRules); }
Result<Rect> read_rect(JsonValue v) { return read_record(v, kRectRules); }
Result<Node> read_node(JsonValue v) { return read_record(v, kNodeRules); }
Result<Connection> read_connection(JsonValue v) { return read_record(v, kConnectionRules); }
Result<ViewRef> read_view_ref(JsonValue v) { return read_record(v, kViewRefRules); }
Result<Note> read_note(JsonValue v) { return read_record(v, kNoteRules); }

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
