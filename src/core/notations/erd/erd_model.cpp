/*
 * Expresses an entity relationship diagram in the ArchiMate model: a table is an Artifact, a
 * database a Data Object, a relation an Association with a cardinality, and membership a
 * Realization from table to database. Creating and nesting reuse such a relationship before adding
 * one, and the connection and listing functions recognise the same patterns. Membership lives in
 * the model, while the nesting that shows it lives in the view's node. fit_table_nodes derives
 * table sizes from their columns and then adjusts the databases around them.
 */
#include "core/notations/erd/erd_model.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "core/canvas/canvas_geometry.hpp"
#include "core/canvas/nesting.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {
namespace {

// An unknown id answers false, so callers need no separate check that the element exists.
bool is_kind(const Model& model, const Id& id, ElementType kind) {
    const Element* e = model.element(id);
    return e && e->kind == kind;
}

bool listed(const std::vector<Id>& ids, const Id& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

// The source end comes first: one to many puts exactly one at the source and zero or many at the
// target.
Cardinality preset_cardinality(ErdCardinalityPreset preset) {
    using M = Multiplicity;
    switch (preset) {
        case ErdCardinalityPreset::OneToOne:
            return {M::ExactlyOne, M::ZeroOrOne};
        case ErdCardinalityPreset::OneToMany:
            return {M::ExactlyOne, M::ZeroOrMany};
        case ErdCardinalityPreset::ManyToMany:
            break;
    }
    return {M::ZeroOrMany, M::ZeroOrMany};
}

Result<Id> create_erd_relationship(Model& model, ErdCardinalityPreset preset, const Id& first, const Id& second) {
    const Element* a = model.element(first);
    const Element* b = model.element(second);
    if (!a || !b) return fail("element bestaat niet");
    if (a->kind != ElementType::Artifact || b->kind != ElementType::Artifact)
        return fail("Een relatie in een ERD loopt van tabel naar tabel");
    if (first == second) return fail("Een relatie naar dezelfde tabel leg je vast met een foreign key-kolom");

    auto find = [&](const Id& from, const Id& to) -> std::optional<Id> {
        for (const Relationship& r : model.relationships)
            if (r.kind.kind == RelationshipKind::Association && r.source == from && r.target == to) return r.id;
        return std::nullopt;
    };
    // The opposite direction is tried as well, so two tables share one Association whichever way
    // the user draws.
    std::optional<Id> id = find(first, second);
    if (!id) id = find(second, first);
    if (!id) {
        auto added = model.add_relationship(RelationshipType::make_association(false), first, second);
        if (!added) return fail(added.error().to_string());
        id = added.value();
    }
    Relationship* r = model.relationship_mut(*id);
    // A cardinality that is already there wins: drawing 1 : N over an existing 1 : 1 returns that
    // relationship unchanged.
    if (!r->cardinality) {
        const Cardinality ends = preset_cardinality(preset);
        // A reused Association may run from `second` to `first`. The ends are then swapped, so
        // that with one to many `first` keeps the "exactly one" end.
        r->cardinality = r->source == first ? ends : Cardinality{ends.target, ends.source};
    }
    return *id;
}

std::optional<std::string> nest_erd_node(Model& model, Diagram& view, const Id& element,
                                         const std::optional<Id>& target, Routing routing,
                                         const std::vector<Id>& keep) {
    const Node* node = view.node(element);
    if (!node) return std::nullopt;

    // The database to nest into, if any.
    std::optional<Id> database;
    // Only tables nest. For any other element `database` stays empty, and the node is taken out of
    // its parent if it has one.
    if (target && is_kind(model, element, ElementType::Artifact)) {
        if (is_kind(model, *target, ElementType::Artifact)) {
            // A drop on another table means joining the database that table is nested in. If it
            // has no parent, there is nothing to join.
            const Node* under = view.node(*target);
            if (under && under->parent) database = *under->parent;
        } else {
            database = *target;
        }
        // Covers a drop on something that is neither table nor database, and a table whose parent
        // is no Data Object.
        if (database && !is_kind(model, *database, ElementType::DataObject)) database.reset();
        if (database && node->parent == database) return std::nullopt;
    }
    if (!database) {
        if (node->parent) take_out_of_parent(model, view, element, keep);
        return std::nullopt;
    }

    // Comes before the search, so that the search does not pick up a relationship that is removed
    // along with the former nesting.
    take_out_of_parent(model, view, element, keep);
    std::optional<Id> realization;
    for (const Relationship& r : model.relationships)
        if (r.kind.kind == RelationshipKind::Realization && r.source == element && r.target == *database) {
            realization = r.id;
            break;
        }
    if (!realization) {
        auto added =
            model.add_nesting_relationship(RelationshipType(RelationshipKind::Realization), element, *database);
        // The node has already left its former parent here and stays outside after a refusal.
        if (!added) return added.error().to_string();
        realization = added.value();
    }
    // A reused Realization may already be drawn in this view; it then keeps its own routing and no
    // second connection is added.
    if (!view.connection(*realization)) view.connections.push_back(Connection{*realization, routing, {}});
    Node* n = view.node_mut(element);
    n->parent = *database;
    n->nesting = *realization;
    return std::nullopt;
}

void add_erd_connections(const Model& model, Diagram& view, const Id& element) {
    for (const Relationship& r : model.relationships) {
        if (r.source != element && r.target != element) continue;
        const Element* source = model.element(r.source);
        const Element* target = model.element(r.target);
        if (!source || !target) continue;
        const bool relation = r.kind.kind == RelationshipKind::Association &&
                              source->kind == ElementType::Artifact && target->kind == ElementType::Artifact;
        // The direction counts: a Realization from a Data Object to an Artifact is not membership
        // and gets no line.
        const bool membership = r.kind.kind == RelationshipKind::Realization &&
                                source->kind == ElementType::Artifact && target->kind == ElementType::DataObject;
        if (!relation && !membership) continue;
        const Id& other = r.source == element ? r.target : r.source;
        // A nested table gets its membership connection too, just as nest_erd_node gives one to
        // the Realization behind a nesting.
        if (!view.node(other) || view.connection(r.id)) continue;
        view.connections.push_back(Connection{r.id, Routing::Orthogonal, {}});
    }
}

float table_node_height(std::size_t columns) {
    // A table without columns is as high as one with a single column: 19 + 26 + 6 = 51. Five
    // columns give 95 + 26 + 6 = 127.
    const float rows = static_cast<float>(std::max<std::size_t>(columns, 1));
    return (rows * 19.0f + 26.0f) + 6.0f;
}

void fit_table_nodes(const Model& model, Diagram& view) {
    bool any_database = false;
    for (std::size_t i = 0; i < view.nodes.size(); ++i) {
        const Element* e = model.element(view.nodes[i].element);
        if (!e) continue;
        if (e->kind == ElementType::DataObject) any_database = true;
        if (e->kind != ElementType::Artifact) continue;
        Rect& r = view.nodes[i].rect;
        // The top edge stays in place, so a table grows or shrinks at the bottom when its columns
        // change.
        r.max.y = r.min.y + table_node_height(e->columns.size());
        // A minimum only: a table the user made wider keeps its width.
        if (r.width() < 120) r.max.x = r.min.x + 120;
        // Must follow the resizing, so that the ancestors make room for the final rectangle.
        if (view.nodes[i].parent) view.grow_ancestors(view.nodes[i].element, kGridSize);
    }
    if (!any_database) return;
    // A second pass, because the bounds of the children are final only once the tables above have
    // their sizes.
    for (std::size_t i = 0; i < view.nodes.size(); ++i) {
        if (!is_kind(model, view.nodes[i].element, ElementType::DataObject)) continue;
        const std::optional<Rect> held = view.children_bounds(view.nodes[i].element);
        if (!held) continue;
        const float top = held->min.y + 10 - 30;
        Rect& r = view.nodes[i].rect;
        // Moves the top edge up when needed, never down. std::floor rounds towards smaller values
        // for negative positions too, so the grid line chosen is not below `top`.
        if (r.min.y > top) r.min.y = std::floor(top / kGridSize) * kGridSize;
    }
}

std::vector<Id> tables_of_database(const Model& model, const Id& database) {
    struct Item {
        std::string key;
        Id id;
    };
    std::vector<Item> items;
    for (const Relationship& r : model.relationships) {
        if (r.kind.kind != RelationshipKind::Realization || r.target != database) continue;
        const Element* table = model.element(r.source);
        if (!table || table->kind != ElementType::Artifact) continue;
        // The name is lowered once here rather than in every comparison of the sort.
        items.push_back(Item{to_lower(table->name), table->id});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.key != b.key) return a.key < b.key;  // std::string compares bytes as unsigned char
        // Gives tables with equal names a fixed order, and puts repeated entries of one table next
        // to each other, which the loop below relies on.
        return a.id.bytes < b.id.bytes;
    });
    std::vector<Id> out;
    out.reserve(items.size());
    for (const Item& item : items)
        if (out.empty() || out.back() != item.id) out.push_back(item.id);
    return out;
}

