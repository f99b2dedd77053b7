#pragma once
// The automatic layout of an organigram view: every department centred above the row of its
// sub-departments, its functions in a column just right of its centre line below it, and the
// trees side by side from the top-left corner of the current roots.

#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// Moves the view's nodes into trees; sizes, the model and the connections stay. Siblings and
// trees keep the order of their left edges. A view without a root (every node hangs under
// another, only possible through a cycle of lines) stays as it is.
void arrange_organigram(const Model& model, Diagram& view);

// An organigram that the file holds as its arrangement, each corner on the grid as the file
// keeps it, takes the arrangement's exact places again; one laid out by hand keeps its own.
void settle_organigram(const Model& model, Diagram& view);

}  // namespace morvandel
