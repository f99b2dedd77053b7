/*
 * Draws BPMN connections, task markers and palette icons through the painter, keeping no state
 * between calls. A connection gets a unit direction at each end first, then its line, then the
 * marks, because a later fill covers what was painted before it. An icon is first given a box
 * inside its cell; pools and lanes, then activities, then the remaining kinds each paint into that
 * box and return. Marker sizes are fractions of the box they are given, so the same functions
 * serve the small icons here and the nodes on the canvas.
 */
#include "core/notations/bpmn/bpmn_lines.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/paint/point_math.hpp"
#include "core/paint/relationship_lines.hpp"

namespace morvandel {

namespace {

using namespace pm;

constexpr Color kOutline = Color::rgb(0x1e1e1e);
// Multiplying by this turns degrees into the radians that std::cos and std::sin take.
constexpr float kDegree = std::numbers::pi_v<float> / 180.f;

// Two strokes from `tip` back along `u` by `length`, spread by `half_width` to either side.
void open_head(const Painter& p, Point tip, Point u, float length, float half_width, Stroke stroke) {
    // `u` must be a unit vector pointing the way the arrow points, or `length` is no longer a
    // distance. With the tip at (100, 50), u = (1, 0), length 8 and half width 3.6, the strokes
    // end at (92, 46.4) and (92, 53.6).
    const Point base = sub(tip, mul(u, length));
    const Point side = mul(perp(u), half_width);
    p.line_segment(tip, add(base, side), stroke);
    p.line_segment(tip, sub(base, side), stroke);
}

// The unit vector from `from` to `to`, or `fallback` when the two points coincide.
Point direction_or(Point from, Point to, Point fallback) {
    const float len = length(sub(to, from));
    // Written as a negation so that a length that is not a number takes the fallback too; an
    // infinite one is caught by the second test.
    if (!(len > 0) || !std::isfinite(len)) return fallback;
    return direction(from, to);
}

// A box of the given base proportions, as large as fits, centred in `r`.
Rect fitted(const Rect& r, float base_w, float base_h) {
    // The tighter side decides the scale: a 40 by 52 page in a 26 by 26 cell gets min(0.65, 0.5) =
    // 0.5 and becomes 20 by 26.
    const float scale = std::min(r.width() / base_w, r.height() / base_h);
    const Point c = r.center();
    const float w = base_w * scale;
    const float h = base_h * scale;
    return Rect{{c.x - w / 2, c.y - h / 2}, {c.x + w / 2, c.y + h / 2}};
}

// Only the ratio of the two numbers matters, since fitted() scales them to the cell. Pool, Lane,
// SubProcess and Group do not come through here; paint_bpmn_shape gives them a box of their own.
Point base_size(BpmnKind kind) {
    switch (kind) {
        case BpmnKind::StartEvent:
        case BpmnKind::IntermediateEvent:
        case BpmnKind::EndEvent:
            return {40, 40};
        case BpmnKind::ExclusiveGateway:
        case BpmnKind::ParallelGateway:
        case BpmnKind::InclusiveGateway:
            return {50, 50};
        case BpmnKind::DataObject:
            return {40, 52};
        case BpmnKind::DataStore:
            return {54, 50};
        case BpmnKind::Message:
            return {46, 32};
        case BpmnKind::Annotation:
            return {140, 50};
        default:
            return {120, 70};
    }
}

// y grows downwards, so angles from 180 to 360 run over the top of an ellipse from left to right,
// and angles from 0 to 180 run under it from right to left. Joined in that order, the two arcs go
// once round the body, and the straight sides come from the join and from closing the path.
void paint_cylinder(const Painter& p, const Rect& b, Stroke stroke) {
    const float ry = 0.13f * b.height();
    const float cx = b.center().x;
    const float rx = b.width() / 2;
    auto arc = [&](float yc, float a0, float a1) {
        return sample_curve_points(0, 24, [&](int i) {
            const float a = (a0 + static_cast<float>(i) * (a1 - a0) / 24.f) * kDegree;
            return Point{cx + rx * std::cos(a), yc + ry * std::sin(a)};
        });
    };
    std::vector<Point> body = arc(b.min.y + ry, 180, 360);
    const std::vector<Point> bottom = arc(b.max.y - ry, 0, 180);
    body.insert(body.end(), bottom.begin(), bottom.end());
    p.closed_path(body, colors::kWhite, stroke);
    // The front half of the top rim comes after the body, whose white fill would otherwise hide
    // it.
    p.polyline(arc(b.min.y + ry, 0, 180), stroke);
}

}  // namespace

void paint_bpmn_flow(const Painter& p, RelationshipType kind, std::span<const Point> route, bool selected,
                     float zoom, Color line, Color background) {
    // The directions below read the first two and the last two points, so a shorter route must
    // stop here.
    if (route.size() < 2) return;
    if (route.size() == 2 && length(sub(route[1], route[0])) < 1.f) return;
    // The size of the end marks: 10 at zoom 1, never below 5 or above 20. The line width and the
    // dash lengths do not follow the zoom.
    const float s = 10.f * std::clamp(zoom, 0.5f, 2.f);
    const Stroke stroke{selected ? 2.5f : 1.3f, line};
    const Point first = route.front();
    const Point last = route.back();
    // A first or last segment of length 0 takes the start direction, so no mark gets a
    // direction that is not a number.
    const Point u0 = direction_or(route[0], route[1], Point{1, 0});
    // When the last two points coincide, the end mark takes the direction of the first segment, or
    // (1, 0) if that has no length either.
    const Point u1 = direction_or(route[route.size() - 2], last, u0);

    switch (kind.kind) {
        case RelationshipKind::Access: {
            dashed_polyline(p, route, 2.f, 3.f, stroke);
            const float len = 0.8f * s;
            // At zoom 1 the head is 8 long and 3.6 wide to either side. Writing puts it at the
            // route's end, reading at its start, and read-write at both; any other access leaves a
            // plain dotted line.
            if (kind.access == AccessKind::Write || kind.access == AccessKind::ReadWrite)
                open_head(p, last, u1, len, 0.45f * len, stroke);
            // The direction is reversed because the head at the start points out of the route; its
            // strokes then open along the line.
            if (kind.access == AccessKind::Read || kind.access == AccessKind::ReadWrite)
                open_head(p, first, mul(u0, -1.f), len, 0.45f * len, stroke);
            return;
        }
        case RelationshipKind::Triggering: {
            p.polyline(route, stroke);
            // The triangle's tip is the end of the route and its base lies s behind it: 10 long
            // and 8 wide at zoom 1.
            const Point base = sub(last, mul(u1, s));
            const Point side = mul(perp(u1), 0.4f * s);
            const std::array<Point, 3> head{last, add(base, side), sub(base, side)};
            p.closed_path(head, line, Stroke{});
            return;
        }
        case RelationshipKind::Flow:
            dashed_polyline(p, route, 6.f, 4.f, stroke);
            // The centre lies one radius along the first segment, so the rim begins at the source
            // point instead of reaching back over the source. It comes after the dashes so that
            // its background fill hides those inside it.
            p.circle(add(first, mul(u0, 0.35f * s)), 0.35f * s, background, stroke);
            paint_filled_triangle_head(p, background, stroke, last, u1, s);
            return;
        case RelationshipKind::Association:
            dashed_polyline(p, route, 2.f, 3.f, stroke);
            if (kind.directed) open_head(p, last, u1, 0.6f * s, 0.45f * 0.6f * s, stroke);
            return;
        default:
            paint_relationship_line(p, kind, route, selected, zoom, line, background);
            return;
    }
}

// With y growing downwards, these angles have a sine of 0 or less, so the points lie on or above
// base_y. They start at the left end, reach the top (cx, base_y - ry) at i = 6, and finish at the
// right end.
std::vector<Point> push_upper_half_ellipse_points(float cx, float base_y, float rx, float ry) {
    return sample_curve_points(0, 12, [&](int i) {
        const float a = (180.f + static_cast<float>(i) * 15.f) * kDegree;
        return Point{cx + std::cos(a) * rx, base_y + std::sin(a) * ry};
    });
}

// In a square box of side 10 the head spans 0.8 to 4.8 from the top and the shoulders 5.5 to 10,
// which leaves a gap of 0.7 between them. Closing the path draws the straight line along the
// bottom.
void paint_user_task_marker(const Painter& p, const Rect& box, Stroke stroke) {
    // The negated test also stops a width that is not a number.
    if (!(stroke.width > 0)) return;
    const float x0 = box.min.x, y0 = box.min.y, w = box.width(), h = box.height();
    p.circle_stroke({x0 + 0.5f * w, y0 + 0.28f * h}, 0.2f * w, stroke);
    const std::vector<Point> shoulders = push_upper_half_ellipse_points(x0 + 0.5f * w, y0 + h, 0.42f * w, 0.45f * h);
    p.closed_path(shoulders, Color::transparent(), stroke);
}

void paint_manual_task_marker(const Painter& p, const Rect& box, Stroke stroke) {
    if (!(stroke.width > 0)) return;
    const float x0 = box.min.x, y0 = box.min.y, w = box.width(), h = box.height();
    // Maps fractions of the box to points, (0, 0) being its top left and (1, 1) its bottom right
    // corner, so the hand stretches with the box.
    auto at = [&](float fx, float fy) { return Point{x0 + fx * w, y0 + fy * h}; };
    const std::array<Point, 4> palm{at(0.1f, 0.45f), at(0.1f, 0.95f), at(0.6f, 0.95f), at(0.6f, 0.45f)};
    p.closed_path(palm, Color::transparent(), stroke);
    // Three fingers leave the palm's right side, the middle one reaching the box edge; the thumb
    // rises from the palm's top left corner.
    p.line_segment(at(0.6f, 0.45f), at(0.95f, 0.45f), stroke);
    p.line_segment(at(0.6f, 0.62f), at(1.0f, 0.62f), stroke);
    p.line_segment(at(0.6f, 0.79f), at(0.9f, 0.79f), stroke);
    p.line_segment(at(0.1f, 0.45f), at(0.22f, 0.2f), stroke);
}

// All radii come from the width alone, so the box should be square: the teeth end at 0.48 of the
// width from the centre, just inside a square box but outside a much flatter one.
void paint_service_task_marker(const Painter& p, const Rect& box, Stroke stroke) {
    if (!(stroke.width > 0)) return;
    const Point c = box.center();
    const float w = box.width();
    p.circle_stroke(c, 0.28f * w, stroke);
    p.circle_stroke(c, 0.1f * w, stroke);
    // Eight teeth, 45 degrees apart, each starting on the outer circle so that none crosses the
    // wheel.
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * 45.f * kDegree;
        const Point d{std::cos(a), std::sin(a)};
        p.line_segment(add(c, mul(d, 0.28f * w)), add(c, mul(d, 0.48f * w)), stroke);
    }
}

