#pragma once
// Placing in a DMN view: the shape an element of the repository gets there, and a new DMN
// shape from the palette.

#include <optional>
#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/canvas/placing.hpp"
#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// The shape an element gets in a DMN view; none when it has no DMN form.
std::optional<NotationShape> dmn_shape_for(const Element& element);

// A new DMN shape at `point` (an annotation makes a note), nested by the DMN rule, selected and
// opened for renaming.
void place_dmn_element(CanvasState& state, Model& model, Diagram& view, DmnKind kind,
                       const std::vector<Id>& kept, Point point);

}  // namespace morvandel
