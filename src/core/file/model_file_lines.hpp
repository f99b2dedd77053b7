#pragma once
// The lines of a model file (JSON lines): the header, then one line per record. Every
// element, relationship, folder and view has a line, and so has every node, connection, view
// reference and note, which names its view by id. Geometry is stored as whole numbers, with
// positions snapped to a grid of 20.
//
// A line is an object whose "type" holds its kind, followed by the keys of its record; a
// reader also takes the array form (the tag, then the values in written order) for the
// kinds that have one.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/file/json_value.hpp"
#include "core/file/json_writer.hpp"
#include "core/model/diagram.hpp"
#include "core/model/records.hpp"
#include "core/result.hpp"

namespace morvandel {

struct Header {
    std::string format;
    std::uint32_t version = 0;
};

// The whole-number rectangle of a node, view-reference or note line.
struct LineRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    // The top-left corner snapped to the grid of 20 and the size rounded to whole units, in
    // 32-bit arithmetic, halves away from zero, each value saturated to 32 bits (NaN gives 0).
    static LineRect from_rect(const Rect& r);
    // min (x, y), max (x + width, y + height), in 32-bit floating point.
    Rect to_rect() const;
    friend bool operator==(const LineRect&, const LineRect&) = default;
};

// A coordinate snapped to the grid of 20 as a line stores it (bendpoints, positions).
std::int32_t snap_line_coordinate(float v);

struct ModelLine {
    std::string name;
};

struct ViewLine {
    Id id;
    std::string name;
    std::optional<Id> folder;
    Notation notation = Notation::ArchiMate;
};

struct NodeLine {
    Id view;
    Id element;
    LineRect rect;
    std::optional<Id> parent;
    std::optional<Id> nesting;
    std::optional<BpmnKind> bpmn;
    std::optional<DmnKind> dmn;
};

struct ConnectionLine {
    Id view;
    Id relationship;
    Routing routing = Routing::Straight;
    std::vector<std::array<std::int32_t, 2>> bendpoints;
};

struct ViewRefLine {
    Id view;
    Id target;
    LineRect rect;
};

struct NoteLine {
    Id view;
    LineRect rect;
    std::string text;
};

// The kinds of line in their fixed order, which is also the order of their tags in faults.
enum class LineKind : std::uint8_t {
    Model,
    Folder,
    View,
    Element,
    Relationship,
    Node,
    Connection,
    ViewRef,
    Note
};
inline constexpr std::array<std::string_view, 9> kLineTags = {
    "model", "folder", "view", "element", "relationship", "node", "connection", "view_ref", "note"};

// One line as read; the alternatives stand in the order of `LineKind`.
using Line = std::variant<ModelLine, Folder, ViewLine, Element, Relationship, NodeLine, ConnectionLine,
                          ViewRefLine, NoteLine>;

// ---- writing: each writes one line's object and its line feed.

void write_header_line(JsonWriter& w);
void write_model_line(JsonWriter& w, const std::string& name);
void write_folder_line(JsonWriter& w, const Folder& folder);
// "folder" only when the view has one.
void write_view_line(JsonWriter& w, const Diagram& view);
void write_element_line(JsonWriter& w, const Element& element);
void write_relationship_line(JsonWriter& w, const Relationship& relationship);
// "parent", "nesting", "bpmn" and "dmn" only when set.
void write_node_line(JsonWriter& w, const Id& view, const Node& node);
// "bendpoints" only when there is one, each snapped to the grid.
void write_connection_line(JsonWriter& w, const Id& view, const Connection& connection);
void write_view_ref_line(JsonWriter& w, const Id& view, const ViewRef& ref);
void write_note_line(JsonWriter& w, const Id& view, const Note& note);
// The "bendpoints" member: [[x,y],...] snapped to the grid.
void write_bendpoints_field(JsonWriter& w, const std::vector<Point>& bendpoints);

// ---- reading

// An object of exactly "format" (a string) and "version" (a whole number of 32 bits), in
// either order, or the array of those two values.
Result<Header> read_header(JsonValue v);
// The kind named by the string of a "type" member.
Result<LineKind> read_line_tag(JsonValue v);
// A record line: an object with "type" once, at any place, or the array form; the record's
// keys follow the reading rules of every record (unknown keys skipped, a repeated or missing
// key refused by name).
Result<Line> read_line(JsonValue v);

}  // namespace morvandel