void paint_bpmn_shape(const Painter& p, BpmnKind kind, const Rect& r, Color color) {
    const Stroke thin{1.f, kOutline};
    const Stroke own{1.f, color};
    const bool wide = kind == BpmnKind::Pool || kind == BpmnKind::Lane || kind == BpmnKind::SubProcess ||
                      kind == BpmnKind::Group;
    Rect b;
    if (wide) {
        // These kinds keep the cell's full width and take 62% of its height, centred: a 26 by 26
        // cell gives a box 26 wide and about 16.1 high.
        const float h = 0.62f * r.height();
        const float cy = r.center().y;
        b = Rect{{r.min.x, cy - h / 2}, {r.max.x, cy + h / 2}};
    } else {
        const Point base = base_size(kind);
        b = fitted(r, base.x, base.y);
    }
    const float w = b.width();
    const float h = b.height();
    const Point c = b.center();

    if (kind == BpmnKind::Pool || kind == BpmnKind::Lane) {
        p.rect(b, CornerRadii::square(), colors::kWhite, thin);
        // The bands keep the 30 to 24 proportion that pools and lanes have on the canvas, at 0.4
        // of that size.
        const float band = kind == BpmnKind::Pool ? 12.f : 9.6f;
        p.line_segment({b.min.x + band, b.min.y}, {b.min.x + band, b.max.y}, thin);
        return;
    }
    if (is_bpmn_activity(kind)) {
        // A call activity has no marker of its own here; the thicker border is what tells it from
        // a plain task.
        p.rect(b, CornerRadii::all(4), colors::kWhite, Stroke{kind == BpmnKind::CallActivity ? 1.8f : 1.f, kOutline});
        // The marker's side stays at 5.6 for boxes at least 16 wide and shrinks with narrower
        // ones.
        const float m = std::min(0.35f * w, 5.6f);
        const Rect marker{{b.min.x + 2, b.min.y + 2}, {b.min.x + 2 + m, b.min.y + 2 + m}};
        switch (kind) {
            case BpmnKind::UserTask:
                paint_user_task_marker(p, marker, thin);
                break;
            case BpmnKind::ManualTask:
                paint_manual_task_marker(p, marker, thin);
                break;
            case BpmnKind::ServiceTask:
                paint_service_task_marker(p, marker, thin);
                break;
            case BpmnKind::ScriptTask: {
                p.rect_stroke(marker, CornerRadii::square(), thin);
                const float x0 = marker.min.x + 0.2f * m;
                const float x1 = marker.max.x - 0.2f * m;
                p.line_segment({x0, marker.min.y}, {x1, marker.min.y}, thin);
                for (float f : {0.5f, 0.7f}) p.line_segment({x0, marker.min.y + f * m}, {x1, marker.min.y + f * m}, thin);
                break;
            }
            case BpmnKind::SubProcess: {
                const float q = std::min(0.3f * w, 4.8f);
                // The small box sits centred, 1.2 above the lower edge. Each arm of the plus is
                // 0.3 q long, which leaves 0.2 q free to the box on every side.
                const Rect plus{{c.x - q / 2, b.max.y - 1.2f - q}, {c.x + q / 2, b.max.y - 1.2f}};
                p.rect_stroke(plus, CornerRadii::square(), thin);
                const Point pc = plus.center();
                const float arm = q / 2 - 0.2f * q;
                p.line_segment({pc.x - arm, pc.y}, {pc.x + arm, pc.y}, thin);
                p.line_segment({pc.x, pc.y - arm}, {pc.x, pc.y + arm}, thin);
                break;
            }
            default:
                break;
        }
        return;
    }
    switch (kind) {
        case BpmnKind::StartEvent:
        case BpmnKind::IntermediateEvent:
        case BpmnKind::EndEvent: {
            const float ring = kind == BpmnKind::StartEvent ? 0.78f : kind == BpmnKind::EndEvent ? 2.1f : 0.72f;
            // Half the ring is taken off so that a stroke centred on the circle ends at the box:
            // an end event 26 wide gets radius 13 - 1.05 = 11.95.
            const float radius = std::min(w, h) / 2 - ring / 2;
            p.circle(c, radius, colors::kWhite, Stroke{ring, kOutline});
            if (kind == BpmnKind::IntermediateEvent) p.circle_stroke(c, radius - 1.75f, Stroke{ring, kOutline});
            return;
        }
        case BpmnKind::ExclusiveGateway:
        case BpmnKind::ParallelGateway:
        case BpmnKind::InclusiveGateway: {
            const std::array<Point, 4> diamond{Point{c.x, b.min.y}, Point{b.max.x, c.y}, Point{c.x, b.max.y},
                                               Point{b.min.x, c.y}};
            p.closed_path(diamond, colors::kWhite, thin);
            const Stroke symbol{1.5f, kOutline};
            const float e = 0.2f * w;  // half the symbol's extent
            if (kind == BpmnKind::ExclusiveGateway) {
                p.line_segment({c.x - e, c.y - e}, {c.x + e, c.y + e}, symbol);
                p.line_segment({c.x + e, c.y - e}, {c.x - e, c.y + e}, symbol);
            } else if (kind == BpmnKind::ParallelGateway) {
                p.line_segment({c.x, c.y - e}, {c.x, c.y + e}, symbol);
                p.line_segment({c.x - e, c.y}, {c.x + e, c.y}, symbol);
            } else {
                // The radius is 0.152 of the shorter side, the same proportion as on the canvas,
                // where 0.38 is applied to a symbol 0.4 of the node in size.
                p.circle_stroke(c, 0.38f * 0.4f * std::min(w, h), symbol);
            }
            return;
        }
        case BpmnKind::DataObject: {
            // The side of the turned corner; on a page 20 by 26 it is 5.6. The page outline
            // already contains the slanted cut, so the fold adds the other two sides of the little
            // triangle.
            const float f = 0.28f * std::min(w, h);
            const std::array<Point, 5> page{b.min, Point{b.max.x - f, b.min.y}, Point{b.max.x, b.min.y + f}, b.max,
                                            Point{b.min.x, b.max.y}};
            p.closed_path(page, colors::kWhite, thin);
            const std::array<Point, 3> fold{Point{b.max.x - f, b.min.y}, Point{b.max.x - f, b.min.y + f},
                                            Point{b.max.x, b.min.y + f}};
            p.polyline(fold, thin);
            return;
        }
        case BpmnKind::DataStore:
            paint_cylinder(p, b, thin);
            return;
        case BpmnKind::Message: {
            p.rect(b, CornerRadii::square(), colors::kWhite, thin);
            const std::array<Point, 3> flap{b.min, Point{c.x, b.min.y + 0.55f * h}, Point{b.max.x, b.min.y}};
            p.polyline(flap, thin);
            return;
        }
        case BpmnKind::Group: {
            // The first corner is repeated at the end because the dashes follow an open line,
            // which would otherwise lack its left side. Nothing is filled, and the caller's colour
            // is used instead of the dark outline.
            const std::array<Point, 5> outline{b.min, Point{b.max.x, b.min.y}, b.max, Point{b.min.x, b.max.y}, b.min};
            dashed_polyline(p, outline, 8.f, 3.f, own);
            return;
        }
        case BpmnKind::Annotation: {
            const std::array<Point, 4> bracket{Point{b.min.x + 0.3f * w, b.min.y}, b.min, Point{b.min.x, b.max.y},
                                               Point{b.min.x + 0.3f * w, b.max.y}};
            p.polyline(bracket, own);
            // Two strokes stand for text, from 0.4 to 0.9 of the width, to the right of the
            // bracket's arms, which end at 0.3.
            for (float f : {0.5f, 0.7f})
                p.line_segment({b.min.x + 0.4f * w, b.min.y + f * h}, {b.max.x - 0.1f * w, b.min.y + f * h}, own);
            return;
        }
        default:
            return;
    }
}

}  // namespace morvandel
