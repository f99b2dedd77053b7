#pragma once
// The look particular to BPMN views: the lines of sequence flows, message flows, data
// associations and associations, the markers of user, manual and service tasks, and the
// palette icons of the BPMN shapes. Everything paints through the painter, so the screen and
// exported images get the same shapes.

#include <span>
#include <vector>

#include "core/model/geometry.hpp"
#include "core/model/types.hpp"
#include "core/paint/painter.hpp"

namespace morvandel {

// The line and outside-label colour of BPMN views on the canvas: BPMN shapes are white and the
// canvas is dark, and this grey reads on both.
inline constexpr Color kBpmnCanvasLineColor = Color::rgb(0x808080);

// One connection of a BPMN view along `route` (screen points, first at the relationship's
// source). Access, Triggering, Flow and Association get their BPMN look; every other kind is
// drawn as in an ArchiMate view. A two-point route shorter than 1 draws nothing.
void paint_bpmn_flow(const Painter& painter, RelationshipType kind, std::span<const Point> route, bool selected,
                     float zoom, Color line, Color background);

// Task markers inside `box`; a stroke of width 0 or less draws nothing visible.
void paint_user_task_marker(const Painter& painter, const Rect& box, Stroke stroke);
void paint_manual_task_marker(const Painter& painter, const Rect& box, Stroke stroke);
void paint_service_task_marker(const Painter& painter, const Rect& box, Stroke stroke);

// The palette icon of the kind, fitted into `r`.
void paint_bpmn_shape(const Painter& painter, BpmnKind kind, const Rect& r, Color color);

// The point function evaluated at each whole step from `first` to `last`, both included.
template <class F>
std::vector<Point> sample_curve_points(int first, int last, F point_at) {
    std::vector<Point> out;
    if (last >= first) out.reserve(static_cast<std::size_t>(last - first + 1));
    for (int i = first; i <= last; ++i) out.push_back(point_at(i));
    return out;
}

// The 13 points of the upper half of the ellipse centred on (cx, base_y), radii rx and ry,
// from 180° to 360° in steps of 15° (the shoulders of the user-task marker).
std::vector<Point> push_upper_half_ellipse_points(float cx, float base_y, float rx, float ry);

}  // namespace morvandel
