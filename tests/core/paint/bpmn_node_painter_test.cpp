/*
 * Paints BPMN nodes into a recording painter and checks the shapes that come out: their order,
 * points, strokes, fills and labels. All tests but the last go through the helper `node`, which
 * paints one node without a model or a view. They pick shapes by index, so the drawing order is
 * part of what they fix, and a shape added in front of others shifts the indices. A name, where it
 * is drawn, is expected as the last shape. The last test paints a whole view instead, to show that
 * its notation decides whether BPMN shapes appear.
 */
#include "core/notations/bpmn/bpmn_node_painter.hpp"
#include "core/by_notation/view_painter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "paint_fixture.hpp"

namespace morvandel {
namespace {

using testing::as;
using testing::rect_xywh;
using testing::Scene;
using testing::shapes_of;

// Differs from both kNode and black, so a test can tell which colour a label took: the line colour
// for groups and events, black inside a task.
constexpr Color kLineColor = Color::rgb(0x101010);
// Not passed to the painter by `node`: this is the colour the painter itself has to give the
// outline of an unselected node.
constexpr Color kNode = Color::rgb(0x1e1e1e);

std::vector<PaintedShape> node(BpmnKind kind, Rect r, float zoom = 1, bool selected = false,
                               std::string name = {}) {
    RecordingPainter rec(testing::test_metrics());
    TextLayout scratch;
    paint_bpmn_node(rec.painter(), kind, r, {r.width(), r.height()}, name, selected,
                    PaintStyle{zoom, kLineColor, colors::kWhite}, scratch);
    return rec.take_shapes();
}

TEST(BpmnNode, StrokeWidthsFollowTheKindTheSelectionAndTheClampedZoom) {
    struct Case {
        BpmnKind kind;
        float zoom;
        bool selected;
        float width;
    };
    // The zoom scales the width only within limits: a Task's 1.2 becomes 2.4 at zoom 4, twice and
    // not four times, and 0.6 at zoom 0.2, which is half. Selection sets 2.5 whatever the kind or
    // zoom, so a selected EndEvent gets thinner, from 3.5.
    const Case cases[] = {
        {BpmnKind::Task, 1, false, 1.2f},
        {BpmnKind::Task, 4, false, 2.4f},
        {BpmnKind::Task, 0.2f, false, 0.6f},
        {BpmnKind::Task, 4, true, 2.5f},
        {BpmnKind::CallActivity, 1, false, 3.f},
        {BpmnKind::CallActivity, 1, true, 2.5f},
        {BpmnKind::StartEvent, 1, false, 1.3f},
        {BpmnKind::IntermediateEvent, 3, false, 2.4f},
        {BpmnKind::EndEvent, 1, false, 3.5f},
        {BpmnKind::EndEvent, 1, true, 2.5f},
        {BpmnKind::ExclusiveGateway, 2, false, 2.4f},
        {BpmnKind::Lane, 1, false, 1.2f},
        {BpmnKind::DataObject, 1, false, 1.2f},
        {BpmnKind::Message, 0.5f, true, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(variant_name(c.kind)) + " zoom " + std::to_string(c.zoom));
        const auto shapes = node(c.kind, rect_xywh(0, 0, 100, 80), c.zoom, c.selected);
        // The first visible outline is the node's own.
        std::optional<Stroke> stroke;
        // The first shape may be a fill without a stroke, as with activities, so the loop looks
        // for the first visible stroke instead of taking shape 0.
        for (const auto& s : shapes) {
            std::visit(
                [&](const auto& x) {
                    using T = std::decay_t<decltype(x)>;
                    if constexpr (!std::is_same_v<T, TextShape>)
                        if (!stroke && x.stroke.visible()) stroke = x.stroke;
                },
                s.shape);
        }
        // Ends the test here when no outline was found, before the empty optional is read below.
        ASSERT_TRUE(stroke);
        EXPECT_FLOAT_EQ(stroke->width, c.width);
        EXPECT_EQ(stroke->color, c.selected ? colors::kSelection : kNode);
    }
}

TEST(BpmnNode, EventsKeepTheirStrokeInsideTheCircle) {
    const auto end = node(BpmnKind::EndEvent, rect_xywh(0, 0, 40, 36));
    ASSERT_EQ(end.size(), 1u);
    const auto& ring = as<CircleShape>(end[0]);
    EXPECT_EQ(ring.center, (Point{20, 18}));
    // The radius comes from the shorter side, 36 / 2 = 18, less half the stroke, 1.75. The middle
    // of the stroke then lies at 16.25 and its outer edge exactly at 18.
    EXPECT_FLOAT_EQ(ring.radius, 18 - 3.5f / 2);
    EXPECT_EQ(ring.fill, colors::kWhite);

    const auto mid = node(BpmnKind::IntermediateEvent, rect_xywh(0, 0, 40, 40));
    ASSERT_EQ(mid.size(), 2u);
    EXPECT_FLOAT_EQ(as<CircleShape>(mid[1]).radius, 20 - 3.5f);
    EXPECT_TRUE(as<CircleShape>(mid[1]).fill.is_transparent());
}

TEST(BpmnNode, GatewayMarkers) {
    const Rect r = rect_xywh(0, 0, 50, 50);  // marker half extents 10
    const auto x = node(BpmnKind::ExclusiveGateway, r);
    ASSERT_EQ(x.size(), 3u);
    const auto& diamond = as<PathShape>(x[0]);
    EXPECT_TRUE(diamond.closed);
    EXPECT_EQ(diamond.points[0], (Point{25, 0}));
    const auto& diagonal = as<LineSegmentShape>(x[1]);
    // The diagonals stop 2.4 short of the marker's extents, running from 17.4 to 32.6, while the
    // plus below uses the full 10 and starts at 15.
    EXPECT_FLOAT_EQ(diagonal.a.x, 25 - 10 + 2.4f);
    EXPECT_FLOAT_EQ(diagonal.b.y, 25 + 10 - 2.4f);
    EXPECT_FLOAT_EQ(diagonal.stroke.width, 2.5f);

    const auto plus = node(BpmnKind::ParallelGateway, r);
    EXPECT_EQ(as<LineSegmentShape>(plus[1]).a, (Point{25, 15}));
    const auto circle = node(BpmnKind::InclusiveGateway, r, 0.25f);
    // The radius follows the rectangle and not the zoom: 0.38 × 20 = 7.6. The stroke does follow
    // the zoom, but halves from 2.5 to 1.25 at 0.25 instead of falling to a quarter.
    EXPECT_FLOAT_EQ(as<CircleShape>(circle[1]).radius, 0.38f * 20);
    EXPECT_FLOAT_EQ(as<CircleShape>(circle[1]).stroke.width, 1.25f);
}

TEST(BpmnNode, ActivityMarkers) {
    const Rect r = rect_xywh(0, 0, 120, 100);
    const auto script = node(BpmnKind::ScriptTask, r, 1);
    // fill, border, sheet, three lines; the box is at (5, 5) with side min(35, 14)
    ASSERT_EQ(script.size(), 6u);
    const auto& sheet = as<RectShape>(script[2]);
    EXPECT_FLOAT_EQ(sheet.rect.min.x, 5 + 0.12f * 14);
    EXPECT_FLOAT_EQ(sheet.rect.max.y, 19);
    EXPECT_FLOAT_EQ(sheet.stroke.width, 1.2f);
    EXPECT_FLOAT_EQ(as<LineSegmentShape>(script[5]).a.y, 5 + 0.7f * 14);

    // Painted selected and at zoom 2, so the marker stroke of 1.2 below shows that neither the
    // selection nor the zoom thickens it.
    const auto sub = node(BpmnKind::SubProcess, r, 2, true);
    const auto& box = as<RectShape>(sub[2]);  // bottom centre, side min(30, 24), 6 above the bottom
    EXPECT_EQ(box.rect, (Rect{{48, 70}, {72, 94}}));
    EXPECT_FLOAT_EQ(box.stroke.width, 1.2f);  // the marker stroke stops at 1.2
    const auto& arm = as<LineSegmentShape>(sub[3]);
    EXPECT_FLOAT_EQ(arm.a.x, 48 + 0.2f * 24);
    EXPECT_FLOAT_EQ(arm.a.y, 82);

    // Only the fill and the border: these two kinds carry no marker.
    EXPECT_EQ(node(BpmnKind::Task, r).size(), 2u);
    EXPECT_EQ(node(BpmnKind::CallActivity, r).size(), 2u);
}

TEST(BpmnNode, DataStoreCylinder) {
    const auto shapes = node(BpmnKind::DataStore, rect_xywh(0, 0, 54, 100));
    ASSERT_EQ(shapes.size(), 4u);
    const auto& body = as<PathShape>(shapes[0]);
    EXPECT_TRUE(body.closed);
    // Two half ellipses of 25 points each, 7.5° apart. Index 12 is therefore the middle of the
    // first and 25 + 12 = 37 the middle of the second.
    EXPECT_EQ(body.points.size(), 50u);
    EXPECT_FALSE(body.stroke.visible());
    EXPECT_EQ(body.fill, colors::kWhite);
    EXPECT_NEAR(body.points[0].x, 0, 1e-4);  // 180° on the top ellipse
    EXPECT_NEAR(body.points[0].y, 13, 1e-4);
    EXPECT_NEAR(body.points[12].y, 0, 1e-4);    // 270°: the top
    EXPECT_NEAR(body.points[37].y, 100, 1e-4);  // 90° on the bottom ellipse
    const auto& outline = as<PathShape>(shapes[1]);
    // The outline is a path of its own that repeats its first point at the end, hence 51, because
    // the filled body has no stroke.
    EXPECT_EQ(outline.points.size(), 51u);
    EXPECT_EQ(outline.points.back(), outline.points.front());
    const auto& rim = as<PathShape>(shapes[2]);
    const auto& band = as<PathShape>(shapes[3]);
    EXPECT_EQ(rim.points.size(), 25u);
    EXPECT_NEAR(band.points[12].y - rim.points[12].y, 0.9f * 13, 1e-4);
}

TEST(BpmnNode, OtherShapes) {
    const Rect r = rect_xywh(0, 0, 100, 60);
    const auto page = node(BpmnKind::DataObject, r);
    ASSERT_EQ(page.size(), 2u);
    // The fold is measured from the height, the shorter side here: 0.28 × 60 = 16.8, so the top
    // edge ends at 83.2.
    EXPECT_EQ(as<PathShape>(page[0]).points[1], (Point{100 - 0.28f * 60, 0}));
    EXPECT_EQ(as<PathShape>(page[1]).points.size(), 3u);

    const auto message = node(BpmnKind::Message, r);
    ASSERT_EQ(message.size(), 3u);
    EXPECT_EQ(as<PathShape>(message[2]).points[1], (Point{50, 33}));

    const auto group = node(BpmnKind::Group, r, 1, false, "Groep");
    const auto dashes = shapes_of<PathShape>(group);
    // The first dash ends at 8 and the second starts at 11, which leaves a gap of 3.
    EXPECT_FLOAT_EQ(dashes[0].points.back().x, 8);
    EXPECT_FLOAT_EQ(dashes[1].points.front().x, 11);
    const auto& label = as<TextShape>(group.back());
    EXPECT_EQ(label.anchor, (Point{8, 6}));
    EXPECT_EQ(label.color, kLineColor);

    const auto pool = node(BpmnKind::Pool, rect_xywh(0, 0, 600, 200), 2);
    EXPECT_EQ(as<LineSegmentShape>(pool[2]).a, (Point{60, 0}));
}

TEST(BpmnNode, AnnotationIsOnlyABracketWhateverItsName) {
    const auto shapes = node(BpmnKind::Annotation, rect_xywh(0, 0, 100, 50), 1, false, "Toelichting");
    ASSERT_EQ(shapes.size(), 1u);
    const auto& bracket = as<PathShape>(shapes[0]);
    EXPECT_FALSE(bracket.closed);
    EXPECT_FLOAT_EQ(bracket.points.front().x, 30);
    EXPECT_EQ(bracket.points[1], (Point{0, 0}));
}

TEST(BpmnNode, NamePlacement) {
    // An activity taller than 90·zoom: a SubProcess has its name at the top, a Task centred.
    const Rect tall = rect_xywh(0, 0, 200, 100);
    // Copied and not bound by reference, because the vector that `node` returns is gone at the end
    // of this statement.
    const auto sub = as<TextShape>(node(BpmnKind::SubProcess, tall, 1, false, "Deelproces").back());
    EXPECT_FLOAT_EQ(sub.anchor.y, 6);
    const auto task = as<TextShape>(node(BpmnKind::Task, tall, 1, false, "Taak").back());
    EXPECT_FLOAT_EQ(task.anchor.y + task.layout.size.y / 2, 50);
    EXPECT_EQ(task.color, colors::kBlack);

    // Events and gateways put their label under the shape, wrapped at 160·zoom, not at the
    // node's width.
    const std::string long_name = "Aanvraag ontvangen en geregistreerd door de balie";
    for (float zoom : {1.f, 2.f}) {
        const Rect event = rect_xywh(100, 100, 36 * zoom, 36 * zoom);
        const auto label = as<TextShape>(node(BpmnKind::StartEvent, event, zoom, false, long_name).back());
        EXPECT_FLOAT_EQ(label.anchor.y, event.max.y + 3 * zoom);
        EXPECT_FLOAT_EQ(label.anchor.x + label.layout.size.x / 2, event.center().x);
        EXPECT_EQ(label.color, kLineColor);
        // Wider than the event, within 160·zoom and on more than one row: together these rule out
        // wrapping at the node's width and not wrapping at all.
        EXPECT_GT(label.layout.size.x, event.width());
        EXPECT_LE(label.layout.size.x, 160 * zoom);
        EXPECT_GT(label.layout.rows.size(), 1u);
    }
}

TEST(BpmnNode, PoolAndLaneLabelsReadUpwardsInTheirBand) {
    const Rect r = rect_xywh(10, 20, 600, 200);
    const auto label = as<TextShape>(node(BpmnKind::Lane, r, 1, false, "Klantenservice").back());
    EXPECT_FLOAT_EQ(label.angle, -std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(label.anchor.x, 10 + (24 - label.layout.size.y) / 2);
    // Turned a quarter to the left, the text starts at its anchor and runs upwards, so the anchor
    // lies half the text's length below the middle, 20 + 100 = 120. A label 60 long would run from
    // 150 up to 90.
    EXPECT_FLOAT_EQ(label.anchor.y, 120 + label.layout.size.x / 2);
    EXPECT_FLOAT_EQ(label.layout.font_size, 12.5f);
}

TEST(BpmnNode, OnlyBpmnViewsDrawBpmnShapes) {
    Scene s;
    s.add(ElementType::Event, rect_xywh(0, 0, 36, 36), "", BpmnKind::StartEvent);
    RecordingPainter rec(testing::test_metrics());
    paint_view(rec.painter(), s.model, s.view, {}, {}, {}, {});
    EXPECT_TRUE(shapes_of<CircleShape>(rec.shapes()).empty());  // an ArchiMate box in an ArchiMate view
    s.view.notation = Notation::Bpmn;
    // Without this the shapes of the first painting would still be in the recorder and be counted
    // with those of the second.
    rec.clear();
    paint_view(rec.painter(), s.model, s.view, {}, {}, {}, {});
    EXPECT_EQ(shapes_of<CircleShape>(rec.shapes()).size(), 1u);
}

}  // namespace
}  // namespace morvandel
