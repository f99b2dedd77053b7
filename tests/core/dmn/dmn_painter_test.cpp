// DMN shapes, requirement lines and palette icons, through the recording painter.
#include "core/notations/dmn/dmn_painter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/paint/paint_fixture.hpp"

namespace morvandel {
namespace {

using testing::as;
using testing::rect_xywh;
using testing::shapes_of;
using testing::texts_of;

// This stroke colour is expected from the painter itself. The other three are passed in as
// arguments, and all four differ, so a check can tell which source a colour came from.
constexpr Color kDark = Color::rgb(0x1e1e1e);
constexpr Color kGroupText = Color::rgb(0x445566);
constexpr Color kLine = Color::rgb(0x202020);
constexpr Color kBack = Color::rgb(0xfafafa);

// Paints one node and returns the recorded shapes in drawing order, which is why the checks can
// use positions. An empty name adds no text shape, which keeps the counts in the stroke and icon
// tests down to the figure alone.
std::vector<PaintedShape> node(DmnKind kind, Rect r, std::string name = "Naam", float scale = 1,
                               bool selected = false, bool table = false) {
    RecordingPainter rec(testing::test_metrics());
    TextLayout scratch;
    paint_dmn_node(rec.painter(), kind, name, r, selected, scale, table, kGroupText, scratch);
    return rec.take_shapes();
}

std::vector<PaintedShape> requirement(RelationshipKind kind, std::vector<Point> pts, float scale = 1) {
    RecordingPainter rec(testing::test_metrics());
    // An access relationship needs its access kind and so has its own maker; the other kinds are
    // built from the kind alone.
    const RelationshipType type = kind == RelationshipKind::Access ? RelationshipType::make_access(AccessKind::Write)
                                                                   : RelationshipType(kind);
    paint_drd_requirement(rec.painter(), type, pts, false, scale, kLine, kBack);
    return rec.take_shapes();
}

// Every point any recorded shape holds.
std::vector<Point> all_points(const std::vector<PaintedShape>& shapes) {
    std::vector<Point> out;
    for (const auto& s : shapes) {
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // Each branch is compiled only for the shape that has those fields; with a plain
                // if the lambda would not compile for the others. A circle counts by its centre
                // and a text by its anchor.
                if constexpr (std::is_same_v<T, PathShape>) out.insert(out.end(), x.points.begin(), x.points.end());
                if constexpr (std::is_same_v<T, LineSegmentShape>) {
                    out.push_back(x.a);
                    out.push_back(x.b);
                }
                if constexpr (std::is_same_v<T, CircleShape>) out.push_back(x.center);
                if constexpr (std::is_same_v<T, RectShape>) {
                    out.push_back(x.rect.min);
                    out.push_back(x.rect.max);
                }
                if constexpr (std::is_same_v<T, TextShape>) out.push_back(x.anchor);
            },
            s.shape);
    }
    return out;
}

// Allows a thousandth of a unit per axis, for points that come out of float arithmetic and need
// not be exact.
bool near(Point a, Point b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; }

