/*
 * Draws the shapes that views of different notations have in common and supplies small helpers for
 * fills, radii, captions, sorting and wave outlines. Each shape routine gets the style, a text
 * layout to reuse and the painter from its caller, and keeps no state between calls. Text goes
 * through three steps in order: layout_text fills the layout, its size gives the position, and the
 * painter draws it. What an earlier call left in the layout is lost.
 */
#include "core/paint/view_parts.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

#include "core/paint/pictograms.hpp"
#include "core/text/convert.hpp"

namespace morvandel {

namespace {

constexpr Color kGlyph = Color::rgb(0x282828);

}  // namespace

// The kinds are grouped by colour, and a caller must test the result before use, since a Grouping
// yields none.
std::optional<Color> archimate_fill(ElementType kind) {
    using E = ElementType;
    switch (kind) {
        case E::Resource:
        case E::Capability:
        case E::ValueStream:
        case E::CourseOfAction:
            return Color::rgb(0xf5deaa);
        case E::Process:
        case E::Function:
        case E::Event:
        case E::Service:
        case E::Role:
        case E::Collaboration:
        case E::Path:
        case E::Junction:
            return Color::rgb(0xe8e8e8);
        case E::Grouping:
            return std::nullopt;
        case E::Location:
            return Color::rgb(0xfbb875);
        case E::BusinessActor:
        case E::BusinessInterface:
        case E::BusinessObject:
        case E::Product:
            return Color::rgb(0xffffb5);
        case E::ApplicationComponent:
        case E::ApplicationInterface:
        case E::DataObject:
            return Color::rgb(0xb5ffff);
        case E::Node:
        case E::Device:
        case E::SystemSoftware:
        case E::TechnologyInterface:
        case E::CommunicationNetwork:
        case E::DistributionNetwork:
        case E::Equipment:
        case E::Facility:
        case E::Artifact:
        case E::Material:
            return Color::rgb(0xc9e7b7);
        case E::Stakeholder:
        case E::Driver:
        case E::Assessment:
        case E::Goal:
        case E::Outcome:
        case E::Principle:
        case E::Requirement:
        case E::Meaning:
        case E::Value:
            return Color::rgb(0xccccff);
        case E::WorkPackage:
        case E::Deliverable:
            return Color::rgb(0xffe0e0);
        case E::Plateau:
            return Color::rgb(0xe0ffe0);
    }
    // A value outside the cases above ends up here and is drawn without a fill, like a Grouping.
    return std::nullopt;
}

namespace {

// Kinds that are not listed get a radius of 0, which means square corners.
bool rounded_box(ElementType kind) {
    using E = ElementType;
    switch (kind) {
        case E::Capability:
        case E::ValueStream:
        case E::CourseOfAction:
        case E::Process:
        case E::Function:
        case E::Event:
        case E::Service:
        case E::WorkPackage:
            return true;
        default:
            return false;
    }
}

// The 32-bit pattern of a float mapped so that signed comparison follows IEEE 754 total
// order.
std::int32_t total_order_key(float v) {
    const auto bits = std::bit_cast<std::int32_t>(v);
    return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
}

}  // namespace

// The fraction is cut off, not rounded: k = 10 at zoom 1.25 gives 12.5 and so 12. The limits apply
// before the cast to eight bits.
std::uint8_t truncated_corner_radius(float k, float zoom) {
    return static_cast<std::uint8_t>(std::clamp(saturating_cast<int>(k * zoom), 0, 255));
}

std::uint8_t standard_corner_radius(float zoom) { return truncated_corner_radius(10.f, zoom); }

// The caller passes both the placed rectangle and its size, and the two must agree, since edges
// are taken from `r` and proportions from `size`.
void paint_archimate_box(const PaintStyle& style, TextLayout& text, const Painter& p, const Element& element, const Rect& r,
                         Point size, bool selected) {
    const float w = size.x;
    const float h = size.y;
    const float z = style.zoom;
    const ElementType kind = element.kind;
    const bool grouping = kind == ElementType::Grouping;
    const CornerRadii radius = CornerRadii::all(rounded_box(kind) ? standard_corner_radius(z) : 0);

    if (auto fill = archimate_fill(kind)) p.rect_filled(r, radius, *fill);

    const Stroke border =
        selected ? Stroke{2.5f, colors::kSelection} : Stroke{1.f, grouping ? style.line_color : kViewBorder};
    // A Grouping is outlined with dashes along its corners, a path that takes no radius. Other
    // kinds get a solid border kept inside `r`, so a thicker selection border does not enlarge the
    // box.
    if (grouping) {
        const std::array<Point, 5> corners{r.min, Point{r.max.x, r.min.y}, r.max, Point{r.min.x, r.max.y},
                                           r.min};
        dashed_polyline(p, corners, 6.f, 4.f, border);
    } else {
        p.rect_stroke(r, radius, border, StrokePlacement::Inside);
    }
    const Color glyph_color = grouping ? style.line_color : kGlyph;
    const Color name_color = grouping ? style.line_color : colors::kBlack;

    // The smallest of three limits, so the glyph fits flat and narrow boxes: at zoom 2 a 200 by 50
    // box gives min(20, 32, 60) = 20.
    const float g = std::min({0.4f * h, 16 * z, 0.3f * w});
    if (g > 0) {
        const Point at{r.max.x - 5 * z - g, r.min.y + 5 * z};
        paint_element_glyph(p, kind, Rect{at, {at.x + g, at.y + g}}, glyph_color);
    }

    if (kind == ElementType::BusinessObject || kind == ElementType::Product ||
        kind == ElementType::DataObject) {
        const float y = r.min.y + std::min(0.3f * h, 18 * z);
        const float x_end = kind == ElementType::Product ? (r.min.x + r.max.x) / 2 : r.max.x;
        p.line_segment({r.min.x, y}, {x_end, y}, border);
    }

    // Fill, border and glyph are already drawn, so an element without a name still shows as a box.
    if (element.name.empty()) return;
    layout_text(p.font_metrics(), element.name, 13 * z, std::max(w - 8 * z, 1.f), TextAlign::Center, text);
    const Point c = r.center();
    const float x = c.x - text.size.x / 2;
    // The limit grows with the zoom, so a box keeps its name placement when size and zoom grow
    // together: 100 high at zoom 1 and 200 high at zoom 2 both put it at the top.
    const float y = h > 90 * z ? r.min.y + 14 * z : c.y - text.size.y / 2 + 4 * z;
    p.text({x, y}, text, name_color);
}

void paint_view_ref(const PaintStyle& style, TextLayout& text, const Painter& p, std::string_view caption, const Rect& r,
                    Point size) {
    const float z = style.zoom;
    const CornerRadii radius = CornerRadii::all(2);
    p.rect_filled(r, radius, Color::rgb(0xf4f4f8));
    p.rect_stroke(r, radius, Stroke{1.f, Color::rgb(0x5a5a5a)}, StrokePlacement::Inside);
    // A frame without width or height gives a side of 0, and the glyph is left out.
    const float side = std::min({0.4f * size.y, 18 * z, 0.3f * size.x});
    if (side > 0) {
        const Point at{r.max.x - 5 * z - side, r.min.y + 5 * z};
        paint_view_reference_glyph(p, Rect{at, {at.x + side, at.y + side}}, kGlyph);
    }
    layout_text(p.font_metrics(), caption, 13 * z, kNoWrap, TextAlign::Center, text);
    const Point c = r.center();
    p.text({c.x - text.size.x / 2, c.y - text.size.y / 2}, text, colors::kBlack);
}

void paint_note(const PaintStyle& style, TextLayout& text, const Painter& p, const Note& note, const Rect& r, Point size,
                bool selected) {
    const float z = style.zoom;
    const float f = std::min(size.x / 3, 12 * z);
    // The points run from the upper arm's tip down the left edge to the lower arm's tip. The right
    // side stays open, and no fill is drawn.
    const std::array<Point, 4> bracket{Point{r.min.x + f, r.min.y}, r.min, Point{r.min.x, r.max.y},
                                       Point{r.min.x + f, r.max.y}};
    p.polyline(bracket, selected ? Stroke{2.5f, colors::kSelection} : Stroke{1.2f, style.line_color});
    if (note.text.empty()) return;
    // The text starts 6·zoom from the left edge and wraps at the width less 10·zoom, which leaves
    // 4·zoom on the right. Very narrow notes wrap at 1.
    layout_text(p.font_metrics(), note.text, 12.5f * z, std::max(size.x - 10 * z, 1.f), TextAlign::Left,
                text);
    p.text({r.min.x + 6 * z, r.center().y - text.size.y / 2}, text, style.line_color);
}

std::vector<ViewName> collect_view_names(std::span<const Diagram> views) {
    std::vector<ViewName> names;
    names.reserve(views.size());
    for (const Diagram& d : views) names.push_back({d.id, d.name});
    return names;
}

// Each pass places one item among those already sorted before it, moving larger keys up by one
// slot. Lists of no or one item are left as they are.
void sort_by_f32_key(std::vector<std::pair<float, Id>>& items) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        auto item = items[i];
        const std::int32_t key = total_order_key(item.first);
        std::size_t j = i;
        // j is tested first, so items[j - 1] is not read once the front is reached.
        while (j > 0 && total_order_key(items[j - 1].first) > key) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = item;
    }
}

// The range is inclusive at both ends: a = 0 and b = 24 append 25 points, from x1 back to x0. The
// phase depends on i alone, so a part of the range gives the matching part of the wave.
void wave_points_reversed(int a, int b, float x0, float x1, float base, float amplitude,
                          std::vector<Point>& out) {
    constexpr float two_pi = 2 * std::numbers::pi_v<float>;
    for (int i = b; i >= a; --i) {
        const float f = static_cast<float>(i) / 24.f;
        out.push_back({x0 + (x1 - x0) * f, base + amplitude * std::sin(two_pi * f)});
    }
}

}  // namespace morvandel
