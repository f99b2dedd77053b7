#pragma once
// A paint back end that keeps every shape it is given, in paint order: the tool the painters
// are tested with. It keeps a dashed line as the dashes the canvas draws of it, or, when
// asked, as the one dashed shape a picture format writes.

#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/paint/painter.hpp"
#include "core/paint/point_list.hpp"

namespace morvandel {

struct PathShape {
    PointList points;
    bool closed = false;
    Color fill;  // transparent for an open polyline
    Stroke stroke;
};

struct TextShape {
    Point anchor;     // top-left corner of the laid-out block before the turn
    float angle = 0;  // radians about the anchor
    Color color;
    TextLayout layout;
};

using Shape = std::variant<RectShape, CircleShape, EllipseShape, LineSegmentShape, PathShape,
                           QuadraticBezierShape, CubicBezierShape, TextShape, DashedPathShape>;

// How a RecordingPainter keeps a dashed line: cut into its dashes (a PathShape each), or as
// one DashedPathShape.
enum class DashedLines : std::uint8_t { AsDashes, Whole };

struct PaintedShape {
    // Makes the shape in place, from `args`.
    template <class T, class... Args>
    PaintedShape(std::in_place_type_t<T> kind, const Rect& clip, Args&&... args)
        : shape(kind, std::forward<Args>(args)...), clip(clip) {}

    Shape shape;
    Rect clip;
};

class RecordingPainter final : public PaintTarget {
public:
    explicit RecordingPainter(const FontMetrics& metrics, DashedLines dashed = DashedLines::AsDashes)
        : metrics_(&metrics), dashed_(dashed) {}

    // A painter that records into this back end.
    Painter painter(Rect clip = Painter::unbounded()) { return Painter(*this, clip); }

    const std::vector<PaintedShape>& shapes() const { return shapes_; }
    // Hands the shapes over, leaving the recording empty.
    std::vector<PaintedShape> take_shapes() { return std::exchange(shapes_, {}); }
    void clear() { shapes_.clear(); }

    void rect(const Rect& clip, const RectShape& shape) override;
    void circle(const Rect& clip, const CircleShape& shape) override;
    void ellipse(const Rect& clip, const EllipseShape& shape) override;
    void line_segment(const Rect& clip, const LineSegmentShape& shape) override;
    void path(const Rect& clip, std::span<const Point> points, bool closed, Color fill,
              Stroke stroke) override;
    void dashed_path(const Rect& clip, std::span<const Point> points, float dash, float gap, Stroke stroke,
                     float phase) override;
    void quadratic_bezier(const Rect& clip, const QuadraticBezierShape& shape) override;
    void cubic_bezier(const Rect& clip, const CubicBezierShape& shape) override;
    void text(const Rect& clip, Point anchor, float angle, const TextLayout& layout, Color color) override;
    const FontMetrics& font_metrics() const override { return *metrics_; }

private:
    template <class T>
    void keep(const Rect& clip, T&& shape) {
        shapes_.emplace_back(std::in_place_type<std::remove_cvref_t<T>>, clip, std::forward<T>(shape));
    }

    const FontMetrics* metrics_;
    DashedLines dashed_;
    std::vector<PaintedShape> shapes_;
};

}  // namespace morvandel
