// BPMN in the canvas frame: placing with the BPMN tools, drawing flows with the flow tools,
// and the pool and lane layout in the frames in which no button is down.
#include <gtest/gtest.h>

#include "core/by_notation/palette.hpp"
#include "core/by_notation/tool_hints.hpp"
#include "core/canvas/canvas_fixture.hpp"

namespace morvandel {
namespace {

using testing::box;
using testing::PointerScript;
using testing::ViewFixture;

// The tag only says that a click places a BPMN element. Which element it places is in the separate
// bpmn field, so both have to be set before the tool is used.
CanvasTool place(BpmnKind kind) {
    CanvasTool t = CanvasTool::of(CanvasTool::Tag::PlaceBpmn);
    t.bpmn = kind;
    return t;
}

// The second click falls inside the pool placed by the first, so the lane becomes the pool's
// child. The lane is still selected when the layout runs, so its width leads: 600 plus the band of
// 30 makes the pool 630 wide.
TEST(BpmnCanvas, PlacedLanesAreLaidOutOnceTheButtonIsUp) {
    ViewFixture f{Notation::Bpmn};
    PointerScript s(f.doc);
    s.state.tool = place(BpmnKind::Pool);
    s.click({320, 110});
    // Placing selects the new element. Its id has to be taken here, because the next placement
    // replaces the selection.
    const Id pool = s.state.selection->id;
    s.state.rename.reset();
    s.state.tool = place(BpmnKind::Lane);
    s.click({330, 55});
    const Id lane = s.state.selection->id;
    s.state.rename.reset();
    // One more frame with no button down, so that the layout has surely run before the boxes are
    // compared.
    s.frame();
    EXPECT_EQ(f.node(lane).parent, pool);
    // The selected lane's width plus the band sets the pool's width.
    EXPECT_EQ(f.node(lane).rect, box(30, 0, 600, 220));
    EXPECT_EQ(f.node(pool).rect, box(0, 0, 630, 220));
}

TEST(BpmnCanvas, TheLayoutWaitsWhileAButtonIsDown) {
    ViewFixture f{Notation::Bpmn};
    const Id pool = f.add(ElementType::BusinessActor, box(0, 0, 640, 220), BpmnKind::Pool);
    const Id lane = f.add(ElementType::Role, box(30, 0, 610, 220), BpmnKind::Lane);
    f.nest(lane, pool);
    PointerScript s(f.doc);
    // This point lies well outside the pool, which ends at (640, 220). The press therefore takes
    // hold of no node, and only the layout could move the lane afterwards.
    s.move({900, 700});
    s.press();
    f.view().node_mut(lane)->rect = box(80, 40, 610, 220);  // as a drag leaves it
    s.move({910, 700});
    // The lane is 50 right and 40 below its place in the band. It has to stay there as long as the
    // button is held, or the layout would work against a drag in progress.
    EXPECT_EQ(f.node(lane).rect.min, (Point{80, 40}));
    s.release();
    EXPECT_EQ(f.node(lane).rect, box(30, 0, 610, 220));
}

TEST(BpmnCanvas, ATaskDraggedIntoAnotherLaneIsAssignedThereAndThePoolKeepsItsShape) {
    ViewFixture f{Notation::Bpmn};
    const Id pool = f.add(ElementType::BusinessActor, box(0, 0, 640, 220), BpmnKind::Pool);
    const Id upper = f.add(ElementType::Role, box(30, 0, 610, 110), BpmnKind::Lane);
    const Id lower = f.add(ElementType::Role, box(30, 110, 610, 110), BpmnKind::Lane);
    const Id task = f.add(ElementType::Process, box(100, 20, 120, 70), BpmnKind::Task);
    // The assignment from lane to task stands for the nesting. It is marked as made by nesting and
    // handed to nest() below, so the node refers to it and a drop elsewhere can replace it.
    const Id first = f.relate(RelationshipType(RelationshipKind::Assignment), upper, task);
    f.model().relationship_mut(first)->made_by_nesting = true;  // as the drop into the lane made it
    f.nest(upper, pool);
    f.nest(lower, pool);
    f.nest(task, upper, first);
    PointerScript s(f.doc);
    // The pointer takes the task at its centre, y 55 in the upper lane (0 to 110), and lets go at
    // y 165 in the lower one (110 to 220).
    s.drag({160, 55}, {{200, 100}, {260, 165}});
    EXPECT_EQ(f.node(task).parent, lower);
    EXPECT_FALSE(f.model().relationship(first));
    // The new assignment has another id than the old one, so it is found through the node's own
    // nesting reference.
    const Relationship* now = f.model().relationship(*f.node(task).nesting);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->source, lower);
    EXPECT_EQ(now->kind.kind, RelationshipKind::Assignment);
    // Dropped towards the right edge: the task widens its lane's pool, the lanes follow.
    s.drag({260, 165}, {{500, 165}, {620, 165}});
    // The pointer went 360 to the right, which takes the task's right edge from about 320 to about
    // 680, past the pool's 640. The pool is compared with the task itself, so the check holds
    // wherever exactly the drop put it.
    EXPECT_EQ(f.node(pool).rect.max.x, f.node(task).rect.max.x + 10);
    EXPECT_EQ(f.node(upper).rect.max.x, f.node(pool).rect.max.x);
    EXPECT_EQ(f.node(lower).rect.min, (Point{30, 110}));
}

TEST(BpmnCanvas, FlowToolsDrawRelationshipsAndRefusalsGoToTheStatus) {
    ViewFixture f{Notation::Bpmn};
    const Id task = f.add(ElementType::Process, box(0, 0, 120, 70), BpmnKind::Task);
    const Id end = f.add(ElementType::Event, box(300, 0, 40, 40), BpmnKind::EndEvent);
    PointerScript s(f.doc);
    // The flow kind is left at its default, which draws a sequence flow: the relationship found
    // below is a Triggering.
    s.state.tool = CanvasTool::of(CanvasTool::Tag::ConnectBpmn);
    s.drag({60, 35}, {{200, 20}, {320, 20}});
    ASSERT_EQ(f.view().connections.size(), 1u);
    const Connection& c = f.view().connections[0];
    EXPECT_EQ(c.routing, Routing::Orthogonal);
    const Relationship* r = f.model().relationship(c.relationship);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind.kind, RelationshipKind::Triggering);
    EXPECT_EQ(r->source, task);
    EXPECT_EQ(r->target, end);
    EXPECT_EQ(s.state.selection, SelectionKind::relationship(r->id));
    // The tool stays active after a flow is drawn, so the second drag below needs only another
    // flow kind.
    EXPECT_EQ(s.state.tool.tag, CanvasTool::Tag::ConnectBpmn);

