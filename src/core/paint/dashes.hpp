#pragma once
// Cutting a dashed polyline into its dashes, for the back ends that draw dashes themselves
// (through `emit_dashes`, or a back end's own sink that skips the general path call per dash).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "core/model/geometry.hpp"
#include "core/paint/point_math.hpp"

namespace morvandel::dashes {

// The part of the segment a + u·(b − a), u in [0, 1], that lies inside `clip`, as
// distances from a (Liang–Barsky). False when nothing of it is inside.
inline bool clip_segment(Point a, Point d, float len, const Rect& clip, float& t0, float& t1) {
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
inline constexpr long kMaxDashTransitions = 1'000'000;

// Up to this distance along a segment a float still moves by a fraction of a unit, so the
// dashes are stepped in floats; beyond it, in doubles.
inline constexpr float kFloatSteps = 1 << 20;

// Cuts the open polyline (dash and gap above 0) into its dashes, the pattern starting `phase`
// into its period, and calls sink(points) for each dash as an open polyline; dashes wholly
// outside `clip` are left out, and the pattern keeps its phase across them. As `emit_dashes`
// describes it.
template <class Sink>
void cut_dashes(const Rect& clip, std::span<const Point> points, float dash, float gap, float phase, Sink&& sink) {
    if (points.size() < 2 || !(dash > 0) || !(gap > 0)) return;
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
            sink(pts);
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

}  // namespace morvandel::dashes
