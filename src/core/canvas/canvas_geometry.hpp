#pragma once
// Canvas geometry: snapping, the mapping between view and screen, panning and zooming about
// the pointer, the grid lines, and the rectangles of handles and resized items.

#include <cstddef>
#include <optional>
#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/model/geometry.hpp"
#include "core/paint/view_parts.hpp"

namespace morvandel {

inline constexpr float kGridSize = 20.0f;
inline constexpr float kMinItemWidth = 40.0f;
inline constexpr float kMinItemHeight = 30.0f;
inline constexpr float kHandleHalf = 6.0f;  // handles are 12 x 12 screen points

// The nearest multiple of 20 with snapping on, else the nearest whole number; ties go away
// from zero.
float snap_coordinate(float v, bool snap_to_grid);
Point snap_point(Point p, bool snap_to_grid);

// View to screen for the canvas at `canvas_min` (screen): view point × zoom + pan + canvas_min.
ViewTransform canvas_transform(const CanvasState& state, Point canvas_min);
// Screen to view, the inverse of `transform`.
Point to_view(const ViewTransform& transform, Point screen);

// Scrolling pans by `scroll` (screen points); a zoom factor other than 1 scales the zoom,
// kept within [kMinZoom, kMaxZoom], about the pointer `hover` (screen), so the view point
// under it stays under it. Without a pointer the zoom does not change.
void apply_scroll_and_zoom(CanvasState& state, Point canvas_min, Point scroll, float zoom_factor,
                           std::optional<Point> hover);

// The screen positions of grid lines along one axis of the canvas [min, max) for a pan
// component and a spacing: every min + (pan mod spacing, made non-negative) + k × spacing
// below max. Empty when the spacing is below 8 points.
std::vector<float> grid_lines(float min, float max, float pan, float spacing);

// Corner k of a rectangle: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
Point rect_corner(const Rect& r, std::size_t corner);
// The 12 x 12 screen square of a handle centred on `center`.
Rect handle_rect(Point center);

// The rectangle after corner `corner` of `base` was dragged by `accum` (view units): the
// corner goes to snap(corner + accum) and its two edges follow; the item stays at least 40
// wide and 30 high, moving the dragged edges back; with a lower bound, it also holds that.
Rect resized_rect(const Rect& base, std::size_t corner, Point accum, bool snap_to_grid,
                  const std::optional<Rect>& lower_bound);

}  // namespace morvandel
