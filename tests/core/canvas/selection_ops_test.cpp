// Selecting everything, the selection as lists, revealing it, and renames.
#include <gtest/gtest.h>

#include "canvas_fixture.hpp"
#include "core/paint/view_parts.hpp"

using namespace morvandel;
using namespace morvandel::testing;

TEST(SelectAll, OneNodeIsTheSelectionSeveralTheExtraListInDrawOrder) {
    ViewFixture f;
    CanvasState s;
    // A note is selected beforehand, so the empty view also proves that select_all clears a
    // selection that no longer applies instead of leaving it alone.
    s.selection = SelectionKind::note(0);
    s.select_all(f.view());
    EXPECT_FALSE(s.selection);
    EXPECT_TRUE(s.extra_selected.empty());

    const Id outer = f.add(ElementType::Grouping, box(0, 0, 400, 300));
    // A single node goes into selection and not into the extra list, so the code that works on one
    // element finds it in its usual place.
    s.select_all(f.view());
    EXPECT_EQ(s.selection, SelectionKind::element(outer));

    const Id inner = f.add(ElementType::Process, box(10, 10, 140, 60));
    const Id top = f.add(ElementType::Process, box(500, 0, 140, 60));
    // The nested node is listed first in the node list, but drawn after its parent.
    std::swap(f.view().nodes[0], f.view().nodes[1]);
    // After the swap the node list reads inner, outer, top. The expected order below puts both
    // top-level nodes before the nested one, so neither the raw list order nor a walk from each
    // parent straight to its child would pass.
    f.nest(inner, outer);
    // The open rename holds typed text that differs from the model's empty name. If select_all
    // committed it, the name check at the end would find "getypt".
    s.rename = InlineRename{inner, "getypt", "", std::nullopt, true, 0};
    s.select_all(f.view());
    EXPECT_FALSE(s.selection);
    EXPECT_EQ(s.extra_selected, (std::vector<Id>{outer, top, inner}));
    EXPECT_FALSE(s.rename);  // dropped, not applied
    EXPECT_EQ(f.model().element(inner)->name, "");
}

TEST(SelectedItems, ListsEachKindAndTheSelectedElementOnce) {
    CanvasState s;
    const Id x = Id::new_random(), y = Id::new_random();
    // The order y, x must survive as it stands. Because x is also the selected element below, the
    // result shows that it is not appended a second time.
    s.extra_selected = {y, x};
    s.selection = SelectionKind::element(x);
    EXPECT_EQ(s.selected_items(), (SelectionLists{{y, x}, {}, {}}));
    s.selection = SelectionKind::note(3);
    EXPECT_EQ(s.selected_items(), (SelectionLists{{y, x}, {3}, {}}));
    s.selection = SelectionKind::view_ref(1);
    s.extra_selected.clear();
    EXPECT_EQ(s.selected_items(), (SelectionLists{{}, {}, {1}}));
    // A relationship fits none of the three lists (elements, notes, view references), so with the
    // extra list cleared the result is empty.
    s.selection = SelectionKind::relationship(x);
    EXPECT_EQ(s.selected_items(), SelectionLists{});
}

