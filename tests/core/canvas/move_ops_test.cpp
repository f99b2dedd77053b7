// Moving nodes with their nested nodes and bendpoints, and nesting where they are dropped.
#include <gtest/gtest.h>

#include "canvas_fixture.hpp"
#include "core/by_notation/nesting.hpp"
#include "core/canvas/move_ops.hpp"

using namespace morvandel;
using namespace morvandel::testing;

TEST(MoveLists, TopLevelMovedSkipsNestedDuplicateAndMissingIds) {
    ViewFixture f;
    const Id outer = f.add(ElementType::Grouping, box(0, 0, 400, 300));
    const Id inner = f.add(ElementType::Process, box(20, 20, 140, 60));
    const Id deep = f.add(ElementType::Process, box(30, 30, 40, 30));
    const Id alone = f.add(ElementType::Process, box(500, 0, 140, 60));
    f.nest(inner, outer);
    f.nest(deep, inner);
    const Id missing = Id::new_random();

    EXPECT_EQ(collect_top_level_moved({deep, alone, outer, missing, alone}, f.view()),
              (std::vector<Id>{alone, outer}));
    EXPECT_EQ(collect_top_level_moved({deep, inner}, f.view()), (std::vector<Id>{inner}));
    EXPECT_TRUE(collect_top_level_moved({}, f.view()).empty());

    // A cycle of parents read from a file: each lies in the other's subtree.
    f.nest(outer, deep);
    EXPECT_EQ(collect_top_level_moved({outer, deep, alone}, f.view()), (std::vector<Id>{alone}));
}

// Parent cycles read from a file, and chains reaching them: an id is left out exactly when
// another listed id lies on its way up, the id itself on its own cycle not counting.
TEST(MoveLists, TopLevelMovedFollowsCyclesAndTheChainsIntoThem) {
    ViewFixture f;
    const Id a = f.add(ElementType::Process, box(0, 0, 40, 30));
    const Id b = f.add(ElementType::Process, box(0, 0, 40, 30));
    const Id c = f.add(ElementType::Process, box(0, 0, 40, 30));
    const Id d = f.add(ElementType::Process, box(0, 0, 40, 30));
    const Id self = f.add(ElementType::Process, box(0, 0, 40, 30));
    f.nest(a, b);  // a -> b -> c -> b: a hangs below the cycle of b and c
    f.nest(b, c);
    f.nest(c, b);
    f.nest(self, self);
    const Id gone = Id::new_random();
    f.nest(d, gone);  // the parent has no node in the view
    struct Case {
        std::vector<Id> listed, top;
    };
    const std::vector<Case> cases = {
        {{a, b}, {b}},
        {{b}, {b}},
        {{b, c}, {}},
        {{a, c}, {c}},
        {{a}, {a}},
        {{self, a}, {self, a}},
        {{d, gone}, {}},
        {{d}, {d}},
        {{c, a, b, self, d}, {self, d}},
    };
    for (const Case& t : cases) EXPECT_EQ(collect_top_level_moved(t.listed, f.view()), t.top);
}

// A chain of nodes each inside the one before, all selected: only the top one moves, in one
// walk over the chain (a walk up from every node would take seconds).
TEST(MoveLists, TopLevelMovedOfADeepChainIsItsTop) {
    ViewFixture f;
    constexpr std::size_t kDepth = 100000;
    std::vector<Id> chain;
    Diagram& v = f.view();
    for (std::size_t i = 0; i < kDepth; ++i) {
        Node n;
        n.element = f.doc.model.add_element(ElementType::Process, "");
        n.rect = box(0, 0, 40, 30);
        if (!chain.empty()) n.parent = chain.back();
        v.nodes.push_back(n);
        chain.push_back(n.element);
    }
    std::vector<Id> bottom_up(chain.rbegin(), chain.rend());
    EXPECT_EQ(collect_top_level_moved(bottom_up, v), std::vector<Id>{chain.front()});
    EXPECT_EQ(collect_top_level_moved({chain.back(), chain[kDepth / 2]}, v), std::vector<Id>{chain[kDepth / 2]});
}

