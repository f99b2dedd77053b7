#include "core/model/diagram.hpp"

namespace morvandel {

namespace {
const Id& node_key(const Node& n) { return n.element; }
const Id& connection_key(const Connection& c) { return c.relationship; }
}  // namespace

Diagram Diagram::make(std::string name) {
    Diagram d;
    d.id = Id::new_random();
    d.name = std::move(name);
    return d;
}

std::optional<std::size_t> Diagram::node_position(const Id& element) const {
    return node_index_.position(nodes, element, node_key);
}
std::optional<std::size_t> Diagram::connection_position(const Id& relationship) const {
    return connection_index_.position(connections, relationship, connection_key);
}

const Node* Diagram::node(const Id& element) const {
    auto p = node_position(element);
    return p ? &nodes[*p] : nullptr;
}
Node* Diagram::node_mut(const Id& element) {
    auto p = node_position(element);
    return p ? &nodes[*p] : nullptr;
}
const Connection* Diagram::connection(const Id& relationship) const {
    auto p = connection_position(relationship);
    return p ? &connections[*p] : nullptr;
}
Connection* Diagram::connection_mut(const Id& relationship) {
    auto p = connection_position(relationship);
    return p ? &connections[*p] : nullptr;
}

}  // namespace morvandel
