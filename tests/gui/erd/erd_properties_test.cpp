// The ERD section of the Eigenschappen pane in whole application frames: a table's database
// and column editors, a database's tables and its SQL on the clipboard or in a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/notations/erd/sql_ddl.hpp"
#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

bool in_pane(const WidgetRecord& w) { return w.window.find("eigenschappen-inhoud") != std::string::npos; }

// Verkoop holds klant (nested in the view) and bestelling (not shown); los is a loose table.
struct Schema {
    GuiHarness h;
    Id db, klant, bestelling, los;

    Schema() {
        DocumentBuilder b;
        const std::size_t v = b.view("Schema", Notation::Erd);
        db = b.element(ElementType::DataObject, "Ver/koop");
        klant = b.element(ElementType::Artifact, "klant");
        bestelling = b.element(ElementType::Artifact, "bestelling");
        los = b.element(ElementType::Artifact, "los");
        const Id member = b.relate(RelationshipKind::Realization, klant, db);
        b.relate(RelationshipKind::Realization, bestelling, db);
        b.doc.model.element_mut(klant)->columns = {Column::new_key_column()};
        b.place(v, db, Rect{{0, 0}, {420, 260}});
        b.place(v, klant, Rect{{20, 40}, {220, 91}}, db);
        b.doc.diagrams[v].nodes.back().nesting = member;
        b.draw(v, member);
        b.place(v, los, Rect{{500, 0}, {700, 51}});
        h.app().install_document(std::move(b.doc), std::nullopt);
        h.app().open_view(0);
        h.app().dock.surfaces.at(0).root = DockNode::leaf(Pane::Properties);
        h.frames(2);
    }
    AppState& app() { return h.app(); }
    Model& model() { return app().edit_document().model; }
    void select(const Id& id) {
        app().canvas.select(SelectionKind::element(id));
        h.frames(2);
    }
    std::optional<WidgetRecord> find(std::string_view text, std::size_t nth = 0) const {
        for (const WidgetRecord& w : h.gui.last_frame().items)
            if (in_pane(w) && w.text == text && nth-- == 0) return w;
        return std::nullopt;
    }
    bool shows(std::string_view text) const { return find(text).has_value(); }
    void click(std::string_view text, std::size_t nth = 0) {
        auto w = find(text, nth);
        ASSERT_TRUE(w) << text;
        h.click(*w);
        h.frame();
    }
};

TEST(ErdTableSection, ShowsItsDatabaseAndEditsColumns) {
    Schema s;
    s.select(s.klant);
    EXPECT_TRUE(s.shows("In database Ver/koop"));
    EXPECT_TRUE(s.shows("ArchiMate: dit Artifact realiseert het Data Object"));
    EXPECT_FALSE(s.shows("Hoort bij database (realization)"));
    EXPECT_FALSE(s.shows("Genest in Ver/koop"));  // no nesting block in an ERD view

    // "+ Kolom" adds kolom2; "↓" moves the first down; the type menu sets the type.
    s.click("+ Kolom");
    ASSERT_EQ(s.model().element(s.klant)->columns.size(), 2u);
    EXPECT_EQ(s.model().element(s.klant)->columns[1], (Column{"kolom2", "VARCHAR(100)", false, false, false, {}}));
    s.click("↓", 0);
    EXPECT_EQ(s.model().element(s.klant)->columns[0].name, "kolom2");
    s.click("▾", 0);
    auto uuid = s.h.gui.find("UUID", WidgetKind::Button);
    ASSERT_TRUE(uuid);
    s.h.click(*uuid);
    s.h.frame();
    EXPECT_EQ(s.model().element(s.klant)->columns[0].data_type, "UUID");

    // A type with ";", "[", "]" or a backquote is refused with a message; the type stays.
    for (const char* typed : {"; DROP", " [", "]", "`"}) {
        s.app().canvas.status.reset();
        s.click("type", 0);
        s.h.type_text(typed);
        s.h.frame();
        EXPECT_EQ(s.model().element(s.klant)->columns[0].data_type, "UUID") << typed;
        EXPECT_EQ(s.app().canvas.status,
                  "Een kolomtype mag geen \";\", \"[\", \"]\", \"`\", regeleinde, \"--\" of \"/*\" bevatten")
            << typed;
    }

    // "Verwijderen" twice leaves no columns; "+ Kolom" then gives the key column.
    s.click("Verwijderen", 0);
    s.click("Verwijderen", 0);
    EXPECT_TRUE(s.model().element(s.klant)->columns.empty());
    s.click("+ Kolom");
    EXPECT_EQ(s.model().element(s.klant)->columns, std::vector<Column>{Column::new_key_column()});

    // "SQL kopiëren": the table's statement on the clipboard.
    s.click("SQL kopiëren");
    EXPECT_EQ(s.h.clipboard.content, write_create_table(s.model(), s.klant));
    EXPECT_EQ(s.app().canvas.status, "SQL gekopieerd");
}

