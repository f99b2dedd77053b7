#include "core/paint/recording_painter.hpp"

namespace morvandel {

void RecordingPainter::rect(const Rect& clip, const RectShape& shape) { shapes_.push_back({shape, clip}); }
void RecordingPainter::circle(const Rect& clip, const CircleShape& shape) {
    shapes_.push_back({shape, clip});
}
void RecordingPainter::ellipse(const Rect& clip, const EllipseShape& shape) {
    shapes_.push_back({shape, clip});
}
void RecordingPainter::line_segment(const Rect& clip, const LineSegmentShape& shape) {
    shapes_.push_back({shape, clip});
}
void RecordingPainter::path(const Rect& clip, std::span<const Point> points, bool closed, Color fill,
                            Stroke stroke) {
    shapes_.push_back({PathShape{{points.begin(), points.end()}, closed, fill, stroke}, clip});
}
void RecordingPainter::dashed_path(const Rect& clip, std::span<const Point> points, float dash, float gap,
                                   Stroke stroke) {
    if (dashed_ == DashedLines::AsDashes) return emit_dashes(*this, clip, points, dash, gap, stroke);
    shapes_.push_back({DashedPathShape{{points.begin(), points.end()}, dash, gap, stroke}, clip});
}
void RecordingPainter::quadratic_bezier(const Rect& clip, const QuadraticBezierShape& shape) {
    shapes_.push_back({shape, clip});
}
void RecordingPainter::cubic_bezier(const Rect& clip, const CubicBezierShape& shape) {
    shapes_.push_back({shape, clip});
}
void RecordingPainter::text(const Rect& clip, Point anchor, float angle, const TextLayout& layout,
                            Color color) {
    shapes_.push_back({TextShape{anchor, angle, color, layout}, clip});
}

}  // namespace morvandel
