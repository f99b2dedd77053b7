#pragma once
// Relationship lines in the ArchiMate notation: the line style of each relationship kind
// and the marks at its ends, along a route in screen coordinates.

#include <span>

#include "core/model/geometry.hpp"
#include "core/model/types.hpp"
#include "core/paint/painter.hpp"

namespace morvandel {

// Draws one relationship along `points` (first point at the source, last at the target).
// `background` fills the hollow marks so that the line end beneath them is hidden.
void paint_relationship_line(const Painter& painter, RelationshipType kind, std::span<const Point> points,
                             bool selected, float zoom, Color color, Color background);

// A closed diamond from `tip` along the unit direction `u` (pointing from the tip into the
// line), 1.5·size long and 0.9·size wide.
void paint_diamond_end(const Painter& painter, Color fill, Stroke stroke, Point tip, Point u, float size);

// A closed triangle with its tip at `tip`; `u` points along the line towards the tip.
void paint_filled_triangle_head(const Painter& painter, Color fill, Stroke stroke, Point tip, Point u,
                                float size);

}  // namespace morvandel
