/*
 * Paints the nodes, requirement lines and palette icons of a decision requirements diagram
 * directly onto a painter, keeping no state of its own. A node is drawn in layers: paint_dmn_shape
 * gives the outline, then come the table icon and the name. The palette icons reuse
 * paint_dmn_shape at a small scale, and the requirement icons share the arrowhead helpers with the
 * full-size lines. Callers pass screen coordinates, so scale affects only strokes, marks, margins
 * and text.
 */
#include "core/notations/dmn/dmn_painter.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "core/paint/point_math.hpp"
#include "core/paint/relationship_lines.hpp"
#include "core/paint/text_layout.hpp"
#include "core/paint/view_parts.hpp"

namespace morvandel {
namespace {

using namespace pm;

// Keeps outlines and line marks readable at extreme zoom: scale 0.1 counts as 0.5 and scale 4 as
// 2.
float clamped_scale(float scale) { return std::clamp(scale, 0.5f, 2.f); }

// A filled triangle with its tip at `tip`, `u` pointing along the line towards the tip.
void triangle_head(const Painter& p, Point tip, Point u, float length, float half_width, Color color) {
    const Point base = sub(tip, mul(u, length));
    const Point side = mul(perp(u), half_width);
    const std::array<Point, 3> pts{tip, add(base, side), sub(base, side)};
    p.closed_path(pts, color, Stroke{});
}

// Two strokes from `tip` back along `u` by `length`, spread by `half_width` either side.
void open_head(const Painter& p, Point tip, Point u, float length, float half_width, Stroke stroke) {
    const Point base = sub(tip, mul(u, length));
    const Point side = mul(perp(u), half_width);
    p.line_segment(tip, add(base, side), stroke);
    p.line_segment(tip, sub(base, side), stroke);
}

// The wavy bottom makes the shape concave, so the white fill is built from simple pieces: a
// rectangle down to fill_bottom, then one quad with vertical sides per wave step. At height 64, a
// is 5.12 and the rectangle stops 10.24 above the bottom. The outline goes on last so that the
// fill does not cover it.
void paint_knowledge_source(const Painter& p, const Rect& r, Stroke stroke) {
    const float a = 0.08f * r.height();
    const float fill_bottom = r.max.y - 2 * a;
    std::vector<Point> wave;
    wave.reserve(28);
    // The points run from right to left, so the outline can go on from the top right corner along
    // the wave and back to the top left.
    wave_points_reversed(0, 24, r.min.x, r.max.x, r.max.y - a, a, wave);

    p.rect_filled(Rect{r.min, {r.max.x, fill_bottom}}, CornerRadii::square(), colors::kWhite);
    for (std::size_t i = 0; i + 1 < wave.size(); ++i) {
        const std::array<Point, 4> quad{wave[i], wave[i + 1], Point{wave[i + 1].x, fill_bottom},
                                        Point{wave[i].x, fill_bottom}};
        p.closed_path(quad, colors::kWhite, Stroke{});
    }
    std::vector<Point> outline;
    outline.reserve(wave.size() + 3);
    outline.push_back(r.min);
    outline.push_back({r.max.x, r.min.y});
    outline.insert(outline.end(), wave.begin(), wave.end());
    outline.push_back(r.min);
    p.polyline(outline, stroke);
}

// Channels, alpha included, at 60 %.
Color faded(Color c) {
    // Adding 0.5 before the cast rounds to the nearest value: 128 gives 76.8, then 77.3, and is
    // stored as 77.
    auto f = [](std::uint8_t ch) {
        return static_cast<std::uint8_t>(std::min(255.f, static_cast<float>(ch) * 0.6f + 0.5f));
    };
    return Color{f(c.r), f(c.g), f(c.b), f(c.a)};
}

}  // namespace

// The palette icon takes its proportions from these sizes. dmn_placing.cpp holds the same numbers
// for placed shapes, so a change here has to be made there too.
Point dmn_default_size(DmnKind kind) {
    switch (kind) {
        case DmnKind::Decision:
        case DmnKind::KnowledgeModel:
            return {140, 60};
        case DmnKind::InputData:
            return {130, 46};
        case DmnKind::KnowledgeSource:
            return {130, 64};
        case DmnKind::DecisionService:
            return {260, 200};
        case DmnKind::Group:
            return {240, 160};
        case DmnKind::Annotation:
            return {140, 50};
    }
    return {140, 60};
}

void paint_dmn_shape(const Painter& p, DmnKind kind, const Rect& r, Stroke stroke, float scale) {
    const float w = r.width();
    const float h = r.height();
    switch (kind) {
        case DmnKind::Decision:
            p.rect(r, CornerRadii::square(), colors::kWhite, stroke);
            return;
        case DmnKind::InputData:
            // The radius comes from half the height, which turns the short sides into round ends.
            p.rect(r, CornerRadii::all(truncated_corner_radius(0.5f, h)), colors::kWhite, stroke);
            return;
        case DmnKind::KnowledgeModel: {
            // Size of the cut at the top left and bottom right corners. A 140 by 60 shape gives
            // min(12, 35) = 12; the width term takes over in narrow shapes.
            const float c = std::min(0.2f * h, 0.25f * w);
            const std::array<Point, 6> pts{Point{r.min.x + c, r.min.y}, Point{r.max.x, r.min.y},
                                           Point{r.max.x, r.max.y - c},  Point{r.max.x - c, r.max.y},
                                           Point{r.min.x, r.max.y},      Point{r.min.x, r.min.y + c}};
            p.closed_path(pts, colors::kWhite, stroke);
            return;
        }
        case DmnKind::KnowledgeSource:
            paint_knowledge_source(p, r, stroke);
            return;
        case DmnKind::DecisionService: {
            p.rect(r, CornerRadii::all(truncated_corner_radius(14.f, scale)), colors::kWhite, stroke);
            // The divider lies at 45 % of the height, but at least 30 scaled units down, and never
            // below the shape. At scale 1 a height of 200 gives 90, a height of 40 gives 30, and a
            // height of 20 puts it on the bottom edge.
            const float y = r.min.y + std::min(std::max(0.45f * h, 30.f * scale), h);
            p.line_segment({r.min.x, y}, {r.max.x, y}, stroke);
            return;
        }
        case DmnKind::Group: {
            // The first corner is repeated at the end because a polyline does not close itself.
            // The group has no fill, so what lies behind it stays visible.
            const std::array<Point, 5> pts{r.min, Point{r.max.x, r.min.y}, r.max, Point{r.min.x, r.max.y}, r.min};
            dashed_polyline(p, pts, 8.f, 3.f, stroke);
            return;
        }
        case DmnKind::Annotation: {
            // A bracket open to the right, whose arms cover 30 % of the width.
            const std::array<Point, 4> pts{Point{r.min.x + 0.3f * w, r.min.y}, r.min, Point{r.min.x, r.max.y},
                                           Point{r.min.x + 0.3f * w, r.max.y}};
            p.polyline(pts, stroke);
            return;
        }
    }
}

void paint_dmn_node(const Painter& p, DmnKind kind, std::string_view name, const Rect& r, bool selected,
                    float scale, bool has_decision_table, Color group_text, TextLayout& scratch) {
    // The unselected outline varies from 0.6 to 2.4 with the zoom, so the fixed 2.5 of a selected
    // node stays the thicker one.
    const Stroke stroke =
        selected ? Stroke{2.5f, colors::kSelection} : Stroke{clamped_scale(scale) * 1.2f, kDmnLineColor};
    paint_dmn_shape(p, kind, r, stroke, scale);

    const float w = r.width();
    const float h = r.height();
    if (kind == DmnKind::Decision && has_decision_table) {
        const Point at{r.min.x + 5 * scale, r.min.y + 5 * scale};
        // The icon follows the zoom but takes at most 30 % of the node's height. A node 60 high at
        // scale 1 gives min(18, 14) = 14 wide and 11.2 high.
        const float iw = std::min(0.3f * h, 14 * scale);
        const float ih = 0.8f * iw;
        const Stroke thin{1.f, kDmnLineColor};
        p.rect_stroke(Rect{at, {at.x + iw, at.y + ih}}, CornerRadii::square(), thin);
        p.line_segment({at.x, at.y + 0.35f * ih}, {at.x + iw, at.y + 0.35f * ih}, thin);
        p.line_segment({at.x + 0.4f * iw, at.y}, {at.x + 0.4f * iw, at.y + ih}, thin);
    }

    if (name.empty() || kind == DmnKind::Annotation) return;
    const float size = 12.5f * scale;
    const Point c = r.center();
    switch (kind) {
        case DmnKind::Group:
            // Each layout overwrites scratch, so its size may be read only after this call. A
            // group name is not wrapped and can run past the frame.
            layout_text(p.font_metrics(), name, size, kNoWrap, TextAlign::Left, scratch);
            p.text({r.min.x + 8 * scale, r.min.y + 6 * scale}, scratch, group_text);
            return;
        case DmnKind::DecisionService:
            // The lower bound of 1 keeps the wrap width positive when the node is narrower than
            // its margins.
            layout_text(p.font_metrics(), name, size, std::max(1.f, w - 10 * scale), TextAlign::Center, scratch);
            p.text({c.x - scratch.size.x / 2, r.min.y + 6 * scale}, scratch, colors::kBlack);
            return;
        default: {
            layout_text(p.font_metrics(), name, size, std::max(1.f, w - 14 * scale), TextAlign::Center, scratch);
            // Lifts the name 6 % of the height, because the wave takes up the bottom of this
            // shape: 3.84 at height 64.
            const float cy = kind == DmnKind::KnowledgeSource ? c.y - 0.06f * h : c.y;
            p.text({c.x - scratch.size.x / 2, cy - scratch.size.y / 2}, scratch, colors::kBlack);
            return;
        }
    }
}

void paint_drd_requirement(const Painter& p, RelationshipType kind, std::span<const Point> points, bool selected,
                           float scale, Color color, Color background) {
    if (points.size() < 2) return;
    // Two points less than a pixel apart give no useful direction for a mark, so nothing is drawn.
    // Routes with more points are not tested for length.
    if (points.size() == 2 && length(sub(points[1], points[0])) < 1.f) return;

    const Stroke stroke{selected ? 2.5f : 1.3f, color};
    // Mark length, from 5 to 20 with the clamped zoom. The heads and dots below are fractions of
    // it.
    const float m = clamped_scale(scale) * 10;
    const Point first = points.front();
    const Point last = points.back();
    // A segment without length gets the direction the other line painters give it.
    const Point u0 = direction(points[0], points[1]);
    const Point u1 = direction(points[points.size() - 2], last);

    switch (kind.kind) {
        case RelationshipKind::Access:
            p.polyline(points, stroke);
            // The head sits at the relationship's source. u0 points away from that end, so it is
            // reversed to make the tip point outwards.
            triangle_head(p, first, mul(u0, -1.f), m, 0.4f * m, color);
            return;
        case RelationshipKind::Flow:
            p.polyline(points, stroke);
            triangle_head(p, last, u1, m, 0.4f * m, color);
            return;
        case RelationshipKind::Serving:
            dashed_polyline(p, points, 6.f, 4.f, stroke);
            open_head(p, last, u1, m, 0.45f * m, stroke);
            return;
        case RelationshipKind::Realization:
            dashed_polyline(p, points, 6.f, 4.f, stroke);
            // The centre lies one radius inside the line, so the dot touches the end point without
            // passing it: at m = 10 both are 3.5. Realization has the dot at the source, Influence
            // at the target.
            p.circle_filled(add(first, mul(u0, 0.35f * m)), 0.35f * m, color);
            return;
        case RelationshipKind::Influence:
            dashed_polyline(p, points, 6.f, 4.f, stroke);
            p.circle_filled(sub(last, mul(u1, 0.35f * m)), 0.35f * m, color);
            return;
        case RelationshipKind::Association:
            dashed_polyline(p, points, 2.f, 3.f, stroke);
            return;
        default:
            paint_relationship_line(p, kind, points, selected, scale, color, background);
            return;
    }
}

// The given colour reaches only the group and annotation icons; the other kinds keep the fixed DMN
// line colour.
void paint_dmn_palette_icon(const Painter& p, DmnKind kind, const Rect& r, Color color) {
    const Point c = r.center();
    if (kind == DmnKind::Group || kind == DmnKind::Annotation) {
        // These two fill the full width and 62 % of the height instead of keeping their default
        // proportions: an area 20 high gives a box of 12.4.
        const float hh = 0.62f * r.height() / 2;
        const Rect box{{r.min.x, c.y - hh}, {r.max.x, c.y + hh}};
        paint_dmn_shape(p, kind, box, Stroke{1.f, color}, 0.4f);
        if (kind == DmnKind::Annotation) {
            const Stroke line{1.f, faded(color)};
            // Faded strokes at three heights stand in for the note's text.
            for (const float f : {0.3f, 0.5f, 0.7f}) {
                const float y = box.min.y + f * box.height();
                p.line_segment({box.min.x + 4, y}, {box.max.x - 2, y}, line);
            }
        }
        return;
    }
    const Point size = dmn_default_size(kind);
    // The smaller ratio fits the whole shape without distortion. A decision of 140 by 60 in a 28
    // by 20 area gives min(0.2, 0.33) = 0.2, so it is drawn 28 by 12 around the centre.
    const float f = std::min(r.width() / size.x, r.height() / size.y);
    const Point half{size.x * f / 2, size.y * f / 2};
    paint_dmn_shape(p, kind, Rect{sub(c, half), add(c, half)}, Stroke{1.f, kDmnLineColor}, 0.4f);
}

void paint_dmn_requirement_icon(const Painter& p, DrdRequirementKind kind, const Rect& r, Color color) {
    // The inset is taken from the width for both axes. The line rises from bottom left to top
    // right, and its mark sits at the top right.
    const float i = 0.15f * r.width();
    const std::array<Point, 2> line{Point{r.min.x + i, r.max.y - i}, Point{r.max.x - i, r.min.y + i}};
    const Point end = line[1];
    const Point u = direction(line[0], end);
    const Stroke dashed{1.1f, color};
    switch (kind) {
        case DrdRequirementKind::Information:
            p.polyline(line, Stroke{1.2f, color});
            triangle_head(p, end, u, 6.f, 2.4f, color);
            return;
        case DrdRequirementKind::Knowledge:
            dashed_polyline(p, line, 4.f, 3.f, dashed);
            open_head(p, end, u, 6.f, 2.7f, dashed);
            return;
        case DrdRequirementKind::Authority:
            dashed_polyline(p, line, 4.f, 3.f, dashed);
            p.circle_filled(sub(end, mul(u, 2.5f)), 2.5f, color);
            return;
        case DrdRequirementKind::Association:
            dashed_polyline(p, line, 2.f, 2.f, dashed);
            return;
    }
}

}  // namespace morvandel
