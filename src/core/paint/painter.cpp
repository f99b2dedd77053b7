/*
 * Turns drawing calls into shapes for a back end, multiplying colours by the handle's opacity and
 * passing its clip along. Open lines take a longer path: a quick test decides whether any point
 * lies outside the grown clip, and only then is the line cut into parts, each sent on separately.
 * Dashed lines are cut the same way, but each part also carries the distance at which it starts,
 * so the pattern stays in step. The cutting shares one buffer per thread. The rest supplies
 * default back end behaviour for dashes and forks, and points for arcs and ellipses.
 */
#include "core/paint/painter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "core/paint/dashes.hpp"
#include "core/paint/point_box.hpp"
#include "core/paint/point_math.hpp"

namespace morvandel {

Rect Painter::unbounded() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return Rect{{-inf, -inf}, {inf, inf}};
}

Painter Painter::with_opacity(float factor) const {
    Painter p = *this;
    // Factors multiply through nested copies: 0.5 of a painter at 0.5 gives 0.25. The clamp keeps
    // a copy from becoming more opaque than its source.
    p.opacity_ = opacity_ * std::clamp(factor, 0.f, 1.f);
    return p;
}

Painter Painter::with_clip_rect(const Rect& clip) const {
    Painter p = *this;
    // Takes the larger minimum and the smaller maximum per axis, so a clip can shrink but never
    // grow: 0..100 clipped to 50..200 gives 50..100.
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

// A long line is looked at in stretches of this many segments.
constexpr std::size_t kStretch = 64;

// Whether an open line must be cut to the clip rectangle grown by the margin first: the
// rectangle is bounded and some point lies beyond it (points that are not numbers aside).
bool reaches_beyond(std::span<const Point> points, const Rect& clip) {
    // Written as a negated test so that one infinite edge, or one that is not a number, is enough
    // to leave the line uncut.
    if (!(clip.min.x > -INFINITY && clip.min.y > -INFINITY && clip.max.x < INFINITY && clip.max.y < INFINITY))
        return false;
    const Rect box = clip.widened(kLineClipMargin);
    auto beyond = [&box](Point p) {
        return p.x < box.min.x || p.x > box.max.x || p.y < box.min.y || p.y > box.max.y;
    };
    // A long line is looked at in stretches first: most lie wholly within.
    std::size_t i = 0;
    for (; i + kStretch <= points.size(); i += kStretch) {
        const PointsBox stretch = box_of_points(&points[i], kStretch);
        // If both corners of the stretch's box are inside, so is each of its points. A stretch
        // with a non-finite coordinate is checked point by point instead.
        if (stretch.finite && !beyond(stretch.box.min) && !beyond(stretch.box.max)) continue;
        for (std::size_t k = i; k < i + kStretch; ++k)
            if (beyond(points[k])) return true;
    }
    for (; i < points.size(); ++i)
        if (beyond(points[i])) return true;
    return false;
}

// One buffer per thread, which keeps its capacity between lines. A part handed out from it holds
// only during that call, and the callback must not cut another line on the same thread, as that
// would clear the buffer it is reading.
std::vector<Point>& part_scratch() {
    thread_local std::vector<Point> scratch;
    return scratch;
}

// On which sides of the box a point lies, one bit per side; a point that is not a number lies
// on none.
inline unsigned sides_of(Point p, const Rect& box) {
    // The bits are 1 for left of the box, 2 for right, 4 for below `min.y` and 8 for above
    // `max.y`. A point left of the box with too small a y gives 1 | 4 = 5; 0 means inside.
    return static_cast<unsigned>(p.x < box.min.x) | static_cast<unsigned>(p.x > box.max.x) << 1 |
           static_cast<unsigned>(p.y < box.min.y) << 2 | static_cast<unsigned>(p.y > box.max.y) << 3;
}

// Calls f(part, start) for each part of the open polyline that lies within `box`: the points
// inside it and the points where the line enters and leaves it (worked out in double
// precision), and, when `Measure`, how far along the line (from its first point) the part
// starts. Segments with a point that is not a finite number end a part and are passed over.
template <bool Measure, class F>
void for_each_part_within(std::span<const Point> points, const Rect& box, std::vector<Point>& part, F&& f) {
    part.clear();
    double along = 0;       // how far along the line the segment at hand starts
    double part_start = 0;  // and the part being gathered
    // An empty part is passed over, so this can be called at every break in the line without
    // checking whether a part is open.
    auto end_part = [&] {
        if (part.size() >= 2) f(std::span<const Point>(part), part_start);
        part.clear();
    };
    // Infinity minus infinity and NaN minus NaN are both NaN, so the difference is 0 only for
    // finite coordinates.
    auto finite = [](Point p) { return p.x - p.x == 0 && p.y - p.y == 0; };
    const double x0 = box.min.x, y0 = box.min.y, x1 = box.max.x, y1 = box.max.y;
    unsigned sides_b = sides_of(points.empty() ? Point{} : points[0], box);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // The second condition guarantees that `points[i + kStretch]` exists, since 64 segments
        // need 65 points.
        if (i % kStretch == 0 && points.size() - i > kStretch) {
            // A stretch of a long line wholly beyond one side of the box, or wholly inside it, is
            // taken at once.
            const std::size_t last = i + kStretch;
            const PointsBox stretch = box_of_points(&points[i], last - i + 1);
            if (stretch.finite) {
                const Point lo = stretch.box.min, hi = stretch.box.max;
                // Both ends of the stretch are in its box, and a box wholly past one side holds
                // the segments between the points too, so none of them can cross the clip box.
                const bool beyond = hi.x < box.min.x || lo.x > box.max.x || hi.y < box.min.y || lo.y > box.max.y;
                const bool within = lo.x >= box.min.x && hi.x <= box.max.x && lo.y >= box.min.y && hi.y <= box.max.y;
                if (beyond || within) {
                    if (beyond) end_part();
                    if (within && part.empty()) {
                        part_start = along;
                        part.push_back(points[i]);
                    }
                    // An open part already ends with `points[i]`, so only the points after it are
                    // added.
                    if (within) part.insert(part.end(), points.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                            points.begin() + static_cast<std::ptrdiff_t>(last + 1));
                    // The skipped segments still count towards the distance; without this, dashes
                    // of later parts would shift.
                    if constexpr (Measure)
                        for (std::size_t k = i; k < last; ++k) {
                            const double sx = static_cast<double>(points[k + 1].x) - points[k].x;
                            const double sy = static_cast<double>(points[k + 1].y) - points[k].y;
                            along += std::sqrt(sx * sx + sy * sy);
                        }
                    // The next segment reads its start's sides from `sides_b`, so it must describe
                    // `points[last]`. The loop's own increment then moves `i` to `last`.
                    sides_b = sides_of(points[last], box);
                    i = last - 1;
                    continue;
                }
            }
        }
        const Point a = points[i], b = points[i + 1];
        const unsigned sides_a = sides_b;
        sides_b = sides_of(b, box);
        // `along` is left as it is here: adding a length that is not finite would spoil the start
        // of each later part.
        if (!finite(a) || !finite(b)) {
            end_part();
            continue;
        }
        const double ax = a.x, ay = a.y;
        const double dx = static_cast<double>(b.x) - ax, dy = static_cast<double>(b.y) - ay;
        double len = 0;
        if constexpr (Measure) len = std::sqrt(dx * dx + dy * dy);
        if ((sides_a | sides_b) == 0) {
            // Wholly inside.
            if (part.empty()) {
                part_start = along;
                part.push_back(a);
            }
            part.push_back(b);
            along += len;
            continue;
        }
        // Only a shared bit proves the segment misses the box. Ends on different sides, say 1 and
        // 4, may still cut across a corner and go on to the exact test.
        if (sides_a & sides_b) {
            // Wholly beyond one side.
            end_part();
            along += len;
            continue;
        }
        // Liang-Barsky: the part u0..u1 of the segment within the box.
        double u0 = 0, u1 = 1;
        // `p` is negative where the segment heads in through a side and positive where it heads
        // out; `q` is how far `a` lies inside that side. For x from -50 to 150 in a box 0..100,
        // the left side gives -50 / -200 = 0.25 for `u0` and the right 150 / 200 = 0.75 for `u1`.
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
        bool inside = true;
        for (int k = 0; k < 4 && inside; ++k) {
            // The segment runs parallel to this side, so it lies on the inner side along its whole
            // length or not at all, and there is nothing to divide by.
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
        auto at = [&](double u) { return Point{static_cast<float>(ax + dx * u), static_cast<float>(ay + dy * u)}; };
        // The line enters the box partway along this segment, so a new part begins at the
        // crossing. With 300 behind it, a length of 200 and `u0` of 0.25, it starts at 350.
        if (u0 > 0) {
            end_part();
            part_start = along + u0 * len;
            part.push_back(at(u0));
        } else if (part.empty()) {
            part_start = along;
            part.push_back(a);
        }
        // Leaving the box closes the part at the crossing; otherwise `b` joins it and the part
        // stays open for the next segment.
        if (u1 < 1) {
            part.push_back(at(u1));
            end_part();
        } else {
            part.push_back(b);
        }
        along += len;
    }
    end_part();
}

}  // namespace