TEST(DmnNode, EachKindDrawsItsShapeAndPlacesItsName) {
    struct Case {
        DmnKind kind;
        Rect r;
        std::function<void(const std::vector<PaintedShape>&)> check;
    };
    const Case cases[] = {
        {DmnKind::Decision, rect_xywh(0, 0, 140, 60),
         [](const auto& s) {
             // The body is drawn first and the name last, so these checks read s.at(0) for the
             // figure and s.back() for the text.
             const auto& box = as<RectShape>(s.at(0));
             EXPECT_EQ(box.rect, rect_xywh(0, 0, 140, 60));
             EXPECT_EQ(box.radii, CornerRadii::square());
             EXPECT_EQ(box.fill, colors::kWhite);
             const auto& text = as<TextShape>(s.back());
             // A text is recorded by its top-left corner; adding half the layout size gives its
             // centre, which must be the box's centre (70, 30) whatever the font metrics are.
             EXPECT_NEAR(text.anchor.x + text.layout.size.x / 2, 70, 1e-3);
             EXPECT_NEAR(text.anchor.y + text.layout.size.y / 2, 30, 1e-3);
             EXPECT_EQ(text.color, colors::kBlack);
         }},
        {DmnKind::InputData, rect_xywh(0, 0, 130, 46),
         [](const auto& s) { EXPECT_EQ(as<RectShape>(s.at(0)).radii, CornerRadii::all(23)); }},
        {DmnKind::InputData, rect_xywh(0, 0, 900, 600),
         [](const auto& s) { EXPECT_EQ(as<RectShape>(s.at(0)).radii, CornerRadii::all(255)); }},
        {DmnKind::KnowledgeModel, rect_xywh(0, 0, 140, 60),
         [](const auto& s) {
             // Two opposite corners, top left and bottom right, are cut off by 12, which turns the
             // rectangle into six points.
             const auto& hex = as<PathShape>(s.at(0));
             EXPECT_TRUE(hex.closed);
             const std::vector<Point> want{{12, 0}, {140, 0}, {140, 48}, {128, 60}, {0, 60}, {0, 12}};
             EXPECT_EQ(hex.points, want);
         }},
        {DmnKind::KnowledgeSource, rect_xywh(0, 0, 130, 100),
         [](const auto& s) {
             // Fill down to bottom − 2a (a = 8), one quad per wave segment, then the outline.
             EXPECT_EQ(as<RectShape>(s.at(0)).rect, rect_xywh(0, 0, 130, 84));
             const auto paths = shapes_of<PathShape>(s);
             // That makes 24 quads for the wave plus the outline, which is drawn last so that the
             // fills do not cover it.
             ASSERT_EQ(paths.size(), 25u);
             const PathShape& outline = paths.back();
             EXPECT_FALSE(outline.closed);
             // Two points for the top edge, 25 along the wave and one back at the start make 28.
             // The path returns to (0, 0) by itself, so it is not marked closed.
             ASSERT_EQ(outline.points.size(), 28u);
             // The wave swings 8 either way around y = 92 and runs from right to left in 24 steps.
             // Six steps cover a quarter of the width, so index 2 + 6 lies at x = 130 - 32.5 =
             // 97.5.
             EXPECT_TRUE(near(outline.points[2], {130, 92}));       // the wave starts at the right
             EXPECT_TRUE(near(outline.points[2 + 18], {32.5f, 100}));  // bottom a quarter from the left
             EXPECT_TRUE(near(outline.points[2 + 6], {97.5f, 84}));    // bottom − 2a at three quarters
             EXPECT_EQ(outline.points.back(), (Point{0, 0}));
             // The name's centre is raised by 6 % of the height.
             const auto& text = as<TextShape>(s.back());
             EXPECT_NEAR(text.anchor.y + text.layout.size.y / 2, 44, 1e-3);
         }},
        {DmnKind::DecisionService, rect_xywh(0, 0, 260, 200),
         [](const auto& s) {
             EXPECT_EQ(as<RectShape>(s.at(0)).radii, CornerRadii::all(14));
             // The dividing line spans the full width at y = 90 of 200. The name stands 6 below
             // the top edge instead of in the centre.
             const auto& bar = as<LineSegmentShape>(s.at(1));
             EXPECT_EQ(bar.a, (Point{0, 90}));
             EXPECT_EQ(bar.b, (Point{260, 90}));
             EXPECT_NEAR(as<TextShape>(s.back()).anchor.y, 6, 1e-4);
         }},
        {DmnKind::Group, rect_xywh(0, 0, 240, 160),
         [](const auto& s) {
             // Each dash is a path of its own, so a count well above one shows that the border is
             // dashed without fixing the dash length.
             EXPECT_GT(shapes_of<PathShape>(s).size(), 10u);  // dashed
             for (const auto& p : shapes_of<PathShape>(s)) EXPECT_TRUE(p.fill.is_transparent());
             const auto& text = as<TextShape>(s.back());
             EXPECT_EQ(text.anchor, (Point{8, 6}));
             EXPECT_EQ(text.color, kGroupText);
         }},
        {DmnKind::Annotation, rect_xywh(0, 0, 140, 50),
         [](const auto& s) {
             ASSERT_EQ(s.size(), 1u);  // no name
             // The bracket is open on the right: its arms reach 42 of the width of 140, and the
             // vertical stroke is at the left edge.
             const std::vector<Point> want{{42, 0}, {0, 0}, {0, 50}, {42, 50}};
             EXPECT_EQ(as<PathShape>(s[0]).points, want);
         }},
    };
    for (const Case& c : cases) {
        // The height is part of the label because InputData occurs twice: at height 46 its radius
        // is half of that, 23, while at 600 it stops at 255 instead of 300.
        SCOPED_TRACE(std::string(variant_name(c.kind)) + " " + std::to_string(c.r.height()));
        c.check(node(c.kind, c.r));
    }
}

