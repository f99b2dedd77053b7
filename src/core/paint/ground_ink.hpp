#pragma once
// Ink that stays visible on what lies beneath it. The canvas draws lines light on its dark
// background, but a line or mark over a light fill (tables inside their database, elements
// nested in a node, a pool) must turn dark there. `GroundInkTarget` sits between the view
// painter and its back end: it keeps the fills painted so far (rectangles, circles, ellipses)
// as the ground, and gives every stroke and text in the line colour the ink that contrasts with
// the ground beneath it, splitting an open line where the ground under it changes. While the
// connections are painted it also gives their marks filled with the line colour that ink, and
// those filled with the background colour (hollow marks) the ground's colour.
//
// The fills are kept in a grid laid over the part of the view where they are expected, so a
// question about the ground looks only at the fills near it and a frame costs in proportion to
// what it paints. Fills and points outside that part count all the same: they go to the
// grid's border cells. A cell keeps only the fills that can still be seen in it: a fill that a
// later rectangle covers there is dropped from that cell, so fills stacked on one another cost
// a line over them no more than the topmost.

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
    // `extent` is where most fills will lie, `expected_fills` about how many there will be and
    // `fills_area` about how much they cover together (0: unknown): they size the grid, and
    // only the speed depends on them.
    GroundInkTarget(PaintTarget& inner, Color line, Color background, const Rect& extent = Rect{},
                    std::size_t expected_fills = 0, double fills_area = 0);

    // From here on the connections are painted: fills no longer make ground, and marks filled
    // with the line or background colour are recoloured.
    void begin_connections();

    // The line colour. Until the connections begin, a shape none of whose colours has its red,
    // green and blue goes on to the back end as it came: only its fill counts, as ground.
    Color line() const { return line_; }

    // Once the connections have begun, a copy has the same ground and shares nothing that
    // changes: copies may paint on several threads at once while this one is left alone.
    // Each can be turned to another back end.
    void paint_into(PaintTarget& inner) { inner_ = &inner; }

    // The colour of the topmost fill painted so far that holds the point (fills at least half
    // opaque count), else the background.
    Color ground_at(Point p) const;

    void rect(const Rect& clip, const RectShape& shape) override;
    void circle(const Rect& clip, const CircleShape& shape) override;
    void ellipse(const Rect& clip, const EllipseShape& shape) override;
    void line_segment(const Rect& clip, const LineSegmentShape& shape) override;
    void path(const Rect& clip, std::span<const Point> points, bool closed, Color fill, Stroke stroke) override;
    void dashed_path(const Rect& clip, std::span<const Point> points, float dash, float gap, Stroke stroke,
                     float phase) override;
    void quadratic_bezier(const Rect& clip, const QuadraticBezierShape& shape) override;
    void cubic_bezier(const Rect& clip, const CubicBezierShape& shape) override;
    void text(const Rect& clip, Point anchor, float angle, const TextLayout& layout, Color color) override;
    const FontMetrics& font_metrics() const override { return inner_->font_metrics(); }

