// Snapping, zooming about the pointer, the grid and resized rectangles.
#include <gtest/gtest.h>

#include "core/canvas/canvas_geometry.hpp"

using namespace morvandel;

TEST(CanvasGeometry, SnappingRoundsHalfAwayFromZero) {
    struct Case {
        float v;
        bool grid;
        float want;
    };
    for (const Case& c : {Case{47, true, 40}, Case{51, true, 60}, Case{50, true, 60}, Case{-50, true, -60},
                          Case{-49.9f, true, -40}, Case{2.5f, false, 3}, Case{-2.5f, false, -3},
                          Case{40.4f, false, 40}, Case{0, true, 0}})
        EXPECT_EQ(snap_coordinate(c.v, c.grid), c.want) << c.v << (c.grid ? " grid" : " whole");
}

TEST(CanvasGeometry, ZoomKeepsTheViewPointUnderThePointerAndStopsAtTheBounds) {
    CanvasState s;  // pan 40, 40, zoom 1
    const Point canvas_min{100, 50};
    const Point hover{400, 300};
    auto under = [&] {
        const ViewTransform t = canvas_transform(s, canvas_min);
        return to_view(t, hover);
    };
    const Point before = under();
    apply_scroll_and_zoom(s, canvas_min, {}, 1.5f, hover);
    EXPECT_FLOAT_EQ(s.zoom, 1.5f);
    EXPECT_NEAR(under().x, before.x, 1e-3);
    EXPECT_NEAR(under().y, before.y, 1e-3);

    apply_scroll_and_zoom(s, canvas_min, {}, 100.0f, hover);
    EXPECT_EQ(s.zoom, kMaxZoom);
    EXPECT_NEAR(under().x, before.x, 1e-3);
    apply_scroll_and_zoom(s, canvas_min, {}, 0.0001f, hover);
    EXPECT_EQ(s.zoom, kMinZoom);

    // A factor of exactly 1, or no pointer, leaves zoom and pan; scrolling pans in screen
    // points whatever the zoom.
    const CanvasState kept = s;
    apply_scroll_and_zoom(s, canvas_min, {}, 1.0f, hover);
    apply_scroll_and_zoom(s, canvas_min, {}, 2.0f, std::nullopt);
    EXPECT_EQ(s.zoom, kept.zoom);
    EXPECT_EQ(s.pan, kept.pan);
    apply_scroll_and_zoom(s, canvas_min, {0, -50}, 1.0f, hover);
    EXPECT_EQ(s.pan, (Point{kept.pan.x, kept.pan.y - 50}));
}

TEST(CanvasGeometry, GridLinesPassThroughTheOriginAndVanishBelowEightPoints) {
    EXPECT_TRUE(grid_lines(0, 1000, 40, 20 * 0.35f).empty());
    const auto at_04 = grid_lines(0, 100, 40, 20 * 0.4f);
    ASSERT_FALSE(at_04.empty());
    EXPECT_FLOAT_EQ(at_04.front(), 0);

    // Pan -30 with spacing 20: the origin lies at -30, so lines at 10, 30, 50 ...
    const auto lines = grid_lines(100, 160, -30, 20);
    EXPECT_EQ(lines, (std::vector<float>{110, 130, 150}));
}

TEST(CanvasGeometry, ResizingKeepsTheMinimumSizeAndTheOppositeCorner) {
    const Rect node = Rect::from_min_size({40, 40}, 140, 60);
    // Bottom-right dragged far up and left: 40 x 30 at the same top-left corner.
    EXPECT_EQ(resized_rect(node, 3, {-200, -200}, true, std::nullopt), Rect::from_min_size({40, 40}, 40, 30));
    // Top-left dragged far down and right: 40 x 30 ending at the same bottom-right corner.
    EXPECT_EQ(resized_rect(node, 0, {200, 200}, true, std::nullopt), (Rect{{140, 70}, {180, 100}}));
    // Top-right and bottom-left move their own two edges.
    EXPECT_EQ(resized_rect(node, 1, {33, -12}, true, std::nullopt), (Rect{{40, 20}, {220, 100}}));
    EXPECT_EQ(resized_rect(node, 2, {-33, 12}, false, std::nullopt), (Rect{{7, 40}, {180, 112}}));

    // With the opposite corner off the grid the moved corner still lands on it.
    const Rect odd{{13, 17}, {153, 77}};
    const Rect r = resized_rect(odd, 3, {10, 10}, true, std::nullopt);
    EXPECT_EQ(r.min, odd.min);
    EXPECT_EQ(r.max, (Point{160, 80}));

    // Children's room wins over the minimum size.
    const Rect children{{50, 50}, {150, 95}};
    EXPECT_EQ(resized_rect(node, 3, {-200, -200}, true, children), (Rect{{40, 40}, {150, 95}}));
}
