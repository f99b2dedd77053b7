#include "core/paint/painter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "core/paint/point_math.hpp"

namespace morvandel {

Rect Painter::unbounded() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return Rect{{-inf, -inf}, {inf, inf}};
}

Painter Painter::with_opacity(float factor) const {
    Painter p = *this;
    p.opacity_ = opacity_ * std::clamp(factor, 0.f, 1.f);
    return p;
}

Painter Painter::with_clip_rect(const Rect& clip) const {
    Painter p = *this;
    p.clip_ = Rect{{std::max(clip_.min.x, clip.min.x), std::max(clip_.min.y, clip.min.y)},
                   {std::min(clip_.max.x, clip.max.x), std::min(clip_.max.y, clip.max.y)}};
    return p;
}

void Painter::rect(const Rect& r, CornerRadii radii, Color fill, Stroke stroke,
                   StrokePlacement placement) const {
    target_->rect(clip_, RectShape{r, radii, fade(fill), fade(stroke), placement});
}
void Painter::rect_filled(const Rect& r, CornerRadii radii, Color fill) const {
    rect(r, radii, fill, Stroke{}, StrokePlacement::Centered);
}
void Painter::rect_stroke(const Rect& r, CornerRadii radii, Stroke stroke, StrokePlacement placement) const {
    rect(r, radii, Color::transparent(), stroke, placement);
}
void Painter::circle(Point center, float radius, Color fill, Stroke stroke) const {
    target_->circle(clip_, CircleShape{center, radius, fade(fill), fade(stroke)});
}
void Painter::circle_filled(Point center, float radius, Color fill) const {
    circle(center, radius, fill, {});
}
void Painter::circle_stroke(Point center, float radius, Stroke stroke) const {
    circle(center, radius, Color::transparent(), stroke);
}
void Painter::ellipse(Point center, Point radius, Color fill, Stroke stroke) const {
    target_->ellipse(clip_, EllipseShape{center, radius, fade(fill), fade(stroke)});
}
void Painter::line_segment(Point a, Point b, Stroke stroke) const {
    target_->line_segment(clip_, LineSegmentShape{a, b, fade(stroke)});
}
namespace {

// Whether an open line must be cut to the clip rectangle grown by the margin first: the
// rectangle is bounded and some point lies beyond it (points that are not numbers aside).
bool reaches_beyond(std::span<const Point> points, const Rect& clip) {
    if (!(clip.min.x > -INFINITY && clip.min.y > -INFINITY && clip.max.x < INFINITY && clip.max.y < INFINITY))
        return false;
    const Rect box = clip.widened(kLineClipMargin);
    for (const Point p : points)
        if (p.x < box.min.x || p.x > box.max.x || p.y < box.min.y || p.y > box.max.y) return true;
    return false;
}

std::vector<Point>& part_scratch() {
    thread_local std::vector<Point> scratch;
    return scratch;
}

}  // namespace

void Painter::polyline(std::span<const Point> points, Stroke stroke) const {
    if (!reaches_beyond(points, clip_)) return target_->path(clip_, points, false, Color::transparent(), fade(stroke));
    const Stroke faded = fade(stroke);
    for_each_part_within(points, clip_.widened(kLineClipMargin), part_scratch(),
                         [&](std::span<const Point> part, double) {
                             target_->path(clip_, part, false, Color::transparent(), faded);
                         });
}
void Painter::closed_path(std::span<const Point> points, Color fill, Stroke stroke) const {
    target_->path(clip_, points, true, fade(fill), fade(stroke));
}
void Painter::quadratic_bezier(const std::array<Point, 3>& points, bool closed, Color fill,
                               Stroke stroke) const {
    target_->quadratic_bezier(clip_, QuadraticBezierShape{points, closed, fade(fill), fade(stroke)});
}
void Painter::cubic_bezier(const std::array<Point, 4>& points, bool closed, Color fill, Stroke stroke) const {
    target_->cubic_bezier(clip_, CubicBezierShape{points, closed, fade(fill), fade(stroke)});
}
void Painter::text(Point anchor, const TextLayout& layout, Color color, float angle) const {
    if (layout.empty()) return;
    target_->text(clip_, anchor, angle, layout, fade(color));
}

