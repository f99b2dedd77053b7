/*
 * Paints one BPMN node in screen coordinates, with distances multiplied by the zoom and stroke
 * widths by a zoom held between 0.5 and 2. Pools, lanes, groups and annotations are finished in
 * the first switch and activities right after it; the other kinds fall through to a shared name
 * below the shape. Within a node the white fill comes first, then outline and marks, then the
 * text. `scratch` is overwritten by each layout, so its size must be read and its text painted
 * before the next one.
 */
#include "core/notations/bpmn/bpmn_node_painter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/notations/bpmn/bpmn_lines.hpp"

namespace morvandel {

namespace {

constexpr Color kNodeLine = Color::rgb(0x1e1e1e);
constexpr float kPi = std::numbers::pi_v<float>;

bool is_event(BpmnKind k) {
    return k == BpmnKind::StartEvent || k == BpmnKind::IntermediateEvent || k == BpmnKind::EndEvent;
}

bool is_gateway(BpmnKind k) {
    return k == BpmnKind::ExclusiveGateway || k == BpmnKind::ParallelGateway ||
           k == BpmnKind::InclusiveGateway;
}

// The width of the unselected stroke of a kind, sc being the zoom clamped to 0.5..2.
float unselected_width(BpmnKind k, float sc) {
    // At zoom 0.25 the scale stops at 0.5, so a start event keeps a line of 0.65. The heavy line
    // of a call activity is its only mark, since it gets no marker.
    switch (k) {
        case BpmnKind::CallActivity:
            return 3.f * sc;
        case BpmnKind::StartEvent:
            return 1.3f * sc;
        case BpmnKind::EndEvent:
            return 3.5f * sc;
        default:
            return 1.2f * sc;
    }
}

void paint_activity_marker(const Painter& p, BpmnKind kind, const Rect& r, float h, float z, Stroke node) {
    // The cap keeps the small marker readable when the node's own line is heavy, as with the
    // selection's 2.5; the colour still follows the node, so a selected node's marker changes with
    // it.
    const Stroke marker{std::min(node.width, 1.2f), node.color};
    const float x0 = r.min.x + 5 * z;
    const float y0 = r.min.y + 5 * z;
    // At zoom 1 a node 70 high gets the full 14, since 0.35 of its height is 24.5; one 30 high
    // gets 10.5.
    const float m = std::min(0.35f * h, 14 * z);
    switch (kind) {
        case BpmnKind::ScriptTask:
            p.rect_stroke(Rect{{x0 + 0.12f * m, y0}, {x0 + 0.88f * m, y0 + m}}, CornerRadii::square(),
                          marker);
            for (float f : {0.3f, 0.5f, 0.7f})
                p.line_segment({x0 + 0.28f * m, y0 + f * m}, {x0 + 0.72f * m, y0 + f * m}, marker);
            break;
        case BpmnKind::SubProcess: {
            const float cx = (r.min.x + r.max.x) * 0.5f;
            const float q = std::min(0.3f * h, 12 * z);
            const Rect box{{cx - q / 2, r.max.y - 3 * z - q}, {cx + q / 2, r.max.y - 3 * z}};
            p.rect_stroke(box, CornerRadii::square(), marker);
            const float cy = (box.min.y + box.max.y) * 0.5f;
            // The arms are 0.3 q long: for a box of 12 that is 3.6 from the centre, leaving 2.4
            // free on each side.
            const float arm = q / 2 - 0.2f * q;
            p.line_segment({cx - arm, cy}, {cx + arm, cy}, marker);
            p.line_segment({cx, cy - arm}, {cx, cy + arm}, marker);
            break;
        }
        case BpmnKind::UserTask:
            paint_user_task_marker(p, Rect{{x0, y0}, {x0 + m, y0 + m}}, marker);
            break;
        case BpmnKind::ManualTask:
            paint_manual_task_marker(p, Rect{{x0, y0}, {x0 + m, y0 + m}}, marker);
            break;
        case BpmnKind::ServiceTask:
            paint_service_task_marker(p, Rect{{x0, y0}, {x0 + m, y0 + m}}, marker);
            break;
        default:
            // Task and CallActivity have no marker.
            break;
    }
}

void paint_gateway_marker(const Painter& p, BpmnKind kind, Point c, float w, float h, bool selected,
                          float sc) {
    // Half the symbol's extent, 40% of the half width: a gateway 50 wide gets 10.
    const float mx = 0.4f * (w / 2);
    const float my = 0.4f * (h / 2);
    const Stroke s{selected ? 2.5f : 2.5f * sc, selected ? colors::kSelection : kNodeLine};
    switch (kind) {
        case BpmnKind::ExclusiveGateway: {
            // Pulls in the ends of the cross by 12% of the full extent. For a gateway 50 wide they
            // stop 7.6 from the centre on each axis, which is also the radius of the inclusive
            // circle, while the plus reaches the full 10.
            const float k = 0.12f * (2 * mx);
            p.line_segment({c.x - mx + k, c.y - my + k}, {c.x + mx - k, c.y + my - k}, s);
            p.line_segment({c.x + mx - k, c.y - my + k}, {c.x - mx + k, c.y + my - k}, s);
            break;
        }
        case BpmnKind::ParallelGateway:
            p.line_segment({c.x, c.y - my}, {c.x, c.y + my}, s);
            p.line_segment({c.x - mx, c.y}, {c.x + mx, c.y}, s);
            break;
        default:
            p.circle_stroke(c, 0.38f * std::min(2 * mx, 2 * my), s);
            break;
    }
}

void paint_data_store(const Painter& p, const Rect& r, float h, Stroke node) {
    const float ry = 0.13f * h;
    std::vector<Point> pts;
    // Two arcs of 25 points and the repeated first point.
    pts.reserve(51);
    push_arc_points_24(r.min.x, r.max.x, r.min.y + ry, ry, 180.f, 360.f, pts);
    push_arc_points_24(r.min.x, r.max.x, r.max.y - ry, ry, 0.f, 180.f, pts);
    p.closed_path(pts, colors::kWhite, Stroke{});
    // The outline is painted as an open line after the fill, so the first point is added again to
    // draw the left side.
    pts.push_back(pts.front());
    p.polyline(pts, node);
    pts.clear();
    push_arc_points_24(r.min.x, r.max.x, r.min.y + ry, ry, 0.f, 180.f, pts);
    p.polyline(pts, node);
    // The same rim curve is drawn a second time 0.9 ry lower: 5.85 for a store 50 high, where ry
    // is 6.5.
    for (Point& q : pts) q.y += 0.9f * ry;
    p.polyline(pts, node);
}

}  // namespace

// Appends 25 points, both end angles included, without clearing `out`; two calls in a row
// therefore build one outline. Angles are in degrees, and with y growing downwards 180 to 360 is
// the upper half, passed from left to right.
void push_arc_points_24(float x_min, float x_max, float y_c, float r_y, float a0, float a1,
                        std::vector<Point>& out) {
    const float x_mid = (x_min + x_max) * 0.5f;
    const float rx = (x_max - x_min) / 2;
    for (int i = 0; i <= 24; ++i) {
        const float a = (a0 + static_cast<float>(i) * (a1 - a0) / 24.f) * kPi / 180.f;
        out.push_back({x_mid + rx * std::cos(a), y_c + r_y * std::sin(a)});
    }
}

// `size` must be the extent of `r`: symbols, folds and text widths are worked out from it, while
// corners and the centre come from `r`.
void paint_bpmn_node(const Painter& p, BpmnKind kind, const Rect& r, Point size, std::string_view name,
                     bool selected, const PaintStyle& style, TextLayout& scratch) {
    const float w = size.x;
    const float h = size.y;
    const float z = style.zoom;
    const float sc = std::clamp(z, 0.5f, 2.f);
    // Selection replaces both width and colour, and its 2.5 holds for each kind at any zoom.
    const Stroke node =
        selected ? Stroke{2.5f, colors::kSelection} : Stroke{unselected_width(kind, sc), kNodeLine};
    const Point c = r.center();
    const CornerRadii square = CornerRadii::square();

    switch (kind) {
        case BpmnKind::Pool:
        case BpmnKind::Lane: {
            p.rect_filled(r, square, colors::kWhite);
            // The stroke is placed inside, so a thick or selected border does not reach beyond the
            // node's rectangle.
            p.rect_stroke(r, square, node, StrokePlacement::Inside);
            const float band = (kind == BpmnKind::Pool ? 30.f : 24.f) * z;
            p.line_segment({r.min.x + band, r.min.y}, {r.min.x + band, r.max.y}, node);
            if (!name.empty()) {
                // The name is turned, so it wraps at the node's height less a margin of 8. The
                // floor of 1 keeps the wrap width positive when a zoomed-out node is lower than
                // that margin.
                layout_text(p.font_metrics(), name, 12.5f * z, std::max(h - 8 * z, 1.f), TextAlign::Center,
                            scratch);
                // Turned by −90°, the block reads upwards: its left edge is the anchor's x and
                // its lower end the anchor's y.
                const Point anchor{r.min.x + (band - scratch.size.y) / 2, c.y + scratch.size.x / 2};
                // A block 80 long and 15 high in a band of 30 starts 7.5 from the left edge and 40
                // below the centre, and so ends 40 above it.
                p.text(anchor, scratch, colors::kBlack, -kPi / 2);
            }
            return;
        }
        case BpmnKind::Group: {
            const std::array<Point, 5> pts{r.min, Point{r.max.x, r.min.y}, r.max, Point{r.min.x, r.max.y},
                                           r.min};
            dashed_polyline(p, pts, 8.f, 3.f, node);
            if (!name.empty()) {
                layout_text(p.font_metrics(), name, 12.5f * z, kNoWrap, TextAlign::Left, scratch);
                // A group has no fill, so its name stands on the canvas and takes the line colour
                // instead of black.
                p.text({r.min.x + 8 * z, r.min.y + 6 * z}, scratch, style.line_color);
            }
            return;
        }
        case BpmnKind::Annotation: {
            const std::array<Point, 4> pts{Point{r.min.x + 0.3f * w, r.min.y}, r.min, Point{r.min.x, r.max.y},
                                           Point{r.min.x + 0.3f * w, r.max.y}};
            p.polyline(pts, node);
            // Returns before the shared label code, so no name is painted for an annotation here.
            return;
        }
        default:
            break;
    }

    if (is_bpmn_activity(kind)) {
        const CornerRadii radius = CornerRadii::all(standard_corner_radius(z));
        p.rect_filled(r, radius, colors::kWhite);
        p.rect_stroke(r, radius, node, StrokePlacement::Inside);
        paint_activity_marker(p, kind, r, h, z, node);
        if (!name.empty()) {
            layout_text(p.font_metrics(), name, 12.5f * z, std::max(w - 10 * z, 1.f), TextAlign::Center,
                        scratch);
            const float x = c.x - scratch.size.x / 2;
            // A sub-process higher than 90 at zoom 1 has its name 6 below the top edge, which
            // leaves the middle free for what is nested in it; a lower one has it centred like a
            // task. The limit grows with the zoom, so zooming does not move the name from one
            // place to the other.
            const float y =
                kind == BpmnKind::SubProcess && h > 90 * z ? r.min.y + 6 * z : c.y - scratch.size.y / 2;
            p.text({x, y}, scratch, colors::kBlack);
        }
        return;
    }

    if (is_event(kind)) {
        const float outer = std::min(w, h) / 2;
        // Half the line width is taken off to keep the ring inside the node: an end event of 40 at
        // zoom 1 gets radius 20 - 1.75 = 18.25.
        p.circle(c, outer - node.width / 2, colors::kWhite, node);
        // The second ring is measured from the node's edge, not from the first ring: 16.5 against
        // 19.4 for an unselected node of 40 at zoom 1.
        if (kind == BpmnKind::IntermediateEvent) p.circle_stroke(c, outer - 3.5f * sc, node);
    } else if (is_gateway(kind)) {
        const std::array<Point, 4> pts{Point{c.x, r.min.y}, Point{r.max.x, c.y}, Point{c.x, r.max.y},
                                       Point{r.min.x, c.y}};
        p.closed_path(pts, colors::kWhite, node);
        paint_gateway_marker(p, kind, c, w, h, selected, sc);
    } else if (kind == BpmnKind::DataObject) {
        const float f = 0.28f * std::min(w, h);
        const std::array<Point, 5> page{r.min, Point{r.max.x - f, r.min.y}, Point{r.max.x, r.min.y + f},
                                        r.max, Point{r.min.x, r.max.y}};
        p.closed_path(page, colors::kWhite, node);
        const std::array<Point, 3> fold{Point{r.max.x - f, r.min.y}, Point{r.max.x - f, r.min.y + f},
                                        Point{r.max.x, r.min.y + f}};
        p.polyline(fold, node);
    } else if (kind == BpmnKind::DataStore) {
        paint_data_store(p, r, h, node);
    } else if (kind == BpmnKind::Message) {
        p.rect_filled(r, square, colors::kWhite);
        p.rect_stroke(r, square, node, StrokePlacement::Inside);
        const std::array<Point, 3> flap{r.min, Point{c.x, r.min.y + 0.55f * h}, Point{r.max.x, r.min.y}};
        p.polyline(flap, node);
    }

    // Events, gateways and data items carry their name below the shape.
    if (!name.empty()) {
        // The wrap width of 160 does not depend on the node, so a name may be much wider than a
        // small event; it is centred under the shape.
        layout_text(p.font_metrics(), name, 12.5f * z, 160 * z, TextAlign::Center, scratch);
        p.text({c.x - scratch.size.x / 2, r.max.y + 3 * z}, scratch, style.line_color);
    }
}

}  // namespace morvandel
