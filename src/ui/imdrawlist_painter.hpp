#pragma once
// The screen back end of the painter: draws shapes into an ImGui draw list. It fills the
// gaps of the toolkit: ellipses are sampled, rectangle outlines are placed inside or outside
// the edge, text is laid out by the shared routine and drawn row by row from the nearest
// baked size, and turned text has its vertices turned after they were added.

#include <cstddef>
#include <memory>
#include <string>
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
    // Cut into its dashes here, each straight dash written as one stroke directly.
    void dashed_path(const Rect& clip, std::span<const Point> points, float dash, float gap, Stroke stroke,
                     float phase) override;
    void quadratic_bezier(const Rect& clip, const QuadraticBezierShape& shape) override;
    void cubic_bezier(const Rect& clip, const CubicBezierShape& shape) override;
    void text(const Rect& clip, Point anchor, float angle, const TextLayout& layout, Color color) override;
    const FontMetrics& font_metrics() const override { return metrics_; }

    // Forks are draw lists of their own, kept between frames. Their commands follow this draw
    // list's, each at its own vertex offset, so their indices are copied as they are. A fork
    // grows its buffers itself, one thread at a time (the GUI library's allocation counter is
    // not atomic), and leaves its letters for `end_forks` to note. None when the draw list
    // cannot take commands at a vertex offset.
    std::size_t fork_slots(std::size_t n) override;
    PaintTarget& fork(std::size_t k) override;
    void place_forks(std::size_t n) override;
    void copy_fork(std::size_t k) override;
    void end_forks(std::size_t n) override;

    // One straight stroke: the same vertices ImGui's polyline gives a two-point line, written
    // directly (dashed lines are made of thousands of them).
    void segment(ImVec2 a, ImVec2 b, ImU32 color, float thickness);

    struct Fork;  // a draw list of a fork with its painter

private:
    // A painter into a fork of `parent`.
    ImDrawListPainter(ImDrawList& list, const ImDrawListPainter& parent);
    void use_clip(const Rect& clip);
    // Empties fork k and readies it to be painted into as this draw list is.
    void reset_fork(std::size_t k);
    // In a fork: room in the draw list for a shape of this many vertices and indices at most,
    // and for the commands and path points any one shape adds.
    void make_room(std::size_t vertices, std::size_t indices) {
        if (forked_) make_room_in_fork(vertices, indices);
    }
    void make_room_in_fork(std::size_t vertices, std::size_t indices);
    // Room for a shape outlined by `points` points, filled and stroked.
    void make_room_for_points(std::size_t points) { make_room(6 * points + 16, 27 * points + 48); }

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
    std::vector<std::unique_ptr<Fork>> forks_;  // taken from a pool, given back by the destructor
    bool forked_ = false;                       // this painter paints into a fork
    std::string unnoted_;                       // a fork's texts, for `end_forks` to note
    struct Placed {
        unsigned vertex, index;  // where a fork's vertices and indices go in this draw list
    };
    std::vector<Placed> placed_;
};

// Colours of the GUI theme for the view painter: the text colour for lines and labels, and
// the text-field background for hollow marks and the canvas fill. A theme's text-field
// background may be translucent; it is laid over the window background so that hollow marks
// really hide the line beneath them.
PaintStyle theme_paint_style(const ImGuiStyle& style, float zoom);
Color to_color(const ImVec4& c);

}  // namespace morvandel
