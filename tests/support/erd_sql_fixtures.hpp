#pragma once
// ERD fixtures for the SQL writer: each a small model with one ERD view, the text the view's
// script must have, and in which databases the script must run. The core tests compare the
// text; the outside tests run the script in SQLite and PostgreSQL and read the tables back.

#include <functional>
#include <string>
#include <vector>

#include "core/model/document.hpp"
#include "support/document_builder.hpp"

namespace morvandel::testing {

struct ErdBuilder : DocumentBuilder {
    std::size_t v = view("Schema", Notation::Erd);
    float x = 0;

    Id database(std::string name, bool shown = true) {
        const Id id = element(ElementType::DataObject, std::move(name));
        if (shown) next(id, 420, 260);
        return id;
    }
    Id table(std::string name, std::vector<Column> columns, std::optional<Id> db = std::nullopt, bool shown = false) {
        const Id id = element(ElementType::Artifact, std::move(name));
        doc.model.element_mut(id)->columns = std::move(columns);
        if (db) relate(RelationshipType(RelationshipKind::Realization), id, *db);
        if (shown) next(id, 200, 51);
        return id;
    }
    void next(const Id& id, float w, float h) {
        place(v, id, Rect{{x, 0}, {x + w, h}});
        x += w + 40;
    }
    Model& model() { return doc.model; }
    const Diagram& diagram() const { return doc.diagrams[v]; }
};

inline Column col(std::string name, std::string type, bool pk = false, bool not_null = false, bool unique = false,
                  std::optional<Id> references = std::nullopt) {
    return Column{std::move(name), std::move(type), pk, not_null, unique, references};
}
inline Column key(std::string name = "id") { return col(std::move(name), "INTEGER", true, true); }

struct SqlFixture {
    std::string name;
    std::function<void(ErdBuilder&)> build;
    std::string expected;       // the whole text of the view's script
    bool sqlite = true;         // runs to the end in SQLite, else why not
    std::string sqlite_why;
    bool postgres = true;       // runs to the end in PostgreSQL, else why not
    std::string postgres_why;
    std::vector<std::string> survivors;  // tables that must exist afterwards, also after a failure
};

inline std::vector<SqlFixture> erd_sql_fixtures() {
    std::vector<SqlFixture> out;

    // The worked example: the Verkoop database and a loose table; bestelling references klant.
    out.push_back({"worked example",
                   [](ErdBuilder& b) {
                       const Id db = b.database("Verkoop");
                       const Id klant = b.table("klant", {key(), col("naam", "VARCHAR(100)", false, true),
                                                         col("email", "VARCHAR(255)", false, false, true)},
                                                db);
                       b.table("bestelling", {key(), col("klant_id", "INTEGER", false, false, false, klant),
                                              col("opmerking", "")},
                               db);
                       b.table("logboek", {}, std::nullopt, true);
                   },
                   "-- Database: Verkoop\n"
                   "\n"
                   "CREATE TABLE klant (\n"
                   "    id INTEGER NOT NULL,\n"
                   "    naam VARCHAR(100) NOT NULL,\n"
                   "    email VARCHAR(255) UNIQUE,\n"
                   "    PRIMARY KEY (id)\n"
                   ");\n"
                   "\n"
                   "CREATE TABLE bestelling (\n"
                   "    id INTEGER NOT NULL,\n"
                   "    klant_id INTEGER,\n"
                   "    opmerking TEXT,\n"
                   "    PRIMARY KEY (id),\n"
                   "    FOREIGN KEY (klant_id) REFERENCES klant (id)\n"
                   ");\n"
                   "\n"
                   "-- Tabellen zonder database in deze view\n"
                   "\n"
                   "CREATE TABLE logboek (\n"
                   "\n"
                   ");\n",
                   false, "SQLite has no tables without columns (logboek)", true, "", {"klant", "bestelling"}});

    // Identifiers: trimmed, quoted when not plain ASCII or reserved; types trimmed or TEXT.
    out.push_back({"identifiers and types",
                   [](ErdBuilder& b) {
                       b.table("  klant_2 ", {col("naam", " varchar(20) "), col("2e naam", "TEXT"),
                                              col("zeg \"hoi\"", "DATE"), col("prijs€", "DECIMAL(10,2)"),
                                              col("order", "BOOLEAN", false, true)},
                               std::nullopt, true);
                       b.table("order", {key("select"), col("user", "TIMESTAMP", false, false, true)}, std::nullopt,
                               true);
                   },
                   "-- Tabellen zonder database in deze view\n"
                   "\n"
                   "CREATE TABLE klant_2 (\n"
                   "    naam varchar(20),\n"
                   "    \"2e naam\" TEXT,\n"
                   "    \"zeg \"\"hoi\"\"\" DATE,\n"
                   "    \"prijs€\" DECIMAL(10,2),\n"
                   "    \"order\" BOOLEAN NOT NULL\n"
                   ");\n"
                   "\n"
                   "CREATE TABLE \"order\" (\n"
                   "    \"select\" INTEGER NOT NULL,\n"
                   "    \"user\" TIMESTAMP UNIQUE,\n"
                   "    PRIMARY KEY (\"select\")\n"
                   ");\n",
                   true, "", true, ""});

    // A blank name becomes an empty quoted name, and a blank type TEXT.
    out.push_back({"blank name",
                   [](ErdBuilder& b) { b.table("leeg", {col(" ", "  ")}, std::nullopt, true); },
                   "-- Tabellen zonder database in deze view\n"
                   "\n"
                   "CREATE TABLE leeg (\n"
                   "    \"\" TEXT\n"
                   ");\n",
                   true, "", false, "PostgreSQL refuses the zero-length name \"\""});

    // Keys: a primary key that is also unique, two primary-key columns, foreign keys to a table
    // with two and with no primary-key columns (left out with a comment), to itself, and a
    // reference to a table that sorts later.
    out.push_back({"keys",
                   [](ErdBuilder& b) {
                       const Id db = b.database("Keys");
                       const Id paar = b.table("paar", {key("a"), key("b")}, db);
                       const Id vrij = b.table("vrij", {col("x", "INTEGER")}, db);
                       const Id later = b.table("zz_later", {key()}, db);
                       const Id zelf = b.table("zelf",
                                               {col("id", "INTEGER", true, false, true), col("ouder", "INTEGER"),
                                                col("p", "INTEGER", false, false, false, paar),
                                                col("v", "INTEGER", false, false, false, vrij),
                                                col("l", "INTEGER", false, false, false, later)},
                                               db);
                       b.model().element_mut(zelf)->columns[1].references = zelf;
                   },
                   "-- Database: Keys\n"
                   "\n"
                   "CREATE TABLE paar (\n"
                   "    a INTEGER NOT NULL,\n"
                   "    b INTEGER NOT NULL,\n"
                   "    PRIMARY KEY (a, b)\n"
                   ");\n"
                   "\n"
                   "CREATE TABLE vrij (\n"
                   "    x INTEGER\n"
                   ");\n"
                   "\n"
                   "CREATE TABLE zz_later (\n"
                   "    id INTEGER NOT NULL,\n"
                   "    PRIMARY KEY (id)\n"
                   ");\n"
                   "\n"
                   "CREATE TABLE zelf (\n"
                   "    id INTEGER NOT NULL,\n"
                   "    ouder INTEGER,\n"
                   "    p INTEGER,\n"
                   "    v INTEGER,\n"
                   "    l INTEGER,\n"
                   "    PRIMARY KEY (id),\n"
                   "    FOREIGN KEY (ouder) REFERENCES zelf (id),\n"
                   "    FOREIGN KEY (l) REFERENCES zz_later (id)\n"
                   ");\n"
                   "-- Foreign key p naar paar weggelaten: paar heeft 2 primary-key-kolommen\n"
                   "-- Foreign key v naar vrij weggelaten: vrij heeft geen primary key\n"});

    // A reference cycle: the foreign key that closes it follows the tables.
    out.push_back({"cycle",
                   [](ErdBuilder& b) {
                       const Id db = b.database("Kring");
                       const Id a = b.table("a", {key()}, db);
                       const Id bb = b.table("b", {key(), col("a_id", "INTEGER", false, false, false, a)}, db);
                       b.model().element_mut(a)->columns.push_back(col("b_id", "INTEGER", false, false, false, bb));
                   },
                   "-- Database: Kring\n"
                   "\n"
                   "CREATE TABLE a (\n"
                   "    id INTEGER NOT NULL,\n"
                   "    b_id INTEGER,\n"
                   "    PRIMARY KEY (id)\n"
                   ");\n"
                   "\n"
                   "CREATE TABLE b (\n"
                   "    id INTEGER NOT NULL,\n"
                   "    a_id INTEGER,\n"
                   "    PRIMARY KEY (id),\n"
                   "    FOREIGN KEY (a_id) REFERENCES a (id)\n"
                   ");\n"
                   "\n"
                   "ALTER TABLE a ADD FOREIGN KEY (b_id) REFERENCES b (id);\n",
                   false, "SQLite has no ALTER TABLE … ADD FOREIGN KEY", true, "", {"a", "b"}});

    // Two databases shown: a table that realizes both, a loose table whose first Realization
    // points outside the view but whose second is shown, and a reference into the later
    // database; each table once, the reference added after the tables.
    out.push_back({"tables once",
                   [](ErdBuilder& b) {
                       const Id een = b.database("Een");
                       const Id twee = b.database("Twee");
                       const Id elders = b.database("Elders", false);
                       const Id gedeeld = b.table("gedeeld", {key()}, een);
                       b.relate(RelationshipType(RelationshipKind::Realization), gedeeld, twee);
                       const Id los = b.table("los", {key()}, elders, true);
                       b.relate(RelationshipType(RelationshipKind::Realization), los, twee);
                       const Id doel = b.table("doel", {key()}, twee);
                       b.table("bron", {key(), col("doel_id", "INTEGER", false, false, false, doel)}, een);
                   },
                   "-- Database: Een\n"
                   "\n"
                   "CREATE TABLE bron (\n"
                   "    id INTEGER NOT NULL,\n"
                   "    doel_id INTEGER,\n"
                   "    PRIMARY KEY (id)\n"
                   ");\n"
                   "\n"
                   "CREATE TABLE gedeeld (\n"
                   "    id INTEGER NOT NULL,\n"
                   "    PRIMARY KEY (id)\n"
                   ");\n"
                   "\n"
                   "-- Database: Twee\n"
                   "\n"
                   "CREATE TABLE doel (\n"
                   "    id INTEGER NOT NULL,\n"
                   "    PRIMARY KEY (id)\n"
                   ");\n"
                   "\n"
                   "CREATE TABLE los (\n"
                   "    id INTEGER NOT NULL,\n"
                   "    PRIMARY KEY (id)\n"
                   ");\n"
                   "\n"
                   "ALTER TABLE bron ADD FOREIGN KEY (doel_id) REFERENCES doel (id);\n",
                   false, "SQLite has no ALTER TABLE … ADD FOREIGN KEY", true, "", {"bron", "gedeeld", "doel", "los"}});

    // A database name with line breaks stays a comment; an empty database has only its line.
    out.push_back({"comment injection",
                   [](ErdBuilder& b) {
                       const Id db = b.database("Verkoop\nDROP TABLE klant;\r--");
                       b.table("klant", {key()}, db);
                       b.database("Leeg");
                   },
                   "-- Database: Verkoop DROP TABLE klant; --\n"
                   "\n"
                   "CREATE TABLE klant (\n"
                   "    id INTEGER NOT NULL,\n"
                   "    PRIMARY KEY (id)\n"
                   ");\n"
                   "\n"
                   "-- Database: Leeg\n",
                   true, "", true, "", {"klant"}});

    // A stored type that would carry a second statement is one quoted type name.
    out.push_back({"type injection",
                   [](ErdBuilder& b) {
                       const Id db = b.database("Db");
                       b.table("klant", {key()}, db);
                       b.table("x", {col("a", "INTEGER); DROP TABLE klant; --"), col("b", "TEXT DEFAULT 'it''s'"),
                                     col("c", "INT /* x */")},
                               db);
                   },
                   "-- Database: Db\n"
                   "\n"
                   "CREATE TABLE klant (\n"
                   "    id INTEGER NOT NULL,\n"
                   "    PRIMARY KEY (id)\n"
                   ");\n"
                   "\n"
                   "CREATE TABLE x (\n"
                   "    a \"INTEGER); DROP TABLE klant; --\",\n"
                   "    b \"TEXT DEFAULT 'it''s'\",\n"
                   "    c \"INT /* x */\"\n"
                   ");\n",
                   true, "", false, "PostgreSQL knows no type of that name", {"klant"}});
    return out;
}

}  // namespace morvandel::testing
