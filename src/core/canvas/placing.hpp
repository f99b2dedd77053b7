#pragma once
// The steps of putting shapes into a view that every notation shares: where a new node goes,
// appending it, and a new ArchiMate element at a click or drop. Each reports only through the
// canvas state: the status text, the selection and the rename it opens.

#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// The rectangle of a new w × h node placed at `point`: its top-left corner is point − (w/2,
// h/2), snapped.
Rect placement_rect(Point point, float w, float h, bool snap_to_grid);

// Appends a node of `element` at the end of the view's list.
void append_placed_node(Diagram& view, const Id& element, Rect rect, std::optional<BpmnKind> bpmn = std::nullopt,
                        std::optional<DmnKind> dmn = std::nullopt);

// A new element of `kind`, named with the kind's label, 140 × 60 at `point`, nested in the node
// there, selected and opened for renaming.
void place_archimate_element(CanvasState& state, Model& model, Diagram& view, ElementType kind, Point point);

// The shape an element gets when placed in a view: its size and its BPMN or DMN kind. Each
// notation gives its own (by_notation/placing.hpp chooses); ArchiMate's is this default.
struct NotationShape {
    float w = 140;
    float h = 60;
    std::optional<BpmnKind> bpmn;
    std::optional<DmnKind> dmn;
};

}  // namespace morvandel
