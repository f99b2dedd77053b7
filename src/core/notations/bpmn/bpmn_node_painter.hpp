#pragma once
// The shapes of BPMN nodes in the view painter: activities, events, gateways, data, pools,
// lanes, groups and annotations, with the placement of the node's name.

#include <string_view>
#include <vector>

#include "core/model/geometry.hpp"
#include "core/model/types.hpp"
#include "core/paint/painter.hpp"
#include "core/paint/view_parts.hpp"

namespace morvandel {

// Draws the node of `kind` in the screen rectangle `r`, whose width and height are `size`.
// `scratch` is a layout buffer the caller may reuse between nodes.
void paint_bpmn_node(const Painter& painter, BpmnKind kind, const Rect& r, Point size, std::string_view name,
                     bool selected, const PaintStyle& style, TextLayout& scratch);

// The 25 points of steps 0..24 of an elliptical arc spanning x_min..x_max, centred on the
// line y_c with vertical radius r_y, from a0 to a1 degrees.
void push_arc_points_24(float x_min, float x_max, float y_c, float r_y, float a0, float a1,
                        std::vector<Point>& out);

}  // namespace morvandel
