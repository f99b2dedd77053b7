/*
 * Paints a relationship in two passes: first the whole route as a solid or dashed polyline, then
 * the marks at its ends on top of it. The mark helpers take a tip and a direction and build their
 * corners from it and its perpendicular, so they work for a line at any angle. Directions come
 * from the first and last segments of the route, which therefore needs at least two points.
 */
#include "core/paint/relationship_lines.hpp"

#include <algorithm>
#include <array>

#include "core/paint/point_math.hpp"

namespace morvandel {

namespace {

using namespace pm;

// Two strokes from `tip` back along `u` by `length`, spread by `half_width` either side.
void open_head(const Painter& painter, Point tip, Point u, float length, float half_width, Stroke stroke) {
    // `u` runs towards the tip, so the base lies behind it, on the line.
    const Point base = sub(tip, mul(u, length));
    const Point side = mul(perp(u), half_width);
    painter.line_segment(tip, add(base, side), stroke);
    painter.line_segment(tip, sub(base, side), stroke);
}

// A filled arrowhead with its tip at `tip`, `u` pointing towards the tip; no outline.
void filled_head(const Painter& painter, Point tip, Point u, float size, Color color) {
    const Point base = sub(tip, mul(u, size));
    const Point side = mul(perp(u), 0.4f * size);
    const std::array<Point, 3> pts{tip, add(base, side), sub(base, side)};
    painter.closed_path(pts, color, Stroke{});
}

}  // namespace

// Here `u` leads away from the tip, opposite to the triangle heads. With size 10 the side corners
// sit 7.5 along the line and 4.5 to either side, and the far corner 15 along.
void paint_diamond_end(const Painter& painter, Color fill, Stroke stroke, Point tip, Point u, float size) {
    const Point n = perp(u);
    const std::array<Point, 4> pts{tip, add(add(tip, mul(u, 0.75f * size)), mul(n, 0.45f * size)),
                                   add(tip, mul(u, 1.5f * size)),
                                   sub(add(tip, mul(u, 0.75f * size)), mul(n, 0.45f * size))};
    painter.closed_path(pts, fill, stroke);
}

void paint_filled_triangle_head(const Painter& painter, Color fill, Stroke stroke, Point tip, Point u,
                                float size) {
    const Point n = perp(u);
    const Point base = sub(tip, mul(u, 1.2f * size));
    const std::array<Point, 3> pts{tip, add(base, mul(n, 0.55f * size)), sub(base, mul(n, 0.55f * size))};
    painter.closed_path(pts, fill, stroke);
}

void paint_relationship_line(const Painter& painter, RelationshipType kind, std::span<const Point> points,
                             bool selected, float zoom, Color color, Color background) {
    // Both end directions read two neighbouring points, so a shorter route has to leave before
    // them.
    if (points.size() < 2) return;
    if (points.size() == 2 && length(sub(points[1], points[0])) < 1.f) return;

    const float w = selected ? 2.5f : 1.3f;
    // Marks follow the zoom only between 0.5 and 2: size 10 at zoom 1, 5 at zoom 0.1 and 20 at
    // zoom 4.
    const float s = 10.f * std::clamp(zoom, 0.5f, 2.f);
    const Stroke stroke{w, color};
    const Point first = points.front();
    const Point last = points.back();
    // `u0` leads from the source into the line and `u1` along the line into the target. Diamonds
    // at the source take `u0` as it is, while an arrowhead there needs it reversed.
    const Point u0 = direction(points[0], points[1]);
    const Point u1 = direction(points[points.size() - 2], points.back());

    using K = RelationshipKind;
    switch (kind.kind) {
        case K::Realization:
        case K::Influence:
        case K::Flow:
            dashed_polyline(painter, points, 6.f, 4.f, stroke);
            break;
        case K::Access:
            dashed_polyline(painter, points, 2.f, 3.f, stroke);
            break;
        default:
            painter.polyline(points, Stroke{color.is_transparent() ? 0.f : w, color});
            break;
    }

    // The marks must come after the line: a hollow diamond or triangle hides the stroke beneath it
    // with its `background` fill. A kind without a case here keeps a bare line.
    switch (kind.kind) {
        case K::Composition:
            paint_diamond_end(painter, color, stroke, first, u0, s);
            break;
        case K::Aggregation:
            paint_diamond_end(painter, background, stroke, first, u0, s);
            break;
        case K::Assignment:
            painter.circle_filled(first, 0.35f * s, color);
            filled_head(painter, last, u1, s, color);
            break;
        case K::Realization:
        case K::Specialization:
            paint_filled_triangle_head(painter, background, stroke, last, u1, s);
            break;
        case K::Serving:
        case K::Influence:
            open_head(painter, last, u1, s, 0.45f * s, stroke);
            break;
        case K::Access: {
            // Access heads are smaller, 7 long at zoom 1. Read puts one at the source, Write one
            // at the target and ReadWrite one at both.
            const float len = 0.7f * s;
            if (kind.access == AccessKind::Read || kind.access == AccessKind::ReadWrite)
                open_head(painter, first, mul(u0, -1.f), len, 0.45f * len, stroke);
            if (kind.access == AccessKind::Write || kind.access == AccessKind::ReadWrite)
                open_head(painter, last, u1, len, 0.45f * len, stroke);
            break;
        }
        case K::Triggering:
        case K::Flow:
            filled_head(painter, last, u1, s, color);
            break;
        case K::Association:
            if (kind.directed) open_head(painter, last, u1, 0.6f * s, 0.45f * 0.6f * s, stroke);
            break;
    }
}

}  // namespace morvandel
