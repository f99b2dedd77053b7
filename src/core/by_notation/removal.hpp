#pragma once
// Taking items off a view, and the split of elements into roles and the rest that the
// organisation chart uses.

#include <cstddef>
#include <utility>
#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// Removes the view reference or note at the index, when it is there; either way nothing is
// selected afterwards, since the indices after it have shifted.
void remove_view_ref_at(CanvasState& state, Diagram& view, std::size_t index);
void remove_note_at(CanvasState& state, Diagram& view, std::size_t index);

}  // namespace morvandel
