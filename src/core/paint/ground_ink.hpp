#pragma once
// Ink that stays visible on what lies beneath it. The canvas draws lines light on its dark
// background, but a line or mark over a light fill (tables inside their database, elements
// nested in a node, a pool) must turn dark there. `GroundInkTarget` sits between the view
// painter and its back end: it keeps the fills painted so far (rectangles, circles, ellipses)
// as the ground, and gives every stroke and text in the line colour the ink that contrasts with
// the ground beneath it, splitting an open line where the ground under it changes. While the
// connections are painted it also gives their marks filled with the line colour that ink, and
// those filled with the background colour (hollow marks) the ground's colour.

#include <cstdint>
#include <vector>

#include "core/paint/painter.hpp"

namespace morvandel {

// The contrast ratio of two opaque colours (sRGB relative luminance), from 1 to 21.
float contrast_ratio(Color a, Color b);

// The line colour when it contrasts with `ground` by at least 4.5, else black or white,
// whichever contrasts more.
Color ink_on(Color ground, Color line);

class GroundInkTarget final : public PaintTarget {
public:
    // `line` and `background` are the view's line colour and the colour behind the view.
    GroundInkTarget(PaintTarget& inner, Color line, Color background);

    // From here on the connections are painted: fills no longer make ground, and marks filled
    // with the line or background colour are recoloured.
    void begin_connections();

    // The colour of the topmost fill painted so far that holds the point (fills at least half
    // opaque count), else the background.
    Color ground_at(Point p) const;

    void rect(const Rect& clip, const RectShape& shape) override;
    void circle(const Rect& clip, const CircleShape& shape) override;
    void ellipse(const Rect& clip, const EllipseShape& shape) override;
    void line_segment(const Rect& clip, const LineSegmentShape& shape) override;
    void path(const Rect& clip, std::span<const Point> points, bool closed, Color fill, Stroke stroke) override;
    void dashed_path(const Rect& clip, std::span<const Point> points, float dash, float gap,
                     Stroke stroke) override;
    void quadratic_bezier(const Rect& clip, const QuadraticBezierShape& shape) override;
    void cubic_bezier(const Rect& clip, const CubicBezierShape& shape) override;
    void text(const Rect& clip, Point anchor, float angle, const TextLayout& layout, Color color) override;
    const FontMetrics& font_metrics() const override { return inner_->font_metrics(); }

private:
    struct Area {
        Rect box;
        bool round = false;  // an ellipse inscribed in the box
        Color fill;
    };
    bool holds(const Area& a, Point p) const;
    void add_area(const Rect& box, bool round, Color fill);
    // Ground colour at p among the areas listed (indices in paint order).
    Color ground_among(const std::vector<std::uint32_t>& candidates, Point p) const;
    void candidates_for(const Rect& box, std::vector<std::uint32_t>& out) const;
    void build_grid() const;

    bool is_line(Color c) const { return !c.is_transparent() && same_rgb(c, line_); }
    static bool same_rgb(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
    static Color with_alpha(Color c, std::uint8_t a) { return Color{c.r, c.g, c.b, a}; }
    Color ink_at(Point p, Color original) const;
    Color fill_at(Point p, Color fill) const;
    Stroke stroke_at(Point p, Stroke s) const;
    // Splits the open polyline into runs of one ink each; false when it is drawn as it is.
    bool split_line(std::span<const Point> points, Stroke stroke);
    void draw_runs(const Rect& clip, float width);

    PaintTarget* inner_;
    Color line_;
    Color background_;
    bool connections_ = false;
    std::vector<Area> areas_;

    // A grid over the areas, made when the connections start.
    mutable bool grid_ready_ = false;
    mutable Rect grid_box_;
    mutable float cell_ = 1;
    mutable int columns_ = 0;
    mutable int rows_ = 0;
    mutable std::vector<std::vector<std::uint32_t>> cells_;
    mutable std::vector<std::uint32_t> stamp_;
    mutable std::uint32_t stamp_now_ = 0;
    std::vector<std::uint32_t> scratch_;
    std::vector<float> cuts_;
    struct Run {
        std::size_t first;  // index into run_points_
        Color ink;
    };
    std::vector<Run> runs_;
    std::vector<Point> run_points_;
};

}  // namespace morvandel