TEST(MoveLists, UniqueSubtreesAndNodesInARect) {
    ViewFixture f;
    const Id a = f.add(ElementType::Grouping, box(0, 0, 300, 200));
    const Id b = f.add(ElementType::Process, box(300, 200, 100, 50));  // touches a's corner
    const Id a1 = f.add(ElementType::Process, box(10, 10, 50, 40));
    const Id a2 = f.add(ElementType::Process, box(80, 10, 50, 40));
    const Id a11 = f.add(ElementType::Process, box(15, 15, 10, 10));
    f.nest(a11, a1);
    f.nest(a1, a);
    f.nest(a2, a);
    EXPECT_EQ(collect_unique_subtree_ids({a1, a, b}, f.view()), (std::vector<Id>{a1, a11, a, a2, b}));

    // Touching edges count; a band drawn backwards is the caller's to order.
    EXPECT_EQ(collect_nodes_in_rect(f.view(), Rect{{400, 250}, {500, 300}}), (std::vector<Id>{b}));
    EXPECT_EQ(collect_nodes_in_rect(f.view(), Rect{{60, 0}, {80, 100}}), (std::vector<Id>{a, a1, a2}));
    EXPECT_TRUE(collect_nodes_in_rect(f.view(), Rect{{600, 0}, {700, 100}}).empty());
}

TEST(DragNodes, TheDraggedCornerLandsOnTheGrid) {
    struct Case {
        float start_x;
        float moved;
        bool snap;
        float want_x;
    };
    for (const Case& c : {Case{40, 7, true, 40}, Case{40, 11, true, 60}, Case{40.3f, 0.1f, false, 40},
                          Case{40, -31, true, 0}}) {
        ViewFixture f;
        const Id n = f.add(ElementType::Process, box(c.start_x, 40, 140, 60));
        CanvasState s;
        s.snap_to_grid = c.snap;
        s.drag_origin = f.node(n).rect;
        s.drag_accum = {};
        drag_nodes(s, f.model(), f.view(), n, {c.moved, 0});
        EXPECT_EQ(f.node(n).rect.min.x, c.want_x) << c.start_x << " + " << c.moved;
        EXPECT_FLOAT_EQ(f.node(n).rect.width(), 140);
    }
}

TEST(DragNodes, NestedNodesAndBendpointsBetweenMovedNodesFollow) {
    ViewFixture f;
    const Id outer = f.add(ElementType::ApplicationComponent, box(0, 0, 400, 300));
    const Id inner = f.add(ElementType::ApplicationInterface, box(20, 20, 140, 60));
    const Id outside = f.add(ElementType::Service, box(600, 0, 140, 60));
    f.nest(inner, outer);
    const Id within = f.relate(RelationshipKind::Serving, inner, outer, Routing::Manual, {{200, 200}});
    const Id across = f.relate(RelationshipKind::Serving, inner, outside, Routing::Manual, {{500, 100}});

    CanvasState s;
    s.drag_origin = f.node(outer).rect;
    drag_nodes(s, f.model(), f.view(), outer, {40, 20});
    drag_nodes(s, f.model(), f.view(), outer, {0, 20});  // accumulates to (40, 40)
    EXPECT_EQ(f.node(outer).rect.min, (Point{40, 40}));
    EXPECT_EQ(f.node(inner).rect.min, (Point{60, 60}));
    EXPECT_EQ(f.node(outside).rect.min, (Point{600, 0}));
    EXPECT_EQ(f.view().connection(within)->bendpoints[0], (Point{240, 240}));
    EXPECT_EQ(f.view().connection(across)->bendpoints[0], (Point{500, 100}));
}

TEST(DragNodes, AMultiSelectionMovesOnceWithItsNestedMembersIncluded) {
    ViewFixture f;
    const Id outer = f.add(ElementType::Grouping, box(0, 0, 400, 300));
    const Id inner = f.add(ElementType::Process, box(20, 20, 140, 60));
    const Id other = f.add(ElementType::Process, box(500, 0, 140, 60));
    const Id third = f.add(ElementType::Process, box(800, 0, 140, 60));
    f.nest(inner, outer);

    CanvasState s;
    s.extra_selected = {inner, outer, other};
    s.drag_origin = f.node(other).rect;
    drag_nodes(s, f.model(), f.view(), other, {20, 0});
    EXPECT_EQ(f.node(outer).rect.min.x, 20);
    EXPECT_EQ(f.node(inner).rect.min.x, 40);  // once, with its parent
    EXPECT_EQ(f.node(other).rect.min.x, 520);
    EXPECT_EQ(f.node(third).rect.min.x, 800);

    // A node outside the selection moves alone.
    s.drag_origin = f.node(third).rect;
    s.drag_accum = {};
    drag_nodes(s, f.model(), f.view(), third, {-20, 0});
    EXPECT_EQ(f.node(third).rect.min.x, 780);
    EXPECT_EQ(f.node(other).rect.min.x, 520);
}

