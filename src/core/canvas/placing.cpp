/*
 * Computes where a new node goes, appends it to the view and carries out the whole placing of a
 * new ArchiMate element.
 */
#include "core/canvas/placing.hpp"

#include <string>

#include "core/canvas/canvas_geometry.hpp"
#include "core/canvas/nesting.hpp"

namespace morvandel {
namespace {

constexpr float kElementWidth = 140;
constexpr float kElementHeight = 60;

}  // namespace

void append_placed_node(Diagram& view, const Id& element, Rect rect, std::optional<BpmnKind> bpmn,
                        std::optional<DmnKind> dmn) {
    Node n;
    n.element = element;
    n.rect = rect;
    n.bpmn = bpmn;
    n.dmn = dmn;
    view.nodes.push_back(std::move(n));
}

Rect placement_rect(Point point, float w, float h, bool snap_to_grid) {
    // The corner is snapped, not the centre, so the size stays exact: a 140 × 60 node at (200,
    // 100) starts from (130, 70) before snapping.
    const Point t = snap_point({point.x - w / 2, point.y - h / 2}, snap_to_grid);
    return Rect{t, {t.x + w, t.y + h}};
}

void place_archimate_element(CanvasState& state, Model& model, Diagram& view, ElementType kind, Point point) {
    // Must come first, as the assignment to `state.rename` below would discard a name still being
    // typed.
    state.commit_rename(model);
    // Looked up before the new node is appended, so the node cannot be found as its own parent.
    const std::optional<Id> under = view.topmost_node_at({}, point);
    const std::string name(display_name(kind));
    const Id id = model.add_element(kind, name);
    append_placed_node(view, id, placement_rect(point, kElementWidth, kElementHeight, state.snap_to_grid));
    state.status = nest_node_archimate(model, view, id, under, state.default_routing);
    view.grow_ancestors(id);
    state.select(SelectionKind::element(id));
    state.rename = InlineRename{id, name, std::string(), std::nullopt, true, 0};
}

}  // namespace morvandel
