#pragma once
// The screen back end of the painter: draws shapes into an ImGui draw list. It fills the
// gaps of the toolkit: ellipses are sampled, rectangle outlines are placed inside or outside
// the edge, text is laid out by the shared routine and drawn row by row from the nearest
// baked size, and turned text has its vertices turned after they were added.

#include <vector>

#include <imgui.h>

#include "core/paint/painter.hpp"
#include "core/paint/view_parts.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

class ImDrawListPainter final : public PaintTarget {
public:
    ImDrawListPainter(ImDrawList& list, const CanvasFonts& fonts);
    // Leaves the draw list's clip rectangles as they were.
    ~ImDrawListPainter() override;
    ImDrawListPainter(const ImDrawListPainter&) = delete;
    ImDrawListPainter& operator=(const ImDrawListPainter&) = delete;

    // A painter into the draw list, clipped to `clip` (screen coordinates).
    Painter painter(const Rect& clip) { return Painter(*this, clip); }

    void rect(const Rect& clip, const RectShape& shape) override;
    void circle(const Rect& clip, const CircleShape& shape) override;
    void ellipse(const Rect& clip, const EllipseShape& shape) override;
    void line_segment(const Rect& clip, const LineSegmentShape& shape) override;
    void path(const Rect& clip, std::span<const Point> points, bool closed, Color fill,
              Stroke stroke) override;
    void quadratic_bezier(const Rect& clip, const QuadraticBezierShape& shape) override;
    void cubic_bezier(const Rect& clip, const CubicBezierShape& shape) override;
    void text(const Rect& clip, Point anchor, float angle, const TextLayout& layout, Color color) override;
    const FontMetrics& font_metrics() const override { return metrics_; }

    // One straight stroke: the same vertices ImGui's polyline gives a two-point line, written
    // directly (dashed lines are made of thousands of them).
    void segment(ImVec2 a, ImVec2 b, ImU32 color, float thickness);

private:
    void use_clip(const Rect& clip);

    ImDrawList* list_;
    const CanvasFonts* fonts_;
    ImGuiFontMetrics metrics_;
    Rect current_clip_;
    bool pushed_ = false;
    ImVec2 white_uv_;
    static constexpr int kPolylinePiece = 1024;
    void long_polyline(const ImVec2* pts, int n, bool closed, ImU32 color, float width);
    std::vector<ImVec2> scratch_;
    std::vector<Point> points_;
};

// Colours of the GUI theme for the view painter: the text colour for lines and labels, and
// the text-field background for hollow marks and the canvas fill. A theme's text-field
// background may be translucent; it is laid over the window background so that hollow marks
// really hide the line beneath them.
PaintStyle theme_paint_style(const ImGuiStyle& style, float zoom);
Color to_color(const ImVec4& c);

}  // namespace morvandel
