/*
 * Turns tables, databases and relation routes into painter calls, in screen coordinates with
 * lengths multiplied by the zoom. Nothing is kept between calls, so the look depends on the
 * arguments alone. Cards are built from back to front: body, header band, dividing line, border,
 * then text through a clipped painter, so later shapes cover earlier ones. Relations follow the
 * same rule, with the line first and the end marks over it. The database card and the palette icon
 * share one drum routine, which builds its outline from half arcs.
 */
#include "core/notations/erd/erd_painter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/paint/point_math.hpp"
#include "core/paint/relationship_lines.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {
namespace {

using namespace pm;

constexpr Color kOutline = Color::rgb(0x282828);
constexpr Color kTableHeader = Color::rgb(0xc9e7b7);
constexpr Color kDatabaseBody = Color::rgb(0xe6ffff);
constexpr Color kDatabaseHeader = Color::rgb(0xb5ffff);
constexpr Color kMarker = Color::rgb(0x9a6a00);
constexpr Color kWeak = Color::rgb(0x6e6e6e);

std::uint8_t radius(float k, float z) {
    const float v = std::clamp(k * z, 0.0f, 255.0f);
    return std::isnan(v) ? 0 : static_cast<std::uint8_t>(v);
}

// A selected node keeps a 2.5 wide border at every zoom; otherwise the width follows the zoom
// between 0.5 and 2.
Stroke node_stroke(bool selected, float z) {
    if (selected) return Stroke{2.5f, colors::kSelection};
    return Stroke{std::clamp(z, 0.5f, 2.0f), kOutline};
}

// The text with its left edge at x (or its right edge, or its centre) and its middle at y,
// cut with an ellipsis to what lies between `left` and `right`, the card's edges: a name of
// any length lays out, and is exported, only as far as the card shows it.
void text_at(const Painter& p, std::string_view text, float size, Color color, float x, float y,
             TextAlign align, float left, float right, float* width = nullptr) {
    if (text.empty()) return;
    // Centred text grows both ways from x, so the nearer edge decides: with edges 0 and 200 and x
    // at 30 there is room for 60. An anchor outside the card gives a negative room, which is
    // raised to 0 below.
    const float room = align == TextAlign::Left    ? right - x
                       : align == TextAlign::Right ? x - left
                                                   : 2 * std::min(x - left, right - x);
    const TextLayout t = layout_text_fitted(p.font_metrics(), text, size, std::max(room, 0.f));
    float l = x;
    if (align == TextAlign::Center) l = x - t.size.x / 2;
    if (align == TextAlign::Right) l = x - t.size.x;
    p.text(Point{l, y - t.size.y / 2}, t, color);
    if (width) *width = t.size.x;
}

void paint_table(const Painter& p, std::string_view name, std::span<const Column> columns, float z,
                 const Rect& r, bool selected) {
    const std::uint8_t rr = radius(3, z);
    const Stroke s = node_stroke(selected, z);
    p.rect_filled(r, CornerRadii::all(rr), colors::kWhite);
    // On a card lower than 26 units the band takes the whole height instead of sticking out below
    // it.
    const float band_bottom = r.min.y + std::min(26 * z, r.height());
    p.rect_filled(Rect{r.min, {r.max.x, band_bottom}}, CornerRadii{rr, rr, 0, 0}, kTableHeader);
    p.line_segment({r.min.x, band_bottom}, {r.max.x, band_bottom}, s);
    p.rect_stroke(r, CornerRadii::all(rr), s);

    // One pixel is taken off each side so that text does not run over the border.
    const Rect inner{{r.min.x + 1, r.min.y + 1}, {r.max.x - 1, r.max.y - 1}};
    const Painter clip = p.with_clip_rect(inner);
    const float left = inner.min.x, right = inner.max.x;
    text_at(clip, name, 13.5f * z, colors::kBlack, r.center().x, (r.min.y + band_bottom) / 2, TextAlign::Center,
            left, right);
    if (columns.empty()) {
        text_at(clip, "(geen kolommen)", 12 * z, kWeak, r.center().x, band_bottom + 12.5f * z, TextAlign::Center,
                left, right);
        return;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        // Row centres lie 12.5, 31.5, 50.5 and so on below the band at zoom 1. With 3 units of
        // padding above and below the rows, this adds up to the 32 plus 19 per column of
        // table_node_height; change them together.
        const float y = band_bottom + ((static_cast<float>(i) + 0.5f) * 19 + 3) * z;
        if (y - 19 * z > r.max.y) break;  // every later row lies below the card
        text_at(clip, column_marker(c), 9.5f * z, kMarker, r.min.x + 5 * z, y, TextAlign::Left, left, right);
        // The question mark stands for a column that may be null. A primary key counts as not null
        // even without the flag, and a nameless column gets no mark.
        const std::string shown = !c.primary_key && !c.not_null && !c.name.empty() ? c.name + "?" : c.name;
        const float name_left = r.min.x + 30 * z;
        // Stays 0 when the name is empty, because text_at then returns without writing it.
        // Otherwise it is the width after shortening, so the key underline ends where the visible
        // text ends.
        float width = 0;
        text_at(clip, shown, 12 * z, colors::kBlack, name_left, y, TextAlign::Left, left, right, &width);
        if (c.primary_key && !shown.empty())
            clip.line_segment({name_left, y + 7 * z}, {name_left + width, y + 7 * z}, Stroke{0.8f * z, colors::kBlack});
        text_at(clip, trim_white_space(c.data_type), 12 * z, kWeak, r.max.x - 6 * z, y, TextAlign::Right, left,
                right);
    }
}

void paint_database(const Painter& p, std::string_view name, float z, const Rect& r, bool selected) {
    const std::uint8_t rr = radius(6, z);
    const Stroke s = node_stroke(selected, z);
    p.rect_filled(r, CornerRadii::all(rr), kDatabaseBody);
    const float band_bottom = r.min.y + std::min(30 * z, r.height());
    p.rect_filled(Rect{r.min, {r.max.x, band_bottom}}, CornerRadii{rr, rr, 0, 0}, kDatabaseHeader);
    p.line_segment({r.min.x, band_bottom}, {r.max.x, band_bottom}, s);
    p.rect_stroke(r, CornerRadii::all(rr), s);
    const float cy = (r.min.y + band_bottom) / 2;
    const Point c{r.min.x + 16 * z, cy};
    // The drum spans 9 to 23 units from the left edge, clear of the name at 31. Its line is capped
    // at 1.2 and keeps the outline colour, so selection does not thicken or tint it.
    paint_database_drum(p, Rect{{c.x - 7 * z, c.y - 8 * z}, {c.x + 7 * z, c.y + 8 * z}},
                        Stroke{std::min(s.width, 1.2f), kOutline});
    text_at(p.with_clip_rect(Rect{r.min, {r.max.x, band_bottom}}), name, 14 * z, colors::kBlack, r.min.x + 31 * z,
            cy, TextAlign::Left, r.min.x, r.max.x);
}

}  // namespace

