/*
 * Checks the drawing of BPMN flow lines, task markers and palette icons without a screen. A
 * recording painter collects the shapes that the paint functions emit, and the tests pick them out
 * by type to look at points, fills and order. The flow helper paints one route with a recorder of
 * its own; the head and finiteness helpers then read its result. Several checks rely on the order
 * of painting, such as a line coming before its arrowhead.
 */
#include "core/notations/bpmn/bpmn_lines.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/paint/paint_fixture.hpp"
#include "core/paint/relationship_lines.hpp"

namespace morvandel {
namespace {

using testing::shapes_of;

// The two colours differ so that a head filled with the line colour can be told from one filled
// with the background.
constexpr Color kLine = Color::rgb(0x202020);
constexpr Color kBack = Color::rgb(0xfafafa);

std::vector<PaintedShape> flow(RelationshipType kind, std::vector<Point> pts, float zoom = 1) {
    RecordingPainter rec(testing::test_metrics());
    paint_bpmn_flow(rec.painter(), kind, pts, false, zoom, kLine, kBack);
    return rec.take_shapes();
}

// A direction taken from a segment of length zero could turn into NaN and spread to the marks.
// Paths, line segments and circles are checked; other shapes are not.
bool all_finite(const std::vector<PaintedShape>& shapes) {
    for (const auto& p : shapes_of<PathShape>(shapes))
        for (Point q : p.points)
            if (!is_finite(q)) return false;
    for (const auto& l : shapes_of<LineSegmentShape>(shapes))
        if (!is_finite(l.a) || !is_finite(l.b)) return false;
    for (const auto& c : shapes_of<CircleShape>(shapes))
        if (!is_finite(c.center)) return false;
    return true;
}

// The two strokes of an open head share their tip: the tips of all heads drawn.
std::vector<Point> head_tips(const std::vector<PaintedShape>& shapes) {
    std::vector<Point> tips;
    const auto lines = shapes_of<LineSegmentShape>(shapes);
    // Segments are read in pairs, each starting at the tip. Writing the bound as i + 1 keeps an
    // empty list from wrapping around, as size() - 1 would.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i].a == lines[i + 1].a) tips.push_back(lines[i].a);
    return tips;
}

TEST(BpmnFlowLines, DataAssociationHeadsFollowTheAccessKind) {
    const std::vector<Point> route{{0, 0}, {100, 0}};
    struct Case {
        AccessKind access;
        std::vector<Point> tips;
    };
    // The route runs from the activity at x 0 to the data at x 100, so Write has its head at 100
    // and Read at 0. For ReadWrite the order counts too: the head at the end is painted first.
    for (const Case& c : {Case{AccessKind::Access, {}}, Case{AccessKind::Write, {{100, 0}}},
                          Case{AccessKind::Read, {{0, 0}}}, Case{AccessKind::ReadWrite, {{100, 0}, {0, 0}}}}) {
        EXPECT_EQ(head_tips(flow(RelationshipType::make_access(c.access), route)), c.tips)
            << variant_name(c.access);
    }
}

TEST(BpmnFlowLines, SequenceFlowEndsInAFilledTriangleOfTheClampedSize) {
    // The size follows the zoom from 10 at zoom 1, within limits: zoom 4 would give 40 but stops
    // at 20, and zoom 0.2 would give 2 but stays at 5.
    for (const auto& [zoom, size] : {std::pair{1.f, 10.f}, {4.f, 20.f}, {0.2f, 5.f}}) {
        const auto shapes = flow(RelationshipType(RelationshipKind::Triggering), {{0, 0}, {100, 0}}, zoom);
        const auto paths = shapes_of<PathShape>(shapes);
        // The line is the first path and the head the second, which the indexing below depends on.
        ASSERT_EQ(paths.size(), 2u);
        const PathShape& head = paths[1];
        ASSERT_TRUE(head.closed);
        EXPECT_EQ(head.fill, kLine);
        EXPECT_EQ(head.points[0], (Point{100, 0}));
        EXPECT_FLOAT_EQ(head.points[1].x, 100 - size);
        // Half the base is 0.4 of the length, so 4 at size 10. The sign is dropped because either
        // corner may come first.
        EXPECT_FLOAT_EQ(std::fabs(head.points[1].y), 0.4f * size);
    }
}

TEST(BpmnFlowLines, ZeroLengthSegmentsDrawNothingOrKeepFiniteMarks) {
    // A route of only half a unit counts as having no length as well, so nothing is drawn.
    EXPECT_TRUE(flow(RelationshipType(RelationshipKind::Triggering), {{5, 5}, {5.5f, 5}}).empty());
    EXPECT_TRUE(flow(RelationshipType(RelationshipKind::Flow), {{5, 5}, {5, 5}}).empty());
    // A zero-length last (or first) segment takes the start direction for its marks.
    for (RelationshipType kind :
         {RelationshipType(RelationshipKind::Triggering), RelationshipType(RelationshipKind::Flow),
          RelationshipType::make_access(AccessKind::ReadWrite), RelationshipType::make_association(true)}) {
        const auto last = flow(kind, {{0, 0}, {100, 0}, {100, 0}});
        const auto first = flow(kind, {{0, 0}, {0, 0}, {0, 100}});
        EXPECT_FALSE(last.empty());
        EXPECT_TRUE(all_finite(last)) << variant_name(kind.kind);
        EXPECT_TRUE(all_finite(first)) << variant_name(kind.kind);
    }
    const auto shapes = flow(RelationshipType(RelationshipKind::Triggering), {{0, 0}, {100, 0}, {100, 0}});
    // The base lies at 100 - 10, so the head still points along the first segment although the
    // last one has no direction.
    EXPECT_FLOAT_EQ(shapes_of<PathShape>(shapes)[1].points[1].x, 90);
}

TEST(BpmnFlowLines, OtherKindsLookAsInArchiMateViews) {
    const std::vector<Point> route{{0, 0}, {60, 40}, {120, 40}};
    RecordingPainter archimate(testing::test_metrics());
    paint_relationship_line(archimate.painter(), RelationshipType(RelationshipKind::Composition), route, false, 1,
                            kLine, kBack);
    const auto bpmn = flow(RelationshipType(RelationshipKind::Composition), route);
    // Stops on a different count, because the loop below indexes both lists.
    ASSERT_EQ(bpmn.size(), archimate.shapes().size());
    // Only the type of each shape is compared, not its points or colours.
    for (std::size_t i = 0; i < bpmn.size(); ++i) EXPECT_EQ(bpmn[i].shape.index(), archimate.shapes()[i].shape.index());
}

TEST(TaskMarkers, StayInTheirBoxAndVanishWithoutStroke) {
    const Rect box{{10, 10}, {24, 24}};
    for (auto paint : {&paint_user_task_marker, &paint_manual_task_marker, &paint_service_task_marker}) {
        RecordingPainter rec(testing::test_metrics());
        // The same recorder is used for both strokes, so the zero width has to leave it empty for
        // the second check to mean anything.
        paint(rec.painter(), box, Stroke{0, kLine});
        EXPECT_TRUE(rec.shapes().empty());
        paint(rec.painter(), box, Stroke{1, kLine});
        EXPECT_FALSE(rec.shapes().empty());
        // A hundredth of slack for rounding in points that lie on the edge.
        const Rect room = box.widened(0.01f);
        for (const auto& p : shapes_of<PathShape>(rec.shapes()))
            for (Point q : p.points) EXPECT_TRUE(room.contains(q));
        for (const auto& l : shapes_of<LineSegmentShape>(rec.shapes())) {
            EXPECT_TRUE(room.contains(l.a));
            EXPECT_TRUE(room.contains(l.b));
        }
    }
    // Thirteen points run from the left end (50 - 20 = 30) over the top to the right end (70). The
    // middle one, index 6, is the top at 100 - 10 = 90, as y grows downwards.
    const auto shoulders = push_upper_half_ellipse_points(50, 100, 20, 10);
    ASSERT_EQ(shoulders.size(), 13u);
    EXPECT_NEAR(shoulders.front().x, 30, 1e-4);
    EXPECT_NEAR(shoulders[6].y, 90, 1e-4);
    EXPECT_NEAR(shoulders.back().x, 70, 1e-4);
}

TEST(PaletteIcons, EveryKindDrawsInsideItsSquare) {
    const Rect r{{100, 100}, {126, 126}};
    // Goes through all values of the enum, so a newly added kind has to draw something too.
    for (BpmnKind kind : all_values<BpmnKind>()) {
        RecordingPainter rec(testing::test_metrics());
        paint_bpmn_shape(rec.painter(), kind, r, kLine);
        EXPECT_FALSE(rec.shapes().empty()) << variant_name(kind);
        // Shapes may reach 1.5 outside the square of 26, so from 98.5 to 127.5. Only path points
        // and rectangle corners are held to this.
        const Rect room = r.widened(1.5f);
        for (const auto& p : shapes_of<PathShape>(rec.shapes()))
            for (Point q : p.points) EXPECT_TRUE(room.contains(q)) << variant_name(kind);
        for (const auto& rs : shapes_of<RectShape>(rec.shapes())) {
            EXPECT_TRUE(room.contains(rs.rect.min)) << variant_name(kind);
            EXPECT_TRUE(room.contains(rs.rect.max)) << variant_name(kind);
        }
    }
}

}  // namespace
}  // namespace morvandel