    s.state.tool.bpmn_flow = BpmnFlowKind::DataAssociation;
    s.drag({60, 35}, {{200, 20}, {320, 20}});
    EXPECT_EQ(s.state.status, "Een data-associatie loopt tussen een activiteit of event en een data-object");
    // Neither the task nor the event is a data object, so the second drag is refused and the first
    // relationship remains the only one.
    EXPECT_EQ(f.model().relationships.size(), 1u);
}

TEST(BpmnPalette, SectionsToolsAndHints) {
    std::vector<std::string_view> titles;
    for (const PaletteSection& section : bpmn_palette_item_sections()) titles.push_back(section.title);
    EXPECT_EQ(titles, (std::vector<std::string_view>{"Verbindingen", "Deelnemers", "Activiteiten", "Events",
                                                     "Gateways", "Data", "Overig"}));
    const PaletteItem flow = PaletteItem::bpmn_flow_item(BpmnFlowKind::DataAssociation);
    EXPECT_EQ(palette_item_label(flow), "Data-associatie");
    EXPECT_FALSE(flow.is_element_entry());
    EXPECT_EQ(palette_item_meaning(flow), "Access: naar het data-object is write, ervandaan read");
    CanvasState state;
    state.tool = palette_item_tool(flow);
    EXPECT_EQ(state.tool.tag, CanvasTool::Tag::ConnectBpmn);
    // The hint is put together from the label and the meaning checked above, so a change to either
    // text changes this one too.
    EXPECT_EQ(tool_hint_text(state), "Sleep van bron naar doel voor een Data-associatie. In ArchiMate: Access: naar "
                                     "het data-object is write, ervandaan read.");
    const PaletteItem task = PaletteItem::bpmn_element(BpmnKind::UserTask);
    EXPECT_TRUE(task.is_element_entry());
    EXPECT_EQ(palette_item_meaning(task), "Process; toegewezen aan de Role of Actor eromheen");
    // Both entries place an element, so tools have to be compared by the kind they place as well.
    EXPECT_FALSE(palette_item_tool(task) == palette_item_tool(PaletteItem::bpmn_element(BpmnKind::Task)));
}

}  // namespace
}  // namespace morvandel