// The primary key goes before the reference and the reference before uniqueness, so a unique
// foreign key shows only "FK".
std::string_view column_marker(const Column& c) {
    if (c.primary_key) return c.references ? "PK FK" : "PK";
    if (c.references) return "FK";
    if (c.unique) return "U";
    return {};
}

void paint_erd_table(const Painter& painter, ElementType kind, std::string_view name,
                     std::span<const Column> columns, float zoom, const Rect& rect, bool selected) {
    if (kind == ElementType::DataObject)
        paint_database(painter, name, zoom, rect, selected);
    else
        paint_table(painter, name, columns, zoom, rect, selected);
}

// The mark at the end tells one from many, the mark further in tells whether zero is allowed. With
// size 12, end (100, 50) and d (1, 0), the foot opens from (88, 50) to y 44, 50 and 56 at x 100,
// while a single bar stands at x 93.4. The inner bar stands at x 82; the circle has its centre at
// 78.4 and radius 3.6, so it touches that same 82.
void paint_crows_foot(const Painter& p, Multiplicity m, Stroke stroke, Color background, Point end, Point d,
                      float size) {
    const Point n{d.y, -d.x};
    const Point half = mul(n, size / 2);
    const bool many = m == Multiplicity::ZeroOrMany || m == Multiplicity::OneOrMany;
    if (many) {
        const Point from = sub(end, mul(d, size));
        p.line_segment(from, add(end, half), stroke);
        p.line_segment(from, end, stroke);
        p.line_segment(from, sub(end, half), stroke);
    } else {
        const Point q = sub(end, mul(d, 0.55f * size));
        p.line_segment(add(q, half), sub(q, half), stroke);
    }
    const Point r = sub(end, mul(d, 1.5f * size));
    if (m == Multiplicity::ExactlyOne || m == Multiplicity::OneOrMany)
        p.line_segment(add(r, half), sub(r, half), stroke);
    else
        p.circle(sub(r, mul(d, 0.3f * size)), 0.3f * size, background, stroke);
}

