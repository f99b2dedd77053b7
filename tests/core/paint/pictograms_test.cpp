/*
 * Paints glyphs into a recording painter and checks the shapes that come out: their number, order,
 * geometry, stroke and fill. Element glyphs go through glyph(), which paints one kind into a
 * rectangle and returns what was recorded; the wave, view-reference and folder tests call their
 * own functions directly. Shapes are read by index, so the order of painting is part of what is
 * checked, and a reordering can fail a test even when the picture looks the same. Expected sizes
 * are mostly fractions of N, the shorter side of the rectangle.
 */
#include "core/paint/pictograms.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "paint_fixture.hpp"

namespace morvandel {
namespace {

using testing::as;
using testing::rect_xywh;
using testing::shapes_of;

constexpr Color kInk = Color::rgb(0x123456);

// A fresh recorder for every call makes the indexes start at 0 again, and the shapes are returned
// by value, so they outlive the recorder.
std::vector<PaintedShape> glyph(ElementType kind, Rect r) {
    RecordingPainter rec(testing::test_metrics());
    paint_element_glyph(rec.painter(), kind, r, kInk);
    return rec.take_shapes();
}

// The stroke of every outline drawn for a shape kind, and whether it is filled.
struct Look {
    Stroke stroke;
    Color fill;
};
// Brings the different shape types to one Look so that a test can treat them alike. Line segments
// and dashed paths report a transparent fill, and text gives a default Look.
Look look_of(const PaintedShape& s) {
    return std::visit(
        [](const auto& x) -> Look {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, LineSegmentShape> || std::is_same_v<T, DashedPathShape>)
                return {x.stroke, Color::transparent()};
            else if constexpr (std::is_same_v<T, TextShape>)
                return {};
            else
                return {x.stroke, x.fill};
        },
        s.shape);
}

TEST(ElementGlyph, EveryKindDrawsOutlinesOfWidthNOver12InTheCallersColourAndFillsOnlyDots) {
    // Both sides are 120, so N / 12 gives the stroke width of 10 expected below.
    const Rect r = rect_xywh(10, 20, 120, 120);
    for (ElementType kind : all_values<ElementType>()) {
        SCOPED_TRACE(std::string(variant_name(kind)));
        const auto shapes = glyph(kind, r);
        // An empty glyph would otherwise pass, since the loop below would have nothing to check.
        ASSERT_FALSE(shapes.empty());
        for (const auto& s : shapes) {
            const Look l = look_of(s);
            // A circle with a transparent fill is an outline like the others and falls through to
            // the checks below.
            if (std::holds_alternative<CircleShape>(s.shape) && !l.fill.is_transparent()) {
                EXPECT_EQ(l.fill, kInk);  // a dot: filled, no outline
                EXPECT_FALSE(l.stroke.visible());
                continue;
            }
            EXPECT_TRUE(l.fill.is_transparent());
            EXPECT_FLOAT_EQ(l.stroke.width, 10.f);
            EXPECT_EQ(l.stroke.color, kInk);
        }
    }
}

TEST(ElementGlyph, LineWidthHasAFloorOf0_8) {
    // The shorter side is 6, and 6 / 12 = 0.5 lies under the floor, so the stroke becomes 0.8.
    const auto shapes = glyph(ElementType::Value, rect_xywh(0, 0, 12, 6));
    ASSERT_EQ(shapes.size(), 1u);
    const auto& e = as<EllipseShape>(shapes[0]);
    EXPECT_FLOAT_EQ(e.stroke.width, 0.8f);
    EXPECT_FLOAT_EQ(e.radius.x, 0.45f * 6);  // radii follow N = 6
    EXPECT_FLOAT_EQ(e.radius.y, 0.28f * 6);
}

TEST(ElementGlyph, RadiiAndSquaresFollowTheShorterSideWhilePositionsFollowBoth) {
    // N is 100 here while the width is 200. The dot's radius is 0.3 × 100, but its centre is the
    // middle of the whole rectangle: 100 + 200 / 2 and 50 + 100 / 2. Using N for positions too
    // would put the centre at x 150.
    const Rect r = rect_xywh(100, 50, 200, 100);
    const auto junction = glyph(ElementType::Junction, r);
    ASSERT_EQ(junction.size(), 1u);
    const auto& dot = as<CircleShape>(junction[0]);
    EXPECT_FLOAT_EQ(dot.radius, 30);
    EXPECT_FLOAT_EQ(dot.center.x, 200);
    EXPECT_FLOAT_EQ(dot.center.y, 100);

    const auto squares = glyph(ElementType::Capability, r);
    ASSERT_EQ(squares.size(), 6u);
    for (const auto& s : squares) {
        const auto& box = as<RectShape>(s);
        EXPECT_FLOAT_EQ(box.rect.width(), 30);
        EXPECT_FLOAT_EQ(box.rect.height(), 30);
    }
    // The left edge uses the full width: 100 + 130 = 230. Measured by N it would be 165.
    EXPECT_FLOAT_EQ(as<RectShape>(squares[0]).rect.min.x, 100 + 0.65f * 200);
    EXPECT_FLOAT_EQ(as<RectShape>(squares[0]).rect.min.y, 50 + 0.05f * 100);
}

TEST(ElementGlyph, CornerRadiiAreWholeNumbersRoundedHalfAwayAndCappedAt255) {
    struct Case {
        float n;
        std::uint8_t resource;
        std::uint8_t service;
    };
    // 0.08 × 31.25 is exactly 2.5 in 32-bit floats and must round up to 3.
    for (const Case c : {Case{40, 3, 10}, Case{31.25f, 3, 8}, Case{4000, 255, 255}, Case{5, 0, 1}}) {
        SCOPED_TRACE(c.n);
        const Rect r = rect_xywh(0, 0, c.n, c.n);
        EXPECT_EQ(as<RectShape>(glyph(ElementType::Resource, r)[0]).radii, CornerRadii::all(c.resource));
        EXPECT_EQ(as<RectShape>(glyph(ElementType::Service, r)[0]).radii, CornerRadii::all(c.service));
    }
    // Checks the rounding without any painting. Rounding halves to even would turn 2.5 into 2.
    EXPECT_EQ(glyph_corner_radius(0.08f, 31.25f), 3);
}

TEST(ElementGlyph, ArcsHaveSeventeenPointsFromTheirStartToTheirEndAngle) {
    const float n = 100;
    const auto role = glyph(ElementType::Role, rect_xywh(0, 0, n, n));
    ASSERT_EQ(role.size(), 4u);  // two lines, the ellipse, the arc
    // The arc is centred on (25, 50) with radii 12 and 25. As y grows downwards, it starts at 90°
    // at (25, 75) and ends at 270° at (25, 25).
    const auto& arc = as<PathShape>(role[3]);
    ASSERT_EQ(arc.points.size(), 17u);
    EXPECT_FALSE(arc.closed);
    EXPECT_NEAR(arc.points.front().x, 25, 1e-4);
    EXPECT_NEAR(arc.points.front().y, 50 + 0.25f * n, 1e-4);
    EXPECT_NEAR(arc.points.back().x, 25, 1e-4);
    EXPECT_NEAR(arc.points.back().y, 50 - 0.25f * n, 1e-4);
    // Seventeen points make 16 steps of 11.25°, so point 8 stands at 90 + 8 × 11.25 = 180 degrees.
    EXPECT_NEAR(arc.points[8].x, 25 - 0.12f * n, 1e-4);  // 180°: the leftmost point
}

TEST(ElementGlyph, OutlinePointCounts) {
    const Rect r = rect_xywh(0, 0, 90, 60);
    EXPECT_EQ(as<PathShape>(glyph(ElementType::Deliverable, r)[0]).points.size(), 15u);
    EXPECT_EQ(as<PathShape>(glyph(ElementType::Event, r)[0]).points.size(), 22u);
    EXPECT_TRUE(as<PathShape>(glyph(ElementType::Event, r)[0]).closed);
    EXPECT_EQ(as<PathShape>(glyph(ElementType::Material, r)[0]).points.size(), 6u);
}

TEST(ElementGlyph, TargetKindsDifferOnlyInWhatFollowsTheTarget) {
    const Rect r = rect_xywh(0, 0, 50, 50);
    EXPECT_EQ(glyph(ElementType::Goal, r).size(), 3u);
    EXPECT_EQ(glyph(ElementType::CourseOfAction, r).size(), 4u);
    EXPECT_EQ(glyph(ElementType::Outcome, r).size(), 5u);
}

TEST(ElementGlyph, DeliverableWaveSwingsBelowThenAboveTheEdge) {
    std::vector<Point> wave;
    push_wave_points(rect_xywh(0, 0, 100, 100), wave);
    ASSERT_EQ(wave.size(), 11u);
    // The wave runs from right to left, and its ends lie on the edge line at y 75.
    EXPECT_NEAR(wave.front().x, 95, 1e-4);
    EXPECT_NEAR(wave.front().y, 75, 1e-4);
    EXPECT_NEAR(wave.back().x, 5, 1e-4);
    EXPECT_NEAR(wave.back().y, 75, 1e-3);
    // Eleven points make ten steps of 36° over one full turn. Point 3 is at 108°, y about 84.5,
    // and point 7 at 252°, y about 65.5; the larger y is the lower one on screen.
    EXPECT_NEAR(wave[3].y, 75 + 10 * std::sin(108 * 3.14159265f / 180), 1e-4);  // below
    EXPECT_NEAR(wave[7].y, 75 + 10 * std::sin(252 * 3.14159265f / 180), 1e-4);  // above
}

TEST(ElementGlyph, WorkPackageArrowHeadSitsAtTheArcStart) {
    const auto shapes = glyph(ElementType::WorkPackage, rect_xywh(0, 0, 100, 100));
    ASSERT_EQ(shapes.size(), 2u);
    const auto& arc = as<PathShape>(shapes[0]);
    const auto& head = as<PathShape>(shapes[1]);
    ASSERT_EQ(head.points.size(), 3u);
    // The middle point is the tip. It is compared for equality, without a tolerance, so it must
    // come out exactly as the arc's first point does; the two arms reach 20 to the left and 20
    // down.
    EXPECT_EQ(head.points[1], arc.points.front());
    EXPECT_NEAR(head.points[0].x, arc.points.front().x - 20, 1e-4);
    EXPECT_NEAR(head.points[2].y, arc.points.front().y + 20, 1e-4);
}

TEST(ElementGlyph, DashedKindsUseDashesOf0_12NAndGapsOf0_08N) {
    const auto shapes = glyph(ElementType::Path, rect_xywh(0, 0, 100, 100));
    // The line from 15 to 85 (70 long) carries dashes of 12 with gaps of 8: three whole
    // dashes and a last one cut at the end (60..70).
    const auto dashes = shapes_of<PathShape>(shapes);
    ASSERT_EQ(dashes.size(), 4u + 2u);  // four dashes, two chevrons
    // A dash and a gap make 20, so dashes start at 15, 35, 55 and 75. The last would reach 87 but
    // stops at the line's end, 85.
    EXPECT_NEAR(dashes[0].points.front().x, 15, 1e-4);
    EXPECT_NEAR(dashes[0].points.back().x, 27, 1e-4);
    EXPECT_NEAR(dashes[1].points.front().x, 35, 1e-4);
    EXPECT_NEAR(dashes[3].points.front().x, 75, 1e-4);
    EXPECT_NEAR(dashes[3].points.back().x, 85, 1e-4);
}

TEST(ViewReferenceGlyph, DrawsTheTelevisionSet) {
    RecordingPainter rec(testing::test_metrics());
    paint_view_reference_glyph(rec.painter(), rect_xywh(0, 0, 100, 100), kInk);
    const auto& shapes = rec.shapes();
    ASSERT_EQ(shapes.size(), 7u);
    EXPECT_EQ(as<RectShape>(shapes[0]).radii, CornerRadii::all(8));   // cabinet
    EXPECT_EQ(as<RectShape>(shapes[1]).radii, CornerRadii::all(12));  // screen
    EXPECT_EQ(as<PathShape>(shapes[4]).points.size(), 3u);            // antenna
}

TEST(FolderGlyph, AnOpenFolderAddsItsFlap) {
    for (bool open : {false, true}) {
        RecordingPainter rec(testing::test_metrics());
        paint_folder_glyph(rec.painter(), rect_xywh(0, 0, 16, 16), kInk, open);
        EXPECT_EQ(rec.shapes().size(), open ? 2u : 1u);
        // The outline comes first in both states, so the flap has to be painted after it.
        EXPECT_EQ(as<PathShape>(rec.shapes()[0]).points.size(), 6u);
    }
}

}  // namespace
}  // namespace morvandel