std::vector<Id> collect_tables_without_database(const Model& model, const Diagram& view,
                                                const std::vector<Id>& databases) {
    // The first Realization of each table to an existing Data Object, in one pass.
    std::unordered_map<Id, Id, IdHash> first_database;
    for (const Relationship& r : model.relationships) {
        if (r.kind.kind != RelationshipKind::Realization) continue;
        // The kind is tested before anything is stored, so a Realization to some other kind of
        // element does not count as the table's first database.
        if (first_database.count(r.source) || !is_kind(model, r.target, ElementType::DataObject)) continue;
        first_database.emplace(r.source, r.target);
    }
    std::vector<Id> out;
    for (const Node& node : view.nodes) {
        if (!is_kind(model, node.element, ElementType::Artifact)) continue;
        auto it = first_database.find(node.element);
        // Only the first database counts. A table that realizes D1 and then D2 is returned when
        // `databases` holds just D2. The result follows the order of the view's nodes.
        if (it == first_database.end() || !listed(databases, it->second)) out.push_back(node.element);
    }
    return out;
}

std::string_view erd_relation_label(ErdCardinalityPreset preset) {
    static constexpr std::array<std::string_view, 3> labels = {"Relatie 1 : 1", "Relatie 1 : N", "Relatie N : M"};
    // The preset is the index, so the texts must stand in the order of the enumerators; the same
    // holds for the names below.
    return labels[static_cast<std::size_t>(preset)];
}

std::string_view erd_relation_hint_name(ErdCardinalityPreset preset) {
    static constexpr std::array<std::string_view, 3> names = {"relatie 1 : 1", "relatie 1 : N", "relatie N : M"};
    return names[static_cast<std::size_t>(preset)];
}

}  // namespace morvandel
