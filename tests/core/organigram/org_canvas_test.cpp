// The organigram on the canvas: placing departments and functions, the line tool, dropping a
// node onto a department, and an existing element put into the view.
#include <gtest/gtest.h>

#include "core/by_notation/placing.hpp"
#include "core/canvas/canvas_fixture.hpp"
#include "core/canvas/placing.hpp"
#include "core/notations/organigram/org_canvas_ops.hpp"
#include "core/notations/organigram/org_hierarchy.hpp"

using namespace morvandel;
using namespace morvandel::testing;

namespace {

std::optional<Id> parent_of(ViewFixture& f, const Id& e) {
    auto p = find_org_parent(f.model(), f.view(), e);
    return p ? std::optional<Id>(p->parent) : std::nullopt;
}

}  // namespace

TEST(OrgCanvas, PlacingOnEmptyCanvasAndOnADepartment) {
    ViewFixture f(Notation::Organigram);
    CanvasState s;
    s.status = "eerder";
    place_organigram_element(s, f.model(), f.view(), false, {}, {100, 100});
    const Id top = s.selection->id;
    EXPECT_EQ(f.model().element(top)->kind, ElementType::BusinessActor);
    EXPECT_EQ(f.node(top).rect, box(20, 80, 160, 60));
    EXPECT_EQ(s.status, "eerder");  // no nesting, the status stays
    EXPECT_EQ(s.rename->text, "Afdeling");
    EXPECT_EQ(s.rename->start_text, "Afdeling");

    // Two functions clicked onto the department hang under it in the order they came.
    place_organigram_element(s, f.model(), f.view(), true, {}, {100, 90});
    const Id first = s.selection->id;
    place_organigram_element(s, f.model(), f.view(), true, {}, {100, 90});
    const Id second = s.selection->id;
    EXPECT_FALSE(s.status);
    EXPECT_EQ(parent_of(f, first), top);
    EXPECT_EQ(parent_of(f, second), top);
    EXPECT_EQ(f.model().element(second)->name, "Functie");
    EXPECT_EQ(f.node(first).rect, box(112, 150, 140, 40));
    EXPECT_EQ(f.node(second).rect, box(112, 200, 140, 40));
    const Id line = find_org_parent(f.model(), f.view(), second)->relationship;
    EXPECT_EQ(f.model().relationship(line)->kind.kind, RelationshipKind::Assignment);
    EXPECT_EQ(f.view().connection(line)->routing, Routing::Straight);

    // A department clicked onto a function is refused and stays where it was placed.
    const Rect at = f.node(first).rect;
    place_organigram_element(s, f.model(), f.view(), false, {}, at.center());
    EXPECT_EQ(s.status, "Een Afdeling kan niet onder een Functie hangen");
    EXPECT_EQ(f.node(s.selection->id).rect, placement_rect(at.center(), 160, 60, true));
    EXPECT_FALSE(parent_of(f, s.selection->id));
}

TEST(OrgCanvas, TheLineToolHangsSelectsAndArranges) {
    ViewFixture f(Notation::Organigram);
    const Id top = f.add(ElementType::BusinessActor, box(0, 0, 160, 60));
    const Id sub = f.add(ElementType::BusinessActor, box(400, 400, 160, 60));
    PointerScript p(f.doc);
    p.state.tool = CanvasTool::of(CanvasTool::Tag::ConnectOrganigram);
    p.drag({480, 430}, {{300, 200}, {80, 30}});
    ASSERT_TRUE(parent_of(f, sub));
    EXPECT_EQ(*parent_of(f, sub), top);
    EXPECT_EQ(p.state.selection,
              SelectionKind::relationship(find_org_parent(f.model(), f.view(), sub)->relationship));
    EXPECT_EQ(f.node(sub).rect, box(0, 110, 160, 60));  // arranged under its department
    EXPECT_FALSE(p.state.status);

    // The department dragged onto its own sub-department: refused, nothing changes.
    const Document before = f.doc;
    p.drag({80, 30}, {{80, 100}, {80, 140}});
    EXPECT_EQ(p.state.status, "Een afdeling kan niet onder zichzelf hangen");
    EXPECT_EQ(f.doc.model, before.model);
    EXPECT_EQ(f.doc.diagrams, before.diagrams);
}

TEST(OrgCanvas, DroppingANodeOnADepartmentHangsItThereAndEmptyCanvasKeepsIt) {
    ViewFixture f(Notation::Organigram);
    const Id a = f.add(ElementType::BusinessActor, box(0, 0, 160, 60));
    const Id b = f.add(ElementType::BusinessActor, box(400, 0, 160, 60));
    const Id fn = f.add(ElementType::Role, box(0, 300, 140, 40));
    const Id line = f.relate(RelationshipKind::Assignment, a, fn);
    f.model().relationship_mut(line)->made_by_nesting = true;  // as hanging it under A made it
    PointerScript p(f.doc);
    p.drag({70, 320}, {{300, 200}, {470, 30}});  // the function onto B
    EXPECT_EQ(parent_of(f, fn), b);
    EXPECT_EQ(f.model().relationships.size(), 1u);  // A's line went with the move
    // Rearranged: the two trees side by side, the function in B's column.
    EXPECT_EQ(f.node(b).rect, box(190, 0, 160, 60));
    EXPECT_EQ(f.node(fn).rect, box(282, 70, 140, 40));

    const Point c = f.node(fn).rect.center();
    p.drag(c, {{c.x + 200, c.y + 150}, {c.x + 400, c.y + 300}});  // onto empty canvas
    EXPECT_EQ(parent_of(f, fn), b);
    EXPECT_GT(f.node(fn).rect.min.y, 300);  // where it was dropped, not rearranged
}

TEST(OrgCanvas, AnExistingElementBringsItsLinesAndIsHungWhereDropped) {
    ViewFixture f(Notation::Organigram);
    const Id a = f.add(ElementType::BusinessActor, box(0, 0, 160, 60));
    const Id b = f.add(ElementType::BusinessActor, box(400, 0, 160, 60));
    // In the repository: A over C, and C over function G (shown here).
    const Id c = f.model().add_element(ElementType::BusinessActor, "C");
    const Id g = f.add(ElementType::Role, box(800, 0, 140, 40));
    const Id ac = f.model().add_relationship(RelationshipKind::Composition, a, c).value();
    const Id cg = f.model().add_relationship(RelationshipKind::Assignment, c, g).value();
    CanvasState s;
    place_existing_element(s, f.model(), f.view(), c, {}, {480, 30});  // dropped onto B
    EXPECT_TRUE(f.view().connection(ac));
    EXPECT_TRUE(f.view().connection(cg));
    EXPECT_EQ(parent_of(f, c), a);  // its own line wins over the drop target
    EXPECT_FALSE(s.status);
    EXPECT_EQ(f.node(c).rect, box(0, 110, 160, 60));

    // Without lines of its own it hangs under the department it was dropped on.
    const Id d = f.model().add_element(ElementType::BusinessActor, "D");
    place_existing_element(s, f.model(), f.view(), d, {}, f.node(b).rect.center());
    EXPECT_EQ(parent_of(f, d), b);
    EXPECT_EQ(s.selection, SelectionKind::element(d));
}
