#pragma once
// What every notation's view painting shares: the transform, style and selection a view is
// painted with, and the shapes any view may hold (the ArchiMate box, the view reference, the
// note). The view painter (by_notation/view_painter.hpp) puts them together per notation.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/geometry.hpp"
#include "core/model/id.hpp"
#include "core/model/model.hpp"
#include "core/paint/painter.hpp"
#include "core/paint/text_layout.hpp"

namespace morvandel {

// The fill of an ArchiMate node of the kind; none (transparent) for a Grouping.
std::optional<Color> archimate_fill(ElementType kind);

// A view point p is drawn at p × scale + offset.
struct ViewTransform {
    float scale = 1;
    Point offset;

    Point apply(Point p) const { return {p.x * scale + offset.x, p.y * scale + offset.y}; }
    Rect apply(const Rect& r) const { return Rect{apply(r.min), apply(r.max)}; }
};

struct PaintStyle {
    // Multiplies font sizes, insets, glyph sizes and corner radii; stroke widths are fixed.
    float zoom = 1;
    // Connection lines, the Grouping border, notes and labels drawn outside a shape.
    Color line_color = colors::kBlack;
    // The fill of hollow end marks: the colour behind the view, so that they look empty.
    Color background = colors::kWhite;
};

// What the painter shows as selected or highlighted. The lists are read, not kept.
struct PaintSelection {
    std::optional<Id> element;           // the selected element's node
    std::optional<Id> relationship;      // the selected connection
    std::optional<std::size_t> note;     // the selected note, by position
    std::span<const Id> extra_selected;  // elements selected besides it
    // While the Repository search is active: the elements that match it. Everything else is
    // dimmed; an empty list dims every node.
    std::optional<std::span<const Id>> highlight;
};

struct ViewName {
    Id view;
    std::string name;
};

// One (view id, name) pair per view, in list order: the captions of view references.
std::vector<ViewName> collect_view_names(std::span<const Diagram> views);

// The border of boxes and the opacity of what a search dims.
inline constexpr Color kViewBorder = Color::rgb(0x3c3c3c);
inline constexpr float kDimmedOpacity = 0.25f;

// Wholly outside the clip rectangle grown by the margin.
inline bool culled_view_rect(const Rect& r, const Rect& clip, float margin) {
    return r.min.y - margin > clip.max.y || r.min.x - margin > clip.max.x || r.max.x + margin < clip.min.x ||
           r.max.y + margin < clip.min.y;
}

// An element as an ArchiMate box: its fill, border, glyph and name; `size` is the box's size
// on screen. `text` is a layout to reuse.
void paint_archimate_box(const PaintStyle& style, TextLayout& text, const Painter& p, const Element& element,
                         const Rect& r, Point size, bool selected);
// A reference to another view, with the view's name as its caption.
void paint_view_ref(const PaintStyle& style, TextLayout& text, const Painter& p, std::string_view caption,
                    const Rect& r, Point size);
// A note: a bracket on its left and its text.
void paint_note(const PaintStyle& style, TextLayout& text, const Painter& p, const Note& note, const Rect& r,
                Point size, bool selected);

// The corner radius most rounded shapes use: 10·zoom cut to a whole number, 0..255.
std::uint8_t standard_corner_radius(float zoom);
// k·zoom cut to a whole number, 0..255.
std::uint8_t truncated_corner_radius(float k, float zoom);

// Sorts (key, id) pairs by the key in IEEE 754 total order (−0 before +0, NaNs at the ends
// by their sign), keeping the order of equal keys.
void sort_by_f32_key(std::vector<std::pair<float, Id>>& items);

// For the steps i = b, b − 1, …, a: x = x0 + (x1 − x0)·i/24, y = base + amplitude·sin(2π·i/24),
// one full sine period over 24 steps, appended from the last step to the first.
void wave_points_reversed(int a, int b, float x0, float x1, float base, float amplitude,
                          std::vector<Point>& out);

}  // namespace morvandel
