#pragma once
// The organigram's shapes: department and function boxes, and the lines between them.

#include <span>

#include "core/model/geometry.hpp"
#include "core/model/records.hpp"
#include "core/paint/painter.hpp"
#include "core/paint/text_layout.hpp"

namespace morvandel {

// A department (Business Actor: light yellow, slightly rounded, with the actor glyph) or a
// function (Role: white, rounded) with its name centred; `size` is the box's size on screen.
void paint_organigram_box(const Painter& painter, const Element& element, const Rect& r, Point size, bool selected,
                          float zoom, TextLayout& text);

// Department lines (Composition, Assignment) are plain polylines without marks; every other
// kind is drawn as `paint_relationship_line` draws it.
void paint_organigram_line(const Painter& painter, RelationshipType kind, std::span<const Point> points,
                           bool selected, float zoom, Color color, Color background);

}  // namespace morvandel
