// The ERD rules on the repository: linking tables, nesting tables in databases, the
// connections of a placed element, sizing table nodes and the table lists.
#include <gtest/gtest.h>

#include "core/notations/erd/erd_model.hpp"
#include "support/document_builder.hpp"

namespace morvandel::testing {
namespace {

using M = Multiplicity;

// The base is built before the members, so v can already call view() in its initializer. d() and
// m() look their object up on each call, so callers need not hold a reference while the document
// changes.
struct Erd : DocumentBuilder {
    std::size_t v = view("Schema", Notation::Erd);
    Diagram& d() { return doc.diagrams[v]; }
    Model& m() { return doc.model; }
    // Each column is a key column; pass 0 for a table without columns. Card heights depend on this
    // count, so the fitting test chooses it per table.
    Id table(std::string name, std::size_t columns = 1) {
        const Id id = element(ElementType::Artifact, std::move(name));
        for (std::size_t i = 0; i < columns; ++i) doc.model.element_mut(id)->columns.push_back(Column::new_key_column());
        return id;
    }
    // The direction matters: the table is the source and the database the target. The table lists
    // further down read membership from that.
    Id realize(const Id& table, const Id& database) {
        return relate(RelationshipType(RelationshipKind::Realization), table, database);
    }
};

// All cases share one model, so the empty relationship list at the end shows that no refusal left
// anything behind.
TEST(CreateErdRelationship, RefusesWhatIsNoLinkBetweenTwoTables) {
    Erd e;
    const Id a = e.table("a");
    const Id db = e.element(ElementType::DataObject, "db");
    const Id missing = Id::new_random();
    struct Case {
        Id first, second;
        std::string message;
    };
    const std::vector<Case> cases = {
        {a, missing, "element bestaat niet"},
        {missing, a, "element bestaat niet"},
        {a, db, "Een relatie in een ERD loopt van tabel naar tabel"},
        {a, a, "Een relatie naar dezelfde tabel leg je vast met een foreign key-kolom"},
    };
    for (const Case& c : cases) {
        auto r = create_erd_relationship(e.m(), ErdCardinalityPreset::OneToMany, c.first, c.second);
        // Asserted before the message is read, since a result that succeeded has no error to
        // compare.
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), c.message);
    }
    EXPECT_TRUE(e.m().relationships.empty());
}

TEST(CreateErdRelationship, NewRelationIsUndirectedWithThePresetEnds) {
    for (auto [preset, ends] : std::vector<std::pair<ErdCardinalityPreset, Cardinality>>{
             {ErdCardinalityPreset::OneToOne, {M::ExactlyOne, M::ZeroOrOne}},
             {ErdCardinalityPreset::OneToMany, {M::ExactlyOne, M::ZeroOrMany}},
             {ErdCardinalityPreset::ManyToMany, {M::ZeroOrMany, M::ZeroOrMany}}}) {
        // Each preset needs its own model: a second call for the same pair would reuse the first
        // association and keep its ends.
        Erd e;
        const Id a = e.table("a");
        const Id b = e.table("b");
        auto r = create_erd_relationship(e.m(), preset, a, b);
        ASSERT_TRUE(r.ok());
        const Relationship* rel = e.m().relationship(*r);
        EXPECT_EQ(rel->kind, RelationshipType::make_association(false));
        // The first table passed becomes the source, and the first multiplicity of the preset
        // belongs to it.
        EXPECT_EQ(rel->source, a);
        EXPECT_EQ(rel->cardinality, ends);
    }
}

