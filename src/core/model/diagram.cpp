/*
 * Finds a diagram's nodes and connections by id and works out the order in which nodes are
 * stacked. Lookups go through two indexes that give positions in the nodes and connections
 * vectors, and reindex rebuilds both from the current contents. Stacking comes from parent links:
 * draw_order sorts nodes by nesting depth, and topmost_node_at walks that order backwards to find
 * the node under a point.
 */
#include "core/model/diagram.hpp"

#include <algorithm>
#include <numeric>
#include <unordered_set>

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

// Changes only the indexes, not the records, so it can be called on a const diagram.
void Diagram::reindex() const {
    node_index_.rebuild(nodes, node_key);
    connection_index_.rebuild(connections, connection_key);
}

const Node* Diagram::node(const Id& element) const {
    auto p = node_position(element);
    return p ? &nodes[*p] : nullptr;
}
// The pointer leads into the vector, so adding or removing nodes can invalidate it. Changing
// element through it changes the key that lookups use.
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

// Gives shallower nodes first. For C in B in A, stored as C, B, A, one walk from C sets depths 2,
// 1 and 0, and the result is A, B, C.
std::vector<Id> Diagram::draw_order() const {
    const std::size_t n = nodes.size();
    constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
    std::vector<std::size_t> depth(n, kUnknown);
    std::vector<std::size_t> chain;
    std::vector<char> on_chain(n, 0);
    for (std::size_t start = 0; start < n; ++start) {
        if (depth[start] != kUnknown) continue;
        // Walk up until a root, a node of known depth, a missing parent or a node already on
        // this walk (a cycle); then hand the depths back down the chain.
        chain.clear();
        // Zero doubles as "no known parent", since a known parent gives at least 1.
        std::size_t base = 0;
        std::size_t at = start;
        while (true) {
            chain.push_back(at);
            on_chain[at] = 1;
            const auto& parent = nodes[at].parent;
            if (!parent) break;
            auto p = node_position(*parent);
            // Stops endless walks: if X and Y are each other's parent and X is stored first, Y
            // gets 1 and X gets 2.
            if (!p || on_chain[*p]) break;
            if (depth[*p] != kUnknown) {
                base = depth[*p] + 1;
                break;
            }
            at = *p;
        }
        // Runs from the top down, because chain[i + 1] is the parent of chain[i] and its depth
        // must be set first.
        for (std::size_t i = chain.size(); i-- > 0;) {
            const std::size_t node = chain[i];
            const bool has_parent = nodes[node].parent.has_value();
            if (i + 1 == chain.size()) {
                // The top of the walk: depth 0 without a parent, 1 above a missing or cyclic
                // parent, or one more than a known parent.
                depth[node] = base != 0 ? base : (has_parent ? 1 : 0);
            } else {
                depth[node] = depth[chain[i + 1]] + 1;
            }
            // A mark left set would make a later walk take this node for a cycle and ignore its
            // known depth.
            on_chain[node] = 0;
        }
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort keeps stored order among nodes of equal depth.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return depth[a] < depth[b]; });
    std::vector<Id> ids;
    ids.reserve(n);
    for (auto i : order) ids.push_back(nodes[i].element);
    return ids;
}

// The last drawn match wins: a child beats its parent, and at equal depth the later stored node
// wins. Skipping a node does not skip its children.
std::optional<Id> Diagram::topmost_node_at(const std::vector<Id>& skip, Point p) const {
    const auto order = draw_order();
    std::unordered_set<Id, IdHash> skipped(skip.begin(), skip.end());
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (skipped.count(*it)) continue;
        const Node* n = node(*it);
        if (n && n->rect.contains(p)) return *it;
    }
    return std::nullopt;
}

}  // namespace morvandel
