// Placing new and existing elements, the Repository drop grid and its status texts.
#include <gtest/gtest.h>

#include "canvas_fixture.hpp"
#include "core/by_notation/placing.hpp"
#include "core/canvas/placing.hpp"
#include "core/notations/dmn/dmn_placing.hpp"

namespace morvandel::testing {
namespace {

// Puts elements into a view one by one or as a dropped group, and checks the rectangle, shape,
// parent, selection and status text that result. The single placements centre a shape on a point,
// snap it, and then nest it in the node it lands on; the group drop does this for a grid of points
// and sums up the messages. CanvasState carries the outcome from one call to the next, so several
// tests reuse one state to show that an old status, selection or rename does not linger.
TEST(Placing, ThePlacementRectangleIsCentredOnThePointThenSnapped) {
    struct Case {
        Point p;
        bool snap;
        Rect want;
    };
    // The left top is the point minus half the size, then rounded to a grid of 20: 75 − 70 = 5
    // goes to 0, 85 − 70 = 15 to 20, and −145 to −140. Without snapping it is still rounded to
    // whole units, so 75.5 − 70 = 5.5 becomes 6.
    const Case cases[] = {
        {{75, 35}, true, box(0, 0, 140, 60)},
        {{85, 35}, true, box(20, 0, 140, 60)},
        {{75.5f, 35}, false, box(6, 5, 140, 60)},
        {{-75, -35}, true, box(-140, -60, 140, 60)},  // -145 and -65: ties away from zero
    };
    for (const Case& c : cases) EXPECT_EQ(placement_rect(c.p, 140, 60, c.snap), c.want) << c.p.x;
}

TEST(Placing, ANewElementIsNamedSelectedOpenedForRenameAndNestedWhereItLands) {
    ViewFixture f;
    const Id group = f.add(ElementType::Grouping, box(0, 0, 400, 300), std::nullopt, "Groep");
    CanvasState state;
    // An old text is left in the status to show that a placement without a message clears it.
    state.status = "oud";
    place_archimate_element(state, f.model(), f.view(), ElementType::BusinessActor, {75, 35});
    ASSERT_EQ(f.view().nodes.size(), 2u);
    const Node& n = f.view().nodes.back();
    const Element* e = f.model().element(n.element);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name, "Business Actor");
    EXPECT_EQ(n.rect, box(0, 0, 140, 60));
    EXPECT_EQ(n.parent, group);
    ASSERT_TRUE(n.nesting);
    // Placing uses the same rule as nesting by hand: a Grouping takes its new child by
    // Aggregation.
    EXPECT_EQ(f.model().relationship(*n.nesting)->kind, RelationshipType(RelationshipKind::Aggregation));
    EXPECT_EQ(state.status, std::nullopt);
    EXPECT_EQ(state.selection, SelectionKind::element(n.element));
    ASSERT_TRUE(state.rename);
    EXPECT_EQ(state.rename->text, "Business Actor");
    // The rename starts from an empty text although the field already shows the default name; the
    // DMN placement below starts from the default name itself.
    EXPECT_EQ(state.rename->start_text, "");
    EXPECT_TRUE(state.rename->select_all);

