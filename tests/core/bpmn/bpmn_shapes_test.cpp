/*
 * Places BPMN shapes on a view and checks the node, the element and the canvas state that come
 * out. The Placing tests share one view and one canvas state within a test, so a later placement
 * meets the nodes and settings the earlier ones left behind. The final test needs no view and
 * checks which kinds belong to an element type and how the palette sections are ordered.
 */
#include "core/notations/bpmn/bpmn_shapes.hpp"

#include <gtest/gtest.h>

#include "core/canvas/canvas_fixture.hpp"

namespace morvandel {
namespace {

using testing::box;
using testing::ViewFixture;

struct Placing : ::testing::Test {
    ViewFixture f{Notation::Bpmn};
    CanvasState state;

    // Takes the new id from the selection, which placing moves to the new element. An annotation
    // selects a note instead, so its test calls place_bpmn_element directly.
    Id place(BpmnKind kind, Point at) {
        place_bpmn_element(state, f.model(), f.view(), kind, {}, at);
        return state.selection->id;
    }
};

TEST_F(Placing, SnapsTheCornerAndNamesTheElementByItsKind) {
    const Id task = place(BpmnKind::Task, {133, 47});
    // The point is the middle of the shape: 133 - 60 = 73 and 47 - 35 = 12, which snap to 80 and
    // 20 on a grid of 20.
    EXPECT_EQ(f.node(task).rect, box(80, 20, 120, 70));
    EXPECT_EQ(f.node(task).bpmn, BpmnKind::Task);
    EXPECT_EQ(f.model().element(task)->kind, ElementType::Process);
    EXPECT_EQ(f.model().element(task)->name, "Taak");
    ASSERT_TRUE(state.rename);
    EXPECT_EQ(state.rename->element, task);
    EXPECT_EQ(state.rename->text, "Taak");

    state.snap_to_grid = false;
    const Id start = place(BpmnKind::StartEvent, {100.5f, 100.5f});
    // Off the grid the corner is still a whole number: 100.5 - 20 = 80.5 becomes 81.
    EXPECT_EQ(f.node(start).rect, box(81, 81, 40, 40));
    EXPECT_EQ(f.model().element(start)->name, "");
    EXPECT_EQ(state.rename->text, "");
}

TEST_F(Placing, GatewaysMakeJunctionsOfTheirKind) {
    struct Case {
        BpmnKind kind;
        bool or_junction;
    };
    // Exclusive and inclusive both set or_junction, so that flag alone does not tell the two
    // apart.
    for (const Case c : {Case{BpmnKind::ExclusiveGateway, true}, Case{BpmnKind::ParallelGateway, false},
                         Case{BpmnKind::InclusiveGateway, true}}) {
        const Id g = place(c.kind, {500, 500});
        const Element* e = f.model().element(g);
        EXPECT_EQ(e->kind, ElementType::Junction);
        EXPECT_EQ(e->name, "");
        EXPECT_EQ(e->or_junction, c.or_junction) << variant_name(c.kind);
    }
}

TEST_F(Placing, PoolsShareTheFirstPoolsLeftEdgeAndTheWidestWidthAndStackBelowAnOverlap) {
    const Id first = place(BpmnKind::Pool, {320, 130});
    EXPECT_EQ(f.node(first).rect, box(0, 20, 640, 220));
    // Widened past the default 640, so that a width of 700 below can only come from this pool.
    f.view().node_mut(first)->rect.max.x = 700;

    // Over the first one: same left edge and width, 40 below it.
    const Id second = place(BpmnKind::Pool, {400, 150});
    // The first pool ends at 20 + 220 = 240, and 40 more gives 280.
    EXPECT_EQ(f.node(second).rect, box(0, 280, 700, 220));
    // Well away from both: keeps its height but takes the left edge and the width.
    const Id third = place(BpmnKind::Pool, {900, 900});
    // 900 - 110 = 790 snaps to 800, clear of the second pool, which ends at 500.
    EXPECT_EQ(f.node(third).rect, box(0, 800, 700, 220));
    EXPECT_FALSE(f.node(third).parent);
}

TEST_F(Placing, APoolPlacedInALaneStaysTopLevelAndATaskInALaneIsAssignedToIt) {
    const Id pool = place(BpmnKind::Pool, {320, 110});
    const Id lane = place(BpmnKind::Lane, {330, 60});
    EXPECT_EQ(f.node(lane).parent, pool);
    const Id inner_pool = place(BpmnKind::Pool, {200, 60});
    EXPECT_FALSE(f.node(inner_pool).parent);

    const Id task = place(BpmnKind::UserTask, {200, 70});
    ASSERT_EQ(f.node(task).parent, lane);
    // Nesting in a lane is more than a parent: the node also holds the id of the relationship that
    // stands for it.
    const Relationship* r = f.model().relationship(*f.node(task).nesting);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind.kind, RelationshipKind::Assignment);
    EXPECT_EQ(r->source, lane);
}

TEST_F(Placing, AnAnnotationIsANoteAndNoElement) {
    const std::size_t before = f.model().elements.size();
    place_bpmn_element(state, f.model(), f.view(), BpmnKind::Annotation, {}, {100, 100});
    EXPECT_EQ(f.model().elements.size(), before);
    ASSERT_EQ(f.view().notes.size(), 1u);
    EXPECT_EQ(f.view().notes[0].text, "Toelichting");
    // The corner 100 - 70 = 30 lies halfway between grid lines and goes up to 40; 100 - 25 = 75
    // goes to 80.
    EXPECT_EQ(f.view().notes[0].rect, box(40, 80, 140, 50));
    EXPECT_EQ(state.selection, SelectionKind::note(0));
    EXPECT_EQ(state.status, "Pas de tekst van de notitie aan in Eigenschappen");
    EXPECT_FALSE(state.rename);
}

TEST(BpmnKinds, OfAnElementTypeInPaletteOrder) {
    using K = BpmnKind;
    EXPECT_EQ(bpmn_kinds_of_element_type(ElementType::Event),
              (std::vector<K>{K::StartEvent, K::IntermediateEvent, K::EndEvent}));
    EXPECT_EQ(bpmn_kinds_of_element_type(ElementType::Grouping), (std::vector<K>{K::Group}));
    EXPECT_EQ(bpmn_kinds_of_element_type(ElementType::Role), (std::vector<K>{K::Lane}));
    EXPECT_EQ(bpmn_kinds_of_element_type(ElementType::BusinessObject), (std::vector<K>{K::DataObject, K::Message}));
    EXPECT_EQ(bpmn_kinds_of_element_type(ElementType::Process).size(), 7u);
    EXPECT_TRUE(bpmn_kinds_of_element_type(ElementType::ApplicationComponent).empty());

    std::vector<std::string_view> titles;
    for (const auto& s : bpmn_palette_sections()) titles.push_back(s.title);
    EXPECT_EQ(titles, (std::vector<std::string_view>{"Deelnemers", "Activiteiten", "Events", "Gateways", "Data",
                                                     "Overig"}));
}

}  // namespace
}  // namespace morvandel