TEST(DmnNode, TheStrokeFollowsTheClampedZoomAndTheSelection) {
    struct Case {
        float scale;
        bool selected;
        Stroke stroke;
    };
    // The base width 1.2 is multiplied by the zoom, held between 0.5 and 2: zoom 0.2 gives 0.6 and
    // zoom 4 gives 2.4. A selected node ignores the zoom and has a fixed 2.5 in the selection
    // colour.
    const Case cases[] = {
        {1, false, {1.2f, kDark}},
        {0.2f, false, {0.6f, kDark}},
        {4, false, {2.4f, kDark}},
        {4, true, {2.5f, colors::kSelection}},
        {0.2f, true, {2.5f, colors::kSelection}},
    };
    for (const Case& c : cases) {
        const auto s = node(DmnKind::Decision, rect_xywh(0, 0, 140, 60), "", c.scale, c.selected);
        // With an empty name the box is the only shape, so the stroke read below is surely that of
        // the node.
        ASSERT_EQ(s.size(), 1u);
        const Stroke got = as<RectShape>(s[0]).stroke;
        EXPECT_FLOAT_EQ(got.width, c.stroke.width) << c.scale;
        EXPECT_EQ(got.color, c.stroke.color);
    }
}

TEST(DmnNode, OnlyADecisionWithATableShowsTheTableIcon) {
    const auto with = node(DmnKind::Decision, rect_xywh(10, 20, 140, 60), "", 1, false, true);
    // The four shapes are the box, the icon's frame, one horizontal line and one vertical line, in
    // that order.
    ASSERT_EQ(with.size(), 4u);
    // w = min(0.3 × 60, 14) = 14, h = 11.2, at (15, 25).
    const auto& icon = as<RectShape>(with[1]);
    EXPECT_EQ(icon.rect.min, (Point{15, 25}));
    EXPECT_NEAR(icon.rect.max.x, 29, 1e-4);
    EXPECT_NEAR(icon.rect.max.y, 36.2, 1e-4);
    EXPECT_TRUE(icon.fill.is_transparent());
    // The horizontal line lies at 35 % of the icon's height, 25 + 3.92 = 28.92, and the vertical
    // one at 40 % of its width, 15 + 5.6 = 20.6.
    EXPECT_NEAR(as<LineSegmentShape>(with[2]).a.y, 25 + 0.35f * 11.2f, 1e-4);
    EXPECT_NEAR(as<LineSegmentShape>(with[3]).a.x, 15 + 0.4f * 14, 1e-4);

    for (DmnKind other : {DmnKind::InputData, DmnKind::KnowledgeModel, DmnKind::DecisionService}) {
        const auto shapes = node(other, rect_xywh(10, 20, 140, 60), "", 1, false, true);
        // The same node without a table gives the number to compare with, so the test does not
        // depend on how many shapes each kind needs.
        const auto without = node(other, rect_xywh(10, 20, 140, 60), "", 1, false, false);
        EXPECT_EQ(shapes.size(), without.size()) << variant_name(other);
    }
}

