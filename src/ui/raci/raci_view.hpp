#pragma once
// The RACI view editor: the matrix of a RACI view with the activities as row headers, the
// performers as column headers, a letter cell per pair and the remarks of each row. It draws
// and reports; the pane dispatch carries out what it reports.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/geometry.hpp"
#include "core/notations/raci/raci_matrix.hpp"
#include "core/notations/raci/raci_window_state.hpp"
#include "core/paint/painter.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

// The drag payload of a header: its element id, 16 bytes.
inline constexpr const char* kPayloadRaciHeader = "raci-kop";

struct RaciViewInputs {
    const Model& model;
    const RaciAxes& axes;
    const RaciCellIndex& cells;
    std::optional<Id> selected;  // the selected element
    RaciRename& rename;          // its text and focus request are edited here
    bool payload_held = false;   // elements or an element kind are being dragged
};

struct RaciViewRequests {
    std::optional<RaciLetterChange> set_letter;
    std::optional<Id> select;
    std::optional<Id> rename;
    std::optional<std::pair<Id, std::string>> rename_commit;
    bool rename_cancel = false;
    std::optional<Id> remove;
    std::optional<std::pair<Id, Id>> move_header;  // dragged, target
    // Screen rectangles, in axis order, and the two drop areas.
    std::vector<Rect> row_rects;
    std::vector<Rect> column_rects;
    Rect rows_area;
    Rect columns_area;
};

// Draws the matrix at the cursor and takes its full size as one item; only the rows in the
// window's visible part are drawn.
RaciViewRequests show_raci_view(const RaciViewInputs& in, const CanvasFonts& fonts);

// One header (row or column) of an element that exists, with its interactions.
void paint_raci_header(const Id& element, const Rect& r, bool column, const RaciViewInputs& in,
                       RaciViewRequests& out, const Painter& painter);
// "Hernoemen" and "Uit deze view halen".
void show_raci_header_menu(const Id& element, RaciViewRequests& out);

}  // namespace morvandel
