/*
 * Records relationship lines and checks their dashes, end marks, mark sizes and directions. line()
 * is the shared way in and picks the ordinary or the organigram painter; classify() then reduces
 * the shapes to a short string of marks, which works because the line is painted before its marks.
 * Other tests read the points of a mark directly, where point 0 is the tip. Mark sizes are given
 * in s, which is 10 at zoom 1.
 */
#include "core/paint/relationship_lines.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/notations/organigram/org_painter.hpp"
#include "paint_fixture.hpp"

namespace morvandel {
namespace {

using testing::as;
using testing::shapes_of;

// The line and background colours must differ, because classify() tells a filled diamond from a
// hollow one by comparing its fill with kLine.
constexpr Color kLine = Color::rgb(0x202020);
constexpr Color kBack = Color::rgb(0xfafafa);

// The defaults give an unselected ordinary line at zoom 1, so a test names just what it varies.
std::vector<PaintedShape> line(RelationshipType kind, std::vector<Point> pts, bool selected = false,
                               float zoom = 1, bool organigram = false) {
    RecordingPainter rec(testing::test_metrics());
    if (organigram)
        paint_organigram_line(rec.painter(), kind, pts, selected, zoom, kLine, kBack);
    else
        paint_relationship_line(rec.painter(), kind, pts, selected, zoom, kLine, kBack);
    return rec.take_shapes();
}

// What is drawn at an end: 'D' filled diamond, 'd' hollow diamond, 'o' dot, 'A' filled
// arrowhead, 'T' hollow triangle, 'V' open arrowhead (two strokes). Marks are listed in
// paint order after the line.
struct Marks {
    std::string marks;
    std::size_t line_shapes = 0;  // shapes of the line itself (one per dash when dashed)
};

// The leading open paths count as the line, and the first closed path, circle or segment ends it.
// Open arrowheads are recorded as line segments, not paths, so they cannot be counted as dashes.
Marks classify(const std::vector<PaintedShape>& shapes) {
    Marks m;
    std::size_t i = 0;
    // The line: paths that are open.
    while (i < shapes.size() && std::holds_alternative<PathShape>(shapes[i].shape) &&
           !std::get<PathShape>(shapes[i].shape).closed) {
        ++m.line_shapes;
        ++i;
    }
    for (; i < shapes.size(); ++i) {
        const auto& s = shapes[i].shape;
        // Closed marks are told apart by point count: four is a diamond, three an arrowhead or a
        // triangle, depending on whether it has a visible stroke. Another count becomes '?', so an
        // unexpected shape spoils the string instead of vanishing.
        if (const auto* p = std::get_if<PathShape>(&s)) {
            if (p->points.size() == 4)
                m.marks += p->fill == kLine ? 'D' : 'd';
            else if (p->points.size() == 3 && !p->stroke.visible())
                m.marks += 'A';
            else if (p->points.size() == 3)
                m.marks += 'T';
            else
                m.marks += '?';
        } else if (std::holds_alternative<CircleShape>(s)) {
            m.marks += 'o';
        } else if (std::holds_alternative<LineSegmentShape>(s)) {
            m.marks += 'V';
            // Without this step one open head would be listed as "VV", the same as the two heads
            // of a read-write access.
            ++i;  // the second stroke of the head
        }
    }
    return m;
}

TEST(RelationshipLine, StyleAndEndMarksOfEveryKind) {
    using K = RelationshipKind;
    struct Case {
        RelationshipType kind;
        const char* marks;
        bool dashed;
    };
    // A mark at the source comes before one at the target, as in "oA". Read and Write share "V"
    // because the string does not say at which end a mark sits; the test of a selected read access
    // checks that end.
    const Case cases[] = {
        {K::Composition, "D", false},
        {K::Aggregation, "d", false},
        {K::Assignment, "oA", false},
        {K::Realization, "T", true},
        {K::Serving, "V", false},
        {RelationshipType::make_access(AccessKind::Access), "", true},
        {RelationshipType::make_access(AccessKind::Read), "V", true},
        {RelationshipType::make_access(AccessKind::Write), "V", true},
        {RelationshipType::make_access(AccessKind::ReadWrite), "VV", true},
        {K::Influence, "V", true},
        {K::Triggering, "A", false},
        {K::Flow, "A", true},
        {K::Specialization, "T", false},
        {RelationshipType::make_association(false), "", false},
        {RelationshipType::make_association(true), "V", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(display_name(c.kind)) + " " + c.marks);
        const Marks m = classify(line(c.kind, {{0, 0}, {100, 0}}));
        EXPECT_EQ(m.marks, c.marks);
        // This holds both ways: a dashed kind must give several paths, and a solid one must not.
        EXPECT_EQ(m.line_shapes > 1, c.dashed);
        // Zero shapes would satisfy the check above for a solid kind, so a missing line is caught
        // here.
        EXPECT_GE(m.line_shapes, 1u);
    }
}

TEST(RelationshipLine, DashAndDotPatternsStayInScreenUnitsAtEveryZoom) {
    for (float zoom : {0.2f, 1.f, 4.f}) {
        SCOPED_TRACE(zoom);
        const auto realization =
            shapes_of<PathShape>(line(RelationshipKind::Realization, {{0, 0}, {100, 0}}, false, zoom));
        // Realization draws 6 and skips 4, so its second dash starts at 10, whatever the zoom.
        EXPECT_FLOAT_EQ(realization[0].points.back().x, 6);
        EXPECT_FLOAT_EQ(realization[1].points.front().x, 10);
        const auto access = shapes_of<PathShape>(
            line(RelationshipType::make_access(AccessKind::Access), {{0, 0}, {100, 0}}, false, zoom));
        // Access draws 2 and skips 3. That period of 5 fits 20 times into the length of 100, and
        // the second dot runs from 5 to 7.
        EXPECT_EQ(access.size(), 20u);
        EXPECT_FLOAT_EQ(access[1].points.front().x, 5);
        EXPECT_FLOAT_EQ(access[1].points.back().x, 7);
        EXPECT_FLOAT_EQ(access[0].stroke.width, 1.3f);
    }
}

TEST(RelationshipLine, MarkSizeFollowsTheZoomBetweenHalfAndDouble) {
    struct Case {
        float zoom;
        float s;
    };
    // s is 10 × zoom held between 5 and 20: zoom 0.2 would give 2 and is raised to 5, while zoom 4
    // would give 40 and is cut to 20.
    for (const Case c : {Case{0.2f, 5}, Case{0.5f, 5}, Case{1, 10}, Case{1.5f, 15}, Case{4, 20}}) {
        SCOPED_TRACE(c.zoom);
        const auto shapes = line(RelationshipKind::Triggering, {{0, 0}, {100, 0}}, true, c.zoom);
        ASSERT_EQ(shapes.size(), 2u);
        EXPECT_FLOAT_EQ(as<PathShape>(shapes[0]).stroke.width, 2.5f);
        const auto& head = as<PathShape>(shapes[1]);
        EXPECT_EQ(head.points[0], (Point{100, 0}));
        // The base lies s behind the tip and reaches 0.4·s to each side: at zoom 1.5 that is x 85
        // and 6 from the line. The absolute value leaves open which side comes first.
        EXPECT_FLOAT_EQ(head.points[1].x, 100 - c.s);
        EXPECT_FLOAT_EQ(std::fabs(head.points[1].y), 0.4f * c.s);
    }
}

TEST(RelationshipLine, HollowMarksAreFilledWithTheBackgroundAndDrawnAfterTheLine) {
    const auto aggregation = line(RelationshipKind::Aggregation, {{0, 0}, {100, 0}});
    // The solid line is shape 0 and the diamond shape 1. Painted in the other order, the line
    // would run visibly across the hollow mark.
    ASSERT_EQ(aggregation.size(), 2u);
    const auto& diamond = as<PathShape>(aggregation[1]);
    EXPECT_TRUE(diamond.closed);
    EXPECT_EQ(diamond.fill, kBack);
    EXPECT_EQ(diamond.stroke, (Stroke{1.3f, kLine}));
    // tip at the source, then along the line: 0.75·s out with 0.45·s to the side, 1.5·s long
    EXPECT_EQ(diamond.points[0], (Point{0, 0}));
    EXPECT_FLOAT_EQ(diamond.points[1].x, 7.5f);
    EXPECT_FLOAT_EQ(std::fabs(diamond.points[1].y), 4.5f);
    EXPECT_FLOAT_EQ(diamond.points[2].x, 15);

    // This line runs down, so the length of the mark now shows in y and its half width in x: 100 -
    // 12 = 88 and 0.55 × 10 = 5.5.
    const auto specialization = line(RelationshipKind::Specialization, {{0, 0}, {0, 100}});
    const auto& triangle = as<PathShape>(specialization[1]);
    EXPECT_EQ(triangle.fill, kBack);
    EXPECT_EQ(triangle.points[0], (Point{0, 100}));
    EXPECT_FLOAT_EQ(triangle.points[1].y, 88);  // base 1.2·s behind the tip
    EXPECT_FLOAT_EQ(std::fabs(triangle.points[1].x), 5.5f);
}

TEST(RelationshipLine, ASelectedReadAccessIsDottedAtWidth2_5WithOneHeadPointingAtTheSource) {
    const auto shapes = line(RelationshipType::make_access(AccessKind::Read), {{0, 0}, {100, 0}}, true);
    const auto heads = shapes_of<LineSegmentShape>(shapes);
    ASSERT_EQ(heads.size(), 2u);
    for (const auto& h : heads) {
        // Both strokes start at the tip on the source and open towards positive x, into the line,
        // so the head points back at the source.
        EXPECT_EQ(h.a, (Point{0, 0}));
        EXPECT_FLOAT_EQ(h.b.x, 7);  // 0.7·s into the line
        EXPECT_FLOAT_EQ(std::fabs(h.b.y), 0.45f * 7);
        EXPECT_FLOAT_EQ(h.stroke.width, 2.5f);
    }
    EXPECT_FLOAT_EQ(shapes_of<PathShape>(shapes)[0].stroke.width, 2.5f);
}

TEST(RelationshipLine, ShortTwoPointRoutesDrawNothing) {
    // A length of 0.5 draws nothing and a length of 1 does, so the limit lies between them, with 1
    // itself still drawn. Routes of three points are not dropped for being short, as the next test
    // shows.
    EXPECT_TRUE(line(RelationshipKind::Composition, {{0, 0}, {0.5f, 0}}).empty());
    EXPECT_TRUE(line(RelationshipKind::Composition, {{3, 3}}).empty());
    EXPECT_FALSE(line(RelationshipKind::Composition, {{0, 0}, {1, 0}}).empty());
}

TEST(RelationshipLine, CoincidingOrZeroLengthEndSegmentsPointTheMarksAlongPlusX) {
    // All three points in one place: the line and both marks are drawn, directions (1, 0).
    const auto all_same = line(RelationshipKind::Assignment, {{5, 5}, {5, 5}, {5, 5}});
    ASSERT_EQ(all_same.size(), 3u);
    const auto& head = as<PathShape>(all_same[2]);
    // With direction (1, 0) and the tip at (5, 5), the base corner is 10 back and 4 aside: (-5,
    // 9).
    EXPECT_FLOAT_EQ(head.points[1].x, -5);
    EXPECT_FLOAT_EQ(head.points[1].y, 5 + 4);

    // A route whose last segment has no length (a bendpoint on the target's border point):
    // the head must not get a direction that is not a number.
    const auto zero_last = line(RelationshipKind::Triggering, {{0, 0}, {0, 50}, {0, 50}});
    const auto& tip = as<PathShape>(zero_last.back());
    for (Point p : tip.points) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    // The head does not fall back on the previous segment, which runs down. It uses (1, 0), so its
    // base is at 0 - 10.
    EXPECT_FLOAT_EQ(tip.points[1].x, -10);

    const auto zero_first = line(RelationshipKind::Composition, {{0, 0}, {0, 0}, {0, 50}});
    const auto& diamond = as<PathShape>(zero_first.back());
    // The far corner lies 1.5·s = 15 along plus x although the route itself goes down.
    EXPECT_EQ(diamond.points[2], (Point{15, 0}));
}

TEST(RelationshipLine, ATransparentColourGivesTheSolidLineWidthZero) {
    RecordingPainter rec(testing::test_metrics());
    // Calls the painter directly because line() passes kLine as the colour. The path is still
    // recorded, with width 0.
    paint_relationship_line(rec.painter(), RelationshipKind::Serving, std::vector<Point>{{0, 0}, {50, 0}},
                            false, 1, Color::transparent(), kBack);
    EXPECT_FLOAT_EQ(as<PathShape>(rec.shapes()[0]).stroke.width, 0);
}

TEST(OrganigramLine, DepartmentLinesArePlainWhileOtherKindsKeepTheirMarks) {
    for (RelationshipKind k : {RelationshipKind::Composition, RelationshipKind::Assignment}) {
        for (bool selected : {false, true}) {
            const auto shapes = line(k, {{0, 0}, {0, 20}, {40, 20}}, selected, 1, true);
            // One shape means no marks, although an ordinary composition would add a diamond and
            // an ordinary assignment a dot and an arrowhead.
            ASSERT_EQ(shapes.size(), 1u);
            EXPECT_EQ(as<PathShape>(shapes[0]).points.size(), 3u);
            EXPECT_FLOAT_EQ(as<PathShape>(shapes[0]).stroke.width, selected ? 2.5f : 1.4f);
        }
    }
    EXPECT_EQ(classify(line(RelationshipKind::Serving, {{0, 0}, {100, 0}}, false, 1, true)).marks, "V");
}

}  // namespace
}  // namespace morvandel
