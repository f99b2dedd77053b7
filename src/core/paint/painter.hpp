#pragma once
// The painter every view, pictogram and line is drawn through. `Painter` is a small handle
// (copy it freely) over a back end (`PaintTarget`): the GUI's draw list on screen, or a
// recording of the shapes for exports and tests. The handle carries a clip rectangle and an
// opacity factor; `with_opacity` gives the dimmed copy the view painter uses for search
// results. Arcs and ellipse outlines are computed here, above the back ends, so the screen
// and every export get the same shapes. A dashed line reaches the back end whole, with its
// pattern: the screen cuts it into its dashes here (`emit_dashes`), a picture format hands
// the pattern to its own renderer, so a long dashed outline stays one element there.
// An open line that reaches beyond the painter's clip rectangle (grown by
// `kLineClipMargin`) is cut to it here, before any back end works on it: what a back end is
// given of a line is bounded by what can be seen, however far its points lie.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/model/geometry.hpp"
#include "core/paint/color.hpp"
#include "core/paint/text_layout.hpp"

namespace morvandel {

// Where a rectangle's outline lies relative to its edge.
enum class StrokePlacement : std::uint8_t { Inside, Centered, Outside };

// Whole-number corner radii from 0 to 255, one per corner.
struct CornerRadii {
    std::uint8_t top_left = 0;
    std::uint8_t top_right = 0;
    std::uint8_t bottom_right = 0;
    std::uint8_t bottom_left = 0;

    static constexpr CornerRadii all(std::uint8_t r) { return {r, r, r, r}; }
    static constexpr CornerRadii square() { return {}; }
    constexpr bool uniform() const {
        return top_left == top_right && top_right == bottom_right && bottom_right == bottom_left;
    }
    friend constexpr bool operator==(const CornerRadii&, const CornerRadii&) = default;
};

struct RectShape {
    Rect rect;
    CornerRadii radii;
    Color fill;
    Stroke stroke;
    StrokePlacement placement = StrokePlacement::Centered;
};

struct CircleShape {
    Point center;
    float radius = 0;
    Color fill;
    Stroke stroke;
};

struct EllipseShape {
    Point center;
    Point radius;  // horizontal and vertical radius
    Color fill;
    Stroke stroke;
};

struct LineSegmentShape {
    Point a;
    Point b;
    Stroke stroke;
};

// An open polyline drawn in dashes of `dash` and gaps of `gap` (both above 0), as
// `dashed_polyline` describes them, the pattern starting `phase` into its period.
struct DashedPathShape {
    std::vector<Point> points;
    float dash = 0;
    float gap = 0;
    Stroke stroke;
    float phase = 0;
};

struct QuadraticBezierShape {
    std::array<Point, 3> points;
    bool closed = false;
    Color fill;
    Stroke stroke;
};

struct CubicBezierShape {
    std::array<Point, 4> points;
    bool closed = false;
    Color fill;
    Stroke stroke;
};

// A back end. Each call gets the clip rectangle of the painter that made it; colours are
// already multiplied by the painter's opacity. Strokes lie centred on the outline unless a
// rectangle's placement says otherwise.
class PaintTarget {
public:
    virtual ~PaintTarget() = default;
    virtual void rect(const Rect& clip, const RectShape& shape) = 0;
    virtual void circle(const Rect& clip, const CircleShape& shape) = 0;
    virtual void ellipse(const Rect& clip, const EllipseShape& shape) = 0;
    virtual void line_segment(const Rect& clip, const LineSegmentShape& shape) = 0;
    // An open polyline, or a closed outline (last point joined to the first) with a fill.
    virtual void path(const Rect& clip, std::span<const Point> points, bool closed, Color fill,
                      Stroke stroke) = 0;
    // A dashed open polyline; `dash` and `gap` are above 0 and the pattern starts `phase`
    // (0 up to dash + gap) into its period at the first point. By default it is cut into its
    // dashes, each handed to `path` (see `emit_dashes`).
    virtual void dashed_path(const Rect& clip, std::span<const Point> points, float dash, float gap,
                             Stroke stroke, float phase);
    virtual void quadratic_bezier(const Rect& clip, const QuadraticBezierShape& shape) = 0;
    virtual void cubic_bezier(const Rect& clip, const CubicBezierShape& shape) = 0;
    // Laid-out text with its top-left corner at `anchor`, turned by `angle` radians about
    // the anchor (positive turns clockwise on screen, y pointing down).
    virtual void text(const Rect& clip, Point anchor, float angle, const TextLayout& layout, Color color) = 0;
    // The metrics the text drawn here must be laid out with.
    virtual const FontMetrics& font_metrics() const = 0;

