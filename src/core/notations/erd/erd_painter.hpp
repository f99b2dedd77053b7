#pragma once
// The look of ERD views: a table as a white card with a green header and one row per column
// with its key marker, a database as a light-blue box with a cylinder pictogram, and a
// relation as a line with crow's-foot ends. Everything is drawn in screen coordinates: the
// caller passes rects and route points already transformed and the zoom that scales lengths.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/model/records.hpp"
#include "core/paint/painter.hpp"

namespace morvandel {

// An Artifact as a table, a DataObject as a database.
void paint_erd_table(const Painter& painter, ElementType kind, std::string_view name,
                     std::span<const Column> columns, float zoom, const Rect& rect, bool selected);

// The route with crow's-foot ends; without a cardinality the ArchiMate line of the kind.
void paint_erd_relationship(const Painter& painter, RelationshipType kind,
                            const std::optional<Cardinality>& cardinality, std::span<const Point> points,
                            float zoom, bool selected, Color line_color, Color background);

// The two marks of one end at `end`, `direction` the unit vector pointing out of the line.
void paint_crows_foot(const Painter& painter, Multiplicity multiplicity, Stroke stroke, Color background,
                      Point end, Point direction, float size);

// The cylinder pictogram inside `box`.
void paint_database_drum(const Painter& painter, const Rect& box, Stroke stroke);

// The palette pictogram of a table (true) or a database (false).
void paint_erd_palette_icon(const Painter& painter, bool table, const Rect& rect);

// The 17 points of a half arc of the ellipse from `a0` to `a1` degrees, in 16 equal steps.
void collect_arc_points(Point center, float rx, float ry, float a0, float a1, std::vector<Point>& out);

// The marker of a column's row: "PK FK", "PK", "FK", "U" or nothing.
std::string_view column_marker(const Column& column);

}  // namespace morvandel
