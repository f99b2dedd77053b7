#include "core/paint/ground_ink.hpp"

#include <algorithm>
#include <cmath>

namespace morvandel {

namespace {

float channel_luminance(std::uint8_t v) {
    const float c = static_cast<float>(v) / 255.f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float luminance(Color c) {
    return 0.2126f * channel_luminance(c.r) + 0.7152f * channel_luminance(c.g) + 0.0722f * channel_luminance(c.b);
}

bool finite_rect(const Rect& r) { return is_finite(r.min) && is_finite(r.max) && r.min.x <= r.max.x && r.min.y <= r.max.y; }

// A cell index along one axis, clamped to [0, n) before any conversion.
int cell_index(float v, float origin, float cell, int n) {
    const float f = (v - origin) / cell;
    if (!(f > 0)) return 0;
    if (f >= static_cast<float>(n - 1)) return n - 1;
    return static_cast<int>(f);
}

constexpr std::size_t kMaxCells = 64;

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

GroundInkTarget::GroundInkTarget(PaintTarget& inner, Color line, Color background)
    : inner_(&inner), line_(line), background_(background) {}

void GroundInkTarget::begin_connections() { connections_ = true; }

bool GroundInkTarget::holds(const Area& a, Point p) const {
    if (!a.box.contains(p)) return false;
    if (!a.round) return true;
    const Point c = a.box.center();
    const float rx = a.box.width() / 2;
    const float ry = a.box.height() / 2;
    if (!(rx > 0) || !(ry > 0)) return false;
    const float dx = (p.x - c.x) / rx;
    const float dy = (p.y - c.y) / ry;
    return dx * dx + dy * dy <= 1.f;
}

void GroundInkTarget::add_area(const Rect& box, bool round, Color fill) {
    if (connections_ || fill.a < 128 || !finite_rect(box)) return;
    areas_.push_back(Area{box, round, fill});
    grid_ready_ = false;
}

void GroundInkTarget::build_grid() const {
    grid_ready_ = true;
    cells_.clear();
    if (areas_.empty()) return;
    Rect box = areas_.front().box;
    for (const Area& a : areas_) box = box.united(a.box);
    grid_box_ = box;
    const float side = std::max({box.width(), box.height(), 1.f});
    cell_ = side / static_cast<float>(kMaxCells);
    columns_ = std::clamp(static_cast<int>(std::min(box.width() / cell_, float(kMaxCells))) + 1, 1, int(kMaxCells) + 1);
    rows_ = std::clamp(static_cast<int>(std::min(box.height() / cell_, float(kMaxCells))) + 1, 1, int(kMaxCells) + 1);
    cells_.assign(static_cast<std::size_t>(columns_ * rows_), {});
    for (std::uint32_t i = 0; i < areas_.size(); ++i) {
        const Rect& r = areas_[i].box;
        const int x0 = cell_index(r.min.x, box.min.x, cell_, columns_);
        const int x1 = cell_index(r.max.x, box.min.x, cell_, columns_);
        const int y0 = cell_index(r.min.y, box.min.y, cell_, rows_);
        const int y1 = cell_index(r.max.y, box.min.y, cell_, rows_);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) cells_[static_cast<std::size_t>(y * columns_ + x)].push_back(i);
    }
    stamp_.assign(areas_.size(), 0);
    stamp_now_ = 0;
}

void GroundInkTarget::candidates_for(const Rect& box, std::vector<std::uint32_t>& out) const {
    out.clear();
    if (areas_.empty()) return;
    if (!connections_) {
        // While nodes are painted the areas still grow: a plain pass over them.
        for (std::uint32_t i = 0; i < areas_.size(); ++i) {
            const Rect& r = areas_[i].box;
            if (!(r.max.x < box.min.x || r.min.x > box.max.x || r.max.y < box.min.y || r.min.y > box.max.y))
                out.push_back(i);
        }
        return;
    }
    if (!grid_ready_) build_grid();
    if (!finite_rect(box)) {
        for (std::uint32_t i = 0; i < areas_.size(); ++i) out.push_back(i);
        return;
    }
    if (box.max.x < grid_box_.min.x || box.min.x > grid_box_.max.x || box.max.y < grid_box_.min.y ||
        box.min.y > grid_box_.max.y)
        return;
    if (++stamp_now_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        stamp_now_ = 1;
    }
    const int x0 = cell_index(box.min.x, grid_box_.min.x, cell_, columns_);
    const int x1 = cell_index(box.max.x, grid_box_.min.x, cell_, columns_);
    const int y0 = cell_index(box.min.y, grid_box_.min.y, cell_, rows_);
    const int y1 = cell_index(box.max.y, grid_box_.min.y, cell_, rows_);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (std::uint32_t i : cells_[static_cast<std::size_t>(y * columns_ + x)]) {
                if (stamp_[i] == stamp_now_) continue;
                stamp_[i] = stamp_now_;
                const Rect& r = areas_[i].box;
                if (!(r.max.x < box.min.x || r.min.x > box.max.x || r.max.y < box.min.y || r.min.y > box.max.y))
                    out.push_back(i);
            }
    std::sort(out.begin(), out.end());
}

Color GroundInkTarget::ground_among(const std::vector<std::uint32_t>& candidates, Point p) const {
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
        if (holds(areas_[*it], p)) return with_alpha(areas_[*it].fill, 255);
    return background_;
}

Color GroundInkTarget::ground_at(Point p) const {
    std::vector<std::uint32_t> candidates;
    candidates_for(Rect{p, p}, candidates);
    return ground_among(candidates, p);
}

Color GroundInkTarget::ink_at(Point p, Color original) const {
    if (!is_line(original)) return original;
    const Color ground = ground_at(p);
    if (same_rgb(ground, background_)) return original;
    return with_alpha(ink_on(ground, line_), original.a);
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
// its pattern starting again where the ground under it changes.
void GroundInkTarget::dashed_path(const Rect& clip, std::span<const Point> points, float dash, float gap,
                                  Stroke stroke) {
    if (!is_line(stroke.color) || points.size() < 2 || !split_line(points, stroke))
        return inner_->dashed_path(clip, points, dash, gap, stroke);
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const std::size_t begin = runs_[r].first;
        const std::size_t end = r + 1 < runs_.size() ? runs_[r + 1].first : run_points_.size();
        const std::span<const Point> pts(run_points_.data() + begin, end - begin);
        if (pts.size() >= 2) inner_->dashed_path(clip, pts, dash, gap, Stroke{stroke.width, runs_[r].ink});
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
    Rect box{points[0], points[0]};
    for (Point p : points) box = box.united(Rect{p, p});
    candidates_for(box, scratch_);
    if (scratch_.empty()) return false;

    auto ink_of = [&](Point p) {
        const Color ground = ground_among(scratch_, p);
        if (same_rgb(ground, background_)) return stroke.color;
        return with_alpha(ink_on(ground, line_), stroke.color.a);
    };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point a = points[i];
        const Point b = points[i + 1];
        const Point d{b.x - a.x, b.y - a.y};
        // Where the segment crosses the outline of a candidate area.
        cuts_.assign({0.f, 1.f});
        auto cut = [&](float t) {
            if (t > 0.f && t < 1.f) cuts_.push_back(t);
        };
        for (std::uint32_t k : scratch_) {
            const Area& ar = areas_[k];
            if (!ar.round) {
                if (d.x != 0) {
                    cut((ar.box.min.x - a.x) / d.x);
                    cut((ar.box.max.x - a.x) / d.x);
                }
                if (d.y != 0) {
                    cut((ar.box.min.y - a.y) / d.y);
                    cut((ar.box.max.y - a.y) / d.y);
                }
            } else {
                const Point c = ar.box.center();
                const float rx = ar.box.width() / 2;
                const float ry = ar.box.height() / 2;
                if (!(rx > 0) || !(ry > 0)) continue;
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
        }
        std::sort(cuts_.begin(), cuts_.end());
        for (std::size_t j = 0; j + 1 < cuts_.size(); ++j) {
            const float t0 = cuts_[j];
            const float t1 = cuts_[j + 1];
            if (!(t1 - t0 > 1e-6f)) continue;
            const float tm = (t0 + t1) / 2;
            const Color piece = ink_of({a.x + d.x * tm, a.y + d.y * tm});
            const Point start = t0 <= 0.f ? a : Point{a.x + d.x * t0, a.y + d.y * t0};
            const Point end = t1 >= 1.f ? b : Point{a.x + d.x * t1, a.y + d.y * t1};
            if (runs_.empty() || !(runs_.back().ink == piece)) {
                // A new run starts where the last one ends.
                if (!runs_.empty()) run_points_.push_back(start);
                runs_.push_back(Run{run_points_.size(), piece});
                run_points_.push_back(start);
            }
            // Within a run only the line's own corners are kept.
            if (t1 >= 1.f) run_points_.push_back(end);
        }
    }
    return !(runs_.empty() || (runs_.size() == 1 && runs_.front().ink == stroke.color));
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