TEST(CreateErdRelationship, ReusesAnAssociationEitherWayAndKeepsItsCardinality) {
    Erd e;
    const Id a = e.table("a");
    const Id b = e.table("b");
    // Directed, and running from b to a, while the call below asks for a to b. Neither difference
    // stops the association from being reused.
    const Id back = e.relate(RelationshipType::make_association(true), b, a);
    auto r = create_erd_relationship(e.m(), ErdCardinalityPreset::OneToMany, a, b);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, back);
    // The ends sit at their tables: ExactlyOne at a (the target), ZeroOrMany at b (the source).
    EXPECT_EQ(e.m().relationship(back)->cardinality, (Cardinality{M::ZeroOrMany, M::ExactlyOne}));
    // The association has a cardinality by now, so the second preset is ignored. The first call
    // could fill it in because none had been set.
    auto again = create_erd_relationship(e.m(), ErdCardinalityPreset::ManyToMany, a, b);
    EXPECT_EQ(*again, back);
    EXPECT_EQ(e.m().relationship(back)->cardinality, (Cardinality{M::ZeroOrMany, M::ExactlyOne}));
    EXPECT_EQ(e.m().relationships.size(), 1u);
}

// The steps build on each other: each call to nest_erd_node starts from the parents and
// Realizations the previous one left. Its fourth argument is the node dropped on, if any, and the
// last lists Realizations that must stay in the model. It returns an empty optional when there is
// nothing to report.
TEST(NestErdNode, TablesGoIntoTheDatabaseTheyAreDroppedOnOrBeside) {
    Erd e;
    const Id db = e.element(ElementType::DataObject, "Verkoop");
    const Id klant = e.table("klant");
    const Id order = e.table("order");
    const Id loose = e.table("los");
    e.place(e.v, db, {{0, 0}, {420, 260}});
    // The card lies within the database's rectangle but has no parent yet; position alone does not
    // nest a node.
    e.place(e.v, klant, {{20, 40}, {220, 91}});
    e.place(e.v, order, {{600, 0}, {800, 51}});
    e.place(e.v, loose, {{900, 0}, {1100, 51}});

    // Onto the database.
    EXPECT_EQ(nest_erd_node(e.m(), e.d(), klant, db, Routing::Orthogonal, {}), std::nullopt);
    const Node* n = e.d().node(klant);
    // The nesting is dereferenced below to find the Realization, so it must be present first.
    ASSERT_TRUE(n->nesting);
    EXPECT_EQ(n->parent, db);
    const Relationship* real = e.m().relationship(*n->nesting);
    EXPECT_EQ(real->kind, RelationshipType(RelationshipKind::Realization));
    EXPECT_EQ(real->source, klant);
    EXPECT_EQ(real->target, db);
    EXPECT_EQ(e.d().connection(real->id)->routing, Routing::Orthogonal);

    // Onto a table nested in the database: into that database.
    EXPECT_EQ(nest_erd_node(e.m(), e.d(), order, klant, Routing::Orthogonal, {}), std::nullopt);
    EXPECT_EQ(e.d().node(order)->parent, db);
    // Copied while the node still has it: the next drop clears the nesting, and the id is needed
    // to check that the Realization is gone.
    const Id order_realization = *e.d().node(order)->nesting;

    // Onto a loose table: out of the database, the Realization gone from model and view.
    EXPECT_EQ(nest_erd_node(e.m(), e.d(), order, loose, Routing::Orthogonal, {}), std::nullopt);
    EXPECT_EQ(e.d().node(order)->parent, std::nullopt);
    EXPECT_EQ(e.d().node(order)->nesting, std::nullopt);
    EXPECT_EQ(e.m().relationship(order_realization), nullptr);
    EXPECT_EQ(e.d().connection(order_realization), nullptr);

    // Onto empty canvas with the Realization kept for another view: only the connection goes.
    const Id klant_realization = *e.d().node(klant)->nesting;
    EXPECT_EQ(nest_erd_node(e.m(), e.d(), klant, std::nullopt, Routing::Orthogonal, {klant_realization}),
              std::nullopt);
    EXPECT_EQ(e.d().node(klant)->parent, std::nullopt);
    EXPECT_NE(e.m().relationship(klant_realization), nullptr);
    EXPECT_EQ(e.d().connection(klant_realization), nullptr);

    // Back in: the kept Realization is reused, not doubled.
    EXPECT_EQ(nest_erd_node(e.m(), e.d(), klant, db, Routing::Orthogonal, {}), std::nullopt);
    EXPECT_EQ(e.d().node(klant)->nesting, klant_realization);
    // What remains is the Realization of "klant"; the one of "order" was removed when it was
    // dropped on the loose table.
    EXPECT_EQ(e.m().relationships.size(), 1u);
    // Dropped into the database it is in: nothing changes.
    const Diagram before = e.d();
    EXPECT_EQ(nest_erd_node(e.m(), e.d(), klant, db, Routing::Orthogonal, {}), std::nullopt);
    EXPECT_EQ(e.d(), before);
}

