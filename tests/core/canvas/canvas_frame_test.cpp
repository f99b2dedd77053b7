// Whole canvas frames with a scripted pointer and keys: what a press lands on, selecting,
// moving, the rubber band, resizing, bendpoints, keys and panning.
#include <gtest/gtest.h>

#include "canvas_fixture.hpp"

using namespace morvandel;
using namespace morvandel::testing;

namespace {

CanvasItem hit(const CanvasState& s, ViewFixture& f, Point p) {
    return canvas_item_at(s, f.model(), f.view(), ViewTransform{s.zoom, s.pan}, p);
}

}  // namespace

TEST(CanvasHitTest, TheTopmostAreaTakesThePress) {
    ViewFixture f;
    const Id outer = f.add(ElementType::Grouping, box(0, 0, 400, 300));
    const Id inner = f.add(ElementType::Process, box(20, 20, 140, 60));
    std::swap(f.view().nodes[0], f.view().nodes[1]);  // the nested node first in the list
    f.nest(inner, outer);
    f.view().view_refs.push_back(ViewRef{Id::new_random(), box(300, 200, 140, 60)});
    f.view().notes.push_back(Note{box(350, 220, 100, 50), "n"});
    CanvasState s;
    s.pan = {0, 0};

    EXPECT_EQ(hit(s, f, {30, 30}), CanvasItem::node(inner));
    EXPECT_EQ(hit(s, f, {200, 150}), CanvasItem::node(outer));
    EXPECT_EQ(hit(s, f, {360, 230}), CanvasItem::note(0));
    EXPECT_EQ(hit(s, f, {310, 210}), CanvasItem::view_ref(0));
    EXPECT_EQ(hit(s, f, {600, 600}), CanvasItem::canvas());

    // The corner handles of the selected node lie above everything, 6 points around.
    s.selection = SelectionKind::element(outer);
    EXPECT_EQ(hit(s, f, {395, 305}), CanvasItem::resize(outer, 3));
    EXPECT_EQ(hit(s, f, {5, 5}), CanvasItem::resize(outer, 0));

    // References and notes take presses with the Select tool only; nodes with every tool
    // but Pan.
    s.tool = CanvasTool::of(CanvasTool::Tag::PlaceElement);
    EXPECT_EQ(hit(s, f, {360, 230}), CanvasItem::node(outer));
    s.tool = CanvasTool::of(CanvasTool::Tag::Pan);
    EXPECT_EQ(hit(s, f, {30, 30}), CanvasItem::canvas());
}

TEST(CanvasFrame, ClicksSelectNodesConnectionsOrNothing) {
    ViewFixture f;
    const Id a = f.add(ElementType::Process, box(0, 0, 100, 60));
    const Id b = f.add(ElementType::Process, box(300, 0, 100, 60));
    const Id line = f.relate(RelationshipKind::Triggering, a, b);  // along y = 30
    PointerScript p(f.doc);

    p.click({50, 30});
    EXPECT_EQ(p.state.selection, SelectionKind::element(a));
    p.click({200, 34});  // 4 from the line
    EXPECT_EQ(p.state.selection, SelectionKind::relationship(line));
    p.state.extra_selected = {a, b};
    p.click({200, 37});  // 7 away: nothing
    EXPECT_FALSE(p.state.selection);
    EXPECT_TRUE(p.state.extra_selected.empty());

    // At zoom 2 the tolerance is 3 view units.
    p.state.zoom = 2;
    p.click({400, 2 * 32.5f});
    EXPECT_EQ(p.state.selection, SelectionKind::relationship(line));
    p.click({400, 2 * 33.5f});
    EXPECT_FALSE(p.state.selection);
}

TEST(CanvasFrame, DraggingANodeSnapsItsCornerAndADropNestsIt) {
    ViewFixture f;
    const Id n = f.add(ElementType::ApplicationInterface, box(40, 40, 140, 60));
    const Id host = f.add(ElementType::ApplicationComponent, box(400, 0, 300, 300));
    PointerScript p(f.doc);

    p.drag({50, 50}, {{57, 50}});
    EXPECT_EQ(f.node(n).rect.min, (Point{40, 40}));
    EXPECT_EQ(p.state.selection, SelectionKind::element(n));
    p.drag({50, 50}, {{55, 50}, {61, 50}});
    EXPECT_EQ(f.node(n).rect.min, (Point{60, 40}));

    // Into the component: its centre lands inside, and the drop nests it.
    p.drag({70, 50}, {{200, 50}, {450, 60}});
    EXPECT_EQ(f.node(n).parent, host);
    ASSERT_TRUE(f.node(n).nesting);
    EXPECT_EQ(f.model().relationship(*f.node(n).nesting)->kind.kind, RelationshipKind::Composition);
}