namespace {

// The part of the segment a + u·(b − a), u in [0, 1], that lies inside `clip`, as
// distances from a (Liang–Barsky). False when nothing of it is inside.
bool clip_segment(Point a, Point d, float len, const Rect& clip, float& t0, float& t1) {
    float u0 = 0, u1 = 1;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - clip.min.x, clip.max.x - a.x, a.y - clip.min.y, clip.max.y - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const float r = q[i] / p[i];
        if (p[i] < 0)
            u0 = std::max(u0, r);
        else
            u1 = std::min(u1, r);
    }
    if (u0 > u1) return false;
    t0 = u0 <= 0 ? 0.f : u0 * len;
    t1 = u1 >= 1 ? len : u1 * len;
    return true;
}

// A limit on dash-or-gap transitions per line, so that a line of absurd length (a file may
// hold any coordinate) cannot stall a frame or an export.
constexpr long kMaxDashTransitions = 1'000'000;

// Up to this distance along a segment a float still moves by a fraction of a unit, so the
// dashes are stepped in floats; beyond it, in doubles.
constexpr float kFloatSteps = 1 << 20;

}  // namespace

void PaintTarget::dashed_path(const Rect& clip, std::span<const Point> points, float dash, float gap,
                              Stroke stroke, float phase) {
    emit_dashes(*this, clip, points, dash, gap, stroke, phase);
}

std::size_t PaintTarget::fork_slots(std::size_t) { return 0; }

PaintTarget& PaintTarget::fork(std::size_t) {
    // Only called for a slot that fork_slots readied, and this back end readies none.
    throw std::logic_error("this paint back end has no forks");
}

void PaintTarget::place_forks(std::size_t) {}
void PaintTarget::copy_fork(std::size_t) {}
void PaintTarget::end_forks(std::size_t) {}

void dashed_polyline(const Painter& painter, std::span<const Point> points, float dash, float gap,
                     Stroke stroke) {
    if (points.size() < 2 || !(dash > 0)) return;
    if (!(gap > 0)) {
        painter.polyline(points, stroke);
        return;
    }
    const Rect& clip = painter.clip_rect();
    if (!reaches_beyond(points, clip)) return painter.target().dashed_path(clip, points, dash, gap, painter.fade(stroke), 0);
    const Stroke faded = painter.fade(stroke);
    const double period = static_cast<double>(dash) + static_cast<double>(gap);
    for_each_part_within(points, clip.widened(kLineClipMargin), part_scratch(),
                         [&](std::span<const Point> part, double start) {
                             const auto phase = static_cast<float>(std::fmod(start, period));
                             painter.target().dashed_path(clip, part, dash, gap, faded, phase < dash + gap ? phase : 0);
                         });
}

void for_each_part_within(std::span<const Point> points, const Rect& box, std::vector<Point>& part,
                          const std::function<void(std::span<const Point>, double)>& f) {
    part.clear();
    double along = 0;       // how far along the line the segment at hand starts
    double part_start = 0;  // and the part being gathered
    auto end_part = [&] {
        if (part.size() >= 2) f(part, part_start);
        part.clear();
    };
    const double x0 = box.min.x, y0 = box.min.y, x1 = box.max.x, y1 = box.max.y;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double ax = points[i].x, ay = points[i].y;
        const double dx = static_cast<double>(points[i + 1].x) - ax, dy = static_cast<double>(points[i + 1].y) - ay;
        const double len = std::sqrt(dx * dx + dy * dy);
        if (!std::isfinite(len)) {
            end_part();
            continue;
        }
        // Liang-Barsky: the part u0..u1 of the segment within the box.
        double u0 = 0, u1 = 1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
        bool inside = true;
        for (int k = 0; k < 4 && inside; ++k) {
            if (p[k] == 0) {
                inside = q[k] >= 0;
                continue;
            }
            const double r = q[k] / p[k];
            if (p[k] < 0)
                u0 = std::max(u0, r);
            else
                u1 = std::min(u1, r);
            inside = u0 <= u1;
        }
        if (!inside) {
            end_part();
            along += len;
            continue;
        }
        auto at = [&](double u) {
            return Point{static_cast<float>(ax + dx * u), static_cast<float>(ay + dy * u)};
        };
        if (u0 > 0) {
            end_part();
            part_start = along + u0 * len;
            part.push_back(at(u0));
        } else if (part.empty()) {
            part_start = along;
            part.push_back(points[i]);
        }
        if (u1 < 1) {
            part.push_back(at(u1));
            end_part();
        } else {
            part.push_back(points[i + 1]);
        }
        along += len;
    }
    end_part();
}

