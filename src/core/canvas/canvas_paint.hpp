#pragma once
// What the canvas paints around the view: its background and grid below it, and the marks
// of the selection and the rubber band above it.

#include "core/canvas/canvas_state.hpp"
#include "core/model/diagram.hpp"
#include "core/model/model.hpp"
#include "core/paint/painter.hpp"
#include "core/paint/view_parts.hpp"

namespace morvandel {

inline constexpr Color kSelectionColor = Color::rgb(0x3080ff);

// Fills the canvas with the background colour and, with snapping on, draws the grid through
// the view origin and every multiple of 20 view units, unless its lines would lie closer than
// 8 points.
void paint_canvas_background(const Painter& painter, const Rect& canvas, const CanvasState& state,
                             Color background, Color grid);

// The selection marks (corner squares of a selected node, view reference or note; the
// segment middles and bendpoints of a selected connection bent by hand), then the rubber band.
void paint_canvas_marks(const Painter& painter, const Model& model, const Diagram& view,
                        const CanvasState& state, const ViewTransform& transform, Color background);

// What the view painter shows as selected.
PaintSelection paint_selection(const CanvasState& state);

}  // namespace morvandel
