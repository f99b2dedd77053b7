#include "core/paint/ground_ink.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/paint/point_box.hpp"

namespace morvandel {

namespace {

float channel_luminance(std::uint8_t v) {
    const float c = static_cast<float>(v) / 255.f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float luminance(Color c) {
    return 0.2126f * channel_luminance(c.r) + 0.7152f * channel_luminance(c.g) + 0.0722f * channel_luminance(c.b);
}

// Every coordinate a finite number (v - v is 0 only then) and min below max.
inline bool finite_rect(const Rect& r) {
    return r.min.x - r.min.x == 0 && r.min.y - r.min.y == 0 && r.max.x - r.max.x == 0 && r.max.y - r.max.y == 0 &&
           r.min.x <= r.max.x && r.min.y <= r.max.y;
}

bool meets(const Rect& a, const Rect& b) {
    return !(a.max.x < b.min.x || a.min.x > b.max.x || a.max.y < b.min.y || a.min.y > b.max.y);
}

// Most cells the grid of the ground has, and the most along one side.
constexpr double kMaxCells = 1 << 18;
constexpr int kMaxSide = 2048;

// A line of more segments than this is first walked without gathering its runs: most lines
// keep their ink all along, and a long one need not be copied for that.
constexpr std::size_t kShortLine = 16;

// A long line is first looked at in stretches of this many segments.
constexpr std::size_t kStretch = 64;

// How far apart (along a segment, 0 to 1) the sides of a box may be crossed for the segment
// still to count as touching it.
constexpr float kTouch = 1e-4f;

// Up to this many areas near a segment, its pieces look at them rather than at the grid.
constexpr std::size_t kFewNear = 8;

// Whether the segment a→b (d = b - a) meets the box, judged as loosely as the cuts are: the
// stretch of the line within the box (from `enter` to `leave`), widened by the touch, must
// overlap the segment.
inline bool crosses(Point a, Point d, const Rect& box, float& enter, float& leave) {
    enter = -INFINITY;
    leave = INFINITY;
    if (d.x != 0) {
        const float t0 = (box.min.x - a.x) / d.x, t1 = (box.max.x - a.x) / d.x;
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    } else if (a.x < box.min.x || a.x > box.max.x) {
        return false;
    }
    if (d.y != 0) {
        const float t0 = (box.min.y - a.y) / d.y, t1 = (box.max.y - a.y) / d.y;
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    } else if (a.y < box.min.y || a.y > box.max.y) {
        return false;
    }
    return enter <= leave + kTouch && leave >= -kTouch && enter <= 1.f + kTouch;
}

}  // namespace

float contrast_ratio(Color a, Color b) {
    const float la = luminance(a);
    const float lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color ink_on(Color ground, Color line) {
    if (contrast_ratio(line, ground) >= 4.5f) return line;
    const Color black = colors::kBlack;
    const Color white = colors::kWhite;
    return contrast_ratio(black, ground) >= contrast_ratio(white, ground) ? black : white;
}

GroundInkTarget::GroundInkTarget(PaintTarget& inner, Color line, Color background, const Rect& extent,
                                 std::size_t expected_fills, double fills_area)
    : inner_(&inner), line_(line), background_(background) {
    if (finite_rect(extent) && expected_fills > 0) {
        const double w = std::max(extent.width(), 1.f);
        const double h = std::max(extent.height(), 1.f);
        // About as many square cells as fills, but no smaller than a quarter of a fill on
        // average: fills stacked on one spot share a few cells.
        double cells = std::min(static_cast<double>(expected_fills), kMaxCells);
        if (fills_area > 0) cells = std::min(cells, std::max(1.0, 4 * w * h * static_cast<double>(expected_fills) / fills_area));
        const double side = std::sqrt(w * h / cells);
        columns_ = static_cast<int>(std::clamp(w / side, 1.0, double(kMaxSide)));
        rows_ = static_cast<int>(std::clamp(h / side, 1.0, double(kMaxSide)));
        origin_ = extent.min;
        per_unit_ = static_cast<float>(std::min(columns_ / w, rows_ / h));
        cell_w_ = cell_h_ = 1 / per_unit_;
    }
    last_column_ = static_cast<float>(columns_ - 1);
    last_row_ = static_cast<float>(rows_ - 1);
    heads_.assign(cell_count(), kNone);
}

// The fills are all painted: each cell's areas are laid out one after the other, in paint
// order, with their boxes, for the many questions the connections ask.
void GroundInkTarget::begin_connections() {
    connections_ = true;
    const std::size_t cells = cell_count();
    cell_first_.assign(cells + 1, 0);
    placed_.clear();
    // Each chain runs from the latest area down. An area that the rectangles kept above it
    // hide in the cell is left out; the rest go to the cell's slice in paint order.
    std::vector<std::uint32_t> kept;
    std::vector<Rect> covers;
    for (std::size_t c = 0; c < cells; ++c) {
        kept.clear();
        covers.clear();
        Rect cr{};
        bool cr_known = false;
        Rect covered{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};  // the box of the covers looked at
        for (std::uint32_t l = heads_[c]; l != kNone; l = links_[l].next) {
            const std::uint32_t area = links_[l].area;
            const Area& a = areas_[area];
            if (!covers.empty()) {
                if (!cr_known) {
                    cr = cell_rect(static_cast<int>(c % static_cast<std::size_t>(columns_)),
                                   static_cast<int>(c / static_cast<std::size_t>(columns_)));
                    cr_known = true;
                }
                // Only what lies within the box of the covers can lie under them.
                const Rect part{{std::max(a.box.min.x, cr.min.x), std::max(a.box.min.y, cr.min.y)},
                                {std::min(a.box.max.x, cr.max.x), std::min(a.box.max.y, cr.max.y)}};
                if (part.min.x >= covered.min.x && part.max.x <= covered.max.x && part.min.y >= covered.min.y &&
                    part.max.y <= covered.max.y &&
                    hidden_under(a.box, cr, std::span<const Rect>(covers).first(std::min(covers.size(), kCovers))))
                    continue;
            }
            kept.push_back(area);
            if (!a.round) {
                if (covers.size() < kCovers) covered = covered.united(a.box);
                covers.push_back(a.box);
            }
        }
        for (auto k = kept.rbegin(); k != kept.rend(); ++k) placed_.push_back(Placed{areas_[*k].box, *k});
        cell_first_[c + 1] = static_cast<std::uint32_t>(placed_.size());
    }
    heads_.clear();
    links_.clear();
    // When the line colour stands out from every fill, no line is split and no mark of the
    // line colour changes: they keep their ink without asking the ground.
    line_keeps_ink_ = std::none_of(areas_.begin(), areas_.end(), [](const Area& a) { return a.changes_ink; });
}

bool GroundInkTarget::holds(const Rect& box, bool round, Point p) {
    if (!box.contains(p)) return false;
    if (!round) return true;
    const Point c = box.center();
    const float rx = box.width() / 2;
    const float ry = box.height() / 2;
    if (!(rx > 0) || !(ry > 0)) return false;
    const float dx = (p.x - c.x) / rx;
    const float dy = (p.y - c.y) / ry;
    return dx * dx + dy * dy <= 1.f;
}

// A cell index along one axis, clamped to the grid before any conversion. It never
// decreases as the coordinate grows, so a box and every point in it meet the same cells.
int GroundInkTarget::column_of(float x) const {
    float f = (x - origin_.x) * per_unit_;
    f = f > 0 ? f : 0;  // and not a number: 0
    f = f < last_column_ ? f : last_column_;
    return static_cast<int>(f);
}

int GroundInkTarget::row_of(float y) const {
    float f = (y - origin_.y) * per_unit_;
    f = f > 0 ? f : 0;
    f = f < last_row_ ? f : last_row_;
    return static_cast<int>(f);
}

void GroundInkTarget::add_area(const Rect& box, bool round, Color fill) {
    if (connections_ || fill.a < 128 || !finite_rect(box)) return;
    const auto index = static_cast<std::uint32_t>(areas_.size());
    const Color ground = with_alpha(fill, 255);
    const bool on_background = same_rgb(ground, background_);
    const Color ink = ink_over(ground);
    areas_.push_back(Area{box, round, on_background, !on_background && !same_rgb(ink, line_), fill, ink});
    areas_box_ = Rect{{std::min(areas_box_.min.x, box.min.x), std::min(areas_box_.min.y, box.min.y)},
                      {std::max(areas_box_.max.x, box.max.x), std::max(areas_box_.max.y, box.max.y)}};
    const CellSpan c = cells_of(box);
    // Only a rectangle at least a cell wide and high can cover one.
    const bool may_cover = !round && box.width() >= cell_w_ && box.height() >= cell_h_;
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x) {
            std::uint32_t& head = heads_[cell(x, y)];
            // A rectangle over the whole cell hides all the cell held before.
            bool whole = false;
            if (may_cover) {
                const Rect cr = cell_rect(x, y);
                whole = box.min.x <= cr.min.x && box.max.x >= cr.max.x && box.min.y <= cr.min.y &&
                        box.max.y >= cr.max.y;
            }
            links_.push_back(Link{index, whole ? kNone : head});
            head = static_cast<std::uint32_t>(links_.size() - 1);
        }
}

// Whether the part of `box` within the cell's rectangle `cr` lies wholly under the
// rectangles `covers`: what is left of it is cut away rectangle by rectangle; a part cut into
// too many pieces counts as seen.
bool GroundInkTarget::hidden_under(const Rect& box, const Rect& cr, std::span<const Rect> covers) {
    Rect pieces[kMaxPieces];
    int count = 0;
    const Rect start{{std::max(box.min.x, cr.min.x), std::max(box.min.y, cr.min.y)},
                     {std::min(box.max.x, cr.max.x), std::min(box.max.y, cr.max.y)}};
    if (!(start.min.x <= start.max.x && start.min.y <= start.max.y)) return false;
    pieces[count++] = start;
    for (const Rect& n : covers) {
        Rect left[kMaxPieces];
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const Rect& r = pieces[i];
            if (r.max.x < n.min.x || r.min.x > n.max.x || r.max.y < n.min.y || r.min.y > n.max.y) {
                if (kept == kMaxPieces) return false;
                left[kept++] = r;
                continue;
            }
            // What lies outside n: bands above and below, then left and right of it.
            Rect bands[4];
            int b = 0;
            if (r.min.y < n.min.y) bands[b++] = Rect{r.min, {r.max.x, n.min.y}};
            if (r.max.y > n.max.y) bands[b++] = Rect{{r.min.x, n.max.y}, r.max};
            const float y0 = std::max(r.min.y, n.min.y), y1 = std::min(r.max.y, n.max.y);
            if (r.min.x < n.min.x) bands[b++] = Rect{{r.min.x, y0}, {n.min.x, y1}};
            if (r.max.x > n.max.x) bands[b++] = Rect{{n.max.x, y0}, {r.max.x, y1}};
            for (int k = 0; k < b; ++k) {
                if (kept == kMaxPieces) return false;
                left[kept++] = bands[k];
            }
        }
        if (kept == 0) return true;
        count = kept;
        std::copy(left, left + kept, pieces);
    }
    return false;
}

Rect GroundInkTarget::cell_rect(int x, int y) const {
    // Widened a little beyond the cell's lines: a point is put in a cell by rounding.
    const float hair_x = cell_w_ * 1e-3f + 1e-3f, hair_y = cell_h_ * 1e-3f + 1e-3f;
    const float x0 = origin_.x + static_cast<float>(x) * cell_w_, y0 = origin_.y + static_cast<float>(y) * cell_h_;
    return Rect{{x == 0 ? -INFINITY : x0 - hair_x - 1e-5f * std::fabs(x0), y == 0 ? -INFINITY : y0 - hair_y - 1e-5f * std::fabs(y0)},
                {x == columns_ - 1 ? INFINITY : x0 + cell_w_ + hair_x + 1e-5f * std::fabs(x0),
                 y == rows_ - 1 ? INFINITY : y0 + cell_h_ + hair_y + 1e-5f * std::fabs(y0)}};
}

void GroundInkTarget::next_visit() {
    ++visit_;
    if (visit_ == 0) {
        std::fill(visited_.begin(), visited_.end(), 0u);
        visit_ = 1;
    }
    visited_.resize(areas_.size(), 0u);
}

// Calls f(box, area) once for every area whose box meets `box` (finite) in a cell where it
// can be seen, while the fills are painted.
template <class F>
void GroundInkTarget::for_each_area_meeting(const Rect& box, F&& f) {
    if (!meets(box, areas_box_)) return;
    const CellSpan q = cells_of(box);
    if (q.x0 == q.x1 && q.y0 == q.y1) {
        for (std::uint32_t l = heads_[cell(q.x0, q.y0)]; l != kNone; l = links_[l].next) {
            const Area& a = areas_[links_[l].area];
            if (meets(a.box, box)) f(a.box, links_[l].area);
        }
        return;
    }
    next_visit();
    for (int y = q.y0; y <= q.y1; ++y)
        for (int x = q.x0; x <= q.x1; ++x)
            for (std::uint32_t l = heads_[cell(x, y)]; l != kNone; l = links_[l].next) {
                const std::uint32_t area = links_[l].area;
                const Area& a = areas_[area];
                if (meets(a.box, box) && first_visit(area)) f(a.box, area);
            }
}

// Calls f(box, area) once for every area whose box meets `reach` (the finite box of the
// segment a→b) in a cell the segment passes through, once the connections are painted. Row by
// row of the grid only the columns the segment crosses there (widened by a twentieth of a cell
// and a hair for rounding) are asked: a long slanted segment meets few of the cells of its box.
template <class F>
void GroundInkTarget::for_each_area_along(Point a, Point b, const Rect& reach, F&& f) {
    if (!meets(reach, areas_box_)) return;
    const CellSpan q = cells_of(reach);
    // The entries of a cell whose boxes meet the reach are gathered without a branch on each
    // (whether a box meets the segment's is as good as random), then handed on.
    std::size_t found = 0;
    auto gather = [&](std::size_t c) {
        const std::uint32_t first = cell_first_[c], last = cell_first_[c + 1];
        if (found + (last - first) > found_.size()) found_.resize(2 * (found + (last - first)));
        std::uint32_t* out = found_.data();
        for (std::uint32_t k = first; k < last; ++k) {
            const Rect& box = placed_[k].box;
            out[found] = k;
            found += static_cast<std::size_t>((box.max.x >= reach.min.x) & (box.min.x <= reach.max.x) &
                                              (box.max.y >= reach.min.y) & (box.min.y <= reach.max.y));
        }
    };
    if (q.x0 == q.x1 && q.y0 == q.y1) {
        // Within one cell (most short segments): every area there is met once.
        gather(cell(q.x0, q.y0));
        for (std::size_t k = 0; k < found; ++k) f(placed_[found_[k]].box, placed_[found_[k]].area);
        return;
    }
    const float d_y = b.y - a.y;
    const float half = 0.05f / per_unit_ + 1e-5f * (1.f + std::max(std::max(std::fabs(a.x), std::fabs(b.x)),
                                                                    std::max(std::fabs(a.y), std::fabs(b.y))));
    for (int y = q.y0; y <= q.y1; ++y) {
        int x0 = q.x0, x1 = q.x1;
        if (d_y != 0 && q.x0 != q.x1) {
            // The part of the segment within this row (the border rows reach on without end).
            float t0 = 0, t1 = 1;
            if (y > 0) {
                const float t = ((origin_.y + static_cast<float>(y) / per_unit_ - half) - a.y) / d_y;
                d_y > 0 ? t0 = std::max(t0, t) : t1 = std::min(t1, t);
            }
            if (y < rows_ - 1) {
                const float t = ((origin_.y + static_cast<float>(y + 1) / per_unit_ + half) - a.y) / d_y;
                d_y > 0 ? t1 = std::min(t1, t) : t0 = std::max(t0, t);
            }
            if (t0 > t1) continue;
            const float xa = a.x + (b.x - a.x) * t0, xb = a.x + (b.x - a.x) * t1;
            x0 = std::max(q.x0, column_of(std::min(xa, xb) - half));
            x1 = std::min(q.x1, column_of(std::max(xa, xb) + half));
        }
        for (int x = x0; x <= x1; ++x) gather(cell(x, y));
    }
    if (found == 0) return;
    next_visit();
    for (std::size_t k = 0; k < found; ++k) {
        const Placed& e = placed_[found_[k]];
        if (first_visit(e.area)) f(e.box, e.area);
    }
}

std::uint32_t GroundInkTarget::top_at(Point p) const {
    if (areas_.empty()) return kNone;
    const std::size_t c = cell(column_of(p.x), row_of(p.y));
    if (connections_) {
        // The cell's areas in paint order: the last that holds p is on top.
        for (std::uint32_t k = cell_first_[c + 1]; k > cell_first_[c]; --k) {
            const Placed& e = placed_[k - 1];
            if (!e.box.contains(p)) continue;
            if (!areas_[e.area].round || holds(e.box, true, p)) return e.area;
        }
        return kNone;
    }
    // The cell's chain runs from the latest area down: the first that holds p is on top.
    for (std::uint32_t l = heads_[c]; l != kNone; l = links_[l].next) {
        const Area& a = areas_[links_[l].area];
        if (holds(a.box, a.round, p)) return links_[l].area;
    }
    return kNone;
}

Color GroundInkTarget::ground_at(Point p) const {
    const std::uint32_t top = top_at(p);
    return top == kNone ? background_ : with_alpha(areas_[top].fill, 255);
}

Color GroundInkTarget::ink_over(Color ground) const {
    for (const InkMemo& m : inks_)
        if (m.ground == ground) return m.ink;
    const Color ink = ink_on(ground, line_);
    if (inks_.size() < 64) inks_.push_back(InkMemo{ground, ink});
    return ink;
}

Color GroundInkTarget::ink_at(Point p, Color original) const {
    if (line_keeps_ink_ || !is_line(original)) return original;
    const std::uint32_t top = top_at(p);
    if (top == kNone || areas_[top].on_background) return original;
    return with_alpha(areas_[top].ink, original.a);
}

Color GroundInkTarget::fill_at(Point p, Color fill) const {
    if (!connections_ || fill.is_transparent()) return fill;
    if (is_line(fill)) return ink_at(p, fill);
    if (same_rgb(fill, background_)) return with_alpha(ground_at(p), fill.a);
    return fill;
}

Stroke GroundInkTarget::stroke_at(Point p, Stroke s) const { return Stroke{s.width, ink_at(p, s.color)}; }

void GroundInkTarget::rect(const Rect& clip, const RectShape& shape) {
    RectShape s = shape;
    const Point c = shape.rect.center();
    s.fill = fill_at(c, shape.fill);
    s.stroke = stroke_at(c, shape.stroke);
    inner_->rect(clip, s);
    add_area(shape.rect, false, shape.fill);
}

void GroundInkTarget::circle(const Rect& clip, const CircleShape& shape) {
    CircleShape s = shape;
    s.fill = fill_at(shape.center, shape.fill);
    s.stroke = stroke_at(shape.center, shape.stroke);
    inner_->circle(clip, s);
    const Rect box{{shape.center.x - shape.radius, shape.center.y - shape.radius},
                   {shape.center.x + shape.radius, shape.center.y + shape.radius}};
    add_area(box, true, shape.fill);
}

void GroundInkTarget::ellipse(const Rect& clip, const EllipseShape& shape) {
    EllipseShape s = shape;
    s.fill = fill_at(shape.center, shape.fill);
    s.stroke = stroke_at(shape.center, shape.stroke);
    inner_->ellipse(clip, s);
    const Rect box{{shape.center.x - shape.radius.x, shape.center.y - shape.radius.y},
                   {shape.center.x + shape.radius.x, shape.center.y + shape.radius.y}};
    add_area(box, true, shape.fill);
}

void GroundInkTarget::line_segment(const Rect& clip, const LineSegmentShape& shape) {
    const Point pts[2] = {shape.a, shape.b};
    if (!is_line(shape.stroke.color) || !split_line(pts, shape.stroke)) return inner_->line_segment(clip, shape);
    draw_runs(clip, shape.stroke.width);
}

void GroundInkTarget::path(const Rect& clip, std::span<const Point> points, bool closed, Color fill,
                           Stroke stroke) {
    if (!closed) {
        if (!is_line(stroke.color) || points.size() < 2 || !split_line(points, stroke))
            return inner_->path(clip, points, closed, fill, stroke);
        return draw_runs(clip, stroke.width);
    }
    Point c{0, 0};
    for (Point p : points) c = {c.x + p.x, c.y + p.y};
    if (!points.empty()) c = {c.x / static_cast<float>(points.size()), c.y / static_cast<float>(points.size())};
    inner_->path(clip, points, closed, fill_at(c, fill), stroke_at(c, stroke));
}

// A dashed line stays whole for the back end: each run of one ink goes on as one dashed line,
// its pattern starting again where the ground under it changes (the first run keeps the
// line's phase).
void GroundInkTarget::dashed_path(const Rect& clip, std::span<const Point> points, float dash, float gap,
                                  Stroke stroke, float phase) {
    if (!is_line(stroke.color) || points.size() < 2 || !split_line(points, stroke))
        return inner_->dashed_path(clip, points, dash, gap, stroke, phase);
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const std::size_t begin = runs_[r].first;
        const std::size_t end = r + 1 < runs_.size() ? runs_[r + 1].first : run_points_.size();
        const std::span<const Point> pts(run_points_.data() + begin, end - begin);
        if (pts.size() >= 2)
            inner_->dashed_path(clip, pts, dash, gap, Stroke{stroke.width, runs_[r].ink}, r == 0 ? phase : 0);
    }
}

