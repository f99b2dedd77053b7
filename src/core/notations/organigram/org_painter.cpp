/*
 * Draws an organigram's boxes and lines through the given painter, with shape and fill chosen by
 * element kind and stroke by selection. A box goes down in layers: fill, border, the department's
 * glyph, then the name. Lines other than composition and assignment go to the general relationship
 * painter.
 */
#include "core/notations/organigram/org_painter.hpp"

#include <algorithm>

#include "core/paint/pictograms.hpp"
#include "core/paint/relationship_lines.hpp"
#include "core/paint/view_parts.hpp"

namespace morvandel {

void paint_organigram_box(const Painter& p, const Element& element, const Rect& r, Point size, bool selected,
                          float zoom, TextLayout& text) {
    const float w = size.x;
    const float h = size.y;
    const float z = zoom;
    const bool department = element.kind == ElementType::BusinessActor;
    const CornerRadii radius = CornerRadii::all(truncated_corner_radius(department ? 4.f : 12.f, z));
    p.rect_filled(r, radius, department ? Color::rgb(0xffffb5) : colors::kWhite);
    p.rect_stroke(r, radius, selected ? Stroke{2.5f, colors::kSelection} : Stroke{1.2f, kViewBorder},
                  StrokePlacement::Inside);
    if (department) {
        // The glyph takes 30% of the box height but at most 12 units times the zoom: at zoom 1 a
        // box 60 high gets 12, one 30 high gets 9.
        const float side = std::min(0.3f * h, 12 * z);
        if (side > 0) {
            const Point at{r.max.x - 4 * z - side, r.min.y + 4 * z};
            paint_element_glyph(p, ElementType::BusinessActor, Rect{at, {at.x + side, at.y + side}}, kViewBorder);
        }
    }
    if (element.name.empty()) return;
    // The name keeps 8 units free on either side; the floor of 1 keeps the layout width positive
    // in a box narrower than that.
    layout_text(p.font_metrics(), element.name, (department ? 13.5f : 12.f) * z, std::max(w - 16 * z, 1.f),
                TextAlign::Center, text);
    const Point c = r.center();
    p.text({c.x - text.size.x / 2, c.y - text.size.y / 2}, text, colors::kBlack);
}

void paint_organigram_line(const Painter& painter, RelationshipType kind, std::span<const Point> points,
                           bool selected, float zoom, Color color, Color background) {
    if (kind.kind == RelationshipKind::Composition || kind.kind == RelationshipKind::Assignment) {
        // With fewer than two points nothing is drawn, and the return below still keeps the line
        // from the general painter.
        if (points.size() >= 2) painter.polyline(points, Stroke{selected ? 2.5f : 1.4f, color});
        return;
    }
    paint_relationship_line(painter, kind, points, selected, zoom, color, background);
}

}  // namespace morvandel
