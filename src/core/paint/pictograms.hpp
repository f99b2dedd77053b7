#pragma once
// The pictograms of element kinds, view references and folders: line drawings that fit any
// rectangle. Positions are fractions of the rectangle's width and height; radii, offsets and
// the line width (N / 12, at least 0.8) follow its shorter side N.

#include <cstdint>
#include <vector>

#include "core/model/geometry.hpp"
#include "core/model/types.hpp"
#include "core/paint/painter.hpp"

namespace morvandel {

void paint_element_glyph(const Painter& painter, ElementType kind, const Rect& rect, Color color);
void paint_view_reference_glyph(const Painter& painter, const Rect& rect, Color color);
void paint_folder_glyph(const Painter& painter, const Rect& rect, Color color, bool open);

// The 11 points of the Deliverable's wavy lower edge, from right to left.
void push_wave_points(const Rect& rect, std::vector<Point>& out);

// A corner radius k·n as the painter takes it: rounded half away from zero, capped at 255.
std::uint8_t glyph_corner_radius(float k, float n);

}  // namespace morvandel