void GroundInkTarget::quadratic_bezier(const Rect& clip, const QuadraticBezierShape& shape) {
    QuadraticBezierShape s = shape;
    const Point c = shape.points[1];
    s.fill = fill_at(c, shape.fill);
    s.stroke = stroke_at(c, shape.stroke);
    inner_->quadratic_bezier(clip, s);
}

void GroundInkTarget::cubic_bezier(const Rect& clip, const CubicBezierShape& shape) {
    CubicBezierShape s = shape;
    const Point c{(shape.points[1].x + shape.points[2].x) / 2, (shape.points[1].y + shape.points[2].y) / 2};
    s.fill = fill_at(c, shape.fill);
    s.stroke = stroke_at(c, shape.stroke);
    inner_->cubic_bezier(clip, s);
}

void GroundInkTarget::text(const Rect& clip, Point anchor, float angle, const TextLayout& layout, Color color) {
    const Point c{anchor.x + layout.size.x / 2, anchor.y + layout.size.y / 2};
    inner_->text(clip, anchor, angle, layout, ink_at(c, color));
}

bool GroundInkTarget::split_line(std::span<const Point> points, Stroke stroke) {
    runs_.clear();
    run_points_.clear();
    if (areas_.empty() || line_keeps_ink_) return false;
    if (points.size() > kShortLine + 1 && !walk_pieces(points, stroke, false)) return false;
    walk_pieces(points, stroke, true);
    return !(runs_.empty() || (runs_.size() == 1 && runs_.front().ink == stroke.color));
}