    // Painting on helper threads. `fork_slots(n)` readies up to n back ends ("forks") of this
    // kind, empty, and says how many it readied: 0 (the default) when this back end cannot be
    // painted into from another thread. Each fork is painted into by one thread at a time while
    // this back end is left alone. Then the first n forks are appended here, in their order,
    // exactly as if their shapes had been painted here: `place_forks(n)`, on this back end's
    // thread, makes room for them; `copy_fork(k)` copies fork k into place, on any thread, each
    // fork once and several at a time; `end_forks(n)`, on this back end's thread once every copy
    // is done, ends the join. The forks last until the next `fork_slots`.
    virtual std::size_t fork_slots(std::size_t n);
    virtual PaintTarget& fork(std::size_t k);
    virtual void place_forks(std::size_t n);
    virtual void copy_fork(std::size_t k);
    virtual void end_forks(std::size_t n);
};

class Painter {
public:
    explicit Painter(PaintTarget& target, Rect clip = unbounded()) : target_(&target), clip_(clip) {}

    // A clip rectangle that clips nothing.
    static Rect unbounded();

    const Rect& clip_rect() const { return clip_; }
    float opacity() const { return opacity_; }
    const FontMetrics& font_metrics() const { return target_->font_metrics(); }
    PaintTarget& target() const { return *target_; }

    // A copy whose shapes are drawn at `factor` times this painter's opacity.
    Painter with_opacity(float factor) const;
    // A copy clipped to the intersection of this painter's clip and `clip`.
    Painter with_clip_rect(const Rect& clip) const;

    void rect(const Rect& r, CornerRadii radii, Color fill, Stroke stroke,
              StrokePlacement placement = StrokePlacement::Centered) const;
    void rect_filled(const Rect& r, CornerRadii radii, Color fill) const;
    void rect_stroke(const Rect& r, CornerRadii radii, Stroke stroke,
                     StrokePlacement placement = StrokePlacement::Centered) const;
    void circle(Point center, float radius, Color fill, Stroke stroke) const;
    void circle_filled(Point center, float radius, Color fill) const;
    void circle_stroke(Point center, float radius, Stroke stroke) const;
    void ellipse(Point center, Point radius, Color fill, Stroke stroke) const;
    void line_segment(Point a, Point b, Stroke stroke) const;
    void polyline(std::span<const Point> points, Stroke stroke) const;
    void closed_path(std::span<const Point> points, Color fill, Stroke stroke) const;
    void quadratic_bezier(const std::array<Point, 3>& points, bool closed, Color fill, Stroke stroke) const;
    void cubic_bezier(const std::array<Point, 4>& points, bool closed, Color fill, Stroke stroke) const;
    void text(Point anchor, const TextLayout& layout, Color color, float angle = 0) const;

    // The colour or stroke as this painter hands it to the back end (times its opacity).
    Color fade(Color c) const { return opacity_ == 1.f ? c : c.multiplied(opacity_); }
    Stroke fade(Stroke s) const { return Stroke{s.width, fade(s.color)}; }

private:

    PaintTarget* target_;
    Rect clip_;
    float opacity_ = 1.f;
};

// How far beyond the painter's clip rectangle an open line is kept: its ends and joins lie
// out of sight.
inline constexpr float kLineClipMargin = 64;

// A dashed polyline: dashes of `dash` and gaps of `gap` alternate along the whole line,
// starting with a dash at the first point; the pattern is measured along the line and runs
// on across its corners, so a dash that spans a corner follows it. Each dash is one open
// polyline. The line goes to the back end whole (`PaintTarget::dashed_path`), cut to the
// painter's clip rectangle grown by `kLineClipMargin` (each part with the phase its pattern
// has there); where the back end cuts it into dashes, those that lie wholly outside the
// painter's clip rectangle are not emitted. A gap of 0 or less draws the line solid; a dash
// of 0 or less draws nothing.
void dashed_polyline(const Painter& painter, std::span<const Point> points, float dash, float gap,
                     Stroke stroke);

// Cuts a dashed polyline (dash and gap above 0) into its dashes, the pattern starting
// `phase` into its period, and hands each to `target.path` as an open polyline with `clip`
// and `stroke` as given; dashes wholly outside `clip` (widened by the stroke's width) are
// left out, and the pattern keeps its phase across them. The pattern advances at every
// distance a coordinate can hold.
void emit_dashes(PaintTarget& target, const Rect& clip, std::span<const Point> points, float dash, float gap,
                 Stroke stroke, float phase = 0);


// Appends, for each step index i from `first` to `last` (inclusive, increasing), the point
// center + (rx·cos θ, ry·sin θ) with θ = a0 + i·(a1 − a0)/steps degrees. With y pointing
// down, 0° points right and 90° down.
void push_arc_points_n(Point center, float rx, float ry, float a0_degrees, float a1_degrees, int steps,
                       int first, int last, std::vector<Point>& out);

// The closed outline of an ellipse as `segments` points (the first point not repeated), for
// back ends without an ellipse primitive.
void push_ellipse_points(Point center, float rx, float ry, int segments, std::vector<Point>& out);

}  // namespace morvandel
