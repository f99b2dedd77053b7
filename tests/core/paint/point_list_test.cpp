#include "core/paint/point_list.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/paint/recording_painter.hpp"
#include "paint_fixture.hpp"

namespace morvandel {
namespace {

std::vector<Point> points_of(std::size_t n, float from) {
    std::vector<Point> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back({from + static_cast<float>(i), -static_cast<float>(i)});
    return out;
}

// Each size on either side of the points kept in the list itself: a list made, grown, copied,
// moved and assigned over another keeps exactly its points, and one moved from is empty.
TEST(PointList, KeepsItsPointsWhereverTheyLie) {
    const std::size_t inline_count = PointList::kInline;
    for (std::size_t n :
         {std::size_t{0}, std::size_t{1}, inline_count, inline_count + 1, 3 * inline_count + 2}) {
        SCOPED_TRACE(n);
        const std::vector<Point> want = points_of(n, 1);

        const PointList made(want);
        EXPECT_EQ(made, want);
        PointList grown;
        for (Point p : want) grown.push_back(p);
        EXPECT_EQ(grown, want);

        PointList copy(made);
        EXPECT_EQ(copy, want);
        PointList moved(std::move(copy));
        EXPECT_EQ(moved, want);
        EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move)

        // Over lists that hold their points in themselves and on the heap.
        for (std::size_t before : {std::size_t{2}, 2 * inline_count}) {
            PointList over(points_of(before, 100));
            over = made;
            EXPECT_EQ(over, want);
            PointList move_over(points_of(before, 100));
            PointList from(made);
            move_over = std::move(from);
            EXPECT_EQ(move_over, want);
            move_over = std::move(move_over);
            EXPECT_EQ(move_over, want);
        }
    }
}

// A recording of many lines of every length, whose list of shapes grows and moves them as it
// does, hands every line back as it was given.
TEST(PointList, RecordedLinesSurviveTheRecordingGrowing) {
    RecordingPainter rec(testing::test_metrics());
    std::vector<std::vector<Point>> given;
    for (std::size_t i = 0; i < 300; ++i) {
        given.push_back(points_of(i % 25, static_cast<float>(i)));
        rec.path(Painter::unbounded(), given.back(), false, Color::transparent(), Stroke{});
    }
    const std::vector<PaintedShape> shapes = rec.take_shapes();
    ASSERT_EQ(shapes.size(), given.size());
    for (std::size_t i = 0; i < given.size(); ++i)
        EXPECT_EQ(std::get<PathShape>(shapes[i].shape).points, given[i]);
}

}  // namespace
}  // namespace morvandel
