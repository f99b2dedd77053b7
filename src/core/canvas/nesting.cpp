#include "core/canvas/nesting.hpp"

#include <algorithm>

#include "core/model/relationship_rules.hpp"
#include "core/notations/dmn/drd.hpp"
#include "core/notations/organigram/org_canvas_ops.hpp"
#include "core/notations/erd/erd_model.hpp"

namespace morvandel {

namespace {

// The relationship kind a BPMN nesting expresses, from the enclosing to the nested element.
std::optional<RelationshipKind> bpmn_nesting_kind(std::optional<BpmnKind> outer,
                                                  std::optional<BpmnKind> inner) {
    if (!outer || !inner) return std::nullopt;
    switch (*outer) {
        case BpmnKind::Pool:
            if (*inner == BpmnKind::Lane || is_bpmn_activity(*inner)) return RelationshipKind::Assignment;
            return std::nullopt;
        case BpmnKind::Lane:
            if (is_bpmn_activity(*inner)) return RelationshipKind::Assignment;
            return std::nullopt;
        case BpmnKind::SubProcess:
        case BpmnKind::CallActivity:
            if (is_bpmn_activity(*inner)) return RelationshipKind::Composition;
            return std::nullopt;
        case BpmnKind::Group:
            if (*inner != BpmnKind::Annotation) return RelationshipKind::Aggregation;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<std::string> nest_node_bpmn(Model& model, Diagram& view, const Id& child,
                                          const std::optional<Id>& given, const std::vector<Id>& kept) {
    const Node* node = view.node(child);
    if (!node) return std::nullopt;

    // Pools stand alone; lanes go only into pools (a lane dropped on a lane joins its pool).
    std::optional<Id> parent;
    if (node->bpmn == BpmnKind::Pool) {
        parent.reset();
    } else if (node->bpmn == BpmnKind::Lane) {
        if (const Node* target = given ? view.node(*given) : nullptr) {
            if (target->bpmn == BpmnKind::Pool) {
                parent = target->element;
            } else if (target->bpmn == BpmnKind::Lane && target->parent) {
                const Node* pool = view.node(*target->parent);
                if (pool && pool->bpmn == BpmnKind::Pool) parent = pool->element;
            }
        }
    } else {
        parent = given;
    }
    if (node->parent == parent) return std::nullopt;

    if (const std::optional<Id> former = node->nesting) {
        view.remove_connection(*former);
        model.release_nesting_relationship(*former, kept);
    }
    Node* moved = view.node_mut(child);
    moved->parent.reset();
    moved->nesting.reset();
    if (!parent) return std::nullopt;

    const Node* outer = view.node(*parent);
    std::optional<Id> relationship;
    const Element* outer_element = model.element(*parent);
    const Element* inner_element = model.element(child);
    const auto kind = bpmn_nesting_kind(outer ? outer->bpmn : std::nullopt, moved->bpmn);
    if (kind && outer_element && inner_element &&
        relationship_allowed(RelationshipType(*kind), outer_element->kind, inner_element->kind)) {
        relationship = model.find_nesting_relationship(*parent, child, RelationshipType(*kind));
        if (!relationship) {
            auto added = model.add_nesting_relationship(RelationshipType(*kind), *parent, child);
            if (!added) return added.error().to_string();
            relationship = added.value();
        }
    }

    bool first_lane = false;
    if (moved->bpmn == BpmnKind::Lane) {
        first_lane = std::none_of(view.nodes.begin(), view.nodes.end(), [&](const Node& n) {
            return n.bpmn == BpmnKind::Lane && n.parent == parent && n.element != child;
        });
    }
    if (relationship) view.ensure_connection(*relationship, Routing::Orthogonal);
    moved = view.node_mut(child);
    moved->parent = parent;
    moved->nesting = relationship;
    if (first_lane) {
        if (const Node* pool = view.node(*parent)) {
            const float height = pool->rect.max.y - pool->rect.min.y;
            moved = view.node_mut(child);
            moved->rect.max.y = moved->rect.min.y + height;
        }
    }
    return std::nullopt;
}

}  // namespace

namespace {

// The ArchiMate rule; `index`, when given, stands in for the scan of the relationships.
std::optional<std::string> nest_archimate(Model& model, Diagram& view, const Id& child,
                                          const std::optional<Id>& parent, Routing routing,
                                          NestingIndex* index) {
    Node* node = view.node_mut(child);
    if (!node) return std::nullopt;
    if (node->parent == parent) return std::nullopt;  // also: neither has a parent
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
        auto made = model.add_relationship(kinds.front(), *parent, child);
        if (!made) return made.error().to_string();
        relationship = made.value();
        added = true;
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

std::optional<std::string> nest_node_archimate(Model& model, Diagram& view, const Id& child,
                                               const std::optional<Id>& parent, Routing routing,
                                               NestingIndex& index) {
    return nest_archimate(model, view, child, parent, routing, &index);
}

std::optional<std::string> nest_node(Routing default_routing, Model& model, Diagram& view, const Id& child,
                                     const std::optional<Id>& parent, const std::vector<Id>& kept) {
    switch (view.notation) {
        case Notation::Bpmn:
            return nest_node_bpmn(model, view, child, parent, kept);
        case Notation::Dmn:
            return apply_dmn_nesting(model, view, child, parent, kept);
        case Notation::Erd:
            return nest_erd_node(model, view, child, parent, Routing::Orthogonal, kept);
        case Notation::Organigram:
            return nest_org_node(model, view, child, parent, kept);
        case Notation::ArchiMate:
        case Notation::Raci:
            break;
    }
    return nest_node_archimate(model, view, child, parent, default_routing);
}

}  // namespace morvandel
