#pragma once
// A view (diagram): nodes of elements, connections of relationships, references to other
// views and notes. It refers to the repository by id only.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/model/geometry.hpp"
#include "core/model/id.hpp"
#include "core/model/id_index.hpp"
#include "core/model/types.hpp"

namespace morvandel {

class Model;

struct Node {
    Id element;
    Rect rect;
    std::optional<Id> parent;   // element of the enclosing node
    std::optional<Id> nesting;  // relationship the nesting expresses
    std::optional<BpmnKind> bpmn;
    std::optional<DmnKind> dmn;
    friend bool operator==(const Node&, const Node&) = default;
};

struct Connection {
    Id relationship;
    Routing routing = Routing::Straight;
    std::vector<Point> bendpoints;
    friend bool operator==(const Connection&, const Connection&) = default;
};

struct ViewRef {
    Id view;
    Rect rect;
    friend bool operator==(const ViewRef&, const ViewRef&) = default;
};

struct Note {
    Rect rect;
    std::string text;
    friend bool operator==(const Note&, const Note&) = default;
};

class Diagram {
public:
    Id id;
    std::string name;
    std::vector<Node> nodes;
    std::vector<Connection> connections;
    std::vector<ViewRef> view_refs;
    std::optional<Id> folder;
    Notation notation = Notation::ArchiMate;
    std::vector<Note> notes;

    // A new empty ArchiMate view with a fresh random id.
    static Diagram make(std::string name);

    // Lookups by element or relationship id. The pointers are good only until the list
    // they point into next changes.
    const Node* node(const Id& element) const;
    Node* node_mut(const Id& element);
    const Connection* connection(const Id& relationship) const;
    Connection* connection_mut(const Id& relationship);

    std::optional<std::size_t> node_position(const Id& element) const;

    // --- Operations on one view; none fails, a missing target changes nothing. Every walk
    // along parent links ends, also on a cycle read from a file: each node is visited at
    // most once.

    // The relationship's connection, appended with `routing` and no bendpoints if missing
    // (an existing one is returned unchanged). Good until the connection list next changes.
    Connection& ensure_connection(const Id& relationship, Routing routing);
    // Appends a connection for every relationship of the element whose other end has a node
    // here and that has no connection yet, in the model's order.
    void add_connections_for_element(const Model& model, const Id& element, Routing routing);
    // Appends a 140 x 60 reference to the view, centred on the point (nothing for a point
    // that is not finite).
    void add_view_ref(const Id& view, Point center);
    // The element, then everything nested in it, breadth first in node-list order.
    std::vector<Id> subtree(const Id& element) const;
    // Moves the rects of the element's node and everything nested in it by the offset. An
    // offset that is not finite, or one that would take a coordinate beyond the float range,
    // moves nothing.
    void move_subtree(const Id& element, Point offset);
    // Widens every enclosing node to hold its nested node plus 10 on every side (a lane sits
    // flush in its parent); rects never shrink and never grow beyond the float range. With a
    // `grid`, a left or top edge that moves goes on to the grid line before it, where a model
    // file keeps it.
    void grow_ancestors(const Id& element, float grid = 0);
    // The same as grow_ancestors (without a grid) for each element in turn, in time linear in
    // the nodes however deep they are nested: each node on the way up is grown once.
    void grow_ancestors(std::span<const Id> elements);
    // The union of the rooms taken by the node's direct children: a child's rect widened by
    // 10, or for a lane the bounds of its own children (min to min + (80, 40) when it has
    // none); none without children.
    std::optional<Rect> children_bounds(const Id& element) const;
    // Removes the nodes of the element's subtree and answers the subtree. Connections stay:
    // prune_connections removes those that lost an end.
    std::vector<Id> remove_subtree(const Id& element);
    // Removes the relationship's connections; nodes nested through it lose nesting and parent.
    void remove_connection(const Id& relationship);
    // As remove_connection for each of the relationships, in one pass.
    void remove_connections(const std::vector<Id>& relationships);
    // Removes, with the nesting repair of remove_connection, every connection whose
    // relationship is missing from the model or whose ends lack a node here.
    void prune_connections(const Model& model);
    // Shifts the bendpoints of connections whose source and target are both in `moved`; an
    // offset that is not finite, or one that would take a bendpoint beyond the float range,
    // shifts nothing.
    void translate_bendpoints(const std::vector<Id>& moved, const Model& model, Point offset);

    // Element ids of the nodes in painting order: sorted stably by nesting depth, enclosing
    // nodes first. Parent cycles (possible in files) are cut: every walk takes at most as
    // many steps as there are nodes.
    std::vector<Id> draw_order() const;
    // The topmost node whose rect holds the point (edges included), passing over `skip`.
    std::optional<Id> topmost_node_at(const std::vector<Id>& skip, Point p) const;
    std::optional<std::size_t> connection_position(const Id& relationship) const;

    // Enters every node and connection into the lookup indexes at once: after appending many,
    // so that the first lookup of each does not search the whole list.
    void reindex() const;

    const IdIndex& node_index() const { return node_index_; }
    const IdIndex& connection_index() const { return connection_index_; }

    // Stored fields only; the indexes are never compared.
    friend bool operator==(const Diagram& a, const Diagram& b) {
        return a.id == b.id && a.name == b.name && a.nodes == b.nodes && a.connections == b.connections &&
               a.view_refs == b.view_refs && a.folder == b.folder && a.notation == b.notation &&
               a.notes == b.notes;
    }

private:
    IdIndex node_index_;
    IdIndex connection_index_;
};

}  // namespace morvandel
