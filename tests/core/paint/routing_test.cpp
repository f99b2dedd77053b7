/*
 * Checks the points of connection routes, first as plain geometry between two rectangles and then
 * looked up in a model and view. A route starts at the first rectangle and ends at the second,
 * with y growing downwards. The view tests build a Scene and ask either connection_route_in_view,
 * by relationship id, or a ViewRouter, by connection; both must agree. In an organigram,
 * department lines get a tree shape that takes the place of the connection's own routing and
 * bendpoints.
 */
#include "core/paint/routing.hpp"

#include <gtest/gtest.h>

#include "paint_fixture.hpp"

namespace morvandel {
namespace {

using testing::rect_xywh;
using testing::Scene;
using Pts = std::vector<Point>;

TEST(StraightRoute, CutsTheCentreLineAtBothBorders) {
    struct Case {
        Rect a, b;
        Point from, to;
    };
    // Each end moves from its own centre towards the other by the smaller of half width / |dx| and
    // half height / |dy|, at most 1. In the diagonal case the centres are (50, 10) and (200, 130),
    // so A uses 10 / 120 and stops at (62.5, 20), while B uses 10 / 150 and stops at (190, 122).
    // With equal centres both differences are zero, and the points must still be the centre.
    const Case cases[] = {
        // side by side: cut at the facing edges
        {rect_xywh(0, 0, 100, 50), rect_xywh(200, 0, 100, 50), {100, 25}, {200, 25}},
        // diagonal: the vertical half size limits A, the horizontal one B
        {rect_xywh(0, 0, 100, 20), rect_xywh(190, 80, 20, 100), {62.5f, 20}, {190, 122}},
        // B's centre inside A: A's factor stops at 1, so its point is B's centre
        {rect_xywh(0, 0, 200, 200), rect_xywh(80, 80, 10, 10), {85, 85}, {90, 90}},
        // equal centres: both points are the centre
        {rect_xywh(0, 0, 10, 10), rect_xywh(-5, -5, 20, 20), {5, 5}, {5, 5}},
    };
    for (const auto& c : cases) {
        const auto r = straight_route(c.a, c.b);
        EXPECT_FLOAT_EQ(r[0].x, c.from.x);
        EXPECT_FLOAT_EQ(r[0].y, c.from.y);
        EXPECT_FLOAT_EQ(r[1].x, c.to.x);
        EXPECT_FLOAT_EQ(r[1].y, c.to.y);
    }
}

TEST(OrthogonalRoute, StraightWhenTouchingOneSegmentWithEnoughOverlapElseAnElbow) {
    struct Case {
        const char* what;
        Rect a, b;
        Pts route;
    };
    // Touching or overlapping rectangles get the straight route. Otherwise a shared span of at
    // least 10 gives one segment through its middle: x 90 to 100 gives 95. With less, an elbow
    // turns halfway across the larger gap, as in the 9.9 case, where y runs from 50 to 200 and the
    // turn is at 125. Equal gaps go horizontally first.
    const Case cases[] = {
        {"sharing an edge", rect_xywh(0, 0, 100, 50), rect_xywh(100, 0, 100, 50), {{100, 25}, {100, 25}}},
        {"overlapping", rect_xywh(0, 0, 100, 50), rect_xywh(50, 20, 100, 50), {{100, 45}, {50, 25}}},
        {"x overlap 10, B below",
         rect_xywh(0, 0, 100, 50),
         rect_xywh(90, 200, 100, 50),
         {{95, 50}, {95, 200}}},
        {"x overlap 10, B above",
         rect_xywh(90, 200, 100, 50),
         rect_xywh(0, 0, 100, 50),
         {{95, 200}, {95, 50}}},
        {"y overlap 12, B right",
         rect_xywh(0, 0, 100, 50),
         rect_xywh(300, 38, 100, 50),
         {{100, 44}, {300, 44}}},
        {"y overlap 12, B left",
         rect_xywh(300, 38, 100, 50),
         rect_xywh(0, 0, 100, 50),
         {{300, 44}, {100, 44}}},
        {"x overlap 9.9: elbow, vertical first",
         rect_xywh(0, 0, 100, 50),
         rect_xywh(90.1f, 200, 100, 50),
         {{50, 50}, {50, 125}, {140.1f, 125}, {140.1f, 200}}},
        {"gx equals gy: horizontal first",
         rect_xywh(0, 0, 100, 100),
         rect_xywh(150, 150, 100, 100),
         {{100, 50}, {125, 50}, {125, 200}, {150, 200}}},
        {"leftwards elbow",
         rect_xywh(300, 0, 100, 40),
         rect_xywh(0, 100, 100, 40),
         {{300, 20}, {200, 20}, {200, 120}, {100, 120}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Pts r = route_connection(Routing::Orthogonal, Pts{{999, 999}}, c.a, c.b);  // bendpoints ignored
        // The sizes must match before the loop indexes both lists.
        ASSERT_EQ(r.size(), c.route.size());
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_NEAR(r[i].x, c.route[i].x, 1e-4);
            EXPECT_NEAR(r[i].y, c.route[i].y, 1e-4);
        }
    }
}

TEST(ManualRoute, PassesThroughTheBendpointsAndCutsItsEndsTowardsThem) {
    const Rect a = rect_xywh(0, 0, 100, 100);
    const Rect b = rect_xywh(400, 0, 100, 100);
    // The first bend is straight below A's centre and the last straight below B's, so both ends
    // leave through the bottom edges at y 100. Aimed at each other's centres, they would leave
    // through the facing sides at y 50.
    const Pts bends{{50, 300}, {250, 300}, {450, 300}};
    const Pts r = route_connection(Routing::Manual, bends, a, b);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0], (Point{50, 100}));  // straight down out of A's bottom
    EXPECT_EQ(r[1], bends[0]);
    EXPECT_EQ(r[3], bends[2]);
    EXPECT_EQ(r[4], (Point{450, 100}));
    // With no bendpoints a manual route has just its two ends, and straight routing leaves given
    // bendpoints out.
    EXPECT_EQ(route_connection(Routing::Manual, {}, a, b).size(), 2u);
    EXPECT_EQ(route_connection(Routing::Straight, bends, a, b).size(), 2u);
}

TEST(ConnectionRouteInView, NoneWhenTheRelationshipItsConnectionOrAnEndNodeIsMissing) {
    Scene s;
    const Id a = s.add(ElementType::Process, rect_xywh(0, 0, 100, 50));
    const Id b = s.add(ElementType::Process, rect_xywh(300, 0, 100, 50));
    const Id rel = s.relate(RelationshipKind::Triggering, a, b);
    auto route = connection_route_in_view(s.model, s.view, rel);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->kind, RelationshipType(RelationshipKind::Triggering));
    EXPECT_EQ(route->points, (Pts{{100, 25}, {300, 25}}));

