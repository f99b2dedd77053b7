// Connecting by dragging: the preview's colour, the release, the relationship chooser's kinds.
#include <gtest/gtest.h>

#include "canvas_fixture.hpp"
#include "core/by_notation/connecting.hpp"
#include "core/model/relationship_rules.hpp"

namespace morvandel::testing {
namespace {

CanvasTool connect_with(RelationshipType kind) {
    CanvasTool t = CanvasTool::of(CanvasTool::Tag::Connect);
    t.relationship = kind;
    return t;
}

// Three nodes with wide gaps between them, so that points such as (200, 200) lie on none. `f` must
// stay the first member: members are initialised in declaration order and the ids come from calls
// on it.
struct Pair {
    ViewFixture f;
    Id app = f.add(ElementType::ApplicationComponent, box(0, 0, 140, 60));
    Id data = f.add(ElementType::DataObject, box(300, 0, 140, 60));
    Id goal = f.add(ElementType::Goal, box(0, 300, 140, 60));
};

TEST(Connecting, ThePreviewIsGreyOffNodesGreenWhereTheToolsRuleAcceptsRedElsewhere) {
    Pair p;
    const CanvasTool serving = connect_with(RelationshipKind::Serving);
    const Color grey = Color::rgb(0xa0a0a0), green = Color::rgb(0x00ff00), red = Color::rgb(0xff0000);
    const Model& m = p.f.model();
    const Diagram& v = p.f.view();
    // No node under the pointer and no pointer at all give the same neutral colour, so grey means
    // there is no target yet rather than a refusal.
    EXPECT_EQ(connect_preview_color(serving, m, v, p.app, Point{200, 200}), grey);
    EXPECT_EQ(connect_preview_color(serving, m, v, p.app, std::nullopt), grey);
    EXPECT_EQ(connect_preview_color(serving, m, v, p.app, Point{10, 310}), red);  // Serving to a Goal
    const CanvasTool access = connect_with(RelationshipType::make_access(AccessKind::Access));
    EXPECT_EQ(connect_preview_color(access, m, v, p.app, Point{310, 10}), green);
    EXPECT_EQ(connect_preview_color(access, m, v, p.app, Point{10, 10}), red);  // the source itself
    const CanvasTool choose = CanvasTool::of(CanvasTool::Tag::ConnectChoose);
    // The choosing tool has no single kind to test, so one allowed kind is enough for green, even
    // on the Goal that Serving was refused for.
    EXPECT_EQ(connect_preview_color(choose, m, v, p.app, Point{10, 310}), green);  // Association
}

TEST(Connecting, TheChooserListsTheAllowedKindsInCandidateOrder) {
    Pair p;
    CanvasState state;
    // An old message is put in place so that the check for an empty status below proves that
    // opening the chooser clears it.
    state.status = "oud";
    open_relationship_chooser(state, p.f.model(), p.app, p.data, Point{500, 60});
    ASSERT_TRUE(state.chooser);
    // Exactly the kinds whose letter the table's cell holds, in candidate order, Access and
    // Association with their plain payloads.
    const std::string_view cell =
        allowed_relationship_letters(ElementType::ApplicationComponent, ElementType::DataObject);
    // The letters are collected in the order the chooser lists them and compared with the
    // candidate string filtered by the table's cell. A missing kind, an extra one or a wrong order
    // each makes the two strings differ.
    std::string letters;
    for (const RelationshipType& k : state.chooser->kinds) {
        letters += letter(k.kind);
        if (k.kind == RelationshipKind::Access) {
            EXPECT_EQ(k, RelationshipType::make_access(AccessKind::Access));
        }
    }
    std::string in_candidate_order;
    for (char c : std::string_view("cgirvantfso"))
        if (cell.find(c) != std::string_view::npos) in_candidate_order += c;
    EXPECT_EQ(letters, in_candidate_order);
    // Without an Access entry the payload check inside the loop would never run, so its presence
    // is asserted separately.
    EXPECT_NE(letters.find('a'), std::string::npos);
    EXPECT_EQ(state.chooser->kinds.back(), RelationshipType::make_association(false));
    EXPECT_EQ(state.chooser->position, (Point{500, 60}));
    EXPECT_EQ(state.chooser->frames, 0);
    EXPECT_EQ(state.status, std::nullopt);

    // A missing element opens nothing.
    state.chooser.reset();
    // The random id belongs to no element in the model. The chooser was reset first, so one left
    // from the call above cannot be mistaken for a new one.
    open_relationship_chooser(state, p.f.model(), p.app, Id::new_random(), std::nullopt);
    EXPECT_FALSE(state.chooser);
}

TEST(Connecting, ConnectNodesAddsAndSelectsOrReportsTheRefusal) {
    Pair p;
    CanvasState state;
    // Set so that the routing check below shows the new connection taking its routing from the
    // state.
    state.default_routing = Routing::Orthogonal;
    connect_nodes(state, p.f.model(), p.f.view(), RelationshipType::make_access(AccessKind::Access), p.app,
                  p.data);
    ASSERT_EQ(p.f.model().relationships.size(), 1u);
    // This reference is read only before the next call adds to the list, since growing it could
    // move the elements.
    const Relationship& r = p.f.model().relationships[0];
    EXPECT_EQ(r.kind, RelationshipType::make_access(AccessKind::Access));
    EXPECT_EQ(state.selection, SelectionKind::relationship(r.id));
    EXPECT_EQ(p.f.view().connection(r.id)->routing, Routing::Orthogonal);

    // The same kind again makes a second relationship.
    connect_nodes(state, p.f.model(), p.f.view(), RelationshipType::make_access(AccessKind::Access), p.app,
                  p.data);
    EXPECT_EQ(p.f.model().relationships.size(), 2u);

    // Kept for comparison, because a refusal may change only the status: the selection and the
    // number of relationships must stay as they were.
    const auto before = state.selection;
    connect_nodes(state, p.f.model(), p.f.view(), RelationshipKind::Serving, p.app, p.goal);
    EXPECT_EQ(state.status, "Serving van Application Component naar Goal is niet toegestaan");
    EXPECT_EQ(state.selection, before);
    EXPECT_EQ(p.f.model().relationships.size(), 2u);
}

TEST(CanvasFrame, AConnectDragConnectsOnTheTargetAndNothingOffNodesOrOutsideTheCanvas) {
    Pair p;
    // A node beyond the canvas's right edge (the canvas ends at x = 1000).
    const Id hidden = p.f.add(ElementType::DataObject, box(1050, 0, 140, 60));
    PointerScript s(p.f.doc);
    s.state.tool = connect_with(RelationshipType::make_access(AccessKind::Access));
    // The release at (1100, 30) lies inside the hidden node, which spans x 1050 to 1190, and
    // Access to a DataObject is allowed. Only the canvas edge at 1000 can therefore stop the
    // connection.
    s.drag({50, 30}, {{200, 30}, {1100, 30}});
    EXPECT_FALSE(s.state.connect_drag);
    EXPECT_TRUE(p.f.model().relationships.empty());
    (void)hidden;

    s.drag({50, 30}, {{200, 30}, {600, 600}});  // empty canvas
    EXPECT_TRUE(p.f.model().relationships.empty());

    // The drag is written out step by step because `connect_drag` and `connect_source` have to be
    // checked while the button is still down.
    s.move({50, 30});
    s.press();
    s.move({200, 30});
    EXPECT_TRUE(s.state.connect_drag);
    EXPECT_EQ(s.state.connect_source, p.app);
    s.move({350, 30});
    s.release();
    // Exactly one relationship in total also confirms that the two earlier drags added nothing.
    ASSERT_EQ(p.f.model().relationships.size(), 1u);
    EXPECT_EQ(p.f.model().relationships[0].target, p.data);
    EXPECT_EQ(p.f.view().node(p.app)->rect, box(0, 0, 140, 60));  // the source did not move
}

TEST(CanvasFrame, TheChooserToolOpensTheChooserAtTheReleaseEvenOnTheSource) {
    Pair p;
    PointerScript s(p.f.doc);
    s.state.tool = CanvasTool::of(CanvasTool::Tag::ConnectChoose);
    // Both ends lie within the source node, which covers (0, 0) to (140, 60), so source and target
    // are the same element.
    s.drag({50, 30}, {{100, 30}, {60, 40}});
    ASSERT_TRUE(s.state.chooser);
    EXPECT_EQ(s.state.chooser->source, p.app);
    EXPECT_EQ(s.state.chooser->target, p.app);
    EXPECT_EQ(s.state.chooser->position, (Point{60, 40}));
    // Opening the chooser leaves the model alone; the drag by itself creates no relationship.
    EXPECT_TRUE(p.f.model().relationships.empty());
}

TEST(CanvasFrame, PlacingToolsPlaceOnAClickAndBulkKeepsTheTool) {
    ViewFixture f;
    const Id group = f.add(ElementType::Grouping, box(400, 400, 300, 200));
    PointerScript s(f.doc);
    s.state.tool = CanvasTool::of(CanvasTool::Tag::PlaceElement);
    s.state.tool.element_type = ElementType::Goal;
    s.click({75, 35});
    ASSERT_EQ(f.view().nodes.size(), 2u);
    // The 140 x 60 node is centred on the click, which puts its corner at (5, 5), and that snaps
    // to (0, 0) on the grid of 20.
    EXPECT_EQ(f.view().nodes[1].rect, box(0, 0, 140, 60));
    EXPECT_EQ(s.state.tool, CanvasTool::select());

    // A rename left open by the first placing is dropped so that it cannot affect the following
    // clicks.
    s.state.rename.reset();
    s.state.tool = CanvasTool::of(CanvasTool::Tag::PlaceElement);
    s.state.tool.element_type = ElementType::Goal;
    // The tool is set once for the two clicks that follow; without bulk the first would return it
    // to Select and the second would place nothing.
    s.state.bulk = true;
    s.click({300, 35});
    s.click({500, 500});  // inside the group: nested there
    EXPECT_EQ(f.view().nodes.size(), 4u);
    // Index 3 is the last node placed, after the group, the first goal and the one at (300, 35).
    EXPECT_EQ(f.view().nodes[3].parent, group);
    EXPECT_EQ(s.state.tool.tag, CanvasTool::Tag::PlaceElement);
    EXPECT_TRUE(s.state.bulk);
}

}  // namespace
}  // namespace morvandel::testing
