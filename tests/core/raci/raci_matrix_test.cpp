// The rules of RACI matrices: axes from node rectangles, adding, moving and removing rows and
// columns, cell states from relationships, the click cycle, remarks, drop indexes and the
// window's row filter.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/notations/raci/raci_matrix.hpp"
#include "support/document_builder.hpp"

namespace morvandel {
namespace {

using testing::DocumentBuilder;

// The expected place of row i: 220 wide, 28 high, stacked without gaps below the 150 high column
// headers. Row 3 runs from 150 + 84 = 234 to 262.
Rect row_rect(std::size_t i) {
    const float top = 150 + 28 * static_cast<float>(i);
    return Rect{{0, top}, {220, top + 28}};
}
// The expected place of column i: 40 wide and 150 high, starting where the row headers end at x =
// 220. Column 1 runs from 260 to 300.
Rect column_rect(std::size_t i) {
    const float left = 220 + 40 * static_cast<float>(i);
    return Rect{{left, 0}, {left + 40, 150}};
}

// A document with one RACI view. The builder must be declared before the view index, because
// members are initialised in declaration order and the index comes from a call on the builder.
struct Matrix {
    DocumentBuilder b;
    std::size_t v = b.view("RACI", Notation::Raci);
    Diagram& view() { return b.doc.diagrams[v]; }
    const Model& model() { return b.doc.model; }
    // Creates the element in the model first, since a view only accepts ids the model knows, and
    // then places it. Without an index it goes to the end of its axis.
    Id add(ElementType kind, std::string name, std::optional<std::size_t> index = std::nullopt) {
        const Id id = b.element(kind, std::move(name));
        EXPECT_TRUE(add_to_raci_view(model(), view(), id, index));
        return id;
    }
};

TEST(RaciAxes, AnEmptyViewHasNoAxesAndARoleBecomesTheFirstColumn) {
    Matrix m;
    EXPECT_TRUE(raci_view_axes(m.model(), m.view()).rows.empty());
    const Id role = m.add(ElementType::Role, "Rol");
    const RaciAxes axes = raci_view_axes(m.model(), m.view());
    EXPECT_TRUE(axes.rows.empty());
    ASSERT_EQ(axes.columns, std::vector<Id>{role});
    // Written out as numbers, so this also pins the origin that column_rect assumes.
    EXPECT_EQ(m.view().node(role)->rect, (Rect{{220, 0}, {260, 150}}));
}

// Nodes are placed in another order than their edges give. The tops are minus infinity for the
// first row, 200 for both tied rows and 500 for the last, so sorting on the top edge gives
// negative, tie_first, tie_second, late.
TEST(RaciAxes, OrderComesFromEdgesWithTiesInNodeOrderAndOtherKindsIgnored) {
    DocumentBuilder b;
    const std::size_t v = b.view("RACI", Notation::Raci);
    const Id late = b.element(ElementType::Process, "laat");
    const Id tie_first = b.element(ElementType::Function, "gelijk 1");
    const Id tie_second = b.element(ElementType::Process, "gelijk 2");
    const Id negative = b.element(ElementType::Process, "boven");
    const Id goal = b.element(ElementType::Goal, "doel");
    const Id actor = b.element(ElementType::BusinessActor, "actor");
    const Id gone = Id::new_random();
    b.place(v, late, Rect{{0, 500}, {10, 510}});
    b.place(v, tie_first, Rect{{0, 200}, {10, 210}});
    // A node whose element is not in the model. It must appear on neither axis, although its top
    // edge would put it near the front.
    b.place(v, gone, Rect{{0, 0}, {10, 10}});
    b.place(v, tie_second, Rect{{5, 200}, {10, 210}});
    // An infinite edge must still sort, here before every finite one, and may not upset the order
    // of the others.
    b.place(v, negative, Rect{{0, -std::numeric_limits<float>::infinity()}, {10, 10}});
    b.place(v, goal, Rect{{0, 1}, {10, 10}});
    b.place(v, actor, Rect{{-3, 0}, {10, 10}});
    const RaciAxes axes = raci_view_axes(b.doc.model, b.doc.diagrams[v]);
    EXPECT_EQ(axes.rows, (std::vector<Id>{negative, tie_first, tie_second, late}));
    EXPECT_EQ(axes.columns, std::vector<Id>{actor});

    // Laying out leaves the goal's node where it was.
    ASSERT_TRUE(add_to_raci_view(b.doc.model, b.doc.diagrams[v], actor, std::nullopt));
    EXPECT_EQ(b.doc.diagrams[v].node(goal)->rect, (Rect{{0, 1}, {10, 10}}));
    // Re-adding the actor lays out both axes, so the last of four rows moves from top 500 to the
    // fourth slot, 234 to 262.
    EXPECT_EQ(b.doc.diagrams[v].node(late)->rect, row_rect(3));
}

// Adding an element that is already in the view moves it. The index is a gap in the order before
// the move: taking row 1 to index 3 puts it before the old row 3, which gives 0, 2, 1, 3 and makes
// it third, not fourth.
TEST(RaciAxes, AddingAndMovingRows) {
    struct Case {
        const char* name;
        std::size_t moved;                  // position of the row moved (of four)
        std::optional<std::size_t> index;   // none: to the end
        std::vector<std::size_t> expected;  // the original positions in the new order
    };
    const Case cases[] = {
        {"without an index to the end", 0, std::nullopt, {1, 2, 3, 0}},
        {"to index 0 first", 2, 0, {2, 0, 1, 3}},
        {"from 1 to 3 ends third", 1, 3, {0, 2, 1, 3}},
        {"an index past the end appends", 1, 99, {0, 2, 3, 1}},
        {"onto its own place", 2, 2, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        Matrix m;
        std::vector<Id> rows;
        // Each add appends, so the position in this vector equals the starting row number that the
        // cases refer to.
        for (int i = 0; i < 4; ++i) rows.push_back(m.add(ElementType::Process, "p" + std::to_string(i)));
        ASSERT_TRUE(add_to_raci_view(m.model(), m.view(), rows[c.moved], c.index)) << c.name;
        std::vector<Id> expected;
        for (std::size_t p : c.expected) expected.push_back(rows[p]);
        EXPECT_EQ(raci_view_axes(m.model(), m.view()).rows, expected) << c.name;
        // A move reuses the existing node; a fifth node would mean the row was added twice.
        EXPECT_EQ(m.view().nodes.size(), 4u) << c.name;
        // The rectangles have to follow the new order as well, because the next reading of the
        // axes is based on them.
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(m.view().node(expected[i])->rect, row_rect(i)) << c.name;
    }
}

// Index 1 puts c between a and b. After a is removed the other columns close the gap, so c takes
// slot 0 and b slot 1, while the row p keeps its place on the other axis.
TEST(RaciAxes, InsertingAtAnIndexAndRemovingLayOutTheRest) {
    Matrix m;
    const Id a = m.add(ElementType::Role, "a");
    const Id b = m.add(ElementType::BusinessActor, "b");
    const Id c = m.add(ElementType::Role, "c", 1);
    const Id p = m.add(ElementType::Function, "p");
    EXPECT_EQ(raci_view_axes(m.model(), m.view()).columns, (std::vector<Id>{a, c, b}));
    remove_from_raci_view(m.model(), m.view(), a);
    EXPECT_EQ(raci_view_axes(m.model(), m.view()).columns, (std::vector<Id>{c, b}));
    EXPECT_EQ(m.view().node(c)->rect, column_rect(0));
    EXPECT_EQ(m.view().node(b)->rect, column_rect(1));
    EXPECT_EQ(m.view().node(p)->rect, row_rect(0));
    EXPECT_TRUE(m.model().element(a));  // the repository keeps it
}

TEST(RaciAxes, RefusalsLeaveTheViewAlone) {
    Matrix m;
    const Id goal = m.b.element(ElementType::BusinessObject, "Factuur");
    // A full copy of the diagram, so that the comparison at the end notices any change a refused
    // call might make, not just an extra node.
    const Diagram before = m.view();
    auto missing = add_to_raci_view(m.model(), m.view(), Id::new_random(), std::nullopt);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "Dit element bestaat niet meer");
    // Index 0 is valid even for an empty axis, so this refusal depends on the element's kind
    // alone.
    auto other = add_to_raci_view(m.model(), m.view(), goal, 0);
    ASSERT_FALSE(other);
    EXPECT_EQ(
        other.error(),
        "Een Business Object hoort niet in een RACI-matrix: alleen Processes en Functions (verticaal) en "
        "Business Actors en Roles (horizontaal)");
    EXPECT_EQ(m.view(), before);
}

// Each case is read in two ways: by a direct scan of the model and through an index built from it.
// Both must give the same state, since views and exports may use either one.
TEST(RaciCells, StatesFromRelationshipsAsTheScanAndTheIndexSeeThem) {
    DocumentBuilder b;
    const Id p = b.element(ElementType::Role, "rol");
    const Id a = b.element(ElementType::Process, "proces");
    const RelationshipType assignment = RelationshipKind::Assignment;
    const RelationshipType association = RelationshipType::make_association(true);
    struct Rel {
        RelationshipType kind;
        // True runs from performer to activity, the only direction that counts for a cell.
        bool forward;
        std::optional<RaciRole> raci;
    };
    struct Case {
        const char* name;
        std::vector<Rel> rels;
        RaciCell expected;
    };
    // An explicit letter beats the implicit R of a plain Assignment, even when the Assignment
    // comes first. Among several letters the earliest relationship in the model wins: with C
    // before A the cell shows C. An association without a letter adds nothing, whereas an
    // Assignment without one counts as R.
    const Case cases[] = {
        {"nothing", {}, RaciCell::empty()},
        {"association without letter", {{association, true, std::nullopt}}, RaciCell::empty()},
        {"assignment counts as R", {{assignment, true, std::nullopt}}, RaciCell::implicit_responsible()},
        {"backwards never counts", {{assignment, false, RaciRole::Accountable}}, RaciCell::empty()},
        {"first letter wins",
         {{association, true, RaciRole::Consulted}, {assignment, true, RaciRole::Accountable}},
         RaciCell::letter(RaciRole::Consulted)},
        {"an assignment with I shows I",
         {{assignment, true, RaciRole::Informed}},
         RaciCell::letter(RaciRole::Informed)},
        {"a letter after a plain assignment",
         {{assignment, true, std::nullopt}, {association, true, RaciRole::Informed}},
         RaciCell::letter(RaciRole::Informed)},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps the relationships of earlier cases out of this one; they
        // would otherwise win as the first letter.
        Model m = b.doc.model;
        for (const Rel& r : c.rels) {
            Relationship rel = Relationship::make(r.kind, r.forward ? p : a, r.forward ? a : p);
            rel.raci = r.raci;
            m.append_relationship(rel);
        }
        EXPECT_EQ(raci_cell_state(m, p, a), c.expected) << c.name;
        EXPECT_EQ(RaciCellIndex(m).cell(p, a), c.expected) << c.name;
    }
}

TEST(RaciCells, TheClickCycle) {
    using R = RaciRole;
    const std::pair<RaciCell, std::optional<R>> cases[] = {
        {RaciCell::empty(), R::Responsible},
        {RaciCell::implicit_responsible(), R::Responsible},
        {RaciCell::letter(R::Responsible), R::Accountable},
        {RaciCell::letter(R::Accountable), R::Consulted},
        {RaciCell::letter(R::Consulted), R::Informed},
        {RaciCell::letter(R::Informed), std::nullopt},
    };
    for (const auto& [cell, next] : cases) EXPECT_EQ(next_raci_letter(cell), next);
}

// A row should have exactly one A and at least one R. The remark about A comes before the one
// about R, and an implicit R is enough to satisfy the second rule. With A, A, C there are two As
// and no R, so both remarks appear.
TEST(RaciCells, RemarksOfARowOverTheGivenPerformers) {
    using R = RaciRole;
    struct Case {
        const char* name;
        std::vector<std::optional<R>> letters;  // per performer; none: an Assignment without letter
        std::vector<std::string> remarks;
    };
    const Case cases[] = {
        {"no letters", {}, {"geen A", "geen R"}},
        {"A, A, C", {R::Accountable, R::Accountable, R::Consulted}, {"meer dan één A", "geen R"}},
        {"only an implicit R", {std::nullopt}, {"geen A"}},
        {"R and A", {R::Responsible, R::Accountable}, {}},
        {"only A", {R::Accountable}, {"geen R"}},
    };
    for (const Case& c : cases) {
        DocumentBuilder b;
        const Id activity = b.element(ElementType::Process, "p");
        std::vector<Id> performers;
        for (const auto& letter : c.letters) {
            performers.push_back(b.element(ElementType::Role, "r"));
            const Id rel = b.relate(RelationshipKind::Assignment, performers.back(), activity);
            // Assigning an empty optional leaves the Assignment without a letter, which is how the
            // case for the implicit R is made.
            b.doc.model.relationship_mut(rel)->raci = letter;
        }
        // A last performer without any relationship. Its empty cell may not change the remarks,
        // and in the case without letters it is the only performer.
        performers.push_back(b.element(ElementType::BusinessActor, "leeg"));
        EXPECT_EQ(raci_row_remarks(b.doc.model, activity, performers), c.remarks) << c.name;
        EXPECT_EQ(raci_row_remarks(RaciCellIndex(b.doc.model), activity, performers), c.remarks) << c.name;
    }
}

// The relationship of z is created before that of x, yet the result starts with x: the order comes
// from the performer list, not from the model. The empty cell of y leaves no gap, so positions in
// the result cannot be matched to performers.
TEST(RaciCells, LettersInPerformerOrderSkipEmptyCells) {
    DocumentBuilder b;
    const Id activity = b.element(ElementType::Function, "f");
    const Id x = b.element(ElementType::Role, "x"), y = b.element(ElementType::Role, "y"),
             z = b.element(ElementType::Role, "z");
    b.doc.model.relationship_mut(b.relate(RelationshipType::make_association(true), z, activity))->raci =
        RaciRole::Informed;
    b.relate(RelationshipKind::Assignment, x, activity);
    const std::vector<Id> performers{x, y, z};
    EXPECT_EQ(raci_letter(b.doc.model, activity, performers),
              (std::vector<RaciRole>{RaciRole::Responsible, RaciRole::Informed}));
}

// The index is the number of centres strictly before the pointer. The rows have their centres at y
// = 164 and 192, so 164 gives 0, 165 gives 1 and 220 gives 2. The columns have theirs at x = 240
// and 280, so 230 gives 0 and 310 gives 2.
TEST(RaciDrop, IndexFromTheCentresBeforeThePointer) {
    // Both areas have room for three items while only two exist. The spare slot lets a drop after
    // the last item still fall inside the area and append.
    const Rect rows_area{{0, 150}, {220, 150 + 28 * 3}};
    const Rect columns_area{{220, 0}, {220 + 40 * 3, 150}};
    const std::vector<Rect> rows{row_rect(0), row_rect(1)};
    const std::vector<Rect> columns{column_rect(0), column_rect(1)};
    struct Case {
        const char* name;
        ElementType kind;
        Point pointer;
        std::optional<std::size_t> index;
    };
    // The element's kind decides which area counts: processes and functions look at the rows,
    // actors and roles at the columns. A pointer in the other area gives no index, and the top
    // edge at y = 150 still belongs to the rows.
    const Case cases[] = {
        {"process on the top edge is inside", ElementType::Process, {10, 150}, 0},
        {"process below the first centre", ElementType::Process, {10, 165}, 1},
        {"process exactly on a centre", ElementType::Process, {10, 164}, 0},
        {"process in the spare row", ElementType::Function, {10, 220}, 2},
        {"process over the columns area", ElementType::Process, {240, 10}, std::nullopt},
        {"role left of the first centre", ElementType::Role, {230, 10}, 0},
        {"role in the spare column", ElementType::BusinessActor, {310, 10}, 2},
        {"role on the rows area", ElementType::Role, {10, 165}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(raci_drop_index(c.kind, c.pointer, rows_area, rows, columns_area, columns), c.index)
            << c.name;
    // With no items yet there are no centres to count, so a drop inside the area gives index 0 and
    // the first column can be added.
    EXPECT_EQ(raci_drop_index(ElementType::Role, {230, 10}, rows_area, {}, columns_area, {}), 0u);
}

// Names sort without regard to case, but only within a kind: actors come before roles, so Aardvark
// is last despite its name, and processes come before functions, so Facturen follows Verkoop.
TEST(RaciMatrixWindow, AxesFilterAndHiddenKinds) {
    DocumentBuilder b;
    const Id beta = b.element(ElementType::BusinessActor, "beta");
    const Id alpha = b.element(ElementType::BusinessActor, "Alpha");
    const Id aardvark = b.element(ElementType::Role, "Aardvark");
    const Id fn = b.element(ElementType::Function, "Facturen");
    const Id inkoop = b.element(ElementType::Process, "inkoop");
    const Id verkoop = b.element(ElementType::Process, "Verkoop");
    b.doc.model.relationship_mut(b.relate(RelationshipKind::Assignment, aardvark, fn))->raci =
        RaciRole::Consulted;
    b.relate(RelationshipKind::Assignment, alpha, verkoop);
    const Model& m = b.doc.model;
    // Built after both relationships exist, because the same index serves every call below.
    const RaciCellIndex cells(m);

    const RaciMatrixAxes all = raci_matrix_axes(m, cells, "", false, false, false);
    EXPECT_EQ(all.columns, (std::vector<Id>{alpha, beta, aardvark}));
    EXPECT_EQ(all.rows, (std::vector<Id>{inkoop, verkoop, fn}));

    struct Case {
        const char* name;
        std::string filter;
        bool hide_actors, hide_roles, only_filled;
        std::vector<Id> rows, columns;
    };
    // The filter is trimmed, ignores case and narrows rows only; the columns stay complete even
    // when nothing matches. "Only filled" looks at the visible columns: Facturen has its C from a
    // role and disappears once roles are hidden, while Verkoop stays through the implicit R of an
    // actor. Without that option, hiding both kinds leaves all rows.
    const Case cases[] = {
        {"capitals find lower case", "  INKOOP ", false, false, false, {inkoop}, {alpha, beta, aardvark}},
        {"no match", "xyz", false, false, false, {}, {alpha, beta, aardvark}},
        {"only filled", "", false, false, true, {verkoop, fn}, {alpha, beta, aardvark}},
        {"a row filled only in hidden roles goes", "", false, true, true, {verkoop}, {alpha, beta}},
        {"both hidden", "", true, true, false, {inkoop, verkoop, fn}, {}},
    };
    for (const Case& c : cases) {
        const RaciMatrixAxes axes =
            raci_matrix_axes(m, cells, c.filter, c.hide_actors, c.hide_roles, c.only_filled);
        EXPECT_EQ(axes.rows, c.rows) << c.name;
        EXPECT_EQ(axes.columns, c.columns) << c.name;
    }
}

}  // namespace
}  // namespace morvandel
