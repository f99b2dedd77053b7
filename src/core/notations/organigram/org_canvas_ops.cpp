/*
 * Turns canvas actions in an organigram into changes of model and view. Placing and the line tool
 * both hang nodes through set_org_parent, which decides whether the pair is allowed, and then run
 * arrange_organigram, which sees the new line. A refusal skips the arranging and ends up in
 * state.status for the two functions that hold the canvas state.
 */
#include "core/notations/organigram/org_canvas_ops.hpp"

#include "core/canvas/placing.hpp"
#include "core/notations/organigram/org_hierarchy.hpp"
#include "core/notations/organigram/org_layout.hpp"

namespace morvandel {

void place_organigram_element(CanvasState& state, Model& model, Diagram& view, bool function,
                              const std::vector<Id>& kept, Point point) {
    // An open rename is committed first, because state.rename is overwritten below.
    state.commit_rename(model);
    // Looked up before the new node joins the view; later the hit could be the new node itself.
    const std::optional<Id> under = view.topmost_node_at({}, point);
    const std::string name = function ? "Functie" : "Afdeling";
    const Id id = model.add_element(function ? ElementType::Role : ElementType::BusinessActor, name);
    const Rect rect = function ? placement_rect(point, 140, 40, state.snap_to_grid)
                               : placement_rect(point, 160, 60, state.snap_to_grid);
    Node node;
    node.element = id;
    node.rect = rect;
    view.nodes.push_back(std::move(node));
    if (under) {
        // Far to the right, the arrangement puts it after its new siblings.
        view.node_mut(id)->rect = rect.translated(10000, 0);
        state.status = nest_org_node(model, view, id, under, kept);
        // After a refusal no arrangement has run, so the node would stay 10000 to the right.
        if (state.status) view.node_mut(id)->rect = rect;
    }
    state.select(SelectionKind::element(id));
    state.rename = InlineRename{id, name, name, std::nullopt, true, 0};
}

bool add_org_lines_for_element(const Model& model, Diagram& view, const Id& element) {
    bool added = false;
    for (const Relationship& r : model.relationships) {
        if (r.source != element && r.target != element) continue;
        const Id& other = r.source == element ? r.target : r.source;
        if (other == element || !view.node(other) || !is_org_line(model, r)) continue;
        // Asked anew for each relationship: of two lines to one child, the first one added already
        // counts as its parent and keeps the second out.
        if (find_org_parent(model, view, r.target) || view.connection(r.id)) continue;
        view.ensure_connection(r.id, Routing::Straight);
        added = true;
    }
    return added;
}

std::optional<std::string> nest_org_node(Model& model, Diagram& view, const Id& child,
                                         const std::optional<Id>& parent, const std::vector<Id>& kept) {
    if (!parent) return std::nullopt;
    if (auto refused = set_org_parent(model, view, child, parent, kept)) return refused;
    arrange_organigram(model, view);
    return std::nullopt;
}

void connect_org_line(CanvasState& state, Model& model, Diagram& view, const Id& source, const Id& target,
                      const std::vector<Id>& kept) {
    if (auto refused = set_org_parent(model, view, source, target, kept)) {
        state.status = std::move(refused);
        return;
    }
    arrange_organigram(model, view);
    // set_org_parent does not tell which relationship it used, kept or made, so the line is read
    // back from the view.
    if (auto line = find_org_parent(model, view, source))
        state.select(SelectionKind::relationship(line->relationship));
    else
        state.clear_selection();
    state.status.reset();
}

// The sizes repeat those in place_organigram_element; change both together.
std::optional<NotationShape> organigram_shape_for(ElementType kind) {
    if (kind == ElementType::BusinessActor) return NotationShape{160, 60, {}, {}};
    if (kind == ElementType::Role) return NotationShape{140, 40, {}, {}};
    return std::nullopt;
}

}  // namespace morvandel
