#pragma once
// The window "RACI-matrix": the RACI matrix of the whole repository with its filters, its
// legend, the grid of letters, and the bar that adds elements and exports the matrix. It draws
// and reports; the frame update carries out what it reports.

#include <optional>

#include "core/notations/raci/raci_matrix.hpp"
#include "core/notations/raci/raci_window_state.hpp"

namespace morvandel {

struct RaciWindowRequests {
    std::optional<RaciLetterChange> set_letter;
    std::optional<Id> select;
    std::optional<ElementType> add_kind;  // BusinessActor, Role or Process
    bool export_csv = false;
};

// The window's contents (inside the window begun by the caller); edits the state's texts and
// flags in place.
void show_raci_matrix_window(RaciWindowState& state, const RaciMatrixAxes& axes, const Model& model,
                             const RaciCellIndex& cells, RaciWindowRequests& out);
// The grid of names and letter buttons, drawn at the cursor; only what lies in the window's
// visible part is drawn.
void show_raci_matrix_grid(const RaciMatrixAxes& axes, const Model& model, const RaciCellIndex& cells,
                           RaciWindowRequests& out);

}  // namespace morvandel