// The piece from t0 to t1 of the segment a→b (d = b - a), in one ink.
[[gnu::always_inline]] inline void GroundInkTarget::add_piece(Point a, Point b, Point d, float t0, float t1, Color piece) {
    if (runs_.empty() || !(runs_.back().ink == piece)) {
        // A new run starts where the last one ends.
        const Point start = t0 <= 0.f ? a : Point{a.x + d.x * t0, a.y + d.y * t0};
        if (!runs_.empty()) run_points_.push_back(start);
        runs_.push_back(Run{run_points_.size(), piece});
        run_points_.push_back(start);
    }
    // Within a run only the line's own corners are kept.
    if (t1 >= 1.f) run_points_.push_back(b);
}

// Where the segment a→b (d = b - a) enters and leaves the area's outline, as cuts between 0
// and 1: elsewhere the ground does not change. A box is cut where the line enters and leaves
// it (worked out when it was found near), an ellipse where the line meets its outline.
inline void GroundInkTarget::cut_at(Point a, Point d, const Near& n) {
    auto cut = [this](float t) {
        if (t > 0.f && t < 1.f) cuts_.push_back(t);
    };
    if (!n.round) {
        cut(n.enter);
        cut(n.leave);
        return;
    }
    const Rect& box = n.box;
    const Point c = box.center();
    const float rx = box.width() / 2;
    const float ry = box.height() / 2;
    if (!(rx > 0) || !(ry > 0)) return;
    const float ox = (a.x - c.x) / rx, oy = (a.y - c.y) / ry;
    const float dx = d.x / rx, dy = d.y / ry;
    const float qa = dx * dx + dy * dy;
    const float qb = 2 * (ox * dx + oy * dy);
    const float qc = ox * ox + oy * oy - 1;
    const float disc = qb * qb - 4 * qa * qc;
    if (qa > 0 && disc > 0) {
        const float root = std::sqrt(disc);
        cut((-qb - root) / (2 * qa));
        cut((-qb + root) / (2 * qa));
    }
}

