/*
 * Supplies the organigram palette's entries and draws their icons. The entries carry a tag and a
 * flag that tell the tools apart, while both icon painters work out their shapes from the
 * rectangle they are given, so they scale with it.
 */
#include "core/notations/organigram/org_palette.hpp"

#include <algorithm>
#include <array>

namespace morvandel {

std::vector<PaletteSection> organigram_palette_sections() {
    PaletteItem department;
    department.tag = PaletteItem::Tag::OrganigramElement;
    // Both boxes share one tag, so the flag alone tells a function from a department.
    PaletteItem function = department;
    function.flag = true;
    PaletteItem line;
    line.tag = PaletteItem::Tag::OrganigramLine;
    return {PaletteSection{"Organisatie", {department, function}}, PaletteSection{"Lijnen", {line}}};
}

void paint_organigram_element_icon(const Painter& p, const Rect& r, bool function) {
    const float inset = 0.1f * r.width();
    const Rect area{{r.min.x + inset, r.min.y + inset}, {r.max.x - inset, r.max.y - inset}};
    const float w = function ? 140.0f : 160.0f;
    const float h = function ? 40.0f : 60.0f;
    // The tighter direction sets the scale: in a 40 × 40 rectangle the inset leaves 32 × 32, so a
    // department gets min(32/160, 32/60) = 0.2 and is drawn 32 × 12. The floor of 0 keeps an
    // inverted area from turning the box inside out.
    const float scale = std::max(0.0f, std::min(area.width() / w, area.height() / h));
    const Point c = area.center();
    const Rect box{{c.x - w * scale / 2, c.y - h * scale / 2}, {c.x + w * scale / 2, c.y + h * scale / 2}};
    p.rect(box, CornerRadii::all(function ? 4 : 1), function ? Color::rgb(0xffffff) : Color::rgb(0xffffb5),
           Stroke{1.0f, Color::rgb(0x3c3c3c)}, StrokePlacement::Inside);
}

void paint_org_line_pictogram(const Painter& p, const Rect& r, Color color) {
    const float i = 0.12f * r.width();
    const float x0 = r.min.x + i, y0 = r.min.y + i, x1 = r.max.x - i, y1 = r.max.y - i;
    const float b = 0.24f * (y1 - y0);
    // Two child boxes of 0.34 of the width leave 0.32 free between them.
    const float c = 0.34f * (x1 - x0);
    const float mid = (x0 + x1) / 2;
    const Stroke stroke{color.is_transparent() ? 0.0f : 1.0f, color};
    p.rect_stroke(Rect{{mid - c / 2, y0}, {mid + c / 2, y0 + b}}, CornerRadii::square(), stroke);
    p.rect_stroke(Rect{{x0, y1 - b}, {x0 + c, y1}}, CornerRadii::square(), stroke);
    p.rect_stroke(Rect{{x1 - c, y1 - b}, {x1, y1}}, CornerRadii::square(), stroke);
    const float bus = ((y1 - b) + (y0 + b)) / 2;
    p.line_segment(Point{mid, y0 + b}, Point{mid, bus}, stroke);
    // One stroke runs up from the left child, along the bus and down to the right child; the trunk
    // meets the bus halfway, as both children lie equally far from the middle.
    const std::array<Point, 4> children = {Point{x0 + c / 2, y1 - b}, Point{x0 + c / 2, bus},
                                           Point{x1 - c / 2, bus}, Point{x1 - c / 2, y1 - b}};
    p.polyline(children, stroke);
}

}  // namespace morvandel