void paint_erd_relationship(const Painter& p, RelationshipType kind, const std::optional<Cardinality>& cardinality,
                            std::span<const Point> points, float zoom, bool selected, Color line_color,
                            Color background) {
    if (!cardinality) return paint_relationship_line(p, kind, points, selected, zoom, line_color, background);
    if (points.size() < 2) return;
    // A transparent line colour gives width 0.
    const Stroke s{line_color.is_transparent() ? 0.0f : (selected ? 2.5f : 1.3f), line_color};
    // The line goes first because the zero circle is filled with the background and has to hide
    // the piece of line beneath it.
    p.polyline(points, s);
    const float m = std::clamp(zoom, 0.5f, 2.0f) * 12;
    const std::size_t k = points.size();
    // Each direction runs from the neighbouring route point to the end, so the marks follow the
    // last bend; with two points both ends use the same segment.
    paint_crows_foot(p, cardinality->source, s, background, points[0], direction(points[1], points[0]), m);
    paint_crows_foot(p, cardinality->target, s, background, points[k - 1], direction(points[k - 2], points[k - 1]),
                     m);
}

void collect_arc_points(Point center, float rx, float ry, float a0, float a1, std::vector<Point>& out) {
    push_arc_points_n(center, rx, ry, a0, a1, 16, 0, 16, out);
}

void paint_database_drum(const Painter& p, const Rect& b, Stroke stroke) {
    // Written as a negation so that a NaN width returns as well.
    if (!(stroke.width > 0)) return;
    const float w = b.width();
    // Half the height of the end ellipses. Their centres lie this far inside the box, so the arcs
    // just touch its top and bottom.
    const float k = 0.15f * b.height();
    const float cx = b.center().x;
    const Point top{cx, b.min.y + k};
    const Point bottom{cx, b.max.y - k};
    std::vector<Point> outline;
    // The upper arc runs left to right and the lower one right to left into the same list, so the
    // polyline itself draws the right side between them; repeating the first point closes the left
    // side.
    collect_arc_points(top, w / 2, k, 180, 360, outline);
    collect_arc_points(bottom, w / 2, k, 0, 180, outline);
    outline.push_back(outline.front());
    p.polyline(outline, stroke);
    std::vector<Point> rim;
    collect_arc_points(top, w / 2, k, 0, 180, rim);
    p.polyline(rim, stroke);
}

// Sizes come from the height alone, and the width only affects the centre: at height 20 a table is
// 18 by 14 and a database 12 by 15.
void paint_erd_palette_icon(const Painter& p, bool table, const Rect& r) {
    const float h = r.height();
    const Point c = r.center();
    const Stroke outline{1.0f, kOutline};
    if (table) {
        const Rect box{{c.x - 0.45f * h, c.y - 0.35f * h}, {c.x + 0.45f * h, c.y + 0.35f * h}};
        p.rect(box, CornerRadii::square(), colors::kWhite, outline);
        const float band = box.min.y + 0.3f * box.height();
        p.rect(Rect{box.min, {box.max.x, band}}, CornerRadii::square(), kTableHeader, outline);
        const Stroke row{0.8f, Color::rgb(0x969696)};
        for (float f : {1.0f / 3, 2.0f / 3}) {
            const float y = band + (box.max.y - band) * f;
            p.line_segment({box.min.x + 3, y}, {box.max.x - 3, y}, row);
        }
        return;
    }
    const Rect box{{c.x - 0.3f * h, c.y - 0.375f * h}, {c.x + 0.3f * h, c.y + 0.375f * h}};
    // The same 0.15 as in paint_database_drum: the fill stops at the ellipse centres, as square
    // corners would show outside the rounded ends.
    const float k = 0.15f * box.height();
    p.rect_filled(Rect{{box.min.x, box.min.y + k}, {box.max.x, box.max.y - k}}, CornerRadii::square(),
                  kDatabaseHeader);
    paint_database_drum(p, box, outline);
}

}  // namespace morvandel
