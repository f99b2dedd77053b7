/*
 * Builds a list of cases that each pair a function filling a model with the exact script expected
 * from it. A case holds no model of its own: the caller passes an ErdBuilder to its build function
 * and then takes the model and the diagram from that builder. Build functions only add, so each
 * case needs a fresh builder, or tables of an earlier case would turn up in the script. Within a
 * case the order of calls matters, because a column refers to another table by its id: the target
 * is made first, or the reference is filled in afterwards.
 */
#pragma once
// ERD fixtures for the SQL writer: each a small model with one ERD view, the text the view's
// script must have, and what the script leaves out on purpose. The core tests compare the
// text; the outside tests run every script in SQLite and PostgreSQL and read the tables back.

#include <functional>
#include <string>
#include <vector>

#include "core/model/document.hpp"
#include "support/document_builder.hpp"

namespace morvandel::testing {

// The base class is constructed before the members, so the document already exists when the
// initializer of `v` adds the view to it. A new builder is therefore ready for tables at once.
struct ErdBuilder : DocumentBuilder {
    // An index and not a reference, because adding another view can move the diagrams in their
    // vector. It is 0 in a fresh builder.
    std::size_t v = view("Schema", Notation::Erd);
    // Left edge of the next node. Only next() moves it, so nodes placed through it stand in one
    // row without overlap.
    float x = 0;

