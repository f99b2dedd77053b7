/*
 * Packs each paint call into a shape value and appends it, with its clip, to one list through
 * keep. Nothing is cut to the clip here; it is only stored. Path points are copied into the shape,
 * so the caller's span need not outlive the call.
 */
#include "core/paint/recording_painter.hpp"

namespace morvandel {

void RecordingPainter::rect(const Rect& clip, const RectShape& shape) { keep(clip, shape); }
void RecordingPainter::circle(const Rect& clip, const CircleShape& shape) { keep(clip, shape); }
void RecordingPainter::ellipse(const Rect& clip, const EllipseShape& shape) { keep(clip, shape); }
void RecordingPainter::line_segment(const Rect& clip, const LineSegmentShape& shape) { keep(clip, shape); }
void RecordingPainter::path(const Rect& clip, std::span<const Point> points, bool closed, Color fill,
                            Stroke stroke) {
    keep(clip, PathShape{points, closed, fill, stroke});
}
void RecordingPainter::dashed_path(const Rect& clip, std::span<const Point> points, float dash, float gap,
                                   Stroke stroke, float phase) {
    // The dashes come back through this object's own methods, so one call may add several shapes,
    // or none. Whole skips this and keeps dash, gap and phase.
    if (dashed_ == DashedLines::AsDashes) return emit_dashes(*this, clip, points, dash, gap, stroke, phase);
    keep(clip, DashedPathShape{{points.begin(), points.end()}, dash, gap, stroke, phase});
}
void RecordingPainter::quadratic_bezier(const Rect& clip, const QuadraticBezierShape& shape) {
    keep(clip, shape);
}
void RecordingPainter::cubic_bezier(const Rect& clip, const CubicBezierShape& shape) { keep(clip, shape); }
void RecordingPainter::text(const Rect& clip, Point anchor, float angle, const TextLayout& layout,
                            Color color) {
    keep(clip, TextShape{anchor, angle, color, layout});
}

}  // namespace morvandel
