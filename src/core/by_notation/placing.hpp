#pragma once
// Putting elements of the repository into the current view by the rule of its notation: one
// at a click or drop, or several dropped from the Repository pane. Each reports only through
// the canvas state: the status text, the selection and the rename it opens.

#include <optional>
#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/canvas/placing.hpp"
#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// An element of the repository placed at `point` with the shape its kind has in the view's
// notation, and selected; an element already shown is only selected.
void place_existing_element(CanvasState& state, Model& model, Diagram& view, const Id& element,
                            const std::vector<Id>& kept, Point point);

// Elements dropped from the Repository pane: one is placed at `point`; more go into a grid
// four wide (180 apart across, 100 down), and the placed ones become the selection.
void drop_elements_on_view(CanvasState& state, Model& model, Diagram& view, const std::vector<Id>& elements,
                           const std::vector<Id>& kept, Point point);

// The shape an element gets when placed in a view of the notation; none when the element has
// no form there.
std::optional<NotationShape> notation_shape(Notation notation, const Element& element);

}  // namespace morvandel
