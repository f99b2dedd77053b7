// ERD views on the canvas: placing databases and tables, linking two tables by dragging,
// nesting by dropping, placing existing elements, and table cards kept fitted between frames.
#include <gtest/gtest.h>

#include "../canvas/canvas_fixture.hpp"
#include "core/by_notation/connecting.hpp"
#include "core/by_notation/placing.hpp"
#include "core/by_notation/tool_hints.hpp"
#include "core/canvas/placing.hpp"

namespace morvandel::testing {
namespace {

// The tool's flag picks what a click places: true for a table, false for a database.
CanvasTool place_erd(bool table) {
    CanvasTool t = CanvasTool::of(CanvasTool::Tag::PlaceErd);
    t.flag = table;
    return t;
}

// The preset travels in the tool and decides the cardinality a finished drag gives the new
// relation.
CanvasTool connect_erd(ErdCardinalityPreset preset) {
    CanvasTool t = CanvasTool::of(CanvasTool::Tag::ConnectErd);
    t.erd = preset;
    return t;
}

TEST(ErdCanvas, PlacesDatabasesAndTablesAndNestsATableClickedIntoADatabase) {
    ViewFixture f(Notation::Erd);
    PointerScript s(f.doc);
    // Without snapping, the expected rectangles follow from the click point alone.
    s.state.snap_to_grid = false;
    s.state.tool = place_erd(false);
    s.click({300, 200});
    ASSERT_EQ(f.view().nodes.size(), 1u);
    // The id is copied, so it stays valid when the next click adds a node to the list.
    const Id db = f.view().nodes[0].element;
    EXPECT_EQ(f.model().element(db)->kind, ElementType::DataObject);
    EXPECT_EQ(f.model().element(db)->name, "Database");
    // The click is the centre of the new node: 300 - 420/2 = 90 and 200 - 260/2 = 70.
    EXPECT_EQ(f.view().nodes[0].rect, box(90, 70, 420, 260));
    EXPECT_EQ(s.state.tool, CanvasTool::select());

    // Placing the database put the tool back to select, so it has to be set again. The same point
    // now lies inside the database, which makes it the table's parent.
    s.state.tool = place_erd(true);
    s.click({300, 200});
    ASSERT_EQ(f.view().nodes.size(), 2u);
    const Id table = f.view().nodes[1].element;
    const Element* t = f.model().element(table);
    EXPECT_EQ(t->kind, ElementType::Artifact);
    EXPECT_EQ(t->name, "tabel");
    EXPECT_EQ(t->columns, std::vector<Column>{Column::new_key_column()});
    EXPECT_EQ(f.node(table).rect, box(200, 175, 200, 51));
    EXPECT_EQ(f.node(table).parent, db);
    // Nesting is more than a parent: the node also holds the id of a Realization in the model. The
    // assert comes first because the next line dereferences it.
    ASSERT_TRUE(f.node(table).nesting);
    EXPECT_EQ(f.model().relationship(*f.node(table).nesting)->kind, RelationshipType(RelationshipKind::Realization));
    EXPECT_EQ(s.state.selection, SelectionKind::element(table));
    // A freshly placed table opens for renaming at once, starting from its default name.
    ASSERT_TRUE(s.state.rename);
    EXPECT_EQ(s.state.rename->start_text, "tabel");
}

TEST(ErdCanvas, DraggingFromTableToTableLinksThemAndAnythingElseIsRefused) {
    ViewFixture f(Notation::Erd);
    const Id klant = f.add(ElementType::Artifact, box(0, 0, 200, 51), std::nullopt, "klant");
    const Id order = f.add(ElementType::Artifact, box(400, 0, 200, 51), std::nullopt, "order");
    const Id db = f.add(ElementType::DataObject, box(0, 300, 420, 260), std::nullopt, "db");
    PointerScript s(f.doc);
    s.state.tool = connect_erd(ErdCardinalityPreset::OneToMany);
    EXPECT_EQ(tool_hint_text(s.state),
              "Sleep van tabel naar tabel voor een relatie 1 : N. Pas de kardinaliteit aan in Eigenschappen.");
    // The point under the pointer decides the colour: (450, 20) lies in "order" and gives green,
    // (50, 400) lies in the database and gives red.
    EXPECT_EQ(connect_preview_color(s.state.tool, f.model(), f.view(), klant, Point{450, 20}), Color::rgb(0x00ff00));
    EXPECT_EQ(connect_preview_color(s.state.tool, f.model(), f.view(), klant, Point{50, 400}), Color::rgb(0xff0000));

    s.drag({50, 20}, {{200, 20}, {450, 20}});
    ASSERT_EQ(f.model().relationships.size(), 1u);
    const Relationship& r = f.model().relationships[0];
    EXPECT_EQ(r.source, klant);
    EXPECT_EQ(r.target, order);
    // The ends follow the drag direction: the "1" sits at the table where the drag began, the "N"
    // at the one where it ended.
    EXPECT_EQ(r.cardinality, (Cardinality{Multiplicity::ExactlyOne, Multiplicity::ZeroOrMany}));
    EXPECT_EQ(f.view().connection(r.id)->routing, Routing::Orthogonal);
    EXPECT_EQ(s.state.selection, SelectionKind::relationship(r.id));

    // The tool is not set again, so this drag relies on the connect tool staying active after a
    // link.
    s.drag({50, 20}, {{200, 200}, {50, 400}});
    EXPECT_EQ(s.state.status, "Een relatie in een ERD loopt van tabel naar tabel");
    EXPECT_EQ(f.model().relationships.size(), 1u);
    (void)db;
}

TEST(ErdCanvas, DroppingATableOnADatabaseNestsItAndOnEmptyCanvasTakesItOut) {
    ViewFixture f(Notation::Erd);
    const Id db = f.add(ElementType::DataObject, box(0, 0, 420, 260), std::nullopt, "db");
    const Id t = f.add(ElementType::Artifact, box(500, 0, 200, 51), std::nullopt, "t");
    PointerScript s(f.doc);
    s.state.snap_to_grid = false;
    // The table moves along with the pointer by (-400, 80) and lands at (100, 80), so the next
    // drag can grab it at (200, 100). That point is inside the database too; the table has to win.
    s.drag({600, 20}, {{500, 60}, {200, 100}});
    ASSERT_EQ(f.node(t).parent, db);
    // Kept before the second drag, because taking the table out clears its nesting.
    const Id realization = *f.node(t).nesting;
    EXPECT_TRUE(f.view().connection(realization));
    s.drag({200, 100}, {{400, 400}, {600, 600}});
    EXPECT_EQ(f.node(t).parent, std::nullopt);
    // No other view shows this Realization, so it leaves the model along with the nesting.
    EXPECT_EQ(f.model().relationship(realization), nullptr);
}

TEST(ErdCanvas, TableCardsAreFittedInEveryFrameWithoutAPressedButton) {
    ViewFixture f(Notation::Erd);
    const Id t = f.add(ElementType::Artifact, box(0, 0, 100, 300), std::nullopt, "t");
    PointerScript s(f.doc);
    s.move({900, 700});
    // A pointer move alone runs a frame that fits the card: the width 100 rises to 120, and the
    // height 300 shrinks to the 51 of a single row.
    EXPECT_EQ(f.node(t).rect, box(0, 0, 120, 51));
    f.model().element_mut(t)->columns.assign(3, Column::new_key_column());
    s.press();  // a press on the empty canvas: nothing is fitted while it lasts
    // The card has three columns by now, but keeps its old height until the button is released.
    EXPECT_EQ(f.node(t).rect.height(), 51);
    s.release();
    // Two rows more than before add 19 each: 51 + 2 * 19 = 89.
    EXPECT_EQ(f.node(t).rect, box(0, 0, 120, 89));
}

TEST(ErdCanvas, PlacingAnExistingElementShowsItsLinksOrRefusesIt) {
    ViewFixture f(Notation::Erd);
    const Id db = f.add(ElementType::DataObject, box(0, 0, 420, 260), std::nullopt, "db");
    const Id shown = f.add(ElementType::Artifact, box(500, 0, 200, 51), std::nullopt, "getoond");
    // These two exist in the model alone, whereas f.add also gives an element a node in the view.
    const Id t = f.model().add_element(ElementType::Artifact, "t");
    const Id goal = f.model().add_element(ElementType::Goal, "doel");
    const Id link = f.model().add_relationship(RelationshipType::make_association(false), shown, t).value();
    CanvasState state;
    state.snap_to_grid = false;
    place_existing_element(state, f.model(), f.view(), goal, {}, Point{900, 500});
    EXPECT_EQ(state.status, "Een Goal is geen database of tabel; alleen Data Objects en Artifacts horen in een ERD");
    EXPECT_EQ(f.view().node(goal), nullptr);

    // The point lies inside the database, so placing an existing table nests it just as a click
    // with the table tool does.
    place_existing_element(state, f.model(), f.view(), t, {}, Point{200, 100});
    ASSERT_TRUE(f.view().node(t));
    EXPECT_EQ(f.node(t).parent, db);
    EXPECT_EQ(f.node(t).rect.height(), 51);  // fitted: one row at least, no column added
    EXPECT_TRUE(f.model().element(t)->columns.empty());
    EXPECT_TRUE(f.view().connection(link));
    // A successful placement also clears the refusal left by the goal.
    EXPECT_EQ(state.status, std::nullopt);
}

}  // namespace
}  // namespace morvandel::testing
