/*
 * Paints what lies around the view on the canvas and tells the view painter what to show as
 * selected. The background and grid belong below the view, the selection marks and rubber band
 * above it. Everything is read from one `CanvasState`, which stays unchanged. Positions in view
 * units go through the `ViewTransform` before drawing, while the marks have fixed sizes in screen
 * points.
 */
#include "core/canvas/canvas_paint.hpp"

#include <algorithm>

#include "core/canvas/canvas_geometry.hpp"
#include "core/paint/routing.hpp"

namespace morvandel {

void paint_canvas_background(const Painter& painter, const Rect& canvas, const CanvasState& state,
                             Color background, Color grid) {
    painter.rect_filled(canvas, CornerRadii::square(), background);
    if (!state.snap_to_grid) return;
    // The distance between lines in screen points: with a grid of 20 view units, zoom 0.5 gives 10
    // and zoom 2 gives 40. `pan` is passed below as the place of the view origin, so the grid
    // moves along with the view.
    const float spacing = kGridSize * state.zoom;
    const Stroke line{1.0f, grid};
    for (float x : grid_lines(canvas.min.x, canvas.max.x, state.pan.x, spacing))
        painter.line_segment({x, canvas.min.y}, {x, canvas.max.y}, line);
    for (float y : grid_lines(canvas.min.y, canvas.max.y, state.pan.y, spacing))
        painter.line_segment({canvas.min.x, y}, {canvas.max.x, y}, line);
}

namespace {

// Takes a rectangle already in screen points, so the squares stay 8 points wide at every zoom.
void corner_marks(const Painter& painter, const Rect& screen, Color background) {
    for (std::size_t k = 0; k < 4; ++k) {
        const Point c = rect_corner(screen, k);
        painter.rect(Rect{{c.x - 4, c.y - 4}, {c.x + 4, c.y + 4}}, CornerRadii::square(), background,
                     Stroke{1.5f, kSelectionColor});
    }
}

}  // namespace

void paint_canvas_marks(const Painter& painter, const Model& model, const Diagram& view,
                        const CanvasState& state, const ViewTransform& t, Color background) {
    if (state.selection) {
        const SelectionKind& sel = *state.selection;
        switch (sel.tag) {
            case SelectionKind::Tag::Element:
                if (const Node* n = view.node(sel.id)) corner_marks(painter, t.apply(n->rect), background);
                break;
            case SelectionKind::Tag::ViewRef:
                // The selection holds a position, not an id, so it may lie past the end of the
                // list; then nothing is marked.
                if (sel.index < view.view_refs.size())
                    corner_marks(painter, t.apply(view.view_refs[sel.index].rect), background);
                break;
            case SelectionKind::Tag::Note:
                if (sel.index < view.notes.size())
                    corner_marks(painter, t.apply(view.notes[sel.index].rect), background);
                break;
            case SelectionKind::Tag::Relationship: {
                const Connection* c = view.connection(sel.id);
                if (!c || c->routing != Routing::Manual) break;
                const auto route = connection_route_in_view(model, view, sel.id);
                if (!route || route->points.size() < 2) break;
                const auto& pts = route->points;
                for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                    // The middle is taken in view units and transformed afterwards: (0, 0) and
                    // (10, 4) give (5, 2).
                    const Point m{(pts[i].x + pts[i + 1].x) * 0.5f, (pts[i].y + pts[i + 1].y) * 0.5f};
                    painter.circle(t.apply(m), 3.2f, background, Stroke{1.5f, kSelectionColor});
                }
                // Skips the first and last point, which are the ends of the route and not bends. A
                // route of three points gets two segment middles and one bend.
                for (std::size_t j = 1; j + 1 < pts.size(); ++j)
                    painter.circle_filled(t.apply(pts[j]), 4.8f, kSelectionColor);
                break;
            }
        }
    }
    if (state.rubber_band) {
        // The two points may come in any order, so the corners are sorted: (50, 40) and (10, 90)
        // on screen give the rectangle from (10, 40) to (50, 90).
        const Point a = t.apply(state.rubber_band->first);
        const Point b = t.apply(state.rubber_band->second);
        const Rect r{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
        painter.rect(r, CornerRadii::square(), Color{0x30, 0x80, 0xff, 31}, Stroke{1.0f, kSelectionColor});
    }
}

PaintSelection paint_selection(const CanvasState& state) {
    PaintSelection out;
    if (state.selection) {
        switch (state.selection->tag) {
            case SelectionKind::Tag::Element:
                out.element = state.selection->id;
                break;
            case SelectionKind::Tag::Relationship:
                out.relationship = state.selection->id;
                break;
            case SelectionKind::Tag::Note:
                out.note = state.selection->index;
                break;
            // Nothing is passed on for a view reference; its corner squares come from
            // `paint_canvas_marks`.
            case SelectionKind::Tag::ViewRef:
                break;
        }
    }
    out.extra_selected = state.extra_selected;
    // The span refers to the vector inside `state`, so it must not be used after that vector
    // changes or the state is gone.
    if (state.highlight) out.highlight = std::span<const Id>(*state.highlight);
    return out;
}

}  // namespace morvandel
