#pragma once
// A paint back end that keeps what it is given, in order, to hand it on to another back end
// later, perhaps on another thread. Unlike the recording painter it allocates nothing per
// shape: the shapes lie in a few arrays and every point of every line in one.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/paint/painter.hpp"

namespace morvandel {

class DeferredTarget final : public PaintTarget {
public:
    explicit DeferredTarget(const FontMetrics& metrics) : metrics_(&metrics) {}

    // Hands everything kept on to `target`, as it was given.
    void replay(PaintTarget& target) const { replay(target, 0, ops_.size()); }
    // The shapes kept, in order, and those from `first` to before `last` handed on.
    std::size_t size() const { return ops_.size(); }
    void replay(PaintTarget& target, std::size_t first, std::size_t last) const;
    // Whether the shape has a fill, stroke or text colour of the red, green and blue of `c`.
    bool has_rgb(std::size_t shape, Color c) const;
    void clear();
    // From here on `font_metrics` gives these.
    void measure_with(const FontMetrics& metrics) { metrics_ = &metrics; }

    void rect(const Rect& clip, const RectShape& shape) override { keep(Kind::Rect, clip, rects_, shape); }
    void circle(const Rect& clip, const CircleShape& shape) override { keep(Kind::Circle, clip, circles_, shape); }
    void ellipse(const Rect& clip, const EllipseShape& shape) override {
        keep(Kind::Ellipse, clip, ellipses_, shape);
    }
    void line_segment(const Rect& clip, const LineSegmentShape& shape) override {
        keep(Kind::LineSegment, clip, segments_, shape);
    }
    void path(const Rect& clip, std::span<const Point> points, bool closed, Color fill, Stroke stroke) override;
    void dashed_path(const Rect& clip, std::span<const Point> points, float dash, float gap, Stroke stroke,
                     float phase) override;
    void quadratic_bezier(const Rect& clip, const QuadraticBezierShape& shape) override {
        keep(Kind::Quadratic, clip, quadratics_, shape);
    }
    void cubic_bezier(const Rect& clip, const CubicBezierShape& shape) override {
        keep(Kind::Cubic, clip, cubics_, shape);
    }
    void text(const Rect& clip, Point anchor, float angle, const TextLayout& layout, Color color) override;
    const FontMetrics& font_metrics() const override { return *metrics_; }

private:
    enum class Kind : std::uint8_t { Rect, Circle, Ellipse, LineSegment, Path, Dashed, Quadratic, Cubic, Text };
    struct Op {
        Kind kind;
        std::uint32_t index;  // into the array of its kind
        Rect clip;
    };
    struct PathOp {
        std::uint32_t first, count;  // into points_
        bool closed;
        Color fill;
        Stroke stroke;
        float dash, gap, phase;  // a dashed line's pattern
    };
    struct TextOp {
        Point anchor;
        float angle;
        TextLayout layout;
        Color color;
    };
    template <class T>
    void keep(Kind kind, const Rect& clip, std::vector<T>& shapes, const T& shape) {
        ops_.push_back(Op{kind, static_cast<std::uint32_t>(shapes.size()), clip});
        shapes.push_back(shape);
    }
    void keep_line(Kind kind, const Rect& clip, std::span<const Point> points, PathOp line);

    const FontMetrics* metrics_;
    std::vector<Op> ops_;
    std::vector<RectShape> rects_;
    std::vector<CircleShape> circles_;
    std::vector<EllipseShape> ellipses_;
    std::vector<LineSegmentShape> segments_;
    std::vector<PathOp> lines_;
    std::vector<Point> points_;
    std::vector<QuadraticBezierShape> quadratics_;
    std::vector<CubicBezierShape> cubics_;
    std::vector<TextOp> texts_;  // the first text_count_ are kept
    std::size_t text_count_ = 0;
};

}  // namespace morvandel
