/*
 * Builds small scenes with round coordinates and checks which connection, if any,
 * connection_at_point reports for points on and beside the drawn routes. Scene appends nodes and
 * connections in call order, and the tests that edit by index or rely on list order count on that.
 * Some tests edit the view after building it, so each answer must follow the view as it stands at
 * the call.
 */
#include "core/paint/hit_test.hpp"

#include <gtest/gtest.h>

#include "core/paint/routing.hpp"
#include "paint_fixture.hpp"

namespace morvandel {
namespace {

using testing::rect_xywh;
using testing::Scene;

TEST(ConnectionHitTest, ToleranceIsStrict) {
    Scene s;
    const Id a = s.add(ElementType::Process, rect_xywh(0, 0, 100, 50));
    const Id b = s.add(ElementType::Process, rect_xywh(300, 0, 100, 50));
    const Id rel = s.relate(RelationshipKind::Triggering, a, b);  // (100, 25) to (300, 25)
    const float tolerance = 6.f / 2.f;                            // six screen points at zoom 2
    // The line lies at y 25, so 27.9 and 22.1 are both 2.9 away and hit. At y 28 the distance is
    // exactly 3, which misses: it must be less than the tolerance.
    EXPECT_EQ(connection_at_point(s.model, s.view, {200, 27.9f}, tolerance), rel);
    EXPECT_EQ(connection_at_point(s.model, s.view, {200, 22.1f}, tolerance), rel);
    EXPECT_FALSE(connection_at_point(s.model, s.view, {200, 28}, tolerance));
    // Past an end, the distance is measured to the end point: x 97 is 3 away from x 100, x 97.1
    // only 2.9.
    EXPECT_FALSE(connection_at_point(s.model, s.view, {97, 25}, tolerance));  // beyond the end
    EXPECT_EQ(connection_at_point(s.model, s.view, {97.1f, 25}, tolerance), rel);
}

TEST(ConnectionHitTest, TheConnectionLaterInTheListWinsEvenWhenFarther) {
    Scene s;
    const Id a = s.add(ElementType::Process, rect_xywh(0, 0, 100, 100));
    const Id b = s.add(ElementType::Process, rect_xywh(300, 300, 100, 100));
    const Id c = s.add(ElementType::Process, rect_xywh(300, 0, 100, 100));
    const Id d = s.add(ElementType::Process, rect_xywh(0, 300, 100, 100));
    s.relate(RelationshipKind::Flow, a, b);                   // the diagonal through (200, 200)
    const Id later = s.relate(RelationshipKind::Flow, c, d);  // the other diagonal
    // Both diagonals cross here at distance zero, so only list order can decide.
    EXPECT_EQ(connection_at_point(s.model, s.view, {200, 200}, 6), later);
    EXPECT_EQ(connection_at_point(s.model, s.view, {201, 199}, 6), later);  // nearer to the first
}

TEST(ConnectionHitTest, NestingRelationshipsAreNeverHit) {
    Scene s;
    const Id outer = s.add(ElementType::ApplicationComponent, rect_xywh(0, 0, 400, 300));
    const Id inner = s.add(ElementType::ApplicationComponent, rect_xywh(50, 50, 100, 50));
    const Id rel = s.relate(RelationshipKind::Composition, outer, inner);
    // Index 1 is inner, the second node added.
    s.view.nodes[1].parent = outer;
    s.view.nodes[1].nesting = rel;
    // The route still exists for a nesting relationship, so the miss below comes from the nesting
    // and not from a lack of points to measure.
    const auto route = connection_route_in_view(s.model, s.view, rel);
    ASSERT_TRUE(route);
    const Point mid{(route->points[0].x + route->points[1].x) / 2,
                    (route->points[0].y + route->points[1].y) / 2};
    EXPECT_FALSE(connection_at_point(s.model, s.view, mid, 6));
}

TEST(ConnectionHitTest, RoutesAreFollowedAsDrawn) {
    Scene s;
    const Id a = s.add(ElementType::Process, rect_xywh(0, 0, 100, 100));
    const Id b = s.add(ElementType::Process, rect_xywh(400, 400, 100, 100));
    const Id manual = s.relate(RelationshipKind::Flow, a, b, Routing::Manual, {{50, 450}});
    EXPECT_EQ(connection_at_point(s.model, s.view, {50, 300}, 2), manual);  // down to the bendpoint
    EXPECT_FALSE(connection_at_point(s.model, s.view, {250, 250}, 2));      // not the centre line
    // Only the routing changes; the bendpoint stays stored but no longer shapes the route, so (50,
    // 300) stops being a hit.
    s.view.connections[0].routing = Routing::Orthogonal;  // horizontal, vertical, horizontal at x 250
    EXPECT_EQ(connection_at_point(s.model, s.view, {250, 300}, 2), manual);
    EXPECT_FALSE(connection_at_point(s.model, s.view, {50, 300}, 2));
}

TEST(ConnectionHitTest, ARouteOfOnePlaceIsHitAroundThatPlace) {
    Scene s;
    const Id a = s.add(ElementType::Process, rect_xywh(0, 0, 100, 100));
    const Id b = s.add(ElementType::Process, rect_xywh(0, 0, 100, 100));  // same centre
    const Id rel = s.relate(RelationshipKind::Flow, a, b);
    EXPECT_EQ(connection_at_point(s.model, s.view, {52, 50}, 3), rel);
    EXPECT_FALSE(connection_at_point(s.model, s.view, {53, 50}, 3));
    // One point makes no segment to measure, so the distance is infinite even at the point itself.
    EXPECT_EQ(distance_to_route(std::vector<Point>{{1, 1}}, {1, 1}), INFINITY);
}

}  // namespace
}  // namespace morvandel
