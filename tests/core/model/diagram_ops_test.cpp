#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

using namespace morvandel;

namespace {

Node node(Id e, Rect r, std::optional<Id> parent = {}, std::optional<Id> nesting = {},
          std::optional<BpmnKind> bpmn = {}) {
    return Node{e, r, parent, nesting, bpmn, {}};
}
Rect rect(float x0, float y0, float x1, float y1) { return Rect{{x0, y0}, {x1, y1}}; }
Id fresh() { return Id::new_random(); }

}  // namespace

TEST(ViewOps, ConnectionsAndViewRefs) {
    Model m = Model::make("m");
    const Id a = m.add_element(ElementType::Process, "a");
    const Id b = m.add_element(ElementType::Process, "b");
    const Id c = m.add_element(ElementType::Process, "c");
    const Id self = m.add_relationship(RelationshipType::make_association(false), a, a).value();
    const Id ab = m.add_relationship(RelationshipKind::Triggering, a, b).value();
    const Id ca = m.add_relationship(RelationshipKind::Triggering, c, a).value();
    m.add_relationship(RelationshipKind::Triggering, b, c).value();

    Diagram d = Diagram::make("v");
    d.nodes = {node(b, {}), node(a, {})};
    d.connections.push_back(Connection{ab, Routing::Manual, {{1, 2}}});
    d.add_connections_for_element(m, a, Routing::Orthogonal);
    // The self loop is added, ab already has a connection, c has no node.
    ASSERT_EQ(d.connections.size(), 2u);
    EXPECT_EQ(d.connections[1], (Connection{self, Routing::Orthogonal, {}}));
    d.add_connections_for_element(m, a, Routing::Orthogonal);
    EXPECT_EQ(d.connections.size(), 2u);

    Connection& existing = d.ensure_connection(ab, Routing::Straight);
    EXPECT_EQ(existing.routing, Routing::Manual);
    EXPECT_EQ(existing.bendpoints.size(), 1u);
    Connection& made = d.ensure_connection(ca, Routing::Orthogonal);
    EXPECT_EQ(made, (Connection{ca, Routing::Orthogonal, {}}));
    EXPECT_EQ(d.connections.size(), 3u);

    const Id other_view = fresh();
    d.add_view_ref(other_view, {100, 50});
    ASSERT_EQ(d.view_refs.size(), 1u);
    EXPECT_EQ(d.view_refs[0], (ViewRef{other_view, rect(30, 20, 170, 80)}));
}

TEST(ViewOps, SubtreeIsBreadthFirstAndMoveKeepsSizes) {
    const Id p = fresh(), c1 = fresh(), c2 = fresh(), g = fresh(), other = fresh();
    Diagram d = Diagram::make("v");
    // The grandchild is listed before its parent and the children.
    d.nodes = {node(g, rect(12, 12, 20, 20), c1), node(p, rect(0, 0, 100, 100)),
               node(c1, rect(10, 10, 30, 30), p), node(other, rect(200, 0, 250, 50)),
               node(c2, rect(50, 10, 70, 30), p)};
    EXPECT_EQ(d.subtree(p), (std::vector<Id>{p, c1, c2, g}));
    EXPECT_EQ(d.subtree(c1), (std::vector<Id>{c1, g}));
    EXPECT_EQ(d.subtree(other), (std::vector<Id>{other}));
    const Id absent = fresh();
    EXPECT_EQ(d.subtree(absent), (std::vector<Id>{absent}));

    d.connections.push_back(Connection{fresh(), Routing::Manual, {{5, 5}}});
    d.move_subtree(c1, {5, -2.5f});
    EXPECT_EQ(d.node(c1)->rect, rect(15, 7.5f, 35, 27.5f));
    EXPECT_EQ(d.node(g)->rect, rect(17, 9.5f, 25, 17.5f));
    EXPECT_EQ(d.node(p)->rect, rect(0, 0, 100, 100));
    EXPECT_EQ(d.node(c2)->rect, rect(50, 10, 70, 30));
    EXPECT_EQ(d.connections[0].bendpoints[0], (Point{5, 5}));
}

