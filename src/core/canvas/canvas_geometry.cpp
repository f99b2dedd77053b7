/*
 * Converts between view and screen coordinates and works out the results of canvas gestures. The
 * zoom and pan that apply_scroll_and_zoom leaves in CanvasState are what canvas_transform turns
 * into a ViewTransform, which to_view inverts. Resizing goes through rect_corner and snap_point,
 * so a dragged corner follows the same rounding as any snapped point. Only apply_scroll_and_zoom
 * changes state; the rest return new values.
 */
#include "core/canvas/canvas_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "core/text/convert.hpp"

namespace morvandel {

float snap_coordinate(float v, bool snap_to_grid) {
    return snap_to_grid ? snap_to(v, kGridSize) : std::round(v);
}

Point snap_point(Point p, bool snap_to_grid) {
    return {snap_coordinate(p.x, snap_to_grid), snap_coordinate(p.y, snap_to_grid)};
}

ViewTransform canvas_transform(const CanvasState& state, Point canvas_min) {
    return ViewTransform{state.zoom, {state.pan.x + canvas_min.x, state.pan.y + canvas_min.y}};
}

// Divides by the scale, so it must not be zero.
Point to_view(const ViewTransform& t, Point screen) {
    return {(screen.x - t.offset.x) / t.scale, (screen.y - t.offset.y) / t.scale};
}

void apply_scroll_and_zoom(CanvasState& state, Point canvas_min, Point scroll, float zoom_factor,
                           std::optional<Point> hover) {
    state.pan.x += scroll.x;
    state.pan.y += scroll.y;
    if (zoom_factor == 1.0f || !hover) return;
    const float old_zoom = state.zoom;
    // Taken after the scroll is added and before the zoom changes. With canvas_min and pan 0,
    // hover 100 and zoom going from 1 to 2, under is 100 and pan becomes -100, so 2 × 100 - 100 is
    // again 100.
    const Point under{(hover->x - canvas_min.x - state.pan.x) / old_zoom,
                      (hover->y - canvas_min.y - state.pan.y) / old_zoom};
    const float wanted = old_zoom * zoom_factor;
    // A factor that is not a number leaves the zoom as it was.
    const float zoom = std::isnan(wanted) ? old_zoom : std::clamp(wanted, kMinZoom, kMaxZoom);
    state.zoom = zoom;
    state.pan = {hover->x - canvas_min.x - zoom * under.x, hover->y - canvas_min.y - zoom * under.y};
}

std::vector<float> grid_lines(float min, float max, float pan, float spacing) {
    std::vector<float> out;
    // The negated comparisons also turn away NaN.
    if (!(spacing >= 8.0f) || !std::isfinite(pan) || !(max > min)) return out;
    float start = std::fmod(pan, spacing);
    // fmod keeps the sign of pan: -30 with spacing 20 gives -10, moved here to 10.
    if (start < 0) start += spacing;
    // Sizes the reservation only; the loop's own test decides where the lines end.
    const auto count = saturating_cast<std::size_t>(std::ceil((max - min - start) / spacing));
    out.reserve(std::min<std::size_t>(count, 100000));
    for (std::size_t k = 0;; ++k) {
        // Multiplying by k rather than adding spacing repeatedly keeps rounding errors from
        // building up.
        const float x = min + start + static_cast<float>(k) * spacing;
        if (!(x < max)) break;
        out.push_back(x);
    }
    return out;
}

Point rect_corner(const Rect& r, std::size_t corner) {
    switch (corner) {
        case 0:
            return r.min;
        case 1:
            return {r.max.x, r.min.y};
        case 2:
            return {r.min.x, r.max.y};
        default:
            return r.max;
    }
}

Rect handle_rect(Point c) {
    return Rect{{c.x - kHandleHalf, c.y - kHandleHalf}, {c.x + kHandleHalf, c.y + kHandleHalf}};
}

Rect resized_rect(const Rect& base, std::size_t corner, Point accum, bool snap_to_grid,
                  const std::optional<Rect>& lower_bound) {
    const Point p = rect_corner(base, corner);
    // Snaps the corner's position, not the distance: a corner at 33 dragged by 5 lands on 40, so d
    // is 7.
    const Point t = snap_point({p.x + accum.x, p.y + accum.y}, snap_to_grid);
    const Point d{t.x - p.x, t.y - p.y};
    const bool left = corner == 0 || corner == 2;
    const bool top = corner == 0 || corner == 1;
    Rect r = base;
    (left ? r.min.x : r.max.x) += d.x;
    (top ? r.min.y : r.max.y) += d.y;
    // Also catches a corner dragged past the opposite edge, where the width is negative, so the
    // rectangle never flips.
    if (r.max.x - r.min.x < kMinItemWidth) {
        if (left)
            r.min.x = r.max.x - kMinItemWidth;
        else
            r.max.x = r.min.x + kMinItemWidth;
    }
    if (r.max.y - r.min.y < kMinItemHeight) {
        if (top)
            r.min.y = r.max.y - kMinItemHeight;
        else
            r.max.y = r.min.y + kMinItemHeight;
    }
    // Comes last and only grows the rectangle, so the minimum size still holds, though edges that
    // were not dragged may move.
    if (lower_bound) {
        r.min = {std::min(r.min.x, lower_bound->min.x), std::min(r.min.y, lower_bound->min.y)};
        r.max = {std::max(r.max.x, lower_bound->max.x), std::max(r.max.y, lower_bound->max.y)};
    }
    return r;
}

}  // namespace morvandel