TEST(DrdRequirement, EachRequirementHasItsLineAndMarker) {
    // A route along the x axis from (0, 0) to (100, 0), marker size 10 at zoom 1.
    struct Case {
        RelationshipKind kind;
        bool dashed;
        std::function<void(const std::vector<PaintedShape>&)> marker;
    };
    const Case cases[] = {
        {RelationshipKind::Access, false,
         [](const auto& s) {
             // For Access the arrowhead is at the start of the route, because the relationship
             // runs from the decision to the data it reads while the arrow points at the decision.
             // Flow has its head at the end, (100, 0).
             const auto& head = as<PathShape>(s.back());
             EXPECT_TRUE(head.closed);
             const std::vector<Point> want{{0, 0}, {10, -4}, {10, 4}};  // tip at the first point
             EXPECT_EQ(head.points, want);
             EXPECT_EQ(head.fill, kLine);
         }},
        {RelationshipKind::Flow, false,
         [](const auto& s) {
             const std::vector<Point> want{{100, 0}, {90, 4}, {90, -4}};
             EXPECT_EQ(as<PathShape>(s.back()).points, want);
         }},
        {RelationshipKind::Serving, true,
         [](const auto& s) {
             // The dashes of the line are recorded as paths, so the only line segments are the two
             // strokes of the open arrowhead.
             const auto strokes = shapes_of<LineSegmentShape>(s);
             ASSERT_EQ(strokes.size(), 2u);
             EXPECT_EQ(strokes[0].a, (Point{100, 0}));
             EXPECT_TRUE(near(strokes[0].b, {90, 4.5f}));
             EXPECT_TRUE(near(strokes[1].b, {90, -4.5f}));
         }},
        {RelationshipKind::Realization, true,
         [](const auto& s) {
             const auto& dot = as<CircleShape>(s.back());
             // The centre lies one radius inside the route, so the dot just touches the end at x =
             // 0. Influence has it at the other end: 100 - 3.5 = 96.5.
             EXPECT_EQ(dot.center, (Point{3.5f, 0}));
             EXPECT_FLOAT_EQ(dot.radius, 3.5f);
         }},
        {RelationshipKind::Influence, true,
         [](const auto& s) { EXPECT_EQ(as<CircleShape>(s.back()).center, (Point{96.5f, 0})); }},
        {RelationshipKind::Association, true,
         [](const auto& s) {
             // No marker belongs here, so no circle or segment may appear, and no path may be
             // closed as an arrowhead would be.
             EXPECT_TRUE(shapes_of<CircleShape>(s).empty());
             EXPECT_TRUE(shapes_of<LineSegmentShape>(s).empty());
             for (const auto& p : shapes_of<PathShape>(s)) EXPECT_FALSE(p.closed);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(variant_name(c.kind));
        const auto s = requirement(c.kind, {{0, 0}, {100, 0}});
        ASSERT_FALSE(s.empty());
        // The line is recorded before its marker. A solid line is one path over the full route,
        // while a dashed one begins with a short dash.
        const auto& first = as<PathShape>(s[0]);
        EXPECT_FALSE(first.closed);
        EXPECT_FLOAT_EQ(first.stroke.width, 1.3f);
        if (c.dashed) {
            EXPECT_LT(first.points.back().x, 10.f);  // the first dash ends early
        } else {
            EXPECT_EQ(first.points, (std::vector<Point>{{0, 0}, {100, 0}}));
        }
        c.marker(s);
    }
    // A kind that stands for no requirement is drawn as in an ArchiMate view: Composition's
    // filled diamond at the source.
    const auto comp = requirement(RelationshipKind::Composition, {{0, 0}, {100, 0}});
    // One shape is the line and the other the diamond with its four corners.
    ASSERT_EQ(comp.size(), 2u);
    EXPECT_EQ(as<PathShape>(comp[1]).points.size(), 4u);
}

TEST(DrdRequirement, DegenerateRoutesDrawNothingOrFiniteMarks) {
    // Half a unit is too short to draw, and a single point has no direction at all.
    EXPECT_TRUE(requirement(RelationshipKind::Flow, {{5, 5}, {5.5f, 5}}).empty());
    EXPECT_TRUE(requirement(RelationshipKind::Flow, {{5, 5}}).empty());
    // A zero-length first or last segment takes the fallback direction: no mark gets a point
    // that is not a number.
    const std::vector<std::vector<Point>> routes{{{0, 0}, {0, 0}, {100, 50}}, {{0, 0}, {100, 50}, {100, 50}}};
    // These five kinds have a marker that needs a direction. Dividing a zero-length segment by its
    // own length would give points that are not numbers, which the repeated first or last point in
    // the routes provokes.
    for (RelationshipKind kind : {RelationshipKind::Access, RelationshipKind::Flow, RelationshipKind::Serving,
                                  RelationshipKind::Realization, RelationshipKind::Influence}) {
        for (const auto& route : routes) {
            const auto shapes = requirement(kind, route);
            // Without this a painter that drew nothing would pass, since the loop over the points
            // would have nothing to check.
            ASSERT_FALSE(shapes.empty());
            for (Point p : all_points(shapes))
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << variant_name(kind);
        }
    }
}

TEST(DmnIcons, ShapeIconsFitTheSquareAndTheRequirementIconsEndTopRight) {
    const Rect r = rect_xywh(100, 100, 26, 26);
    const Color fg = Color::rgb(0xabcdef);
    // Running over all values of the kind means that a new DMN kind is tested here without a
    // change to the list.
    for (DmnKind kind : all_values<DmnKind>()) {
        SCOPED_TRACE(variant_name(kind));
        RecordingPainter rec(testing::test_metrics());
        paint_dmn_palette_icon(rec.painter(), kind, r, fg);
        const auto shapes = rec.take_shapes();
        ASSERT_FALSE(shapes.empty());
        // The square runs from 100 to 126 on both axes; the small margin allows for float rounding
        // in the scaling.
        for (Point p : all_points(shapes)) {
            EXPECT_GE(p.x, 100 - 1e-3f);
            EXPECT_LE(p.x, 126 + 1e-3f);
            EXPECT_GE(p.y, 100 - 1e-3f);
            EXPECT_LE(p.y, 126 + 1e-3f);
        }
        // These two kinds take the palette's foreground colour for their outline, while the others
        // keep the dark stroke of the shape on the canvas.
        const bool own_colour = kind == DmnKind::Group || kind == DmnKind::Annotation;
        if (kind == DmnKind::Decision) {
            // 140 × 60 scaled by 26/140, centred.
            const auto& box = as<RectShape>(shapes[0]);
            EXPECT_NEAR(box.rect.height(), 60 * 26.f / 140, 1e-4);
            EXPECT_NEAR(box.rect.center().y, 113, 1e-4);
        }
        if (kind == DmnKind::Annotation) {
            const auto lines = shapes_of<LineSegmentShape>(shapes);
            // The bracket is a path, so the three segments are the lines of writing drawn beside
            // it.
            ASSERT_EQ(lines.size(), 3u);
            // For example, red 0xab is 171, and 60 % of that rounds to 103, which is 0x67. Alpha
            // goes from 255 to 153, 0x99.
            EXPECT_EQ(lines[0].stroke.color, (Color{0x67, 0x7b, 0x8f, 0x99}));  // every channel at 60 %
            EXPECT_EQ(lines[0].a.x, 104);
            EXPECT_EQ(lines[0].b.x, 124);
        }
        // The outline: the first shape, or the last for a knowledge source, filled first.
        const PaintedShape& outline = kind == DmnKind::KnowledgeSource ? shapes.back() : shapes[0];
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // A text has no stroke field, so it must be left out at compile time.
                if constexpr (!std::is_same_v<T, TextShape>) {
                    EXPECT_EQ(x.stroke.color, own_colour ? fg : kDark);
                }
            },
            outline.shape);
    }
    for (DrdRequirementKind kind : {DrdRequirementKind::Information, DrdRequirementKind::Knowledge,
                                    DrdRequirementKind::Authority, DrdRequirementKind::Association}) {
        RecordingPainter rec(testing::test_metrics());
        paint_dmn_requirement_icon(rec.painter(), kind, r, fg);
        const auto shapes = rec.take_shapes();
        ASSERT_FALSE(shapes.empty());
        const auto& line = as<PathShape>(shapes[0]);
        // The line starts 15 % of the side in from the bottom left corner: 26 x 0.15 = 3.9, which
        // gives (103.9, 122.1).
        EXPECT_TRUE(near(line.points.front(), {103.9f, 122.1f}));
        // Only this line is checked for its end because it is solid, so its first path reaches the
        // top right. In a dashed line the first path is just one dash. The arrow's tip must fall
        // on that same end point.
        if (kind == DrdRequirementKind::Information) {
            EXPECT_TRUE(near(line.points.back(), {122.1f, 103.9f}));
            EXPECT_TRUE(near(as<PathShape>(shapes.back()).points[0], {122.1f, 103.9f}));
        }
        if (kind == DrdRequirementKind::Authority) {
            // The icon has a dot of its own size, 2.5, smaller than the 3.5 used at zoom 1 on the
            // canvas.
            EXPECT_FLOAT_EQ(as<CircleShape>(shapes.back()).radius, 2.5f);
        }
    }
}

}  // namespace
}  // namespace morvandel
