#pragma once
// Placing a new ERD database or table on the canvas.

#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/canvas/placing.hpp"
#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// A new table (an Artifact "tabel" with its key column, 200 × 51) or database (a Data Object
// "Database", 420 × 260) at `point`, nested by the ERD rule in the node there, the table nodes
// fitted, selected and opened for renaming.
void place_erd_element(CanvasState& state, Model& model, Diagram& view, bool table, const std::vector<Id>& kept,
                       Point point);

// The shape an element of the kind gets in an ERD view (a database or a table); none for
// other kinds.
std::optional<NotationShape> erd_shape_for(ElementType kind);

}  // namespace morvandel
