#pragma once
// The JSON form of a view's content in the whole-document form: nodes, connections, view
// references and notes with their exact 32-bit geometry, and the names of the view
// enumerations (also used by the lines of a model file).

#include <optional>
#include <vector>

#include "core/file/json_value.hpp"
#include "core/file/json_writer.hpp"
#include "core/model/diagram.hpp"
#include "core/result.hpp"

namespace morvandel {

inline void write_notation_json(JsonWriter& w, Notation n) { write_enum_json(w, n); }
inline void write_routing_json(JsonWriter& w, Routing r) { write_enum_json(w, r); }
inline void write_bpmn_kind_json(JsonWriter& w, BpmnKind k) { write_enum_json(w, k); }
inline void write_dmn_kind_json(JsonWriter& w, DmnKind k) { write_enum_json(w, k); }

void write_point_json(JsonWriter& w, const Point& p);
void write_rect_json(JsonWriter& w, const Rect& r);
// "parent" and "nesting" always (null when none); "bpmn" and "dmn" only when set.
void write_node_json(JsonWriter& w, const Node& node);
// A node's "bpmn" and "dmn" members, each only when set (in both file forms).
void write_node_kind_fields(JsonWriter& w, const Node& node);
// "bendpoints" always, an empty array when there are none.
void write_connection_json(JsonWriter& w, const Connection& connection);
void write_view_ref_json(JsonWriter& w, const ViewRef& ref);
void write_note_json(JsonWriter& w, const Note& note);

Result<Notation> read_notation(JsonValue v);
Result<Routing> read_routing(JsonValue v);
Result<BpmnKind> read_bpmn_kind(JsonValue v);
Result<DmnKind> read_dmn_kind(JsonValue v);
// null is none.
Result<std::optional<BpmnKind>> read_optional_bpmn_kind(JsonValue v);
Result<std::optional<DmnKind>> read_optional_dmn_kind(JsonValue v);

// Each coordinate any JSON number, as the nearest 32-bit float; a number beyond the 32-bit
// range (which would become an infinity) is refused.
Result<Point> read_point(JsonValue v);
Result<Rect> read_rect(JsonValue v);
Result<Node> read_node(JsonValue v);
Result<Connection> read_connection(JsonValue v);
Result<ViewRef> read_view_ref(JsonValue v);
Result<Note> read_note(JsonValue v);

// Arrays of records; anything else, null included, fails ("a sequence").
Result<std::vector<Point>> read_bendpoint_list(JsonValue v);
Result<std::vector<Node>> read_node_list(JsonValue v);
Result<std::vector<Connection>> read_connection_list(JsonValue v);
Result<std::vector<ViewRef>> read_view_ref_list(JsonValue v);
Result<std::vector<Note>> read_note_list(JsonValue v);

}  // namespace morvandel
