#pragma once
// One frame of the canvas without its pixels: panning and zooming, the pointer's item under
// our own topmost-first hit test, selecting, moving, nesting on drop, resizing, bendpoints,
// the rubber band, the background click and the keys. The GUI frame (ui/canvas) fills the
// input, runs this, then paints and shows the menus.

#include <cstddef>
#include <optional>
#include <vector>

#include "core/canvas/canvas_input.hpp"
#include "core/canvas/canvas_state.hpp"
#include "core/model/document.hpp"
#include "core/paint/view_parts.hpp"

namespace morvandel {

struct CanvasFrameReport {
    ViewTransform transform;            // view to screen, after this frame's pan and zoom
    std::optional<Point> pointer;       // the pointer in view units, when known
    std::optional<CanvasItem> hovered;  // the item under the pointer (none while another holds the press)
    std::optional<CanvasItem> menu;     // the item a secondary click asked a context menu for
    bool panning = false;               // the Pan tool is dragging the canvas
    // The frame may have changed the document (false only when it surely did not). The
    // relationships other views use and the view names are in `state.lists`.
    bool changed = false;
};

// The ids of the relationships any view but the one at `view_index` uses: those of its
// connections, then those its nodes are nested by (drawn or not), in view order and list
// order, repeats included.
std::vector<Id> collect_relationship_ids_in_other_views(const Document& document, std::size_t view_index);

// The item under a screen point: the handles of the selection, then notes and view
// references (Select tool only), then nodes topmost first (not with the Pan tool), then the
// canvas itself.
CanvasItem canvas_item_at(const CanvasState& state, const Model& model, const Diagram& view,
                          const ViewTransform& transform, Point screen);

// Runs the frame's input against the view at `view_index`; nothing happens for an index out
// of range.
// The upkeep every view of a document just read gets before it is shown: what the canvas would
// change at its first frame between drags (BPMN pools and lanes, ERD table cards) belongs to
// the document as opened, so opening alone changes nothing. The nodes of such a view first take
// the places a model file keeps (corners on its grid, whole sizes), also when read from the
// older whole-document form, so that what the upkeep sets is what a save writes and opening
// that file again changes nothing more. Lanes put back in their pool leave their content where
// the file placed it. An organigram read back as its arrangement (up to the grid of the file)
// takes the arrangement's exact places, so arranging it again changes nothing.
void settle_views_after_reading(Document& document);

CanvasFrameReport run_canvas_frame(CanvasState& state, Document& document, std::size_t view_index,
                                   const CanvasInput& input);

}  // namespace morvandel