    // With `shown` false the database exists in the model but has no node in the view. Its id
    // still works as the target of a Realization, which is how a table can belong to a database
    // the view does not show.
    Id database(std::string name, bool shown = true) {
        const Id id = element(ElementType::DataObject, std::move(name));
        if (shown) next(id, 420, 260);
        return id;
    }
    // Unlike a database, a table is not shown by default: it gets into the script through a shown
    // database it realizes, without a node of its own. A table with neither a shown database nor a
    // node is in the model only, and the script does not hold it. So a loose table that must
    // appear needs `shown` set to true.
    Id table(std::string name, std::vector<Column> columns, std::optional<Id> db = std::nullopt, bool shown = false) {
        const Id id = element(ElementType::Artifact, std::move(name));
        // element() takes no columns, so they are set on the stored element. The pointer is used
        // unchecked because the id was appended on the line before.
        doc.model.element_mut(id)->columns = std::move(columns);
        // The direction counts: the table is the source and the database the target. More
        // Realizations can be added later with relate(), as the fixture with two databases does.
        if (db) relate(RelationshipType(RelationshipKind::Realization), id, *db);
        if (shown) next(id, 200, 51);
        return id;
    }
    // Puts the node at the current x with its top at 0, then moves on by its width and a gap of
    // 40. A first database of 420 wide takes 0 to 420, so the next node starts at 460; a table of
    // 200 there pushes x to 700.
    void next(const Id& id, float w, float h) {
        place(v, id, Rect{{x, 0}, {x + w, h}});
        x += w + 40;
    }
    // Gives the fixtures write access for references that can be set only once every table has its
    // id.
    Model& model() { return doc.model; }
    const Diagram& diagram() const { return doc.diagrams[v]; }
};

// The three flags are easily swapped, as all are bool: primary key, not null, unique. So (false,
// true) after the type means NOT NULL and (false, false, true) means UNIQUE. `references` names a
// table and no column; the script takes the column from that table's primary key.
inline Column col(std::string name, std::string type, bool pk = false, bool not_null = false, bool unique = false,
                  std::optional<Id> references = std::nullopt) {
    return Column{std::move(name), std::move(type), pk, not_null, unique, references};
}
// Sets both the primary-key and the not-null flag, like most keys in real models. The "keys"
// fixture builds one by hand to cover a primary key without the not-null flag.
inline Column key(std::string name = "id") { return col(std::move(name), "INTEGER", true, true); }

// The fixtures fill this with designated initializers, which must follow the order of declaration:
// moving a field here breaks them. The lists have a default, so a case names only those it needs.
struct SqlFixture {
    std::string name;
    // Captures nothing and keeps nothing, so the same fixture can be built more than once, each
    // time into another builder.
    std::function<void(ErdBuilder&)> build;
    // Blank lines and the final line break count too. Each text ends in exactly one line break.
    std::string expected;  // the whole text of the view's script
    // What the script leaves out on purpose, by the model's names: tables, columns
    // ("table.column") and foreign keys whose column stays ("table.column"). A foreign key to a
    // table or from a column left out goes with it.
    std::vector<std::string> left_out_tables = {};
    // The names are the untrimmed ones from the model: "leeg. " is the column named with one space
    // in table leeg. Columns of a table that is itself left out are not listed, as with
    // alleen_leeg.
    std::vector<std::string> left_out_columns = {};
    // For keys that are dropped while both the column and the table it points to are in the
    // script, such as c.a_id in the cycle.
    std::vector<std::string> left_out_keys = {};
    // Column types the script writes as quoted names; a database that runs it has to know them
    // (the outside tests declare them in PostgreSQL as domains over text).
    std::vector<std::string> postgres_types = {};
};

// Makes a new list on every call and returns it by value. A caller that keeps pointers or
// references to fixtures has to keep the list alive as well.
inline std::vector<SqlFixture> erd_sql_fixtures() {
    std::vector<SqlFixture> out;

    // The worked example: the Verkoop database and a loose table; bestelling references klant.
    // The loose table has no columns, which neither database takes: it is left out.
    out.push_back({.name = "worked example",
                   .build =
                       [](ErdBuilder& b) {
                           // The database comes first because the tables need its id for their
                           // Realization.
                           const Id db = b.database("Verkoop");
                           // Covers the three plain constraints at once: a primary key, a NOT NULL
                           // column and a UNIQUE column. Its id is kept for the foreign key below.
                           const Id klant = b.table("klant", {key(), col("naam", "VARCHAR(100)", false, true),
                                                             col("email", "VARCHAR(255)", false, false, true)},
                                                    db);
                           // The reference holds only klant's id, and the script completes it to
                           // "klant (id)" from klant's single primary-key column. The empty type
                           // of opmerking comes out as TEXT.
                           b.table("bestelling", {key(), col("klant_id", "INTEGER", false, false, false, klant),
                                                  col("opmerking", "")},
                                   db);
                           // Shown by its own node, since it has no database to bring it into the
                           // script. Its comment stands where the table would have been.
                           b.table("logboek", {}, std::nullopt, true);
                       },
                   .expected = "-- Database: Verkoop\n"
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
                               "-- Tabel logboek weggelaten: geen kolommen\n",
                   .left_out_tables = {"logboek"}});

    // Identifiers: trimmed, quoted when not plain ASCII or reserved; types trimmed or TEXT.
    out.push_back({.name = "identifiers and types",
                   .build =
                       [](ErdBuilder& b) {
                           // Quoting depends on the name alone: klant_2 with a digit and an
                           // underscore stays bare, "2e naam" has a space and is quoted, and a
                           // quote inside a name is doubled. The type " varchar(20) " loses its
                           // outer spaces but keeps its lower case. The table has no primary key
                           // and is written without that clause.
                           b.table("  klant_2 ", {col("naam", " varchar(20) "), col("2e naam", "TEXT"),
                                                  col("zeg \"hoi\"", "DATE"), col("prijs€", "DECIMAL(10,2)"),
                                                  col("order", "BOOLEAN", false, true)},
                                   std::nullopt, true);
                           // Reserved words as a table name and as column names. The quotes must
                           // also appear inside PRIMARY KEY ("select"), not just where the column
                           // is declared.
                           b.table("order", {key("select"), col("user", "TIMESTAMP", false, false, true)},
                                   std::nullopt, true);
                       },
                   .expected = "-- Tabellen zonder database in deze view\n"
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
                               ");\n"});

    // Blank names: a column without a name, a table without a name (and the foreign key to it)
    // and a table whose only column has no name are left out.
    out.push_back({.name = "blank names",
                   .build =
                       [](ErdBuilder& b) {
                           // The nameless column goes, but key() leaves one usable column, so the
                           // table stays. The note about the column follows the closing line of
                           // the table.
                           b.table("leeg", {col(" ", "  "), key()}, std::nullopt, true);
                           // It has a good key column, so the blank name is the only reason to
                           // leave it out. Its id is kept to test a foreign key to a table that is
                           // gone.
                           const Id blank = b.table(" \t", {key()}, std::nullopt, true);
                           // This table does have a column, only no usable one, hence "geen
                           // bruikbare kolommen" where logboek in the first fixture gets "geen
                           // kolommen".
                           b.table("alleen_leeg", {col("\t", "TEXT")}, std::nullopt, true);
                           // Only the foreign key is dropped: x stays as an ordinary INTEGER
                           // column. The comment writes "(zonder naam)" for the target, as there
                           // is no name to print.
                           b.table("naar_leeg", {key(), col("x", "INTEGER", false, false, false, blank)},
                                   std::nullopt, true);
                       },
                   .expected = "-- Tabellen zonder database in deze view\n"
                               "\n"
                               "CREATE TABLE leeg (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    PRIMARY KEY (id)\n"
                               ");\n"
                               "-- Kolom zonder naam in leeg weggelaten\n"
                               "\n"
                               "-- Tabel zonder naam weggelaten\n"
                               "\n"
                               "-- Tabel alleen_leeg weggelaten: geen bruikbare kolommen\n"
                               "\n"
                               "CREATE TABLE naar_leeg (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    x INTEGER,\n"
                               "    PRIMARY KEY (id)\n"
                               ");\n"
                               "-- Foreign key x naar (zonder naam) weggelaten: die tabel is weggelaten\n",
                   .left_out_tables = {" \t", "alleen_leeg"},
                   .left_out_columns = {"leeg. "}});

    // Keys: a primary key that is also unique, two primary-key columns, foreign keys to a table
    // with two and with no primary-key columns (left out with a comment), to itself, and a
    // reference to a table that sorts later (written first).
    out.push_back({.name = "keys",
                   .build =
                       [](ErdBuilder& b) {
                           const Id db = b.database("Keys");
                           // Two key columns give one PRIMARY KEY (a, b) clause. A single column
                           // cannot refer to such a pair, so the key from zelf.p is left out with
                           // the number of key columns in its comment.
                           const Id paar = b.table("paar", {key("a"), key("b")}, db);
                           // Without a primary key there is no column for zelf.v to refer to.
                           const Id vrij = b.table("vrij", {col("x", "INTEGER")}, db);
                           // The name sorts after zelf, so alphabetical order alone would put this
                           // table last. The expected script has it before zelf, so that the
                           // foreign key finds it.
                           const Id later = b.table("zz_later", {key()}, db);
                           // The id is a primary key and unique, but not marked not-null. The
                           // script still writes NOT NULL and leaves out UNIQUE, because PRIMARY
                           // KEY already makes the column unique.
                           const Id zelf = b.table("zelf",
                                                   {col("id", "INTEGER", true, false, true), col("ouder", "INTEGER"),
                                                    col("p", "INTEGER", false, false, false, paar),
                                                    col("v", "INTEGER", false, false, false, vrij),
                                                    col("l", "INTEGER", false, false, false, later)},
                                                   db);
                           // A table's id exists only after table() returns, so a reference to
                           // itself has to be set afterwards. Index 1 is ouder; adding a column
                           // before it in the list above means changing this index. The key stays
                           // inline, since SQL lets a table refer to itself in its own CREATE
                           // TABLE.
                           b.model().element_mut(zelf)->columns[1].references = zelf;
                       },
                   .expected = "-- Database: Keys\n"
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

    // A reference cycle a -> b -> c -> a, and a -> c besides: one foreign key cannot stand and
    // is left out with a comment; every other one stays inline.
    out.push_back({.name = "cycle",
                   .build =
                       [](ErdBuilder& b) {
                           // Table a starts with just its key, because b and c do not exist yet;
                           // its two references are added at the end.
                           const Id db = b.database("Kring");
                           const Id a = b.table("a", {key()}, db);
                           // This reference closes the ring and is the one that gives way. Going
                           // from a, the references lead to b, then to c, then back to a, so c is
                           // written first and a is not there yet.
                           const Id c = b.table("c", {key(), col("a_id", "INTEGER", false, false, false, a)}, db);
                           // Called bb because b is the builder. Its key to c can stand, as c is
                           // already written by then.
                           const Id bb = b.table("b", {key(), col("c_id", "INTEGER", false, false, false, c)}, db);
                           // Appended after id and before c_id, which fixes the order of both the
                           // columns and the foreign keys in the expected text.
                           b.model().element_mut(a)->columns.push_back(
                               col("b_id", "INTEGER", false, false, false, bb));
                           // A second way from a to c, outside the ring. It must not cost another
                           // key: when a is written last, both b and c are there.
                           b.model().element_mut(a)->columns.push_back(col("c_id", "INTEGER", false, false, false, c));
                       },
                   .expected = "-- Database: Kring\n"
                               "\n"
                               "CREATE TABLE c (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    a_id INTEGER,\n"
                               "    PRIMARY KEY (id)\n"
                               ");\n"
                               "-- Foreign key a_id naar a weggelaten: die tabel volgt later en verwijst terug\n"
                               "\n"
                               "CREATE TABLE b (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    c_id INTEGER,\n"
                               "    PRIMARY KEY (id),\n"
                               "    FOREIGN KEY (c_id) REFERENCES c (id)\n"
                               ");\n"
                               "\n"
                               "CREATE TABLE a (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    b_id INTEGER,\n"
                               "    c_id INTEGER,\n"
                               "    PRIMARY KEY (id),\n"
                               "    FOREIGN KEY (b_id) REFERENCES b (id),\n"
                               "    FOREIGN KEY (c_id) REFERENCES c (id)\n"
                               ");\n",
                   .left_out_keys = {"c.a_id"}});

    // Two databases shown: a table that realizes both, a loose table whose first Realization
    // points outside the view but whose second is shown, and references from the first database
    // into the second and to a loose table: those tables come first, with a comment naming where
    // they belong; each table once.
    out.push_back({.name = "tables once, referenced tables first",
                   .build =
                       [](ErdBuilder& b) {
                           const Id een = b.database("Een");
                           const Id twee = b.database("Twee");
                           // Not shown, so the script has no block for it and a Realization to it
                           // does not place a table.
                           const Id elders = b.database("Elders", false);
                           const Id gedeeld = b.table("gedeeld", {key()}, een);
                           // With two shown databases the table is written under the first, Een,
                           // and not repeated under Twee.
                           b.relate(RelationshipType(RelationshipKind::Realization), gedeeld, twee);
                           // The node brings this table into the view, but its first database is
                           // not there. Looking only at the first Realization would put it among
                           // the tables without a database; the second one, added next, puts it
                           // under Twee.
                           const Id los = b.table("los", {key()}, elders, true);
                           b.relate(RelationshipType(RelationshipKind::Realization), los, twee);
                           // Belongs to Twee but is written in the block of Een, just before bron.
                           // Its comment names its own database, so a reader still knows where it
                           // belongs.
                           const Id doel = b.table("doel", {key()}, twee);
                           // The only table without a database, and it too is pulled forward by
                           // bron. Nothing is left for a closing block of loose tables, so that
                           // heading is absent. Its key is called code, which shows that a foreign
                           // key uses the real key name and not a fixed "id".
                           const Id land = b.table("land", {key("code")}, std::nullopt, true);
                           // Created last but written before gedeeld, as the tables of a block are
                           // in order of name. Its two references then put doel and land ahead of
                           // it.
                           b.table("bron",
                                   {key(), col("doel_id", "INTEGER", false, false, false, doel),
                                    col("land_code", "INTEGER", false, false, false, land)},
                                   een);
                       },
                   .expected = "-- Database: Een\n"
                               "\n"
                               "-- Tabel doel (Database: Twee) komt hier al, omdat bron ernaar verwijst\n"
                               "CREATE TABLE doel (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    PRIMARY KEY (id)\n"
                               ");\n"
                               "\n"
                               "-- Tabel land (zonder database in deze view) komt hier al, omdat bron ernaar verwijst\n"
                               "CREATE TABLE land (\n"
                               "    code INTEGER NOT NULL,\n"
                               "    PRIMARY KEY (code)\n"
                               ");\n"
                               "\n"
                               "CREATE TABLE bron (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    doel_id INTEGER,\n"
                               "    land_code INTEGER,\n"
                               "    PRIMARY KEY (id),\n"
                               "    FOREIGN KEY (doel_id) REFERENCES doel (id),\n"
                               "    FOREIGN KEY (land_code) REFERENCES land (code)\n"
                               ");\n"
                               "\n"
                               "CREATE TABLE gedeeld (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    PRIMARY KEY (id)\n"
                               ");\n"
                               "\n"
                               "-- Database: Twee\n"
                               "\n"
                               "CREATE TABLE los (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    PRIMARY KEY (id)\n"
                               ");\n"});

    // Every table of the second database came ahead in the first block: the second block says
    // so in one line.
    out.push_back({.name = "every table of a database written earlier",
                   .build =
                       [](ErdBuilder& b) {
                           // Placed before Magazijn, and its block comes first although Magazijn
                           // sorts earlier by name. The case depends on this: with the blocks the
                           // other way round, artikel would simply be written under its own
                           // database.
                           const Id verkoop = b.database("Verkoop");
                           const Id magazijn = b.database("Magazijn");
                           // The only table of Magazijn. A second one that nobody refers to would
                           // still be listed there, and the line saying that all tables are above
                           // would not apply.
                           const Id artikel = b.table("artikel", {key()}, magazijn);
                           b.table("bestelling", {key(), col("artikel_id", "INTEGER", false, false, false, artikel)},
                                   verkoop);
                       },
                   .expected = "-- Database: Verkoop\n"
                               "\n"
                               "-- Tabel artikel (Database: Magazijn) komt hier al, omdat bestelling ernaar verwijst\n"
                               "CREATE TABLE artikel (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    PRIMARY KEY (id)\n"
                               ");\n"
                               "\n"
                               "CREATE TABLE bestelling (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    artikel_id INTEGER,\n"
                               "    PRIMARY KEY (id),\n"
                               "    FOREIGN KEY (artikel_id) REFERENCES artikel (id)\n"
                               ");\n"
                               "\n"
                               "-- Database: Magazijn\n"
                               "-- Alle tabellen van deze database staan al hierboven\n"});

    // A reference to a table the view does not show: the script does not hold that table, so
    // the key is left out.
    out.push_back({.name = "reference outside the script",
                   .build =
                       [](ErdBuilder& b) {
                           // Neither a database nor a node, so it exists in the model only. The
                           // script says nothing about the table itself, just about the key to it,
                           // yet it is listed in left_out_tables because a reader of the database
                           // will not find it.
                           const Id klant = b.table("klant", {key()});
                           // Keeps klant_id as a plain column; only the constraint needs the other
                           // table.
                           b.table("bestelling", {key(), col("klant_id", "INTEGER", false, false, false, klant)},
                                   std::nullopt, true);
                       },
                   .expected = "-- Tabellen zonder database in deze view\n"
                               "\n"
                               "CREATE TABLE bestelling (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    klant_id INTEGER,\n"
                               "    PRIMARY KEY (id)\n"
                               ");\n"
                               "-- Foreign key klant_id naar klant weggelaten: die tabel staat niet in dit script\n",
                   .left_out_tables = {"klant"}});

    // Names a database already holds: a table named like another up to case, or up to the 63
    // bytes PostgreSQL keeps; a table named like the index of an earlier table's key; a name
    // SQLite keeps for itself; a column named like another or like a system column.
    out.push_back({.name = "names taken",
                   .build =
                       [](ErdBuilder& b) {
                           const Id een = b.database("Een");
                           const Id twee = b.database("Twee");
                           // PostgreSQL makes an index for each of these constraints and names it
                           // after the table: klant_pkey for the primary key and klant_email_key
                           // for the unique column. The next two tables take exactly those names.
                           b.table("klant", {key(), col("email", "VARCHAR(255)", false, false, true)}, een);
                           // Tables and indexes share one set of names within a PostgreSQL schema,
                           // so this CREATE TABLE would fail once klant exists.
                           b.table("klant_email_key", {key()}, een);
                           b.table("klant_pkey", {key()}, een);
                           // SQLite refuses to create a table whose name begins with sqlite_.
                           // PostgreSQL would take it, but one script has to run in both.
                           b.table("sqlite_stat", {key()}, een);
                           // PostgreSQL has a system column xmin in each table. ID differs from id
                           // only in case, which SQLite does not tell apart; the first of the two
                           // stays. The table itself is still written with what remains.
                           b.table("t", {key(), col("xmin", "INTEGER"), col("ID", "TEXT")}, een);
                           // Another database in the model, but a single script with a single set
                           // of table names, so it clashes with klant from Een. The table that
                           // comes first in the script keeps the name.
                           const Id dubbel = b.table("KLANT", {key()}, twee);
                           // The key must go and not quietly land on klant: to the database that
                           // name would match, but in the model it is a different table.
                           b.table("bestelling", {key(), col("klant_id", "INTEGER", false, false, false, dubbel)},
                                   twee);
                           // Each name is 62 + 2 = 64 bytes long and PostgreSQL keeps 63, so the
                           // two are cut to the same 62 letters and an underscore. They differ
                           // only in the byte that is lost.
                           b.table(std::string(62, 'a') + "_1", {key()}, std::nullopt, true);
                           b.table(std::string(62, 'a') + "_2", {key()}, std::nullopt, true);
                       },
                   .expected = "-- Database: Een\n"
                               "\n"
                               "CREATE TABLE klant (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    email VARCHAR(255) UNIQUE,\n"
                               "    PRIMARY KEY (id)\n"
                               ");\n"
                               "\n"
                               "-- Tabel klant_email_key weggelaten: PostgreSQL geeft die naam al aan een index\n"
                               "\n"
                               "-- Tabel klant_pkey weggelaten: PostgreSQL geeft die naam al aan een index\n"
                               "\n"
                               "-- Tabel sqlite_stat weggelaten: namen die met sqlite_ beginnen zijn voor SQLite zelf\n"
                               "\n"
                               "CREATE TABLE t (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    PRIMARY KEY (id)\n"
                               ");\n"
                               "-- Kolom xmin in t weggelaten: PostgreSQL gebruikt die naam zelf\n"
                               "-- Kolom ID in t weggelaten: een andere kolom van t heeft voor de database dezelfde "
                               "naam\n"
                               "\n"
                               "-- Database: Twee\n"
                               "\n"
                               "-- Tabel KLANT weggelaten: een andere tabel in dit script heeft voor de database "
                               "dezelfde naam\n"
                               "\n"
                               "CREATE TABLE bestelling (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    klant_id INTEGER,\n"
                               "    PRIMARY KEY (id)\n"
                               ");\n"
                               "-- Foreign key klant_id naar KLANT weggelaten: die tabel is weggelaten\n"
                               "\n"
                               "-- Tabellen zonder database in deze view\n"
                               "\n"
                               "CREATE TABLE " +
                                   std::string(62, 'a') +
                                   "_1 (\n"
                                   "    id INTEGER NOT NULL,\n"
                                   "    PRIMARY KEY (id)\n"
                                   ");\n"
                                   "\n"
                                   "-- Tabel " +
                                   std::string(62, 'a') +
                                   "_2 weggelaten: een andere tabel in dit script heeft voor de database dezelfde "
                                   "naam\n",
                   .left_out_tables = {"klant_email_key", "klant_pkey", "sqlite_stat", "KLANT",
                                       std::string(62, 'a') + "_2"},
                   .left_out_columns = {"t.xmin", "t.ID"}});

    // A database name with line breaks stays a comment; an empty database has only its line.
    out.push_back({.name = "comment injection",
                   .build =
                       [](ErdBuilder& b) {
                           // Each line break becomes one space, so the name stays on the line that
                           // starts with "--". Left as it is, the part after the first break would
                           // be a statement of its own.
                           const Id db = b.database("Verkoop\nDROP TABLE klant;\r--");
                           b.table("klant", {key()}, db);
                           // No table realizes it, so its heading stands alone, without a note.
                           b.database("Leeg");
                       },
                   .expected = "-- Database: Verkoop DROP TABLE klant; --\n"
                               "\n"
                               "CREATE TABLE klant (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    PRIMARY KEY (id)\n"
                               ");\n"
                               "\n"
                               "-- Database: Leeg\n"});

    // A stored type that would carry a second statement is one quoted type name.
    out.push_back({.name = "type injection",
                   .build =
                       [](ErdBuilder& b) {
                           const Id db = b.database("Db");
                           // The table that the type below tries to drop. If that text ever ran as
                           // a statement, klant would be missing when the tables are read back.
                           b.table("klant", {key()}, db);
                           // Written bare, the first type would close the column list at its
                           // parenthesis and start a new statement. Inside double quotes it is one
                           // odd type name. A default value or a comment after a real type gets
                           // the same treatment, whereas VARCHAR(100) and DECIMAL(10,2) in other
                           // fixtures stay bare. Single quotes inside the double ones are not
                           // changed.
                           b.table("x",
                                   {col("a", "INTEGER); DROP TABLE klant; --"), col("b", "TEXT DEFAULT 'it''s'"),
                                    col("c", "INT /* x */")},
                                   db);
                       },
                   .expected = "-- Database: Db\n"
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
                   .postgres_types = {"INTEGER); DROP TABLE klant; --", "TEXT DEFAULT 'it''s'", "INT /* x */"}});

    // A type with "[" (or "]" or a backquote, SQLite's other identifier quotes) would swallow
    // the text up to the next one, inside a later column's quoted name, and run the rest.
    out.push_back({.name = "identifier quotes in types",
                   .build =
                       [](ErdBuilder& b) {
                           // The columns come in pairs. Bare, the "[" in the type of a would open
                           // a name that runs to the "]" in the next column's name, and the CREATE
                           // TABLE after it would be live text. The backquote in b does the same
                           // with the one in the column after it. The last column covers a lone
                           // closing bracket, which is quoted as well.
                           b.table("t",
                                   {col("a", "INTEGER ["), col("x] TEXT); CREATE TABLE injected (z INT); --", "TEXT"),
                                    col("b", "INTEGER `"), col("y` TEXT); CREATE TABLE injected2 (z INT); --", "TEXT"),
                                    col("c", "INTEGER ]")},
                                   std::nullopt, true);
                       },
                   .expected = "-- Tabellen zonder database in deze view\n"
                               "\n"
                               "CREATE TABLE t (\n"
                               "    a \"INTEGER [\",\n"
                               "    \"x] TEXT); CREATE TABLE injected (z INT); --\" TEXT,\n"
                               "    b \"INTEGER `\",\n"
                               "    \"y` TEXT); CREATE TABLE injected2 (z INT); --\" TEXT,\n"
                               "    c \"INTEGER ]\"\n"
                               ");\n",
                   .postgres_types = {"INTEGER [", "INTEGER `", "INTEGER ]"}});

    // Control characters and noncharacters in names and types never reach the script: a NUL
    // would end the line for the database's shell, leave a quote open and run the next name.
    out.push_back({.name = "control characters",
                   .build =
                       [](ErdBuilder& b) {
                           // The length is given because a string made from a plain literal stops
                           // at the first NUL: 3 letters, the NUL, 4 letters and the last control
                           // character make 9. These characters are removed without a space in
                           // their place, unlike line breaks, so the name reads Verkoop.
                           const Id db = b.database(std::string("Ver\0koop\x01", 9));
                           // What counts is the name after cleaning: "a\0b" becomes ab and needs
                           // no quotes. The literal for naam is split because the letter a is also
                           // a hex digit and would be read as part of the escape before it. The
                           // type is given 12 characters, the 11 of VARCHAR(10) and a NUL, and is
                           // recognised as an ordinary type once that is gone.
                           b.table("klant",
                                   {key(), col(std::string("a\0b", 3), "TEXT"),
                                    col("c\"); CREATE TABLE injected (z INT); --", "TEXT"),
                                    col("n\xEF\xB7\x90"
                                        "aam\xC2\x85",
                                        std::string("VARCHAR(10)\0", 12))},
                                   db);
                           // Cleaned, this is simply t, so it is written bare and is not treated
                           // as a table without a name.
                           b.table("t\x7f\x01", {key()}, db);
                       },
                   .expected = "-- Database: Verkoop\n"
                               "\n"
                               "CREATE TABLE klant (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    ab TEXT,\n"
                               "    \"c\"\"); CREATE TABLE injected (z INT); --\" TEXT,\n"
                               "    naam VARCHAR(10),\n"
                               "    PRIMARY KEY (id)\n"
                               ");\n"
                               "\n"
                               "CREATE TABLE t (\n"
                               "    id INTEGER NOT NULL,\n"
                               "    PRIMARY KEY (id)\n"
                               ");\n"});
    return out;
}

}  // namespace morvandel::testing
