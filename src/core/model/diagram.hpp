#pragma once
// A view (diagram): nodes of elements, connections of relationships, references to other
// views and notes. It refers to the repository by id only.

#include <optional>
#include <string>
#include <vector>

#include "core/model/geometry.hpp"
#include "core/model/id.hpp"
#include "core/model/id_index.hpp"
#include "core/model/types.hpp"

namespace morvandel {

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

    // Element ids of the nodes in painting order: sorted stably by nesting depth, enclosing
    // nodes first. Parent cycles (possible in files) are cut: every walk takes at most as
    // many steps as there are nodes.
    std::vector<Id> draw_order() const;
    // The topmost node whose rect holds the point (edges included), passing over `skip`.
    std::optional<Id> topmost_node_at(const std::vector<Id>& skip, Point p) const;
    std::optional<std::size_t> connection_position(const Id& relationship) const;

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