TEST(NestErdNode, OnlyTablesNestAndOnlyInDatabases) {
    Erd e;
    const Id db = e.element(ElementType::DataObject, "db");
    const Id other = e.element(ElementType::DataObject, "ander");
    const Id goal = e.element(ElementType::Goal, "doel");
    const Id t = e.table("t");
    e.place(e.v, db, {{0, 0}, {420, 260}});
    e.place(e.v, other, {{500, 0}, {920, 260}});
    // The table lies inside the database's rectangle, yet dropping it on the goal leaves it
    // without a parent: the target passed in decides, not the geometry.
    e.place(e.v, t, {{10, 40}, {210, 91}});
    e.place(e.v, goal, {{0, 400}, {140, 460}});
    // A database dropped on a database, a table dropped on a goal: no nesting.
    EXPECT_EQ(nest_erd_node(e.m(), e.d(), other, db, Routing::Orthogonal, {}), std::nullopt);
    EXPECT_EQ(e.d().node(other)->parent, std::nullopt);
    EXPECT_EQ(nest_erd_node(e.m(), e.d(), t, goal, Routing::Orthogonal, {}), std::nullopt);
    EXPECT_EQ(e.d().node(t)->parent, std::nullopt);
    // A drop that cannot nest is no error: it returns no message and creates no Realization.
    EXPECT_TRUE(e.m().relationships.empty());
}

TEST(AddErdConnections, ShowsRelationsAndMembershipsToShownElements) {
    Erd e;
    const Id db = e.element(ElementType::DataObject, "db");
    const Id a = e.table("a");
    const Id b = e.table("b");
    const Id c = e.table("c");
    // Here a is the target and in the membership below it is the source; connections are found
    // from both ends.
    const Id relation = e.relate(RelationshipType::make_association(false), b, a);
    const Id member = e.realize(a, db);
    const Id hidden = e.relate(RelationshipType::make_association(false), a, c);  // c not shown
    const Id flow = e.relate(RelationshipType(RelationshipKind::Flow), a, b);     // no ERD line
    e.place(e.v, db, {{0, 0}, {420, 260}});
    e.place(e.v, b, {{500, 0}, {700, 51}});
    e.place(e.v, a, {{10, 40}, {210, 91}});
    add_erd_connections(e.m(), e.d(), a);
    // Two of the four relationships qualify. They come in the order in which they were added to
    // the model: the database was placed before b, yet the relation to b is first.
    ASSERT_EQ(e.d().connections.size(), 2u);
    EXPECT_EQ(e.d().connections[0].relationship, relation);
    EXPECT_EQ(e.d().connections[1].relationship, member);
    EXPECT_EQ(e.d().connections[0].routing, Routing::Orthogonal);
    EXPECT_EQ(e.d().connection(hidden), nullptr);
    EXPECT_EQ(e.d().connection(flow), nullptr);
    // A repeated call adds nothing, because relationships already shown are skipped.
    add_erd_connections(e.m(), e.d(), a);
    EXPECT_EQ(e.d().connections.size(), 2u);
}