TEST(ViewOps, GrowAncestorsLaneFlushOtherwiseMarginNeverShrinks) {
    const Id task = fresh(), lane = fresh(), pool = fresh();
    Diagram d = Diagram::make("v");
    d.nodes = {node(pool, rect(-20, -20, 30, 30), {}, {}, BpmnKind::Pool),
               node(lane, rect(0, 0, 50, 50), pool, {}, BpmnKind::Lane),
               node(task, rect(0, 0, 100, 60), lane, {}, BpmnKind::Task)};
    d.grow_ancestors(task);
    EXPECT_EQ(d.node(lane)->rect, rect(-10, -10, 110, 70));
    EXPECT_EQ(d.node(pool)->rect, rect(-20, -20, 110, 70));
    EXPECT_EQ(d.node(task)->rect, rect(0, 0, 100, 60));

    // A parent that already holds its child with room to spare stays as it is.
    const Id big = fresh(), small = fresh(), orphan = fresh();
    Diagram e = Diagram::make("w");
    e.nodes = {node(big, rect(0, 0, 500, 500)), node(small, rect(100, 100, 200, 200), big),
               node(orphan, rect(0, 0, 10, 10), fresh())};
    e.grow_ancestors(small);
    EXPECT_EQ(e.node(big)->rect, rect(0, 0, 500, 500));
    e.grow_ancestors(orphan);  // its parent has no node
    e.grow_ancestors(fresh());
    EXPECT_EQ(e.nodes[2].rect, rect(0, 0, 10, 10));
}

TEST(ViewOps, GrowAncestorsOnAGridTakesAMovedLeftOrTopEdgeOnToTheGridLineBefore) {
    const Id outer = fresh(), inner = fresh(), child = fresh();
    Diagram d = Diagram::make("v");
    d.nodes = {node(outer, rect(-45, 5, 300, 300)), node(inner, rect(0, 0, 200, 200), outer),
               node(child, rect(-20, 20, 215, 100), inner)};
    d.grow_ancestors(child, 20);
    // The left edge moves to -30, then on to -40; the top and the right edge (225) stay.
    EXPECT_EQ(d.node(inner)->rect, rect(-40, 0, 225, 200));
    EXPECT_EQ(d.node(outer)->rect, rect(-60, -20, 300, 300));
}