TEST(DropNodes, ADroppedNodeNestsThroughAnAllowedRelationshipAndTheParentGrows) {
    ViewFixture f;
    const Id component = f.add(ElementType::ApplicationComponent, box(0, 0, 200, 100));
    const Id iface = f.add(ElementType::ApplicationInterface, box(100, 20, 140, 60));  // centre inside
    f.add(ElementType::Goal, box(400, 0, 140, 60));

    CanvasState s;
    s.status = "oud";
    drop_nodes(s, f.model(), f.view(), iface, {0, 0}, {});
    const Node& n = f.node(iface);
    ASSERT_EQ(n.parent, component);
    ASSERT_TRUE(n.nesting);
    const Relationship* r = f.model().relationship(*n.nesting);
    EXPECT_EQ(r->kind.kind, RelationshipKind::Composition);
    EXPECT_TRUE(f.view().connection(*n.nesting));
    EXPECT_EQ(f.node(component).rect.max, (Point{250, 100}));  // holds the child plus 10
    EXPECT_FALSE(s.status);

    // Dropped again inside the same parent: nothing new. On empty canvas: un-nested, the
    // relationship and its connection stay.
    const std::size_t relationships = f.model().relationships.size();
    drop_nodes(s, f.model(), f.view(), iface, {0, 0}, {});
    EXPECT_EQ(f.model().relationships.size(), relationships);
    f.view().node_mut(iface)->rect = box(700, 300, 140, 60);
    drop_nodes(s, f.model(), f.view(), iface, {0, 0}, {});
    EXPECT_FALSE(f.node(iface).parent);
    EXPECT_EQ(f.model().relationships.size(), relationships);
    EXPECT_EQ(f.view().connections.size(), 1u);

    // A refused nesting keeps the message; the node stays where it was dropped, top-level.
    const Id actor = f.add(ElementType::BusinessActor, box(420, 10, 100, 40));
    drop_nodes(s, f.model(), f.view(), actor, {0, 0}, {});
    EXPECT_EQ(s.status, "Business Actor kan niet in Goal genest worden: geen toegestane relatie");
    EXPECT_FALSE(f.node(actor).parent);
}

TEST(DropNodes, NoNodeNestsInItsOwnSubtreeAndAMultiDropKeepsTheFirstMessage) {
    ViewFixture f;
    const Id outer = f.add(ElementType::Grouping, box(0, 0, 400, 300));
    const Id inner = f.add(ElementType::Grouping, box(150, 100, 100, 100));  // under outer's centre
    f.nest(inner, outer);
    CanvasState s;
    drop_nodes(s, f.model(), f.view(), outer, {0, 0}, {});
    EXPECT_FALSE(f.node(outer).parent);
    EXPECT_EQ(f.node(inner).parent, outer);
    EXPECT_TRUE(f.model().relationships.empty());

    // Two actors dropped together on a goal and a meaning: two refusals, the first reported.
    f.add(ElementType::Goal, box(500, 0, 140, 60));
    f.add(ElementType::Meaning, box(700, 0, 140, 60));
    const Id a1 = f.add(ElementType::BusinessActor, box(520, 10, 100, 40));
    const Id a2 = f.add(ElementType::Stakeholder, box(720, 10, 100, 40));
    s.extra_selected = {a2, a1};
    drop_nodes(s, f.model(), f.view(), a1, {0, 0}, {});
    ASSERT_TRUE(s.status);
    EXPECT_EQ(*s.status, "Stakeholder kan niet in Meaning genest worden: geen toegestane relatie");
}

TEST(DropNodes, AMultiDropReusesTheFirstNestingRelationshipInModelOrder) {
    ViewFixture f;
    const Id group = f.add(ElementType::Grouping, box(0, 0, 600, 400));
    const Id a = f.add(ElementType::Process, box(20, 20, 140, 60));
    const Id b = f.add(ElementType::Process, box(220, 20, 140, 60));
    Relationship serving = Relationship::make(RelationshipKind::Serving, group, a);
    Relationship composition = Relationship::make(RelationshipKind::Composition, group, a);
    Relationship aggregation = Relationship::make(RelationshipKind::Aggregation, group, a);
    f.model().append_relationship(serving);
    f.model().append_relationship(composition);
    f.model().append_relationship(aggregation);

    CanvasState s;
    s.extra_selected = {a, b};
    drop_nodes(s, f.model(), f.view(), b, {0, 0}, {});
    EXPECT_EQ(f.node(a).nesting, composition.id);
    ASSERT_TRUE(f.node(b).nesting);
    EXPECT_EQ(f.model().relationship(*f.node(b).nesting)->kind.kind, RelationshipKind::Aggregation);
    EXPECT_EQ(f.model().relationships.size(), 4u);
    EXPECT_EQ(f.view().connections.size(), 2u);
    EXPECT_FALSE(s.status);
}