TEST(FitTableNodes, TablesTakeTheHeightOfTheirColumnsAndDatabasesEncloseThem) {
    Erd e;
    const Id db = e.element(ElementType::DataObject, "db");
    const Id none = e.table("leeg", 0);
    const Id one = e.table("een", 1);
    const Id three = e.table("drie", 3);
    const Id wide = e.table("breed", 1);
    const Id empty_db = e.element(ElementType::DataObject, "leeg");
    e.place(e.v, db, {{0, 120}, {300, 400}});
    // The parent is passed explicitly. The table starts at y = 100, above the database's top at
    // 120, so the database has to grow upwards.
    e.place(e.v, none, {{10, 100}, {110, 500}}, db);  // 100 wide, taller than its columns
    e.place(e.v, one, {{400, 0}, {600, 10}});
    e.place(e.v, three, {{700, 0}, {900, 10}});
    e.place(e.v, wide, {{1000, 0}, {1300, 10}});
    e.place(e.v, empty_db, {{0, 600}, {420, 860}});
    fit_table_nodes(e.m(), e.d());
    // The top left corner stays put while the size changes: 10 + 120 = 130 and 100 + 51 = 151. A
    // table without columns is as high as one with a single column.
    EXPECT_EQ(e.d().node(none)->rect, (Rect{{10, 100}, {130, 151}}));
    EXPECT_EQ(e.d().node(one)->rect.height(), 51);
    // Each column after the first adds 19: 51 + 2 * 19 = 89.
    EXPECT_EQ(e.d().node(three)->rect.height(), 89);
    // 120 is a minimum width, so a wider card keeps its 300.
    EXPECT_EQ(e.d().node(wide)->rect.width(), 300);
    // The database rises to 30 above its topmost table, on to the grid line at 60, and holds
    // it with 10 to spare.
    EXPECT_EQ(e.d().node(db)->rect.min.y, 60);
    // The table's left edge at 10 already leaves the margin of 10, so this side does not move.
    EXPECT_EQ(e.d().node(db)->rect.min.x, 0);
    // Without tables to enclose, a database keeps its size.
    EXPECT_EQ(e.d().node(empty_db)->rect, (Rect{{0, 600}, {420, 860}}));
}

TEST(TablesOfDatabase, ByLowerCasedNameOnceEach) {
    Erd e;
    const Id db = e.element(ElementType::DataObject, "db");
    const Id klant = e.table("klant");
    const Id adres = e.table("Adres");
    const Id goal = e.element(ElementType::Goal, "doel");
    e.realize(klant, db);
    e.realize(adres, db);
    e.realize(klant, db);  // twice into the same database
    // A Realization from something other than a table does not count as membership, so the goal
    // stays out of the list.
    e.relate(RelationshipType(RelationshipKind::Realization), goal, db);
    // "klant" was realized first, but the list is sorted by name and so starts with "Adres". Its
    // second Realization adds no second entry.
    EXPECT_EQ(tables_of_database(e.m(), db), (std::vector<Id>{adres, klant}));
}

TEST(CollectTablesWithoutDatabase, OnlyTheFirstRealizationToADatabaseDecides) {
    Erd e;
    const Id shown = e.element(ElementType::DataObject, "getoond");
    const Id elsewhere = e.element(ElementType::DataObject, "elders");
    const Id in_shown = e.table("a");
    const Id first_elsewhere = e.table("b");
    const Id none = e.table("c");
    e.realize(in_shown, shown);
    e.realize(first_elsewhere, elsewhere);
    // This second Realization does not count: the first one already assigned the table to
    // "elders", so it is listed although it also realizes the database passed in.
    e.realize(first_elsewhere, shown);
    // The nodes are placed in the reverse of the order in which the tables were created. The
    // result starts with the last one created, so it follows the nodes in the view.
    for (const Id& id : {none, first_elsewhere, in_shown, shown}) e.place(e.v, id, {{0, 0}, {10, 10}});
    EXPECT_EQ(collect_tables_without_database(e.m(), e.d(), {shown}), (std::vector<Id>{none, first_elsewhere}));
}

}  // namespace
}  // namespace morvandel::testing
