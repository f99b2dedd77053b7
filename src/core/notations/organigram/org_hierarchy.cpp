/*
 * Reads and changes the tree of an organigram, which is stored nowhere as such: it follows from
 * the connections of the view whose relationship counts as an organigram line, with the source as
 * parent and the target as child. find_org_parent looks up that tree and org_children down it,
 * ordered by left edge. set_org_parent rewires it: it checks the kinds, refuses cycles, takes the
 * old line off and then shows a reused or new relationship. Where a child has several lines, the
 * first in connection order counts as its parent.
 */
#include "core/notations/organigram/org_hierarchy.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace morvandel {
namespace {

constexpr const char* kUnderItself = "Een afdeling kan niet onder zichzelf hangen";

// Every element the view shows below `top` through organigram lines, `top` left out. The
// walk visits each element once, so lines that form a cycle end it too.
std::unordered_set<Id, IdHash> elements_below(const Model& model, const Diagram& view, const Id& top) {
    // Built once from the connections, so that the walk does not scan them again for each element.
    // Targets without a node are left out, and the walk does not pass through them.
    std::unordered_map<Id, std::vector<Id>, IdHash> children;
    for (const Connection& c : view.connections) {
        const Relationship* r = model.relationship(c.relationship);
        if (!r || r->source == r->target || !is_org_line(model, *r) || !view.node(r->target)) continue;
        children[r->source].push_back(r->target);
    }
    std::unordered_set<Id, IdHash> below;
    std::vector<Id> todo{top};
    while (!todo.empty()) {
        const Id at = todo.back();
        todo.pop_back();
        auto it = children.find(at);
        if (it == children.end()) continue;
        // insert reports false for an element already found, which keeps it from being queued
        // twice; the test against `top` keeps it out of the result when a cycle leads back to it.
        for (const Id& child : it->second)
            if (child != top && below.insert(child).second) todo.push_back(child);
    }
    return below;
}

// The line leaves the view; its relationship leaves the model only when hanging the node made it
// and nothing else holds it.
void take_off(Model& model, Diagram& view, const Id& child, const OrgParent& line,
              const std::vector<Id>& kept) {
    view.remove_connection(line.relationship);
    model.release_nesting_relationship(line.relationship, child, line.parent, kept);
}

}  // namespace

// Maps a float to an integer that sorts in the same order. Negative floats have bit patterns that
// grow with their size, so their lower 31 bits are flipped: -2.0 (0xC0000000) becomes 0xBFFFFFFF,
// below -1.0 at 0xC07FFFFF. -0.0 becomes -1, just under +0.0 at 0. A NaN gets a fixed place too,
// whereas comparing with plain < would break the ordering std::stable_sort requires.
std::int32_t f32_total_order_key(float f) {
    const auto bits = std::bit_cast<std::int32_t>(f);
    return bits < 0 ? bits ^ 0x7fffffff : bits;
}

// The parent is not checked for a node in the view, so the answer may name an element that is not
// shown.
std::optional<OrgParent> find_org_parent(const Model& model, const Diagram& view, const Id& element) {
    for (const Connection& c : view.connections) {
        const Relationship* r = model.relationship(c.relationship);
        if (r && r->target == element && is_org_line(model, *r)) return OrgParent{r->id, r->source};
    }
    return std::nullopt;
}

// Items with equal keys keep their order, so children sharing a left edge stay in connection
// order.
void stable_sort_by_f32_key(std::vector<std::pair<float, Id>>& items) {
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return f32_total_order_key(a.first) < f32_total_order_key(b.first);
    });
}

std::vector<Id> org_children(const Model& model, const Diagram& view, const Id& department) {
    // (left edge, child) of every line from the department to another shown element.
    std::vector<std::pair<float, Id>> with_x;
    for (const Connection& c : view.connections) {
        const Relationship* r = model.relationship(c.relationship);
        if (!r || r->source != department || r->target == department || !is_org_line(model, *r)) continue;
        if (const Node* n = view.node(r->target)) with_x.emplace_back(n->rect.min.x, r->target);
    }
    stable_sort_by_f32_key(with_x);
    // Two lines to one child need not end up side by side: another child may share the left
    // edge and lie between them. Each child is listed once, at its first place.
    std::vector<Id> out;
    std::unordered_set<Id, IdHash> seen;
    for (const auto& [x, id] : with_x)
        if (seen.insert(id).second) out.push_back(id);
    return out;
}

std::string_view org_kind_label(ElementType kind) {
    if (kind == ElementType::Role) return "Functie";
    if (kind == ElementType::BusinessActor) return "Afdeling";
    return display_name(kind);
}

// A null parent takes off only the line find_org_parent finds; a further line to the child stays
// and then counts as its parent.
std::optional<std::string> set_org_parent(Model& model, Diagram& view, const Id& child,
                                          const std::optional<Id>& parent, const std::vector<Id>& kept) {
    if (!parent) {
        if (auto current = find_org_parent(model, view, child)) take_off(model, view, child, *current, kept);
        return std::nullopt;
    }
    const Element* p = model.element(*parent);
    const Element* c = model.element(child);
    if (!p || !c) return std::string("element bestaat niet");
    const bool fits = p->kind == ElementType::BusinessActor &&
                      (c->kind == ElementType::Role || c->kind == ElementType::BusinessActor);
    if (!fits)
        return "Een " + std::string(org_kind_label(c->kind)) + " kan niet onder een " +
               std::string(org_kind_label(p->kind)) + " hangen";
    // Only two child kinds pass the check above, so whatever is not a Role is a BusinessActor
    // here.
    const RelationshipKind kind =
        c->kind == ElementType::Role ? RelationshipKind::Assignment : RelationshipKind::Composition;
    // elements_below leaves its top out, hence the separate test for the child itself. With A over
    // B over C, hanging A under C is refused, because C is among the elements below A.
    if (*parent == child || elements_below(model, view, child).count(*parent))
        return std::string(kUnderItself);

    const std::optional<OrgParent> current = find_org_parent(model, view, child);
    // Hanging a child where it already hangs must stop here: going on would take its line off and
    // might release the relationship.
    if (current && current->parent == *parent) return std::nullopt;
    if (current) take_off(model, view, child, *current, kept);

    std::optional<Id> line;
    // A relationship of the same kind between the two is reused, so the model gains no duplicate
    // when the view merely did not show it.
    for (const Relationship& r : model.relationships) {
        if (r.source == *parent && r.target == child && r.kind.kind == kind) {
            line = r.id;
            break;
        }
    }
    if (!line) {
        auto added = model.add_nesting_relationship(RelationshipType(kind), *parent, child);
        if (!added) return added.error().to_string();
        line = added.value();
    }
    // The line can already be shown when the child had two: with lines from A and then B, moving
    // it to B takes off A's and finds B's in place.
    if (!view.connection(*line)) view.connections.push_back(Connection{*line, Routing::Straight, {}});
    return std::nullopt;
}

// Departments below the element are listed too; choosing one is refused only by set_org_parent.
std::vector<std::pair<Id, std::string>> org_parent_candidates(const Model& model,
                                                              const std::vector<Node>& nodes,
                                                              const Id& element) {
    std::vector<std::pair<Id, std::string>> out;
    for (const Node& n : nodes) {
        if (n.element == element) continue;
        const Element* e = model.element(n.element);
        if (e && e->kind == ElementType::BusinessActor) out.emplace_back(e->id, e->name);
    }
    return out;
}

}  // namespace morvandel