TEST(CanvasFrame, TheRubberBandSelectsAndItsReleaseKeepsTheSelection) {
    ViewFixture f;
    const Id a = f.add(ElementType::Process, box(0, 0, 100, 60));
    const Id b = f.add(ElementType::Process, box(200, 0, 100, 60));
    const Id c = f.add(ElementType::Process, box(600, 0, 100, 60));
    PointerScript p(f.doc);

    // Right to left, bottom to top, only touching b's right edge... and a.
    p.drag({300, 100}, {{250, 80}, {50, 30}});
    EXPECT_FALSE(p.state.rubber_band);
    EXPECT_FALSE(p.state.selection);
    EXPECT_EQ(p.state.extra_selected, (std::vector<Id>{a, b}));

    // Dragging one of them moves both; dragging the third selects it alone.
    p.drag({250, 30}, {{270, 30}});
    EXPECT_EQ(f.node(a).rect.min.x, 20);
    EXPECT_EQ(f.node(b).rect.min.x, 220);
    p.drag({650, 30}, {{690, 30}});
    EXPECT_EQ(p.state.selection, SelectionKind::element(c));
    EXPECT_TRUE(p.state.extra_selected.empty());
    EXPECT_EQ(f.node(a).rect.min.x, 20);

    // A band around one node selects it as the element.
    p.drag({590, -10}, {{720, 70}});
    EXPECT_EQ(p.state.selection, SelectionKind::element(c));
}

TEST(CanvasFrame, SecondaryClicksKeepAMultiSelectionAndAskForTheMenu) {
    ViewFixture f;
    const Id a = f.add(ElementType::Process, box(0, 0, 100, 60));
    const Id b = f.add(ElementType::Process, box(200, 0, 100, 60));
    const Id c = f.add(ElementType::Process, box(400, 0, 100, 60));
    PointerScript p(f.doc);
    p.state.extra_selected = {a, b};
    p.click({50, 30}, 1);
    EXPECT_EQ(p.last.menu, CanvasItem::node(a));
    EXPECT_EQ(p.state.extra_selected, (std::vector<Id>{a, b}));
    p.click({450, 30}, 1);
    EXPECT_EQ(p.state.selection, SelectionKind::element(c));
    EXPECT_TRUE(p.state.extra_selected.empty());
}

TEST(CanvasFrame, AnOpenRenameTakesTheKeysFromTheFrameItOpens) {
    ViewFixture f;
    const Id n = f.add(ElementType::Process, box(0, 0, 100, 60), std::nullopt, "Naam");
    PointerScript p(f.doc);
    p.double_click({50, 30});
    ASSERT_TRUE(p.state.rename);
    EXPECT_EQ(p.state.rename->text, "Naam");
    EXPECT_FALSE(p.state.rename->select_all);
    p.key(&CanvasInput::key_delete);
    EXPECT_TRUE(f.view().node(n));

    // F2 opens it with the text selected; a Backspace right after edits, it deletes nothing.
    p.state.rename.reset();
    p.key(&CanvasInput::key_f2);
    ASSERT_TRUE(p.state.rename);
    EXPECT_TRUE(p.state.rename->select_all);
    p.key(&CanvasInput::key_delete);
    EXPECT_TRUE(f.view().node(n));

    // Without it, Delete takes the node off the view and Escape returns to Select.
    p.state.rename.reset();
    p.state.tool = CanvasTool::of(CanvasTool::Tag::Pan);
    p.state.status = "melding";
    p.text_focused(true);
    p.key(&CanvasInput::key_escape);
    EXPECT_EQ(p.state.tool.tag, CanvasTool::Tag::Pan);
    p.key(&CanvasInput::key_escape);
    EXPECT_EQ(p.state.tool, CanvasTool::select());
    EXPECT_FALSE(p.state.status);
    p.key(&CanvasInput::key_delete);
    EXPECT_FALSE(f.view().node(n));
    EXPECT_TRUE(f.model().element(n));
    p.key(&CanvasInput::key_delete);  // nothing selected: nothing happens
}