bool GroundInkTarget::walk_pieces(std::span<const Point> points, Stroke stroke, bool build) {
    const Color own = stroke.color;
    // The ink over a point of the segment at hand: the topmost of the areas near it that holds
    // the point gives the ground. Every area whose box the segment crosses is near.
    // With many areas near (a long line over many nodes), the grid cell of the point is asked
    // instead: it gives the same area.
    auto ink_of = [&](Point p) {
        std::uint32_t top = kNone;
        if (near_.size() > kFewNear)
            top = top_at(p);
        else
            for (const Near& n : near_)
                if ((top == kNone || n.area > top) && n.box.contains(p) && (!n.round || holds(n.box, true, p)))
                    top = n.area;
        if (top == kNone) return own;
        const Area& area = areas_[top];
        return area.on_background ? own : with_alpha(area.ink, own.a);
    };
    // On which sides of the box of all fills a point lies, one bit per side; a point that is
    // not a number lies on none.
    const Rect all = areas_box_;
    auto sides = [&all](Point p) {
        return static_cast<unsigned>(p.x < all.min.x) | static_cast<unsigned>(p.x > all.max.x) << 1 |
               static_cast<unsigned>(p.y < all.min.y) << 2 | static_cast<unsigned>(p.y > all.max.y) << 3;
    };
    unsigned sides_b = sides(points[0]);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (i % kStretch == 0 && points.size() > kStretch) {
            // A stretch of a long line wholly beside the fills keeps the stroke's ink.
            const std::size_t last = std::min(i + kStretch, points.size() - 1);
            const PointsBox box = box_of_points(&points[i], last - i + 1);
            const Rect& stretch = box.box;
            if (box.finite && (stretch.max.x < all.min.x || stretch.min.x > all.max.x ||
                               stretch.max.y < all.min.y || stretch.min.y > all.max.y)) {
                if (build)
                    for (std::size_t k = i; k < last; ++k) {
                        const Point a = points[k], b = points[k + 1];
                        add_piece(a, b, {b.x - a.x, b.y - a.y}, 0.f, 1.f, own);
                    }
                i = last - 1;
                sides_b = sides(points[last]);
                continue;
            }
        }
        const Point a = points[i];
        const Point b = points[i + 1];
        const unsigned sides_a = sides_b;
        sides_b = sides(b);
        const Point d{b.x - a.x, b.y - a.y};
        // Both ends beyond one side of every fill (the usual case): the stroke's own ink.
        if (sides_a & sides_b) {
            if (build) add_piece(a, b, d, 0.f, 1.f, own);
            continue;
        }
        // The segment's box, widened by a hair: a point worked out on the segment may lie a
        // rounding error beyond its ends.
        const float hair = 1e-5f * (1.f + std::max(std::max(std::fabs(a.x), std::fabs(b.x)),
                                                   std::max(std::fabs(a.y), std::fabs(b.y))));
        const Rect reach =
            Rect{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}}.widened(hair);
        near_.clear();
        bool changes = false;
        auto meet = [&](const Rect& box, std::uint32_t area) {
            float enter, leave;
            if (!crosses(a, d, box, enter, leave)) return;
            const Area& ar = areas_[area];
            near_.push_back(Near{box, area, ar.round, enter, leave});
            // An area the segment only touches at an end holds none of its pieces.
            changes = changes || (ar.changes_ink && enter < 1.f && leave > 0.f);
        };
        if (!finite_rect(reach)) {
            for (std::uint32_t k = 0; k < areas_.size(); ++k) meet(areas_[k].box, k);
        } else {
            if (connections_)
                for_each_area_along(a, b, reach, meet);
            else
                for_each_area_meeting(reach, meet);
        }
        if (!changes) {
            // No fill that would change the ink meets the segment: it keeps the stroke's ink.
            if (build) add_piece(a, b, d, 0.f, 1.f, own);
            continue;
        }
        cuts_.clear();
        cuts_.push_back(0.f);
        cuts_.push_back(1.f);
        for (const Near& n : near_) cut_at(a, d, n);
        if (cuts_.size() > 24) {
            std::sort(cuts_.begin(), cuts_.end());
        } else {
            // Few cuts: sorted in place.
            for (std::size_t j = 2; j < cuts_.size(); ++j) {
                const float v = cuts_[j];
                std::size_t k = j;
                for (; k > 0 && v < cuts_[k - 1]; --k) cuts_[k] = cuts_[k - 1];
                cuts_[k] = v;
            }
        }
        bool at_end = false;
        for (std::size_t j = 0; j + 1 < cuts_.size(); ++j) {
            const float t0 = cuts_[j];
            const float t1 = cuts_[j + 1];
            if (!(t1 - t0 > 1e-6f)) continue;
            const float tm = (t0 + t1) / 2;
            const Color piece = ink_of({a.x + d.x * tm, a.y + d.y * tm});
            if (!build) {
                if (!(piece == own)) return true;
                continue;
            }
            add_piece(a, b, d, t0, t1, piece);
            at_end = t1 >= 1.f;
        }
        // A last piece too short to count (a cut a rounding error before the end, as where the
        // line meets the border of the node it ends at) belongs to the piece before it: the run
        // still reaches the segment's end.
        if (build && !at_end && !runs_.empty()) run_points_.push_back(b);
    }
    return false;
}

void GroundInkTarget::draw_runs(const Rect& clip, float width) {
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const std::size_t begin = runs_[r].first;
        const std::size_t end = r + 1 < runs_.size() ? runs_[r + 1].first : run_points_.size();
        const std::span<const Point> pts(run_points_.data() + begin, end - begin);
        if (pts.size() >= 2) inner_->path(clip, pts, false, Color::transparent(), Stroke{width, runs_[r].ink});
    }
}

}  // namespace morvandel
