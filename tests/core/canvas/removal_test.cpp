// Taking the selection off a view leaves the repository as it was, except an organigram line.
#include <gtest/gtest.h>

#include "canvas_fixture.hpp"
#include "core/by_notation/removal.hpp"

using namespace morvandel;
using namespace morvandel::testing;

// Only outer is selected, so inner goes because it is nested under it, and the line called
// touching goes because one of its ends, inner, has left the view. The line from keep to itself
// has both ends still in view and stays.
TEST(RemoveFromView, NodesGoWithTheirSubtreesAndLinesWhileTheRepositoryStays) {
    ViewFixture f;
    const Id outer = f.add(ElementType::ApplicationComponent, box(0, 0, 400, 300));
    const Id inner = f.add(ElementType::ApplicationInterface, box(10, 10, 140, 60));
    const Id a = f.add(ElementType::Process, box(500, 0, 140, 60));
    const Id b = f.add(ElementType::Process, box(500, 100, 140, 60));
    const Id c = f.add(ElementType::Process, box(500, 200, 140, 60));
    const Id keep = f.add(ElementType::Process, box(700, 0, 140, 60));
    const Id nesting = f.relate(RelationshipKind::Composition, outer, inner);
    f.nest(inner, outer, nesting);
    const Id touching = f.relate(RelationshipKind::Serving, inner, keep);
    const Id untouched = f.relate(RelationshipKind::Triggering, keep, keep);
    // Counted after the last relate, so equal counts at the end show that neither removal deleted
    // an element or a relationship from the model.
    const std::size_t elements = f.model().elements.size(), relationships = f.model().relationships.size();

    CanvasState s;
    s.selection = SelectionKind::element(outer);
    // The third argument lists relationships that other views also show. It is empty here, and the
    // model still keeps both removed lines, because this is not an organigram view.
    s.remove_selection_from_view(f.model(), f.view(), {});
    EXPECT_FALSE(f.view().node(outer) || f.view().node(inner));
    EXPECT_FALSE(f.view().connection(nesting) || f.view().connection(touching));
    EXPECT_TRUE(f.view().connection(untouched));
    EXPECT_FALSE(s.selection);

    // The previous call cleared the primary selection, so this removal works from extra_selected
    // alone. Of the six nodes, outer and inner are already gone and a, b and c go now, which
    // leaves keep.
    s.extra_selected = {a, b, c};
    s.remove_selection_from_view(f.model(), f.view(), {});
    EXPECT_EQ(f.view().nodes.size(), 1u);
    EXPECT_TRUE(s.extra_selected.empty());
    EXPECT_EQ(f.model().elements.size(), elements);
    EXPECT_EQ(f.model().relationships.size(), relationships);

    // Nothing selected: nothing changes.
    const Diagram before = f.view();
    // Both selections are empty after the calls above, so the whole diagram must compare equal to
    // the copy.
    s.remove_selection_from_view(f.model(), f.view(), {});
    EXPECT_EQ(f.view(), before);
}

// The composition is what holds inner inside outer. Taking that line off the view clears inner's
// parent but leaves its rectangle at 10, 10, so the node does not jump, and the relationship
// itself stays in the model.
TEST(RemoveFromView, ANestingLineLeavesTheViewAndItsNodeIsUnNestedInPlace) {
    ViewFixture f;
    const Id outer = f.add(ElementType::ApplicationComponent, box(0, 0, 400, 300));
    const Id inner = f.add(ElementType::ApplicationInterface, box(10, 10, 140, 60));
    const Id nesting = f.relate(RelationshipKind::Composition, outer, inner);
    f.nest(inner, outer, nesting);
    CanvasState s;
    s.selection = SelectionKind::relationship(nesting);
    s.remove_selection_from_view(f.model(), f.view(), {});
    EXPECT_FALSE(f.view().connection(nesting));
    EXPECT_FALSE(f.node(inner).parent);
    EXPECT_EQ(f.node(inner).rect, box(10, 10, 140, 60));
    EXPECT_TRUE(f.model().relationship(nesting));
}

TEST(RemoveFromView, AnOrganigramLineIsDeletedUnlessShownElsewhereAndOnlyTheSelectedOneGoes) {
    ViewFixture f(Notation::Organigram);
    const Id top = f.add(ElementType::BusinessActor, box(0, 0, 160, 60));
    const Id second = f.add(ElementType::BusinessActor, box(300, 0, 160, 60));
    const Id dept = f.add(ElementType::BusinessActor, box(0, 200, 160, 60));
    const Id first_line = f.relate(RelationshipKind::Composition, top, dept);
    const Id second_line = f.relate(RelationshipKind::Composition, second, dept);
    const Id ordinary = f.relate(RelationshipKind::Serving, top, second);

    CanvasState s;
    // The department hangs under two lines; removing the second must not touch the first.
    s.selection = SelectionKind::relationship(second_line);
    // With an empty third argument no other view shows second_line, so it is deleted from the
    // model as well as from the view. Both compositions end at dept, so the line must be found by
    // its own id and not by the node below it.
    s.remove_selection_from_view(f.model(), f.view(), {});
    EXPECT_FALSE(f.model().relationship(second_line));
    EXPECT_FALSE(f.view().connection(second_line));
    EXPECT_TRUE(f.model().relationship(first_line));
    EXPECT_TRUE(f.view().connection(first_line));

    // Shown in another view: the line leaves this view only.
    s.selection = SelectionKind::relationship(first_line);
    // The same kind of line as before, but now listed as shown elsewhere, which is what keeps it
    // in the model.
    s.remove_selection_from_view(f.model(), f.view(), {first_line});
    EXPECT_TRUE(f.model().relationship(first_line));
    EXPECT_FALSE(f.view().connection(first_line));

    // Not an organigram line: off the view only.
    s.selection = SelectionKind::relationship(ordinary);
    // The third argument is empty again, so it is the Serving kind that saves this relationship
    // from deletion, even in an organigram view.
    s.remove_selection_from_view(f.model(), f.view(), {});
    EXPECT_TRUE(f.model().relationship(ordinary));
    EXPECT_FALSE(f.view().connection(ordinary));
}

TEST(RemoveFromView, ViewReferencesAndNotesByIndexLeaveNothingSelected) {
    ViewFixture f;
    f.view().notes = {Note{box(0, 0, 100, 50), "een"}, Note{box(0, 100, 100, 50), "twee"}};
    f.view().view_refs = {ViewRef{Id::new_random(), box(300, 0, 140, 60)}};
    CanvasState s;
    // Notes are selected by index. Removing note 0 moves "twee" from index 1 to 0, so a selection
    // left at 1 would point past the end of the list; it is cleared instead.
    s.selection = SelectionKind::note(1);
    remove_note_at(s, f.view(), 0);
    EXPECT_FALSE(s.selection);
    ASSERT_EQ(f.view().notes.size(), 1u);
    EXPECT_EQ(f.view().notes[0].text, "twee");

    s.selection = SelectionKind::view_ref(0);
    s.remove_selection_from_view(f.model(), f.view(), {});
    EXPECT_TRUE(f.view().view_refs.empty());
    s.selection = SelectionKind::note(5);  // out of range: nothing
    s.remove_selection_from_view(f.model(), f.view(), {});
    EXPECT_EQ(f.view().notes.size(), 1u);
}