private:
    struct Area {
        Rect box;
        bool round = false;          // an ellipse inscribed in the box
        bool on_background = false;  // of the background's colour: a line over it keeps its ink
        bool changes_ink = false;    // a line over it takes another ink than the line colour
        Color fill;
        Color ink;  // ink_over the fill, opaque
    };
    struct CellSpan {
        int x0, y0, x1, y1;
    };
    static bool holds(const Rect& box, bool round, Point p);
    void add_area(const Rect& box, bool round, Color fill);
    int column_of(float x) const;
    int row_of(float y) const;
    CellSpan cells_of(const Rect& box) const {
        return {column_of(box.min.x), row_of(box.min.y), column_of(box.max.x), row_of(box.max.y)};
    }
    // Every point that falls in the cell lies in this rectangle (the border cells reach on
    // without end).
    Rect cell_rect(int x, int y) const;
    // An area is looked at under at most this many rectangles kept above it in its cell, and
    // what is left of it in at most this many pieces.
    static constexpr std::size_t kCovers = 32;
    static constexpr int kMaxPieces = 12;
    static bool hidden_under(const Rect& box, const Rect& cr, std::span<const Rect> covers);
    // Marks the start of a new question of which areas meet something; false when `area` was
    // met already in it.
    void next_visit();
    bool first_visit(std::uint32_t area) {
        if (visited_[area] == visit_) return false;
        visited_[area] = visit_;
        return true;
    }
    std::size_t cell(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x);
    }
    std::size_t cell_count() const { return static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_); }
    template <class F>
    void for_each_area_meeting(const Rect& box, F&& f);
    template <class F>
    void for_each_area_along(Point a, Point b, const Rect& reach, F&& f);

    bool is_line(Color c) const { return !c.is_transparent() && same_rgb(c, line_); }
    static bool same_rgb(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
    static Color with_alpha(Color c, std::uint8_t a) { return Color{c.r, c.g, c.b, a}; }
    // ink_on(ground, line_), remembered per ground colour.
    Color ink_over(Color ground) const;
    // The topmost area painted so far that holds the point, or kNone.
    std::uint32_t top_at(Point p) const;
    Color ink_at(Point p, Color original) const;
    Color fill_at(Point p, Color fill) const;
    Stroke stroke_at(Point p, Stroke s) const;
    // Splits the open polyline into runs of one ink each; false when it is drawn as it is.
    bool split_line(std::span<const Point> points, Stroke stroke);
    // Walks the polyline's pieces of one ground; with `build` the runs are gathered, else it
    // answers whether any piece takes another ink than the stroke's own.
    bool walk_pieces(std::span<const Point> points, Stroke stroke, bool build);
    void add_piece(Point a, Point b, Point d, float t0, float t1, Color piece);
    struct Near;
    void cut_at(Point a, Point d, const Near& n);
    void draw_runs(const Rect& clip, float width);

    PaintTarget* inner_;
    Color line_;
    Color background_;
    bool connections_ = false;
    bool line_keeps_ink_ = false;  // the line colour stands out from every fill (known once connections start)
    std::vector<Area> areas_;
    Rect areas_box_{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};  // all areas' boxes together

    // The grid. While the fills are painted each cell lists the areas whose box meets it,
    // latest first, as a chain through `links_` starting at `heads_`; a rectangle over the whole
    // cell ends the chain. Once the connections start, the lists lie one after the other in
    // `placed_` (cell c from cell_first_[c] to cell_first_[c + 1]), in paint order, each area
    // with its box, so that the many box tests read nothing else; an area that the rectangles
    // above it hide in the cell is left out of its list there.
    static constexpr std::uint32_t kNone = UINT32_MAX;
    struct Link {
        std::uint32_t area;
        std::uint32_t next;
    };
    Point origin_{0, 0};
    float per_unit_ = 1;  // cells per view unit on screen
    int columns_ = 1;
    int rows_ = 1;
    float last_column_ = 0;  // columns_ - 1
    float last_row_ = 0;
    std::vector<std::uint32_t> heads_;
    std::vector<Link> links_;
    float cell_w_ = INFINITY;  // a cell's size in view units on screen
    float cell_h_ = INFINITY;
    std::vector<std::uint32_t> cell_first_;
    struct Placed {
        Rect box;
        std::uint32_t area;
    };
    std::vector<Placed> placed_;
    // Which areas a segment has met already: those marked with the segment's number.
    std::vector<std::uint32_t> visited_;
    // The entries a segment's cells hold that meet its box (indices into placed_).
    std::vector<std::uint32_t> found_;
    std::uint32_t visit_ = 0;

    struct InkMemo {
        Color ground;
        Color ink;
    };
    mutable std::vector<InkMemo> inks_;

    // The areas that may lie under the segment at hand, with where the segment's line enters
    // and leaves their boxes.
    struct Near {
        Rect box;
        std::uint32_t area;
        bool round;
        float enter, leave;
    };
    std::vector<Near> near_;
    std::vector<float> cuts_;
    struct Run {
        std::size_t first;  // index into run_points_
        Color ink;
    };
    std::vector<Run> runs_;
    std::vector<Point> run_points_;
};

}  // namespace morvandel
