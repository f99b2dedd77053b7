#include "core/paint/painter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "paint_fixture.hpp"

namespace morvandel {
namespace {

using testing::as;
using testing::shapes_of;

const Stroke kLine{1.f, Color::rgb(0x000000)};

std::vector<PathShape> dashes(std::vector<Point> points, float dash, float gap,
                              Rect clip = Painter::unbounded()) {
    RecordingPainter rec(testing::test_metrics());
    dashed_polyline(rec.painter(clip), points, dash, gap, kLine);
    return shapes_of<PathShape>(rec.shapes());
}

float path_length(const PathShape& p) {
    float len = 0;
    for (std::size_t i = 0; i + 1 < p.points.size(); ++i)
        len += std::hypot(p.points[i + 1].x - p.points[i].x, p.points[i + 1].y - p.points[i].y);
    return len;
}

TEST(DashedPolyline, ThePatternRunsOnAcrossCornersAndADashFollowsTheCorner) {
    // 3 right, then 10 down: the first dash (6) turns the corner.
    const auto d = dashes({{0, 0}, {3, 0}, {3, 10}}, 6, 4);
    ASSERT_EQ(d.size(), 2u);
    ASSERT_EQ(d[0].points.size(), 3u);
    EXPECT_EQ(d[0].points[1], (Point{3, 0}));
    EXPECT_EQ(d[0].points[2], (Point{3, 3}));
    EXPECT_FLOAT_EQ(path_length(d[0]), 6);
    // gap 3..7 down the second segment, then a dash cut short at the end
    EXPECT_EQ(d[1].points.front(), (Point{3, 7}));
    EXPECT_EQ(d[1].points.back(), (Point{3, 10}));
    for (const auto& p : d) EXPECT_FALSE(p.closed);
}

TEST(DashedPolyline, DegeneratePatternsAndSegments) {
    EXPECT_EQ(dashes({{0, 0}, {10, 0}}, 6, 0).size(), 1u);  // no gap: solid
    EXPECT_EQ(dashes({{0, 0}, {10, 0}}, 0, 4).size(), 0u);  // no dash: nothing
    EXPECT_EQ(dashes({{5, 5}}, 6, 4).size(), 0u);           // one point
    // Zero-length and not-a-number segments are passed over without breaking the pattern.
    const auto d = dashes({{0, 0}, {5, 0}, {5, 0}, {NAN, NAN}, {12, 0}}, 6, 4);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].points.front(), (Point{0, 0}));
    EXPECT_EQ(d[0].points.back(), (Point{5, 0}));
}

TEST(DashedPolyline, OutsideTheClipRectangleNothingIsEmittedButThePatternKeepsItsPhase) {
    // A line a million units long, seen through a window 100 wide.
    const Rect clip{{500003, -5}, {500103, 5}};
    const auto d = dashes({{0, 0}, {1e6f, 0}}, 6, 4, clip);
    ASSERT_GE(d.size(), 9u);
    ASSERT_LE(d.size(), 12u);
    for (const auto& p : d) {
        for (Point q : p.points) {
            EXPECT_GE(q.x, clip.min.x - 1.1f);
            EXPECT_LE(q.x, clip.max.x + 1.1f);
        }
        // Every dash boundary inside the window lies where the unclipped pattern puts it.
        const float start = p.points.front().x;
        const float end = p.points.back().x;
        const float start_phase = std::fmod(start, 10.f);
        if (start > clip.min.x) {
            EXPECT_LT(std::min(start_phase, 10 - start_phase), 0.2f) << start;
        }
        if (end < clip.max.x) {
            EXPECT_NEAR(std::fmod(end, 10.f), 6, 0.2f) << end;
        }
    }
}

