#include "core/paint/painter.hpp"

#include <gtest/gtest.h>

#include <cmath>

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
