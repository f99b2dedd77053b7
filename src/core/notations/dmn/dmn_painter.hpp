#pragma once
// The shapes of a decision requirements diagram: the node of each DMN kind, the requirement
// lines between them, and the palette icons of both. Everything is painted in screen
// coordinates; `scale` is the zoom the rectangles and points were scaled by.

#include <span>
#include <string_view>

#include "core/model/geometry.hpp"
#include "core/model/types.hpp"
#include "core/notations/dmn/drd.hpp"
#include "core/paint/painter.hpp"

namespace morvandel {

// The outline colour of DMN shapes and their table icon: (30, 30, 30).
inline constexpr Color kDmnLineColor = Color::rgb(0x1e1e1e);

// The size a new shape of the kind gets, and the one its palette icon is drawn in.
Point dmn_default_size(DmnKind kind);

// Draws the node: its shape, the table icon of a decision with a decision table, and its name.
// `group_text` colours a group's name. `scratch` is a layout buffer the caller may reuse.
void paint_dmn_node(const Painter& painter, DmnKind kind, std::string_view name, const Rect& r, bool selected,
                    float scale, bool has_decision_table, Color group_text, TextLayout& scratch);

// The shape of the kind alone, outlined with `stroke`.
void paint_dmn_shape(const Painter& painter, DmnKind kind, const Rect& r, Stroke stroke, float scale);

// One connection of a DMN view along its route (first point at the relationship's source), as
// the requirement its relationship stands for. Kinds that stand for no requirement are drawn
// as in an ArchiMate view, hollow marks filled with `background`.
void paint_drd_requirement(const Painter& painter, RelationshipType kind, std::span<const Point> points,
                           bool selected, float scale, Color color, Color background);

// The palette icons of the shapes and of the requirements.
void paint_dmn_palette_icon(const Painter& painter, DmnKind kind, const Rect& r, Color color);
void paint_dmn_requirement_icon(const Painter& painter, DrdRequirementKind kind, const Rect& r, Color color);

}  // namespace morvandel