void Painter::polyline(std::span<const Point> points, Stroke stroke) const {
    // The usual case hands the caller's points straight on, with no copy.
    if (!reaches_beyond(points, clip_)) return target_->path(clip_, points, false, Color::transparent(), fade(stroke));
    const Stroke faded = fade(stroke);
    // Each part becomes a path of its own, so a line that leaves the grown clip and returns
    // reaches the back end as several calls, and one wholly past one side as none.
    for_each_part_within<false>(points, clip_.widened(kLineClipMargin), part_scratch(),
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

}  // namespace

void PaintTarget::dashed_path(const Rect& clip, std::span<const Point> points, float dash, float gap,
                              Stroke stroke, float phase) {
    // The dashes go to this object's own `path`, so a back end that overrides only `path` still
    // receives them. The stroke is already faded and must not be faded again.
    emit_dashes(*this, clip, points, dash, gap, stroke, phase);
}

std::size_t PaintTarget::fork_slots(std::size_t) { return 0; }

PaintTarget& PaintTarget::fork(std::size_t) {
    // Only called for a slot that fork_slots readied, and this back end readies none.
    throw std::logic_error("this paint back end has no forks");
}

// With no forks readied there is nothing to join, so these do nothing. A back end that readies
// forks has to override them along with `fork`.
void PaintTarget::place_forks(std::size_t) {}
void PaintTarget::copy_fork(std::size_t) {}
void PaintTarget::end_forks(std::size_t) {}

void dashed_polyline(const Painter& painter, std::span<const Point> points, float dash, float gap,
                     Stroke stroke) {
    // The negated comparison also turns away a dash that is not a number; the gap test below
    // likewise draws such a gap solid.
    if (points.size() < 2 || !(dash > 0)) return;
    if (!(gap > 0)) {
        painter.polyline(points, stroke);
        return;
    }
    const Rect& clip = painter.clip_rect();
    if (!reaches_beyond(points, clip)) return painter.target().dashed_path(clip, points, dash, gap, painter.fade(stroke), 0);
    const Stroke faded = painter.fade(stroke);
    const double period = static_cast<double>(dash) + static_cast<double>(gap);
    for_each_part_within<true>(points, clip.widened(kLineClipMargin), part_scratch(),
                               [&](std::span<const Point> part, double start) {
                             // With dash 6 and gap 4, a part starting 23 along the line gets phase
                             // 3 and opens with the remaining 3 units of a dash. Narrowing to
                             // float can round the remainder up to the full period, which is the
                             // same place in the pattern as 0.
                             const auto phase = static_cast<float>(std::fmod(start, period));
                             painter.target().dashed_path(clip, part, dash, gap, faded, phase < dash + gap ? phase : 0);
                         });
}

void emit_dashes(PaintTarget& target, const Rect& target_clip, std::span<const Point> points, float dash,
                 float gap, Stroke faded, float phase) {
    // The clip grows by the stroke's width so that a dash running just outside it, whose thickness
    // still reaches in, is kept. A negative width counts as 0.
    dashes::cut_dashes(target_clip.widened(std::max(0.f, faded.width)), points, dash, gap, phase,
               [&](std::span<const Point> pts) { target.path(target_clip, pts, false, Color::transparent(), faded); });
}

void push_arc_points_n(Point center, float rx, float ry, float a0_degrees, float a1_degrees, int steps,
                       int first, int last, std::vector<Point>& out) {
    if (steps <= 0) return;
    constexpr float deg = std::numbers::pi_v<float> / 180.f;
    for (int i = first; i <= last; ++i) {
        // Each angle comes from its index rather than from a running sum, so rounding does not
        // build up and a range gives the same points as the full arc: from 0 to 90 degrees in 6
        // steps, index 2 is 30 degrees.
        const float theta =
            a0_degrees + static_cast<float>(i) * (a1_degrees - a0_degrees) / static_cast<float>(steps);
        out.push_back({center.x + rx * std::cos(theta * deg), center.y + ry * std::sin(theta * deg)});
    }
}

void push_ellipse_points(Point center, float rx, float ry, int segments, std::vector<Point>& out) {
    // Fewer than 3 points would enclose no area.
    segments = std::max(segments, 3);
    constexpr float two_pi = 2 * std::numbers::pi_v<float>;
    // Stops one short of the full turn, leaving the closing edge to whoever draws the outline.
    // With 4 segments the angles are 0, 90, 180 and 270 degrees.
    for (int i = 0; i < segments; ++i) {
        const float a = two_pi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({center.x + rx * std::cos(a), center.y + ry * std::sin(a)});
    }
}

}  // namespace morvandel