    // A new random id stands for a relationship the model does not hold.
    EXPECT_FALSE(connection_route_in_view(s.model, s.view, Id::new_random()));
    // Each case below works on its own copy of the scene, so exactly one thing is missing at a
    // time.
    Scene without_connection = s;
    without_connection.view.connections.clear();
    EXPECT_FALSE(connection_route_in_view(without_connection.model, without_connection.view, rel));
    Scene without_node = s;
    without_node.view.nodes.pop_back();
    EXPECT_FALSE(connection_route_in_view(without_node.model, without_node.view, rel));
    // The router writes its result into these two; here just the returned bool is looked at.
    RelationshipType kind;
    Pts points;
    // The connection comes from the full scene, so it is valid in itself and the route fails
    // because its end node is gone.
    EXPECT_FALSE(
        ViewRouter(without_node.model, without_node.view).route(s.view.connections[0], kind, points));
    Scene without_relationship = s;
    without_relationship.model.relationships.clear();
    // The view is intact here, and the model alone lacks the relationship.
    EXPECT_FALSE(ViewRouter(without_relationship.model, s.view).route(s.view.connections[0], kind, points));
}

TEST(ConnectionRouteInView, OrganigramDepartmentLinesAreTreeShaped) {
    struct Case {
        const char* what;
        ElementType child;
        RelationshipKind kind;
        Rect child_rect;
        Pts route;
    };
    const Rect parent = rect_xywh(0, 0, 200, 60);  // centre x 100, bottom 60
    // A department below its parent hangs from a horizontal bus 25 above it, or halfway when the
    // gap is under 50: top 160 gives 135, but a gap of 30 gives 60 + 15 = 75. One that is not
    // below gets a line between the centres, not cut at the borders. A function is entered at its
    // left edge at half height, 100 + 20 = 120, and the line leaves the parent's bottom even when
    // the function is higher.
    const Case cases[] = {
        {"department 100 below: bus 25 above the child",
         ElementType::BusinessActor,
         RelationshipKind::Composition,
         rect_xywh(300, 160, 100, 40),
         {{100, 60}, {100, 135}, {350, 135}, {350, 160}}},
        {"department 30 below: bus in the middle of the gap",
         ElementType::BusinessActor,
         RelationshipKind::Composition,
         rect_xywh(300, 90, 100, 40),
         {{100, 60}, {100, 75}, {350, 75}, {350, 90}}},
        {"department beside: centre to centre",
         ElementType::BusinessActor,
         RelationshipKind::Composition,
         rect_xywh(300, 0, 100, 40),
         {{100, 30}, {350, 20}}},
        {"function below",
         ElementType::Role,
         RelationshipKind::Assignment,
         rect_xywh(120, 100, 100, 40),
         {{100, 60}, {100, 120}, {120, 120}}},
        {"function higher than its department",
         ElementType::Role,
         RelationshipKind::Assignment,
         rect_xywh(120, -100, 100, 40),
         {{100, 60}, {100, -80}, {120, -80}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.view.notation = Notation::Organigram;
        const Id dep = s.add(ElementType::BusinessActor, parent);
        const Id child = s.add(c.child, c.child_rect);
        // Manual routing with a far-off bendpoint would show up in the points if the connection's
        // own routing were used.
        const Id rel = s.relate(c.kind, dep, child, Routing::Manual, {{999, 999}});
        const auto route = connection_route_in_view(s.model, s.view, rel);
        ASSERT_TRUE(route);
        EXPECT_EQ(route->points, c.route);
        // The router the painter uses for whole views gives the same route.
        RelationshipType kind;
        Pts points;
        // Stops the case on failure, since the values compared below come from this call.
        ASSERT_TRUE(ViewRouter(s.model, s.view).route(s.view.connections[0], kind, points));
        EXPECT_EQ(points, c.route);
        EXPECT_EQ(kind, RelationshipType(c.kind));
    }
}

TEST(ConnectionRouteInView, OutsideOrganigramsOrForOtherKindsTheConnectionsRoutingHolds) {
    // Each pair breaks one condition of the tree shape: the first has the right kind in another
    // notation, the second the right notation with another kind.
    for (auto [notation, kind] : {std::pair{Notation::ArchiMate, RelationshipKind::Composition},
                                  std::pair{Notation::Organigram, RelationshipKind::Serving}}) {
        Scene s;
        s.view.notation = notation;
        const Id a = s.add(ElementType::BusinessActor, rect_xywh(0, 0, 200, 60));
        const Id b = s.add(ElementType::BusinessActor, rect_xywh(300, 160, 100, 40));
        const Id rel = s.relate(kind, a, b, Routing::Manual, {{100, 300}});
        // Three points are the two ends and the bendpoint. These rectangles are those of the first
        // department case above, where the tree shape has four.
        EXPECT_EQ(connection_route_in_view(s.model, s.view, rel)->points.size(), 3u);
    }
}

}  // namespace
}  // namespace morvandel