void emit_dashes(PaintTarget& target, const Rect& target_clip, std::span<const Point> points, float dash,
                 float gap, Stroke faded, float phase) {
    if (points.size() < 2 || !(dash > 0) || !(gap > 0)) return;
    const Rect clip = target_clip.widened(std::max(0.f, faded.width));
    const float period = dash + gap;
    // Each dash goes straight to the back end. Most dashes have two or three points: they
    // are gathered without a heap allocation.
    constexpr std::size_t kInline = 16;
    std::array<Point, kInline> inline_points;
    std::vector<Point> spill;
    std::size_t count = 0;
    auto cur_push = [&](Point p) {
        if (count < kInline) {
            inline_points[count++] = p;
            return;
        }
        if (count == kInline) spill.assign(inline_points.begin(), inline_points.end());
        spill.push_back(p);
        ++count;
    };
    bool on = true;
    float left = dash;  // length left in the current dash or gap
    long transitions = 0;
    if (phase > 0 && phase < period) {
        on = phase < dash;
        left = on ? dash - phase : period - phase;
    }

    auto emit = [&] {
        if (count >= 2) {
            const std::span<const Point> pts =
                count <= kInline ? std::span<const Point>(inline_points.data(), count) : std::span<const Point>(spill);
            target.path(target_clip, pts, false, Color::transparent(), faded);
        }
        count = 0;
        spill.clear();
    };
    auto flip = [&] {
        on = !on;
        left = on ? dash : gap;
        ++transitions;
    };
    // Moves the pattern on by `dist` without drawing.
    auto advance = [&](float dist) {
        if (dist < left) {
            left -= dist;
            return;
        }
        dist -= left;
        flip();
        dist = std::fmod(dist, period);
        while (dist >= left) {
            dist -= left;
            flip();
        }
        left -= dist;
    };

    for (std::size_t i = 0; i + 1 < points.size() && transitions < kMaxDashTransitions; ++i) {
        const Point a = points[i];
        const Point b = points[i + 1];
        const Point d = pm::sub(b, a);
        const float len = pm::length(d);
        if (!(len > 0) || !std::isfinite(len)) continue;
        auto at = [&](float t) { return t >= len ? b : pm::add(a, pm::mul(d, t / len)); };
        if (on && count == 0) cur_push(a);

        float t0 = 0, t1 = 0;
        if (!clip_segment(a, d, len, clip, t0, t1)) {
            if (on) emit();
            advance(len);
            continue;
        }
        float t = 0;
        if (t0 > 0) {
            if (on) emit();
            advance(t0);
            t = t0;
            if (on) cur_push(at(t0));
        }
        if (t1 > kFloatSteps) {
            // Far along a long segment a float no longer moves by a dash: the steps are taken
            // in double precision.
            double td = t;
            while (static_cast<double>(t1) - td > left && transitions < kMaxDashTransitions) {
                td += left;
                const double u = td / static_cast<double>(len);
                const Point p{static_cast<float>(a.x + static_cast<double>(d.x) * u),
                              static_cast<float>(a.y + static_cast<double>(d.y) * u)};
                if (on) {
                    cur_push(p);
                    emit();
                }
                flip();
                if (on) cur_push(p);
            }
            left -= static_cast<float>(static_cast<double>(t1) - td);
            t = t1;
        }
        while (t1 - t > left && transitions < kMaxDashTransitions) {
            t += left;
            const Point p = at(t);
            if (on) {
                cur_push(p);
                emit();
            }
            flip();
            if (on) cur_push(p);
        }
        left -= t1 - t;
        if (t1 < len) {
            if (on) {
                cur_push(at(t1));
                emit();
            }
            advance(len - t1);
        } else if (on) {
            cur_push(b);
        }
    }
    if (on) emit();
}

void push_arc_points_n(Point center, float rx, float ry, float a0_degrees, float a1_degrees, int steps,
                       int first, int last, std::vector<Point>& out) {
    if (steps <= 0) return;
    constexpr float deg = std::numbers::pi_v<float> / 180.f;
    for (int i = first; i <= last; ++i) {
        const float theta =
            a0_degrees + static_cast<float>(i) * (a1_degrees - a0_degrees) / static_cast<float>(steps);
        out.push_back({center.x + rx * std::cos(theta * deg), center.y + ry * std::sin(theta * deg)});
    }
}

void push_ellipse_points(Point center, float rx, float ry, int segments, std::vector<Point>& out) {
    segments = std::max(segments, 3);
    constexpr float two_pi = 2 * std::numbers::pi_v<float>;
    for (int i = 0; i < segments; ++i) {
        const float a = two_pi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({center.x + rx * std::cos(a), center.y + ry * std::sin(a)});
    }
}

}  // namespace morvandel