// Lines between points at the far ends of what a coordinate holds, seen through a window at
// the origin: only the dashes in sight (and a margin) are made, however long the line, each
// a whole dash where the window does not cut it, in the places the pattern from the line's
// first point gives them.
TEST(DashedPolyline, FarAwayLinesGiveOnlyTheDashesInSightWhereThePatternPutsThem) {
    const float two31 = 2147483648.f;
    struct Case {
        const char* name;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {"horizontal, 1e9 each way", {{-1e9f, 20}, {1e9f, 20}}},
        {"vertical, 2^31 each way", {{30, two31}, {30, -two31}}},
        {"diagonal", {{-1e9f, -1e9f}, {1e9f, 1e9f}}},
        {"zig-zag over ±1e8", {{-1e8f, 10}, {1e8f, 40}, {-1e8f, 70}, {1e8f, 90}}},
    };
    const Rect clip{{0, 0}, {200, 100}};
    const Rect reach = clip.widened(kLineClipMargin + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = dashes(c.points, 6, 4, clip);
        ASSERT_GE(d.size(), 5u);
        EXPECT_LE(d.size(), 400u);
        // How far along the line a point lies, in double precision.
        auto along = [&](Point q) {
            double before = 0;
            for (std::size_t i = 0; i + 1 < c.points.size(); ++i) {
                const double ax = c.points[i].x, ay = c.points[i].y;
                const double dx = c.points[i + 1].x - ax, dy = c.points[i + 1].y - ay;
                const double len = std::hypot(dx, dy);
                const double u = ((q.x - ax) * dx + (q.y - ay) * dy) / (len * len);
                const double off = std::hypot(ax + dx * u - q.x, ay + dy * u - q.y);
                if (u >= -1e-9 && u <= 1 + 1e-9 && off < 0.01) return before + u * len;
                before += len;
            }
            ADD_FAILURE() << "(" << q.x << ", " << q.y << ") is not on the line";
            return 0.0;
        };
        int whole = 0;
        for (const auto& p : d) {
            for (Point q : p.points) {
                EXPECT_TRUE(reach.contains(q)) << q.x << ", " << q.y;
            }
            const bool in_sight = clip.contains(p.points.front()) && clip.contains(p.points.back());
            if (!in_sight) continue;
            ++whole;
            EXPECT_NEAR(path_length(p), 6, 0.01);
            const double phase = std::fmod(along(p.points.front()), 10.0);
            EXPECT_LT(std::min(phase, 10 - phase), 0.05) << phase;
        }
        EXPECT_GE(whole, 3);
    }
}