TEST(ErdTableSection, AForeignKeyLinksTheTablesOnceAndNotToItself) {
    Schema s;
    s.select(s.klant);
    auto pick = [&](std::string_view table) {
        s.click("(geen)");  // the closed "FK naar" box
        auto line = s.h.gui.find(table, WidgetKind::Selectable);
        ASSERT_TRUE(line) << table;
        s.h.click(*line);
        s.h.frame();
    };
    pick("klant");
    EXPECT_TRUE(s.model().relationships.size() == 2u);  // no relation to itself
    s.click("klant");  // the box now shows its own table
    auto none = s.h.gui.find("(geen)", WidgetKind::Selectable);
    ASSERT_TRUE(none);
    s.h.click(*none);
    s.h.frame();
    pick("los");
    ASSERT_EQ(s.model().relationships.size(), 3u);
    const Relationship& r = s.model().relationships.back();
    EXPECT_EQ(r.source, s.los);  // from the referenced table, which gets ExactlyOne
    EXPECT_EQ(r.target, s.klant);
    EXPECT_EQ(r.cardinality, (Cardinality{Multiplicity::ExactlyOne, Multiplicity::ZeroOrMany}));
    EXPECT_EQ(s.app().edit_document().diagrams[0].connection(r.id)->routing, Routing::Orthogonal);
}

TEST(ErdTableSection, ATableWithoutDatabaseInTheViewOffersTheLinkedRow) {
    Schema s;
    s.select(s.los);
    EXPECT_TRUE(s.shows("Hoort bij database (realization)"));
    s.select(s.bestelling);  // no node in the view: still its section
    EXPECT_TRUE(s.shows("Hoort bij database (realization)"));
    EXPECT_TRUE(s.shows("Kolommen"));
}

TEST(ErdDatabaseSection, ListsItsTablesAndSavesOrCopiesItsSql) {
    Schema s;
    s.select(s.db);
    EXPECT_TRUE(s.shows("Tabellen (2)"));
    EXPECT_TRUE(s.shows("ArchiMate: Artifacts die dit Data Object realiseren"));
    // A table without node in the view is listed but not selected.
    s.click("bestelling (0 kolommen)");
    EXPECT_EQ(s.app().canvas.selection, SelectionKind::element(s.db));
    s.click("klant (1 kolommen)");
    EXPECT_EQ(s.app().canvas.selection, SelectionKind::element(s.klant));

    s.select(s.db);
    s.click("SQL kopiëren");
    EXPECT_EQ(s.h.clipboard.content, write_database_sql(s.model(), s.db));
    EXPECT_EQ(s.app().canvas.status, "SQL gekopieerd");

    // Saving: the name passes through the export file stem; cancelling changes nothing.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("erd-gui-" + Id::new_random().to_string());
    std::filesystem::create_directories(dir);
    s.app().canvas.status.reset();
    s.h.dialogs.answers.push_back(std::nullopt);
    s.click("SQL opslaan…");
    ASSERT_EQ(s.h.dialogs.calls.size(), 1u);
    EXPECT_EQ(s.h.dialogs.calls[0].proposed_name, "Ver-koop.sql");
    ASSERT_EQ(s.h.dialogs.calls[0].types.size(), 1u);
    EXPECT_EQ(s.h.dialogs.calls[0].types[0].label, "SQL");
    EXPECT_EQ(s.app().canvas.status, std::nullopt);

    s.h.dialogs.answers.push_back(dir / "verkoop.sql");
    s.click("SQL opslaan…");
    std::ifstream in(dir / "verkoop.sql");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), write_database_sql(s.model(), s.db));
    EXPECT_EQ(s.app().canvas.status, "SQL opgeslagen in " + (dir / "verkoop.sql").string());

    s.h.dialogs.answers.push_back(dir / "geen-map" / "x.sql");
    s.click("SQL opslaan…");
    ASSERT_TRUE(s.app().canvas.status);
    EXPECT_TRUE(s.app().canvas.status->starts_with("opslaan mislukt: ")) << *s.app().canvas.status;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace morvandel::testing