    // Outside every node it stays top-level; a pending rename is applied first.
    state.rename->text = "  Klant ";
    // The second placement opens a rename of its own, so the pending one has to be applied first
    // or the typed name would be lost. It is trimmed on the way: "  Klant " becomes "Klant".
    place_archimate_element(state, f.model(), f.view(), ElementType::Goal, {600, 600});
    EXPECT_EQ(f.model().element(f.view().nodes[1].element)->name, "Klant");
    // The point (600, 600) lies outside the group, which ends at (400, 300).
    EXPECT_FALSE(f.view().nodes.back().parent);
}

TEST(Placing, ANestingTheTableRefusesLeavesTheNewNodeTopLevelWithTheMessage) {
    ViewFixture f;
    f.add(ElementType::Goal, box(0, 0, 400, 300));
    CanvasState state;
    place_archimate_element(state, f.model(), f.view(), ElementType::BusinessActor, {75, 35});
    EXPECT_EQ(state.status, "Business Actor kan niet in Goal genest worden: geen toegestane relatie");
    EXPECT_FALSE(f.view().nodes.back().parent);
    // The goal plus the new actor: the refusal concerns the nesting only, and the element is
    // placed all the same.
    EXPECT_EQ(f.view().nodes.size(), 2u);
}

TEST(Placing, AnExistingElementGetsTheShapeOfTheNotationOrARefusal) {
    struct Case {
        Notation notation;
        ElementType kind;
        std::optional<Rect> rect;  // none: refused
        std::optional<std::string> status;
    };
    // All are centred on (110, 110) and snapped to 20. A BPMN task of 120 by 70 starts at 50 and
    // 75, which become 60 and 80; a DMN shape of 130 by 64 starts at 45 and 78, which become 40
    // and 80.
    const Case cases[] = {
        {Notation::ArchiMate, ElementType::Goal, box(40, 80, 140, 60), std::nullopt},
        {Notation::Bpmn, ElementType::Process, box(60, 80, 120, 70), std::nullopt},
        {Notation::Bpmn, ElementType::Goal, std::nullopt, "Een Goal heeft geen BPMN-vorm"},
        {Notation::Dmn, ElementType::Requirement, box(40, 80, 130, 64), std::nullopt},
        {Notation::Dmn, ElementType::Node, std::nullopt, "Een Node heeft geen DMN-vorm"},
        {Notation::Organigram, ElementType::Process, std::nullopt,
         "Een Process hoort niet in een organigram (alleen Business Actors en Roles)"},
        {Notation::Erd, ElementType::Role, std::nullopt,
         "Een Role is geen database of tabel; alleen Data Objects en Artifacts horen in een ERD"},
    };
    for (const Case& c : cases) {
        ViewFixture f(c.notation);
        const Id e = f.model().add_element(c.kind, "x");
        CanvasState state;
        place_existing_element(state, f.model(), f.view(), e, {}, {110, 110});
        const Node* n = f.view().node(e);
        // A refused element has no node, which compares as an empty rectangle, so one check covers
        // both outcomes.
        EXPECT_EQ(n ? std::optional<Rect>(n->rect) : std::nullopt, c.rect) << variant_name(c.notation);
        EXPECT_EQ(state.status, c.status) << variant_name(c.notation);
        EXPECT_EQ(state.selection.has_value(), c.rect.has_value());
    }
    ViewFixture f(Notation::Bpmn);
    const Id lane = f.model().add_element(ElementType::Role, "");
    CanvasState state;
    place_existing_element(state, f.model(), f.view(), lane, {}, {0, 0});
    // The element type alone decides the shape: a Role becomes a lane without the caller asking
    // for it.
    EXPECT_EQ(f.view().node(lane)->bpmn, BpmnKind::Lane);
}

TEST(Placing, AnElementAlreadyShownIsOnlySelectedAndItsLinesFollowANewNode) {
    ViewFixture f;
    const Id a = f.add(ElementType::ApplicationComponent, box(0, 0, 140, 60));
    const Id b = f.model().add_element(ElementType::DataObject, "");
    // The relationship is in the model while b has no node yet, so its line can only appear once b
    // is placed.
    const Id r = f.model().add_relationship(RelationshipType::make_access(AccessKind::Read), a, b).value();
    CanvasState state;
    place_existing_element(state, f.model(), f.view(), a, {}, {500, 500});
    EXPECT_EQ(state.status, "Dit element staat al in deze view");
    EXPECT_EQ(state.selection, SelectionKind::element(a));
    // The point (500, 500) has no effect for an element already shown: no second node is added,
    // since a view holds an element once.
    EXPECT_EQ(f.view().nodes.size(), 1u);

    place_existing_element(state, f.model(), f.view(), b, {}, {500, 500});
    EXPECT_TRUE(f.view().node(b));
    // Placing b also draws the relationships it has with nodes already in the view, here the one
    // with a.
    EXPECT_TRUE(f.view().connection(r));
    EXPECT_EQ(state.status, std::nullopt);
}

TEST(Placing, SeveralDroppedElementsFillAGridFourWide) {
    ViewFixture f;
    f.doc.diagrams[0].notation = Notation::ArchiMate;
    std::vector<Id> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(f.model().add_element(ElementType::Goal, ""));
    CanvasState state;
    drop_elements_on_view(state, f.model(), f.view(), ids, {}, {100, 100});
    // Columns are 180 apart and rows 100, with the drop point as the first centre. The fourth
    // stands at 100 + 3 × 180 = 640, and the fifth starts the next row at (100, 200).
    const Point centres[] = {{100, 100}, {280, 100}, {460, 100}, {640, 100}, {100, 200}};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(f.view().node(ids[i])->rect, placement_rect(centres[i], 140, 60, true)) << i;
    // With several placed, the single selection stays empty and all ids go into extra_selected in
    // the order dropped. With one placed it is the other way round, as the next test shows.
    EXPECT_EQ(state.selection, std::nullopt);
    EXPECT_EQ(state.extra_selected, ids);
    EXPECT_EQ(state.status, std::nullopt);
}

TEST(Placing, TheDropsStatusCountsWhatWasAlreadyThereAndWhatWasNotPlaced) {
    {
        ViewFixture f;
        const Id a = f.add(ElementType::Goal, box(0, 0, 140, 60));
        const Id b = f.add(ElementType::Goal, box(200, 0, 140, 60));
        const Id c = f.model().add_element(ElementType::Goal, "");
        CanvasState state;
        drop_elements_on_view(state, f.model(), f.view(), {a, b, c}, {}, {100, 300});
        EXPECT_EQ(state.status, "2 elementen stonden al in deze view");
        EXPECT_EQ(state.selection, SelectionKind::element(c));
        // The random id has no element in the model. It is skipped and not counted, so the text
        // speaks of one element, and since nothing new was placed the earlier selection of c is
        // cleared.
        drop_elements_on_view(state, f.model(), f.view(), {a, Id::new_random()}, {}, {100, 500});
        EXPECT_EQ(state.status, "1 element stond al in deze view");
        EXPECT_EQ(state.selection, std::nullopt);
        EXPECT_TRUE(state.extra_selected.empty());
    }
    {
        // In a BPMN view two Goals are refused; a Business Actor dropped into a Goal is placed
        // although its nesting is refused (ArchiMate rule), and does not count as not placed.
        ViewFixture f(Notation::Bpmn);
        const Id g1 = f.model().add_element(ElementType::Goal, "");
        const Id g2 = f.model().add_element(ElementType::Goal, "");
        const Id p = f.model().add_element(ElementType::Process, "");
        CanvasState state;
        drop_elements_on_view(state, f.model(), f.view(), {g1, p, g2}, {}, {100, 100});
        // Both goals are counted but only one message is quoted; the process was placed and adds
        // nothing to the count.
        EXPECT_EQ(state.status, "2 elementen niet geplaatst; o.a.: Een Goal heeft geen BPMN-vorm");
        EXPECT_EQ(state.selection, SelectionKind::element(p));
        // The refused first Goal took slot 0: the process stands in slot 1.
        EXPECT_EQ(f.view().node(p)->rect, placement_rect({280, 100}, 120, 70, true));
    }
    {
        ViewFixture f;
        // The goal is large enough to lie under both grid points, (100, 100) and (280, 100), so
        // each actor meets the refused nesting.
        const Id goal = f.add(ElementType::Goal, box(0, 0, 800, 400));
        const Id a1 = f.model().add_element(ElementType::BusinessActor, "");
        const Id a2 = f.model().add_element(ElementType::BusinessActor, "");
        CanvasState state;
        drop_elements_on_view(state, f.model(), f.view(), {a1, a2}, {}, {100, 100});
        EXPECT_TRUE(f.view().node(a1) && f.view().node(a2));
        EXPECT_FALSE(f.view().node(a1)->parent);
        // Both actors stand in the view at top level, yet each refused nesting adds to the count:
        // the status counts messages, not missing nodes.
        EXPECT_EQ(state.status,
                  "2 elementen niet geplaatst; o.a.: Business Actor kan niet in Goal genest worden: geen toegestane relatie");
        EXPECT_EQ(state.extra_selected, (std::vector<Id>{a1, a2}));
        (void)goal;
    }
}

TEST(Placing, TheDropsStatusCountsEveryMessageAndNamesTheLastOne) {
    // In an organigram a Goal is refused, and a function dropped onto a function is placed but
    // cannot hang under it: both are messages of the drop.
    const std::string refused = "Een Goal hoort niet in een organigram (alleen Business Actors en Roles)";
    const std::string not_hung = "Een Functie kan niet onder een Functie hangen";
    struct Case {
        std::vector<ElementType> dropped;
        std::string status;
    };
    const std::vector<Case> cases = {
        {{ElementType::Goal, ElementType::Role}, "2 elementen niet geplaatst; o.a.: " + not_hung},
        {{ElementType::Role, ElementType::Goal}, "2 elementen niet geplaatst; o.a.: " + refused},
        {{ElementType::Role, ElementType::Role, ElementType::Goal}, "3 elementen niet geplaatst; o.a.: " + refused},
        {{ElementType::Goal, ElementType::Goal}, "2 elementen niet geplaatst; o.a.: " + refused},
    };
    for (const Case& c : cases) {
        ViewFixture f(Notation::Organigram);
        // This function covers the grid points used here, up to (460, 100), so each dropped
        // function lands on a function and yields the message about hanging.
        f.add(ElementType::Role, box(0, 0, 1000, 600));
        std::vector<Id> ids;
        // The ids keep the order of the case, which decides the message quoted: with Goal then
        // Role the last one is about hanging, with the order reversed it is the refusal of the
        // Goal.
        for (ElementType kind : c.dropped) ids.push_back(f.model().add_element(kind, ""));
        CanvasState state;
        drop_elements_on_view(state, f.model(), f.view(), ids, {}, {100, 100});
        EXPECT_EQ(state.status, c.status) << c.dropped.size();
    }
}

TEST(Placing, DmnShapesGetTheirDefaultsAndAnAnnotationOnlyANote) {
    ViewFixture f(Notation::Dmn);
    CanvasState state;
    place_dmn_element(state, f.model(), f.view(), DmnKind::KnowledgeSource, {}, {75, 35});
    ASSERT_EQ(f.view().nodes.size(), 1u);
    const Node& n = f.view().nodes[0];
    EXPECT_EQ(n.rect, box(20, 0, 130, 64));  // 75 − 65 = 10 goes to 20
    EXPECT_EQ(n.dmn, DmnKind::KnowledgeSource);
    EXPECT_EQ(f.model().element(n.element)->kind, ElementType::Requirement);
    ASSERT_TRUE(state.rename);
    EXPECT_EQ(state.rename->text, "Bron");
    EXPECT_EQ(state.rename->start_text, "Bron");

    // An annotation becomes a note of the view only: the model still has the one element from the
    // first placement, and the note is selected by its index.
    place_dmn_element(state, f.model(), f.view(), DmnKind::Annotation, {}, {300, 300});
    EXPECT_EQ(f.model().elements.size(), 1u);
    ASSERT_EQ(f.view().notes.size(), 1u);
    EXPECT_EQ(f.view().notes[0].text, "Toelichting");
    EXPECT_EQ(state.selection, SelectionKind::note(0));
    EXPECT_EQ(state.status, "Pas de tekst van de notitie aan in Eigenschappen");
}

}  // namespace
}  // namespace morvandel::testing
