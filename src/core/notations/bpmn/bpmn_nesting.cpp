/*
 * Moves a node under a new parent in a fixed order: settle which parent the BPMN rule permits,
 * take the node out of its old one, find or add the relationship for the pair, then record both on
 * the node. The returned string is solely a refusal from the model; an empty answer covers success
 * as well as the cases where nothing had to change.
 */
#include "core/notations/bpmn/bpmn_nesting.hpp"

#include <algorithm>

#include "core/canvas/nesting.hpp"
#include "core/model/relationship_rules.hpp"

namespace morvandel {

namespace {

// The relationship kind a BPMN nesting expresses, from the enclosing to the nested element.
std::optional<RelationshipKind> bpmn_nesting_kind(std::optional<BpmnKind> outer,
                                                  std::optional<BpmnKind> inner) {
    // No kind does not forbid the nesting: a data object dropped on a pool still gets the pool as
    // parent, just without a relationship.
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

}  // namespace

std::optional<std::string> nest_bpmn_node(Model& model, Diagram& view, const Id& child,
                                          const std::optional<Id>& given, const std::vector<Id>& kept) {
    const Node* node = view.node(child);
    if (!node) return std::nullopt;

    // Pools stand alone; lanes go only into pools (a lane dropped on a lane joins its pool).
    std::optional<Id> parent;
    if (node->bpmn == BpmnKind::Pool) {
        parent.reset();
    } else if (node->bpmn == BpmnKind::Lane) {
        // A lane dropped on anything else, or on a lane outside a pool, keeps an empty parent and
        // so ends up standing alone.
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
    // Compares with the parent settled above, so a lane dropped on a sister lane of its pool stops
    // here and keeps its present relationship.
    if (node->parent == parent) return std::nullopt;

    take_out_of_parent(model, view, child, kept);
    Node* moved = view.node_mut(child);
    if (!parent) return std::nullopt;

    const Node* outer = view.node(*parent);
    std::optional<Id> relationship;
    const Element* outer_element = model.element(*parent);
    const Element* inner_element = model.element(child);
    const auto kind = bpmn_nesting_kind(outer ? outer->bpmn : std::nullopt, moved->bpmn);
    if (kind && outer_element && inner_element &&
        relationship_allowed(RelationshipType(*kind), outer_element->kind, inner_element->kind)) {
        // An existing relationship is looked for first, so nesting the same pair again does not
        // add a second one.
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
    // The node is fetched again because ensure_connection works on the view, and an older pointer
    // into it need not survive that.
    moved = view.node_mut(child);
    moved->parent = parent;
    moved->nesting = relationship;
    if (first_lane) {
        if (const Node* pool = view.node(*parent)) {
            // The lane keeps its top and takes the height alone: in a pool from 100 to 400, a lane
            // with its top at 150 gets its bottom at 450. Relayout then stacks it from the pool's
            // top.
            const float height = pool->rect.max.y - pool->rect.min.y;
            moved = view.node_mut(child);
            moved->rect.max.y = moved->rect.min.y + height;
        }
    }
    return std::nullopt;
}

}  // namespace morvandel
