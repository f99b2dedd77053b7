#include "core/by_notation/nesting.hpp"

#include <unordered_set>

#include "core/canvas/move_ops.hpp"
#include "core/canvas/nesting.hpp"
#include "core/notations/bpmn/bpmn_nesting.hpp"
#include "core/notations/dmn/drd.hpp"
#include "core/notations/erd/erd_model.hpp"
#include "core/notations/organigram/org_canvas_ops.hpp"

namespace morvandel {

// The one place that chooses the nesting rule by notation.
std::optional<std::string> nest_node(Routing default_routing, Model& model, Diagram& view, const Id& child,
                                     const std::optional<Id>& parent, const std::vector<Id>& kept) {
    switch (view.notation) {
        case Notation::Bpmn:
            return nest_bpmn_node(model, view, child, parent, kept);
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

void drop_nodes(CanvasState& state, Model& model, Diagram& view, const Id& dropped, Point pointer,
                const std::vector<Id>& kept) {
    const std::vector<Id> moved = moved_set(state, view, dropped);
    const std::vector<Id> excluded_list = collect_unique_subtree_ids(moved, view);
    const std::unordered_set<Id, IdHash> excluded(excluded_list.begin(), excluded_list.end());

    // The nodes a moved node may land in, topmost last. The ArchiMate rule changes only the
    // nesting of the moved node itself, which lies among the excluded ones, so their order
    // stays; the other rules may un-nest further nodes, and the order is taken again after
    // each of them.
    const bool order_stays = view.notation == Notation::ArchiMate || view.notation == Notation::Raci;
    struct Candidate {
        Id element;
        std::size_t position;  // in the node list when the order was taken
    };
    std::vector<Candidate> candidates;
    auto take_candidates = [&] {
        candidates.clear();
        for (const Id& id : view.draw_order())
            if (!excluded.count(id)) candidates.push_back({id, *view.node_position(id)});
    };
    auto rect_of = [&](const Candidate& c) -> const Rect* {
        if (c.position < view.nodes.size() && view.nodes[c.position].element == c.element)
            return &view.nodes[c.position].rect;
        const Node* n = view.node(c.element);
        return n ? &n->rect : nullptr;
    };
    take_candidates();
    // In an ArchiMate view the nestings of the drop are the only changes to the relationships.
    std::optional<NestingIndex> index;
    if (order_stays) index.emplace(model);

    std::optional<std::string> first_message;
    for (const Id& m : moved) {
        const Node* node = view.node(m);
        const Point c = node ? node->rect.center() : pointer;
        std::optional<Id> target;
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            const Rect* r = rect_of(*it);
            if (r && r->contains(c)) {
                target = it->element;
                break;
            }
        }
        auto message = index ? nest_node_archimate(model, view, m, target, state.default_routing, *index)
                             : nest_node(state.default_routing, model, view, m, target, kept);
        if (message && !first_message) first_message = std::move(message);
        view.grow_ancestors(m);
        if (!order_stays) take_candidates();
    }
    state.status = std::move(first_message);
}

}  // namespace morvandel