TEST(CanvasFrame, CornerHandlesResizeAndGrowTheEnclosingNodes) {
    ViewFixture f;
    const Id outer = f.add(ElementType::Grouping, box(0, 0, 300, 200));
    const Id inner = f.add(ElementType::Process, box(100, 100, 140, 60));
    f.nest(inner, outer);
    PointerScript p(f.doc);
    p.click({150, 130});
    // The bottom-right corner pulled out: snapped, and the group grows to hold it plus 10.
    p.drag({240, 160}, {{300, 160}, {333, 247}});
    EXPECT_EQ(f.node(inner).rect, (Rect{{100, 100}, {340, 240}}));
    EXPECT_EQ(f.node(outer).rect.max, (Point{350, 250}));
    // Pushed back in: the group does not shrink.
    p.drag({340, 240}, {{200, 200}, {0, 0}});
    EXPECT_EQ(f.node(inner).rect, (Rect{{100, 100}, {140, 130}}));
    EXPECT_EQ(f.node(outer).rect.max, (Point{350, 250}));

    // The group shrinks no further than its child plus 10.
    p.click({20, 20});
    p.drag({350, 250}, {{300, 200}, {0, 0}});
    EXPECT_EQ(f.node(outer).rect, (Rect{{0, 0}, {150, 140}}));
}

TEST(CanvasFrame, BendpointsAreInsertedDraggedOnTheGridAndRemovedByDoubleClick) {
    ViewFixture f;
    const Id a = f.add(ElementType::Process, box(0, 0, 100, 60));
    const Id b = f.add(ElementType::Process, box(400, 0, 100, 60));
    const Id line = f.relate(RelationshipKind::Triggering, a, b, Routing::Manual);
    const Id c = f.add(ElementType::Process, box(0, 300, 100, 60));
    const Id d = f.add(ElementType::Process, box(400, 300, 100, 60));
    const Id straight = f.relate(RelationshipKind::Flow, c, d, Routing::Straight, {{250, 500}});
    PointerScript p(f.doc);
    p.click({250, 30});
    ASSERT_EQ(p.state.selection, SelectionKind::relationship(line));

    // One segment: its middle (250, 30) becomes the first bendpoint and follows the pointer.
    p.drag({250, 30}, {{240, 100}, {247, 112}});
    EXPECT_EQ(f.view().connection(line)->bendpoints, (std::vector<Point>{{240, 120}}));
    EXPECT_FALSE(p.state.bend_drag);

    // The middle of the second segment, from (240, 120) to b's border at (400, 51.4),
    // inserts after it.
    p.drag({320, 86}, {{330, 100}, {380, 140}});
    EXPECT_EQ(f.view().connection(line)->bendpoints, (std::vector<Point>{{240, 120}, {380, 140}}));

    p.double_click({240, 120});
    EXPECT_EQ(f.view().connection(line)->bendpoints, (std::vector<Point>{{380, 140}}));

    // A straight line shows no handles and keeps its points.
    p.click({250, 330});
    ASSERT_EQ(p.state.selection, SelectionKind::relationship(straight));
    EXPECT_EQ(hit(p.state, f, {250, 330}), CanvasItem::canvas());
    p.drag({250, 500}, {{300, 550}});
    EXPECT_EQ(f.view().connection(straight)->bendpoints, (std::vector<Point>{{250, 500}}));
}

TEST(CanvasFrame, ABendpointDragEndsWhenTheSelectionOrRoutingChanges) {
    ViewFixture f;
    const Id a = f.add(ElementType::Process, box(0, 0, 100, 60));
    const Id b = f.add(ElementType::Process, box(400, 0, 100, 60));
    const Id first = f.relate(RelationshipKind::Triggering, a, b, Routing::Manual, {{240, 200}});
    const Id second = f.relate(RelationshipKind::Flow, b, a, Routing::Manual, {{240, 400}});
    PointerScript p(f.doc);
    p.state.selection = SelectionKind::relationship(first);
    p.move({240, 200});
    p.press();
    p.move({260, 220});
    ASSERT_EQ(f.view().connection(first)->bendpoints[0], (Point{260, 220}));

    // An undo (or Delete) selects another hand-routed line while the button is still down.
    p.state.selection = SelectionKind::relationship(second);
    p.move({300, 300});
    EXPECT_EQ(f.view().connection(second)->bendpoints[0], (Point{240, 400}));
    EXPECT_FALSE(p.state.bend_drag);
    p.release();

    // A routing change during the drag ends it too, also when the routing comes back.
    p.state.selection = SelectionKind::relationship(first);
    p.move({260, 220});
    p.press();
    p.move({280, 240});
    f.view().connection_mut(first)->routing = Routing::Orthogonal;
    p.move({300, 260});
    f.view().connection_mut(first)->routing = Routing::Manual;
    p.move({320, 280});
    EXPECT_EQ(f.view().connection(first)->bendpoints[0], (Point{280, 240}));
    p.release();
}