// A dashed line cut to what is in sight keeps, in sight, the dashes it has when drawn whole.
TEST(DashedPolyline, ALineCutToTheWindowKeepsItsDashesInSight) {
    const std::vector<Point> line{{-3000, 50}, {700, 60}, {710, 900}, {-20, 930}, {5000, 3000}};
    const Rect clip{{0, 0}, {800, 600}};
    const auto whole = dashes(line, 6, 4);
    const auto cut = dashes(line, 6, 4, clip);
    ASSERT_LT(cut.size(), whole.size());
    int compared = 0;
    for (const auto& p : cut) {
        if (!clip.contains(p.points.front()) || !clip.contains(p.points.back())) continue;
        const auto same = std::find_if(whole.begin(), whole.end(), [&](const PathShape& w) {
            return w.points.size() == p.points.size() &&
                   std::equal(w.points.begin(), w.points.end(), p.points.begin(), [](Point a, Point b) {
                       return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
                   });
        });
        EXPECT_NE(same, whole.end()) << p.points.front().x << ", " << p.points.front().y;
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

// An open line is handed to the back end cut to the clip rectangle grown by the margin, one
// part per stretch in sight; a line within reach goes on as it is.
TEST(Painter, AnOpenLineGoesToTheBackEndOnlyAsFarAsItCanBeSeen) {
    const Rect clip{{0, 0}, {300, 200}};
    const Rect reach = clip.widened(kLineClipMargin);
    auto parts = [&](std::vector<Point> points) {
        RecordingPainter rec(testing::test_metrics());
        rec.painter(clip).polyline(points, kLine);
        return shapes_of<PathShape>(rec.shapes());
    };
    // In and out of sight three times, from points far beyond it.
    const auto zig = parts({{-1e9f, 50}, {1e9f, 60}, {1e9f, 150}, {-1e9f, 160}, {150, 1e9f}, {150, -1e9f}});
    ASSERT_EQ(zig.size(), 3u);
    for (const auto& p : zig) {
        ASSERT_GE(p.points.size(), 2u);
        for (Point q : p.points) {
            EXPECT_LE(std::fabs(q.x - std::clamp(q.x, reach.min.x, reach.max.x)), 1e-3f) << q.x;
            EXPECT_LE(std::fabs(q.y - std::clamp(q.y, reach.min.y, reach.max.y)), 1e-3f) << q.y;
        }
    }
    // The first part runs from the left edge of the reach to its right edge along y ≈ 55.
    EXPECT_NEAR(zig[0].points.front().x, reach.min.x, 1e-3f);
    EXPECT_NEAR(zig[0].points.front().y, 55, 1e-3f);
    EXPECT_NEAR(zig[0].points.back().x, reach.max.x, 1e-3f);
    // A line within reach keeps its points.
    const std::vector<Point> near{{-10, 5}, {250, 5}, {250, 250}};
    const auto kept = parts(near);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(std::equal(near.begin(), near.end(), kept[0].points.begin(), kept[0].points.end()));
    // Nothing in sight: nothing at all.
    EXPECT_TRUE(parts({{-1e9f, -1e9f}, {-1e9f, 1e9f}}).empty());

    // A long line (looked at in stretches) within reach but for one point: cut there, every
    // other point kept as it was; with a point that is not a number instead, it goes on whole.
    std::vector<Point> wave;
    for (int i = 0; i < 1000; ++i)
        wave.push_back({10 + 0.25f * static_cast<float>(i), 20 + static_cast<float>(i % 7)});
    for (const std::size_t far : {std::size_t{1}, std::size_t{130}, std::size_t{500}, std::size_t{998}}) {
        std::vector<Point> out = wave;
        out[far].y = 1e9f;
        const auto cut = parts(out);
        ASSERT_EQ(cut.size(), 2u) << far;
        EXPECT_TRUE(
            std::equal(wave.begin(), wave.begin() + static_cast<std::ptrdiff_t>(far), cut[0].points.begin()));
        EXPECT_EQ(cut[0].points.size(), far + 1);
        EXPECT_NEAR(cut[0].points.back().y, reach.max.y, 1e-3f);
        EXPECT_TRUE(std::equal(wave.begin() + static_cast<std::ptrdiff_t>(far) + 1, wave.end(),
                               cut[1].points.begin() + 1));
        EXPECT_EQ(cut[1].points.size(), wave.size() - far);
        out[far].y = std::numeric_limits<float>::quiet_NaN();
        const auto whole = parts(out);
        ASSERT_EQ(whole.size(), 1u) << far;
        EXPECT_EQ(whole[0].points.size(), wave.size());
    }
}

TEST(Painter, OpacityCopiesMultiplyAlphaAndClipCopiesIntersect) {
    RecordingPainter rec(testing::test_metrics());
    const Painter base = rec.painter(Rect{{0, 0}, {100, 100}});
    const Painter dim = base.with_opacity(0.5f).with_opacity(0.5f);
    const Painter clipped = base.with_clip_rect(Rect{{50, -20}, {150, 60}});
    dim.rect(Rect{{0, 0}, {10, 10}}, CornerRadii::all(3), Color::rgb(0xff0000),
             Stroke{2, Color{0, 0, 255, 128}}, StrokePlacement::Inside);
    clipped.circle_filled({1, 1}, 1, Color::rgb(0x00ff00));
    base.line_segment({0, 0}, {1, 1}, kLine);

    ASSERT_EQ(rec.shapes().size(), 3u);
    const auto& r = as<RectShape>(rec.shapes()[0]);
    EXPECT_EQ(r.fill, (Color{255, 0, 0, 64}));
    EXPECT_EQ(r.stroke.color, (Color{0, 0, 255, 32}));
    EXPECT_EQ(r.placement, StrokePlacement::Inside);
    EXPECT_EQ(rec.shapes()[1].clip, (Rect{{50, 0}, {100, 60}}));
    EXPECT_EQ(as<CircleShape>(rec.shapes()[1]).fill.a, 255);
    EXPECT_EQ(as<LineSegmentShape>(rec.shapes()[2]).stroke.color.a, 255);
}

TEST(Painter, CurvesAndTextAreRecordedWithTheirFadedColours) {
    RecordingPainter rec(testing::test_metrics());
    const Painter p = rec.painter().with_opacity(0.5f);
    p.cubic_bezier({Point{0, 0}, Point{1, 1}, Point{2, 1}, Point{3, 0}}, true, Color::rgb(0xff0000), kLine);
    p.quadratic_bezier({Point{0, 0}, Point{1, 1}, Point{2, 0}}, false, Color::transparent(), kLine);
    const TextLayout t = layout_text(p.font_metrics(), "Tekst", 13);
    p.text({5, 6}, t, colors::kBlack, 0.5f);
    p.text({5, 6}, layout_text(p.font_metrics(), "", 13), colors::kBlack);  // no rows: nothing
    ASSERT_EQ(rec.shapes().size(), 3u);
    const auto& cubic = as<CubicBezierShape>(rec.shapes()[0]);
    EXPECT_TRUE(cubic.closed);
    EXPECT_EQ(cubic.fill.a, 128);
    EXPECT_EQ(cubic.points[3], (Point{3, 0}));
    EXPECT_FALSE(as<QuadraticBezierShape>(rec.shapes()[1]).closed);
    const auto& text = as<TextShape>(rec.shapes()[2]);
    EXPECT_EQ(text.anchor, (Point{5, 6}));
    EXPECT_FLOAT_EQ(text.angle, 0.5f);
    EXPECT_EQ(text.color.a, 128);
    EXPECT_EQ(text.layout.row_text(text.layout.rows[0]), "Tekst");
}

TEST(Painter, ArcPointsIncludeBothEndAngles) {
    std::vector<Point> pts;
    push_arc_points_n({10, 10}, 4, 2, 0, 180, 16, 0, 16, pts);
    ASSERT_EQ(pts.size(), 17u);
    EXPECT_NEAR(pts[0].x, 14, 1e-5);
    EXPECT_NEAR(pts[8].y, 12, 1e-5);  // 90° points down
    EXPECT_NEAR(pts[16].x, 6, 1e-5);
    pts.clear();
    push_arc_points_n({0, 0}, 1, 1, 0, 90, 16, 4, 6, pts);  // a range of step indices
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_NEAR(pts[0].x, std::cos(22.5f * 3.14159265f / 180), 1e-5);
}

}  // namespace
}  // namespace morvandel