TEST(SelectAndReveal, SelectsByTheListsAndCentresOnlyWhatLiesOffScreen) {
    ViewFixture f;
    const Id near = f.add(ElementType::Process, box(100, 100, 140, 60));
    const Id far = f.add(ElementType::Process, box(2000, 1000, 140, 60));
    f.view().notes.push_back(Note{box(0, 0, 100, 50), "n"});
    CanvasState s;
    // The canvas starts at (300, 100) in the window, but the pan values expected below are
    // measured from the canvas's own corner: its centre counts as (400, 300), not (700, 400).
    s.canvas_rect = Rect{{300, 100}, {1100, 700}};  // 800 x 600
    s.tool = CanvasTool::of(CanvasTool::Tag::Pan);
    s.rename = InlineRename{near, "x", "", std::nullopt, false, 0};

    // At zoom 1 and pan (40, 40) the near box covers 140 to 280 by 140 to 200, well inside 800 x
    // 600, so the pan must stay put. The tool and the open rename are reset even without a move.
    s.select_and_reveal({{near}, {}, {}}, f.view());
    EXPECT_EQ(s.selection, SelectionKind::element(near));
    EXPECT_EQ(s.tool, CanvasTool::select());
    EXPECT_FALSE(s.rename);
    EXPECT_EQ(s.pan, (Point{40, 40}));  // already visible: no move

    s.zoom = 2;
    s.select_and_reveal({{far}, {}, {}}, f.view());
    // The centre (2070, 1030) at zoom 2 comes to the canvas centre (400, 300).
    EXPECT_EQ(s.pan, (Point{400 - 2070 * 2, 300 - 1030 * 2}));

    s.select_and_reveal({{}, {0}, {}}, f.view());
    EXPECT_EQ(s.selection, SelectionKind::note(0));
    // With an element and a note together there is no single selection. Only the element ends up
    // in the extra list, which holds element ids and has no room for notes.
    s.select_and_reveal({{near}, {0}, {}}, f.view());
    EXPECT_FALSE(s.selection);
    EXPECT_EQ(s.extra_selected, (std::vector<Id>{near}));
    // Unknown ids and positions past the end are passed over. The box 100..240 by 100..160 and
    // note 0 at 0..100 by 0..50 join to 0..240 by 0..160.
    EXPECT_EQ(selection_bounds({{near, Id::new_random()}, {0, 7}, {2}}, f.view()),
              (Rect{{0, 0}, {240, 160}}));
    // When nothing in the lists exists, there are no bounds at all, not an empty rectangle at the
    // origin.
    EXPECT_FALSE(selection_bounds({{Id::new_random()}, {9}, {}}, f.view()));
}

TEST(Rename, StartsOnlyForAnElementNodeOrAViewReferenceAndCommitsTrimmedText) {
    ViewFixture f;
    const Id e = f.add(ElementType::Process, box(0, 0, 140, 60), std::nullopt, "Oud");
    const Id other_view = Id::new_random();
    f.view().view_refs.push_back(ViewRef{other_view, box(300, 0, 140, 60)});
    const std::vector<ViewName> names{{f.view().id, "Standaardview"}, {other_view, "Processen"}};
    CanvasState s;

    s.selection = SelectionKind::relationship(Id::new_random());
    EXPECT_FALSE(s.start_rename(f.model(), f.view(), names));
    s.selection = SelectionKind::note(0);
    EXPECT_FALSE(s.start_rename(f.model(), f.view(), names));
    // This id is in neither the model nor the view, so being of the element kind is not enough to
    // start a rename.
    s.selection = SelectionKind::element(Id::new_random());
    EXPECT_FALSE(s.start_rename(f.model(), f.view(), names));

    s.selection = SelectionKind::view_ref(0);
    // The starting text comes from the names list, looked up by the id of the referenced view. The
    // assertion must stop the test on failure, because the next lines dereference view_rename.
    ASSERT_TRUE(s.start_rename(f.model(), f.view(), names));
    EXPECT_EQ(s.view_rename->view, other_view);
    EXPECT_EQ(s.view_rename->text, "Processen");
    s.selection = SelectionKind::element(e);
    EXPECT_FALSE(s.start_rename(f.model(), f.view(), names));  // one is open already
    s.view_rename.reset();

    ASSERT_TRUE(s.start_rename(f.model(), f.view(), names));
    EXPECT_EQ(s.rename->text, "Oud");
    EXPECT_EQ(s.rename->start_text, "Oud");
    EXPECT_TRUE(s.rename->select_all);

    // Text that is blank after trimming closes the edit and keeps the old name.
    s.rename->text = " \t ";
    s.commit_rename(f.model());
    EXPECT_FALSE(s.rename);
    EXPECT_EQ(f.model().element(e)->name, "Oud");
    // The start text equals the trimmed result while the model still says "Oud". The commit must
    // write the name all the same.
    s.rename = InlineRename{e, "  Nieuw  ", "Nieuw", std::nullopt, false, 0};
    s.commit_rename(f.model());
    EXPECT_EQ(f.model().element(e)->name, "Nieuw");
}