TEST(CanvasFrame, ViewReferencesAndNotesMoveOnTheGridAndADoubleClickOpensTheView) {
    ViewFixture f;
    const Id target = Id::new_random();
    f.view().view_refs.push_back(ViewRef{target, box(0, 0, 140, 60)});
    f.view().notes.push_back(Note{box(300, 0, 100, 50), "n"});
    PointerScript p(f.doc);
    p.drag({10, 10}, {{29, 10}, {41, 23}});
    EXPECT_EQ(f.view().view_refs[0].rect, box(40, 20, 140, 60));
    EXPECT_EQ(p.state.selection, SelectionKind::view_ref(0));
    p.double_click({50, 30});
    EXPECT_EQ(p.state.open_view_request, target);

    p.drag({310, 10}, {{320, 10}, {292, 33}});
    EXPECT_EQ(f.view().notes[0].rect, box(280, 20, 100, 50));
    EXPECT_EQ(p.state.selection, SelectionKind::note(0));
    EXPECT_FALSE(p.state.open_view_request != target);
}

TEST(CanvasFrame, ThePanToolDragsTheViewAndScrollingPansOnlyOverTheCanvas) {
    ViewFixture f;
    const Id n = f.add(ElementType::Process, box(0, 0, 100, 60));
    PointerScript p(f.doc);
    p.state.tool = CanvasTool::of(CanvasTool::Tag::Pan);
    p.state.bulk = true;
    p.drag({50, 30}, {{80, 50}, {90, 70}});
    EXPECT_EQ(p.state.pan, (Point{40, 40}));
    EXPECT_FALSE(p.state.selection);
    EXPECT_EQ(f.node(n).rect.min, (Point{0, 0}));
    EXPECT_FALSE(p.state.bulk);  // only the placing tools keep bulk placing

    p.scroll({0, -50});
    EXPECT_EQ(p.state.pan, (Point{40, -10}));
    p.hovered = false;
    p.scroll({0, -50}, 2);
    EXPECT_EQ(p.state.pan, (Point{40, -10}));
    EXPECT_EQ(p.state.zoom, 1);
}

TEST(CanvasFrame, APaletteToolActsOnlyOnAViewOfItsOwnNotation) {
    struct Case {
        Notation view;
        CanvasTool tool;
        bool places;
    };
    auto tool = [](CanvasTool::Tag tag, bool flag = false) {
        CanvasTool t = CanvasTool::of(tag);
        t.flag = flag;
        return t;
    };
    using T = CanvasTool::Tag;
    const Case cases[] = {
        {Notation::ArchiMate, tool(T::PlaceErd, true), false},
        {Notation::ArchiMate, tool(T::PlaceBpmn), false},
        {Notation::Bpmn, tool(T::PlaceElement), false},
        {Notation::Dmn, tool(T::PlaceOrganigram), false},
        {Notation::Organigram, tool(T::PlaceDmn), false},
        {Notation::Erd, tool(T::PlaceErd, true), true},
        {Notation::ArchiMate, tool(T::PlaceElement), true},
    };
    for (const Case& c : cases) {
        ViewFixture f(c.view);
        // A card that the ERD upkeep would fit to its columns, were the view an ERD.
        const Id artifact = f.add(ElementType::Artifact, box(400, 0, 200, 200));
        PointerScript p(f.doc);
        p.state.tool = c.tool;
        const std::size_t elements = f.model().elements.size();
        p.click({100, 100});
        EXPECT_EQ(f.model().elements.size(), elements + (c.places ? 1 : 0)) << static_cast<int>(c.tool.tag);
        if (!c.places) {
            EXPECT_EQ(f.view().nodes.size(), 1u);
            EXPECT_EQ(f.node(artifact).rect, box(400, 0, 200, 200));
            EXPECT_EQ(p.state.tool, CanvasTool::select());
        }
    }
}
