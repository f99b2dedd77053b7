// The canvas's own shapes: the grid below the view and the selection marks above it.
#include <gtest/gtest.h>

#include "../paint/paint_fixture.hpp"
#include "canvas_fixture.hpp"
#include "core/canvas/canvas_paint.hpp"

using namespace morvandel;
using namespace morvandel::testing;

TEST(CanvasPaint, TheGridFollowsSnappingAndStopsBelowEightPoints) {
    const Rect canvas{{0, 0}, {400, 300}};
    const Color bg = Color::rgb(0x202020), grid = Color::rgb(0x606060);
    auto lines = [&](float zoom, bool snap) {
        CanvasState s;
        s.zoom = zoom;
        s.snap_to_grid = snap;
        RecordingPainter rec(test_metrics());
        paint_canvas_background(rec.painter(), canvas, s, bg, grid);
        // The background fill has to be the first shape, or it would cover the grid lines.
        EXPECT_EQ(as<RectShape>(rec.shapes().front()).fill, bg);
        return shapes_of<LineSegmentShape>(rec.shapes());
    };
    EXPECT_TRUE(lines(0.35f, true).empty());
    EXPECT_TRUE(lines(1.0f, false).empty());
    // Pan 40 is a multiple of 8, so lines start at 0: x runs from 0 to 392 and y from 0 to 296.
    // That makes 37.5 rounded up to 38 horizontal lines, with none on the far right edge.
    const auto at_04 = lines(0.4f, true);
    // 400 / 8 vertical and 300 / 8 horizontal lines, through the origin at pan 40.
    EXPECT_EQ(at_04.size(), 50u + 38u);
    const auto at_1 = lines(1.0f, true);
    EXPECT_EQ(at_1.front().a, (Point{0, 0}));
    EXPECT_EQ(at_1.front().b, (Point{0, 300}));
    EXPECT_EQ(at_1.front().stroke, (Stroke{1, grid}));
}

TEST(CanvasPaint, MarksShowTheCornersOfTheSelectionAndTheHandlesOfAHandRoutedLine) {
    ViewFixture f;
    const Id a = f.add(ElementType::Process, box(0, 0, 100, 60));
    const Id b = f.add(ElementType::Process, box(400, 0, 100, 60));
    const Id line = f.relate(RelationshipKind::Triggering, a, b, Routing::Manual, {{250, 200}});
    const Color bg = Color::rgb(0x202020);
    // Zoom 2 and pan 10 take (100, 60) to (210, 130), and the corner square reaches 4 points to
    // each side of that. The state's own zoom and pan stay at their defaults, as the marks follow
    // the transform passed in.
    const ViewTransform t{2, {10, 10}};
    CanvasState s;
    RecordingPainter rec(test_metrics());

    s.selection = SelectionKind::element(a);
    paint_canvas_marks(rec.painter(), f.model(), f.view(), s, t, bg);
    // Taking the shapes empties the recorder, which the total of one shape at the end depends on.
    const auto corners = shapes_of<RectShape>(rec.take_shapes());
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_EQ(corners[3].rect, (Rect{{206, 126}, {214, 134}}));  // 8 x 8 on (100, 60) on screen
    EXPECT_EQ(corners[3].fill, bg);
    EXPECT_EQ(corners[3].stroke, (Stroke{1.5f, kSelectionColor}));

    s.selection = SelectionKind::relationship(line);
    paint_canvas_marks(rec.painter(), f.model(), f.view(), s, t, bg);
    const auto circles = shapes_of<CircleShape>(rec.take_shapes());
    ASSERT_EQ(circles.size(), 3u);  // two segment middles, one bendpoint
    EXPECT_FLOAT_EQ(circles[0].radius, 3.2f);
    // Bendpoints come after the segment middles, so index 2 is (250, 200) doubled plus 10.
    EXPECT_EQ(circles[2].center, (Point{510, 410}));
    EXPECT_FLOAT_EQ(circles[2].radius, 4.8f);
    EXPECT_EQ(circles[2].fill, kSelectionColor);

    // The line stays selected, but with straight routing it has no handles, leaving the band as
    // the only shape.
    f.view().connection_mut(line)->routing = Routing::Straight;
    // The band runs backwards, from (50, 50) to (0, 0), to show that the painted rectangle still
    // has its minimum corner first.
    s.rubber_band = {{50, 50}, {0, 0}};
    paint_canvas_marks(rec.painter(), f.model(), f.view(), s, t, bg);
    const auto band = shapes_of<RectShape>(rec.shapes());
    ASSERT_EQ(rec.shapes().size(), 1u);
    EXPECT_EQ(band[0].rect, (Rect{{10, 10}, {110, 110}}));
    EXPECT_EQ(band[0].fill, (Color{0x30, 0x80, 0xff, 31}));
}
