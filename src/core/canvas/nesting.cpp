/*
 * Nests a node in another under the ArchiMate rule, where nesting rests on a relationship from
 * parent to child, and takes nodes out again. An existing relationship of a nesting kind is
 * reused, otherwise one is added to the model, and the view gets a connection for it. The search
 * either scans the model or asks a `NestingIndex`, which has to be told of each relationship added
 * while it is in use.
 */
#include "core/canvas/nesting.hpp"

#include <algorithm>

#include "core/model/relationship_rules.hpp"

namespace morvandel {

namespace {

// The ArchiMate rule; `index`, when given, stands in for the scan of the relationships.
std::optional<std::string> nest_archimate(Model& model, Diagram& view, const Id& child,
                                          const std::optional<Id>& parent, Routing routing,
                                          NestingIndex* index) {
    Node* node = view.node_mut(child);
    if (!node) return std::nullopt;
    if (node->parent == parent) return std::nullopt;  // also: neither has a parent
    // The old nesting goes before the new one is checked, so a refusal below leaves the node
    // without a parent. Its former relationship and connection stay, unlike in
    // `take_out_of_parent`.
    node->parent.reset();
    node->nesting.reset();
    if (!parent) return std::nullopt;

    const Element* outer = model.element(*parent);
    const Element* inner = model.element(child);
    if (!outer || !inner) return std::nullopt;

    std::optional<Id> relationship;
    if (index) {
        relationship = index->find(*parent, child);
    } else {
        for (const Relationship& r : model.relationships) {
            // Direction counts: a relationship from child to parent does not carry the nesting.
            if (r.source == *parent && r.target == child && is_nesting_kind(r.kind.kind)) {
                relationship = r.id;
                break;
            }
        }
    }
    bool added = false;
    if (!relationship) {
        const auto kinds = nesting_relationship_kinds(outer->kind, inner->kind);
        if (kinds.empty()) {
            std::string message(display_name(inner->kind));
            message += " kan niet in ";
            message += display_name(outer->kind);
            message += " genest worden: geen toegestane relatie";
            return message;
        }
        // The first permitted kind is used. A refusal by the model is returned as text, while an
        // empty result means nested or nothing to do.
        auto made = model.add_relationship(kinds.front(), *parent, child);
        if (!made) return made.error().to_string();
        relationship = made.value();
        added = true;
        // Keeps the index in step with the model; otherwise a later search for this pair would
        // miss the relationship and add a second one.
        if (index) index->added(*parent, child, *relationship);
    }
    // A relationship made just now has no connection yet.
    if (added || !view.connection(*relationship))
        view.connections.push_back(Connection{*relationship, routing, {}});
    node = view.node_mut(child);
    node->parent = parent;
    node->nesting = relationship;
    return std::nullopt;
}

}  // namespace

void take_out_of_parent(Model& model, Diagram& view, const Id& child, const std::vector<Id>& kept) {
    const Node* node = view.node(child);
    if (!node) return;
    const std::optional<Id> parent = node->parent, nesting = node->nesting;
    // The relationship is released only if it still joins these two elements. In other cases just
    // the links of the node are cleared.
    if (parent && nesting && model.joins(*nesting, child, *parent)) {
        view.remove_connection(*nesting);
        model.release_nesting_relationship(*nesting, child, *parent, kept);
    }
    Node* out = view.node_mut(child);
    out->parent.reset();
    out->nesting.reset();
}

// `emplace` leaves an existing key alone, so the earliest relationship of a pair wins, as in the
// scan: with r1 and then r2 from A to B, `find` gives r1. The index is a snapshot, so make it
// again after relationships are removed.
NestingIndex::NestingIndex(const Model& model) {
    first_.reserve(model.relationships.size());
    for (const Relationship& r : model.relationships)
        if (is_nesting_kind(r.kind.kind)) first_.emplace(std::pair{r.source, r.target}, r.id);
}

std::optional<Id> NestingIndex::find(const Id& parent, const Id& child) const {
    auto it = first_.find(std::pair{parent, child});
    if (it == first_.end()) return std::nullopt;
    return it->second;
}

void NestingIndex::added(const Id& parent, const Id& child, const Id& relationship) {
    first_.emplace(std::pair{parent, child}, relationship);
}

std::optional<std::string> nest_node_archimate(Model& model, Diagram& view, const Id& child,
                                               const std::optional<Id>& parent, Routing routing) {
    return nest_archimate(model, view, child, parent, routing, nullptr);
}

// For nesting many nodes in a row: the relationships are scanned once, when the index is made,
// instead of for each node.
std::optional<std::string> nest_node_archimate(Model& model, Diagram& view, const Id& child,
                                               const std::optional<Id>& parent, Routing routing,
                                               NestingIndex& index) {
    return nest_archimate(model, view, child, parent, routing, &index);
}

}  // namespace morvandel