// Growing the ancestors of many nodes at once ends exactly as growing them one by one, in the
// given order: when a later walk grows a node an earlier one passed, through lanes, and where a
// walk stops early (a parent cycle, a rect beyond the float range, a parent without a node, an
// element shown twice).
TEST(ViewOps, GrowingManyAncestorsAtOnceEndsAsGrowingThemOneByOne) {
    const float inf = std::numeric_limits<float>::infinity();
    const Id a = fresh(), b = fresh(), c = fresh(), d = fresh(), e = fresh(), f = fresh();
    // A chain a > b > c > d whose nodes reach out of their parents each to another side, and
    // e beside d in c.
    const std::vector<Node> chain = {node(a, rect(0, 0, 100, 100)), node(b, rect(50, 50, 200, 120), a),
                                     node(c, rect(-30, 60, 120, 90), b), node(d, rect(10, 70, 60, 400), c),
                                     node(e, rect(-90, -80, -70, -60), c)};
    // b reaches out of a; c in b is not finite, d beside it is.
    const std::vector<Node> beyond = {node(a, rect(0, 0, 100, 100)), node(b, rect(50, 50, 200, 120), a),
                                      node(c, rect(-20, 0, inf, 10), b), node(d, rect(-60, -60, 0, 0), b)};
    struct Case {
        const char* what;
        std::vector<Node> nodes;
        std::vector<Id> grown;
    };
    const Case cases[] = {
        {"parents first", chain, {a, b, c, d, e}},
        {"children first, one twice", chain, {e, d, c, e, b}},
        {"through a lane",
         {node(a, rect(0, 0, 50, 50), {}, {}, BpmnKind::Pool), node(b, rect(0, 0, 60, 40), a, {}, BpmnKind::Lane),
          node(c, rect(-5, 10, 30, 90), b, {}, BpmnKind::Task)},
         {b, c}},
        {"a parent cycle",
         {node(a, rect(0, 0, 100, 100), b), node(b, rect(0, 0, 50, 50), a), node(c, rect(-40, 10, 20, 20), a),
          node(d, rect(200, 0, 300, 300), b)},
         {d, c, b}},
        {"a node that is its own parent", {node(a, rect(0, 0, 10, 10), a), node(b, rect(50, 0, 60, 10), a)}, {b, a}},
        {"beyond the float range", beyond, {c}},
        {"beyond the float range, beside a finite node", beyond, {d, c}},
        {"no node for a parent or an element, an element shown twice",
         {node(a, rect(0, 0, 100, 100)), node(b, rect(90, 90, 150, 150), a), node(b, rect(-500, 0, 0, 10), a),
          node(c, rect(0, 0, 10, 10), f)},
         {c, fresh(), b}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Diagram each = Diagram::make("v");
        each.nodes = k.nodes;
        Diagram all = each;
        for (const Id& id : k.grown) each.grow_ancestors(id);
        all.grow_ancestors(std::span<const Id>(k.grown));
        ASSERT_EQ(all.nodes.size(), each.nodes.size());
        for (std::size_t i = 0; i < all.nodes.size(); ++i) EXPECT_EQ(all.nodes[i].rect, each.nodes[i].rect) << i;
    }
}

TEST(ViewOps, ChildrenBoundsOfLanesAndOtherChildren) {
    const Id pool = fresh(), lane1 = fresh(), lane2 = fresh(), task = fresh();
    Diagram d = Diagram::make("v");
    d.nodes = {node(pool, rect(0, 0, 400, 300), {}, {}, BpmnKind::Pool),
               node(lane1, rect(20, 0, 400, 100), pool, {}, BpmnKind::Lane)};
    EXPECT_EQ(d.children_bounds(task), std::nullopt);
    EXPECT_EQ(d.children_bounds(lane1), std::nullopt);
    EXPECT_EQ(d.children_bounds(pool), rect(20, 0, 100, 40));  // an empty lane: min to min + (80, 40)

    d.nodes.push_back(node(lane2, rect(20, 100, 400, 200), pool, {}, BpmnKind::Lane));
    d.nodes.push_back(node(task, rect(50, 120, 150, 180), lane2, {}, BpmnKind::Task));
    EXPECT_EQ(d.children_bounds(lane2), rect(40, 110, 160, 190));
    // The pool's bounds come from what its lanes hold, not from the lanes' rects.
    EXPECT_EQ(d.children_bounds(pool), rect(20, 0, 160, 190));

    const Id group = fresh(), a = fresh(), b = fresh();
    Diagram e = Diagram::make("w");
    e.nodes = {node(group, rect(0, 0, 10, 10)), node(a, rect(0, 0, 20, 20), group),
               node(b, rect(100, 50, 120, 60), group)};
    EXPECT_EQ(e.children_bounds(group), rect(-10, -10, 130, 70));
}

TEST(ViewOps, RemovalsRepairNesting) {
    Model m = Model::make("m");
    const Id p = m.add_element(ElementType::ApplicationComponent, "p");
    const Id c = m.add_element(ElementType::ApplicationComponent, "c");
    const Id g = m.add_element(ElementType::ApplicationComponent, "g");
    const Id x = m.add_element(ElementType::ApplicationComponent, "x");
    const Id pc = m.add_relationship(RelationshipKind::Composition, p, c).value();
    const Id cg = m.add_relationship(RelationshipKind::Composition, c, g).value();
    const Id px = m.add_relationship(RelationshipKind::Serving, p, x).value();
    const Id gx = m.add_relationship(RelationshipKind::Serving, g, x).value();

    Diagram d = Diagram::make("v");
    d.nodes = {node(p, rect(0, 0, 300, 300)), node(c, rect(10, 10, 200, 200), p, pc),
               node(g, rect(20, 20, 50, 50), c, cg), node(x, rect(400, 0, 450, 50))};
    for (Id r : {pc, cg, px, gx}) d.ensure_connection(r, Routing::Straight);

    // Removing a connection un-nests in place.
    Diagram r1 = d;
    r1.remove_connection(cg);
    EXPECT_EQ(r1.connections.size(), 3u);
    EXPECT_EQ(*r1.node(g), node(g, rect(20, 20, 50, 50)));
    EXPECT_EQ(r1.node(c)->nesting, pc);

    // Removing a subtree keeps connections until they are pruned.
    Diagram r2 = d;
    const Id absent = fresh();
    EXPECT_EQ(r2.remove_subtree(c), (std::vector<Id>{c, g}));
    EXPECT_EQ(r2.remove_subtree(absent), (std::vector<Id>{absent}));
    ASSERT_EQ(r2.nodes.size(), 2u);
    EXPECT_EQ(r2.connections.size(), 4u);
    r2.prune_connections(m);
    ASSERT_EQ(r2.connections.size(), 1u);
    EXPECT_EQ(r2.connections[0].relationship, px);

    // A relationship gone from the model: its connection goes, the node nested through it
    // stands at the top level.
    Diagram r3 = d;
    Model m3 = m;
    m3.remove_relationship(pc);
    r3.prune_connections(m3);
    EXPECT_EQ(r3.connections.size(), 3u);
    EXPECT_EQ(r3.node(c)->parent, std::nullopt);
    EXPECT_EQ(r3.node(c)->nesting, std::nullopt);
    EXPECT_EQ(r3.node(g)->parent, c);

    Diagram empty = d;
    empty.nodes.clear();
    empty.prune_connections(m);
    EXPECT_TRUE(empty.connections.empty());
}

TEST(ViewOps, TranslateBendpointsOnlyWhenBothEndsMoved) {
    Model m = Model::make("m");
    const Id a = m.add_element(ElementType::Process, "a");
    const Id b = m.add_element(ElementType::Process, "b");
    const Id c = m.add_element(ElementType::Process, "c");
    const Id ab = m.add_relationship(RelationshipKind::Triggering, a, b).value();
    const Id bc = m.add_relationship(RelationshipKind::Triggering, b, c).value();
    Diagram d = Diagram::make("v");
    d.connections = {Connection{ab, Routing::Manual, {{0, 0}, {10, 10}}},
                     Connection{bc, Routing::Manual, {{5, 5}}},
                     Connection{fresh(), Routing::Manual, {{7, 7}}}};
    d.translate_bendpoints({a, b}, m, {3, 4});
    EXPECT_EQ(d.connections[0].bendpoints, (std::vector<Point>{{3, 4}, {13, 14}}));
    EXPECT_EQ(d.connections[1].bendpoints, (std::vector<Point>{{5, 5}}));
    EXPECT_EQ(d.connections[2].bendpoints, (std::vector<Point>{{7, 7}}));
    d.translate_bendpoints({}, m, {3, 4});
    EXPECT_EQ(d.connections[0].bendpoints[0], (Point{3, 4}));
}

// Parent links read from a file may form cycles; every walk must end and visit each node once.
// Geometry that is not finite cannot be saved or snapshotted, so no operation makes any:
// an offset or centre that is not finite, or a result beyond the float range, changes
// nothing at all.
TEST(ViewOps, GeometryNeverBecomesNonFinite) {
    Model m = Model::make("m");
    const Id a = m.add_element(ElementType::Process, "a");
    const Id b = m.add_element(ElementType::Process, "b");
    const Id ab = m.add_relationship(RelationshipKind::Triggering, a, b).value();
    const float big = 3e38f;
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();

    Diagram d = Diagram::make("v");
    d.nodes = {node(a, rect(0, 0, 100, 50)), node(b, rect(big, 0, big, 50), a)};
    d.connections.push_back(Connection{ab, Routing::Manual, {{0, 0}, {big, 10}}});
    const Diagram before = d;

    for (Point offset : {Point{nan, 0}, Point{0, inf}, Point{big, 0}}) {
        d.move_subtree(a, offset);  // b would leave the float range: a stays too
        d.translate_bendpoints({a, b}, m, offset);
        EXPECT_TRUE(d == before) << offset.x << " " << offset.y;
    }
    d.add_view_ref(d.id, Point{nan, 0});
    d.add_view_ref(d.id, Point{0, -inf});
    EXPECT_TRUE(d.view_refs.empty());

    // A nested rect that is already not finite (set directly) does not spread to its parent.
    d.nodes[1].rect = rect(0, 0, inf, 10);
    d.grow_ancestors(b);
    EXPECT_EQ(d.nodes[0].rect, rect(0, 0, 100, 50));

    // Finite moves still happen.
    d.nodes[1].rect = rect(200, 0, 300, 50);
    d.move_subtree(a, Point{10, 0});
    EXPECT_EQ(d.nodes[0].rect, rect(10, 0, 110, 50));
    EXPECT_EQ(d.nodes[1].rect, rect(210, 0, 310, 50));
}

TEST(ViewOps, ParentCyclesEndEveryWalk) {
    const Id a = fresh(), b = fresh(), c = fresh(), s = fresh(), t = fresh();
    Diagram d = Diagram::make("v");
    // a and b enclose each other, c sits in a, s is its own parent, t stands apart.
    d.nodes = {node(a, rect(0, 0, 100, 100), b), node(b, rect(0, 0, 50, 50), a),
               node(c, rect(10, 10, 20, 20), a), node(s, rect(200, 200, 300, 300), s),
               node(t, rect(500, 500, 600, 600))};

    EXPECT_EQ(d.subtree(a), (std::vector<Id>{a, b, c}));
    EXPECT_EQ(d.subtree(b), (std::vector<Id>{b, a, c}));
    EXPECT_EQ(d.subtree(s), (std::vector<Id>{s}));

    Diagram moved = d;
    moved.move_subtree(b, {1, 1});
    EXPECT_EQ(moved.node(a)->rect, rect(1, 1, 101, 101));  // each node moved once
    EXPECT_EQ(moved.node(c)->rect, rect(11, 11, 21, 21));
    moved.move_subtree(s, {1, 1});
    EXPECT_EQ(moved.node(s)->rect, rect(201, 201, 301, 301));
    EXPECT_EQ(moved.node(t)->rect, rect(500, 500, 600, 600));

    Diagram grown = d;
    grown.grow_ancestors(c);  // a grows for c, b for a, then the walk meets a again and stops
    EXPECT_EQ(grown.node(a)->rect, rect(0, 0, 100, 100));
    EXPECT_EQ(grown.node(b)->rect, rect(-10, -10, 110, 110));
    grown.grow_ancestors(s);
    EXPECT_EQ(grown.node(s)->rect, rect(200, 200, 300, 300));

    const auto order = d.draw_order();
    EXPECT_EQ(std::set<Id>(order.begin(), order.end()).size(), 5u);
    EXPECT_EQ(order.size(), 5u);
    EXPECT_EQ(d.topmost_node_at({}, {550, 550}), t);
    // Depths: t 0, b 1 (the walk up from a cuts the cycle at b), s 1, a 2, c 3.
    EXPECT_EQ(order, (std::vector<Id>{t, b, s, a, c}));
    EXPECT_EQ(d.topmost_node_at({}, {15, 15}), c);
    EXPECT_EQ(d.topmost_node_at({c}, {15, 15}), a);
    EXPECT_EQ(d.topmost_node_at({a, b, c}, {15, 15}), std::nullopt);

    Diagram removed = d;
    EXPECT_EQ(removed.remove_subtree(a), (std::vector<Id>{a, b, c}));
    ASSERT_EQ(removed.nodes.size(), 2u);
    EXPECT_EQ(removed.remove_subtree(s), (std::vector<Id>{s}));
    EXPECT_EQ(removed.nodes.size(), 1u);

    // Lanes enclosing each other, and a lane that is its own parent: a lane met again while
    // its own bounds are taken counts as a lane without children.
    const Id l1 = fresh(), l2 = fresh(), l3 = fresh();
    Diagram lanes = Diagram::make("w");
    lanes.nodes = {node(l1, rect(0, 0, 10, 10), l2, {}, BpmnKind::Lane),
                   node(l2, rect(100, 100, 110, 110), l1, {}, BpmnKind::Lane),
                   node(l3, rect(300, 300, 310, 310), l3, {}, BpmnKind::Lane)};
    EXPECT_EQ(lanes.children_bounds(l1), rect(0, 0, 80, 40));
    EXPECT_EQ(lanes.children_bounds(l2), rect(100, 100, 180, 140));
    EXPECT_EQ(lanes.children_bounds(l3), rect(300, 300, 380, 340));
    lanes.grow_ancestors(l1);
    lanes.grow_ancestors(l3);
    EXPECT_EQ(lanes.node(l3)->rect, rect(300, 300, 310, 310));
}
