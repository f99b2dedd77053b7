#pragma once
// Putting shapes into the current view: a new ArchiMate element at a click or drop, an
// existing element, and several elements dropped from the Repository pane. Each reports only
// through the canvas state: the status text, the selection and the rename it opens.

#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// The rectangle of a new w × h node placed at `point`: its top-left corner is point − (w/2,
// h/2), snapped.
Rect placement_rect(Point point, float w, float h, bool snap_to_grid);

// A new element of `kind`, named with the kind's label, 140 × 60 at `point`, nested in the node
// there, selected and opened for renaming.
void place_archimate_element(CanvasState& state, Model& model, Diagram& view, ElementType kind, Point point);

// An element of the repository placed at `point` with the shape its kind has in the view's
// notation, and selected; an element already shown is only selected.
void place_existing_element(CanvasState& state, Model& model, Diagram& view, const Id& element,
                            const std::vector<Id>& kept, Point point);

// A new DMN shape at `point` (an annotation makes a note), nested by the DMN rule, selected and
// opened for renaming.
void place_dmn_element(CanvasState& state, Model& model, Diagram& view, DmnKind kind,
                       const std::vector<Id>& kept, Point point);

// Elements dropped from the Repository pane: one is placed at `point`; more go into a grid
// four wide (180 apart across, 100 down), and the placed ones become the selection.
void drop_elements_on_view(CanvasState& state, Model& model, Diagram& view, const std::vector<Id>& elements,
                           const std::vector<Id>& kept, Point point);

// The shape an element gets when placed in a view of the notation: its size and its BPMN or DMN
// kind; none when the element has no form there.
struct NotationShape {
    float w = 140;
    float h = 60;
    std::optional<BpmnKind> bpmn;
    std::optional<DmnKind> dmn;
};
std::optional<NotationShape> notation_shape(Notation notation, const Element& element);

}  // namespace morvandel
