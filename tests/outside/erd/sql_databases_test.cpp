// The ERD SQL in real databases: every fixture's view script, and the script of every database
// the view shows, runs to its end in SQLite (sqlite3 -bail on a fresh file) and in a
// PostgreSQL 15 cluster this program starts in a temporary folder and removes again. The
// catalogue the view script leaves (tables, columns, types, NOT NULL, UNIQUE, primary and
// foreign keys) is read back from both and compared with the model, less what the fixture
// says the script leaves out; a database script leaves no table the model does not have.
// The program works from a folder no other user may enter (support/sql_databases.hpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "core/notations/erd/sql_ddl.hpp"
#include "core/text/clean_text.hpp"
#include "core/text/unicode.hpp"
#include "support/erd_sql_fixtures.hpp"
#include "support/sql_databases.hpp"

namespace morvandel::testing {
namespace {

namespace fs = std::filesystem;

// What a table looks like in a catalogue.
struct TableShape {
    std::vector<std::string> columns;  // "name type notnull"
    std::vector<std::string> primary_key;
    std::set<std::string> unique;
    std::set<std::string> foreign_keys;  // "column -> table.column"
    friend bool operator==(const TableShape&, const TableShape&) = default;
};
using Catalogue = std::map<std::string, TableShape>;

void PrintTo(const TableShape& t, std::ostream* os) {
    for (const auto& s : t.columns) *os << " col(" << s << ")";
    for (const auto& s : t.primary_key) *os << " pk(" << s << ")";
    for (const auto& s : t.unique) *os << " u(" << s << ")";
    for (const auto& s : t.foreign_keys) *os << " fk(" << s << ")";
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string double_quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

enum class Db { Sqlite, Postgres };

// How the database names a type written as the column editor offers it; a type the fixture
// declares is a domain, which PostgreSQL names as a quoted identifier.
std::string type_in(Db db, const std::string& written, const SqlFixture& f) {
    if (db == Db::Sqlite) return written;
    if (std::count(f.postgres_types.begin(), f.postgres_types.end(), written)) return double_quoted(written);
    const std::string t = upper(written);
    static const std::map<std::string, std::string> plain = {
        {"INTEGER", "integer"}, {"INT", "integer"},
        {"BIGINT", "bigint"},   {"TEXT", "text"},
        {"BOOLEAN", "boolean"}, {"DATE", "date"},
        {"UUID", "uuid"},       {"TIMESTAMP", "timestamp without time zone"}};
    if (auto it = plain.find(t); it != plain.end()) return it->second;
    if (t.rfind("VARCHAR", 0) == 0) return "character varying" + t.substr(7);
    if (t.rfind("DECIMAL", 0) == 0) return "numeric" + t.substr(7);
    return "?" + written;
}

// The name as the model holds it once written: control characters and noncharacters gone,
// trimmed.
std::string written_name(const std::string& name) {
    return std::string(trim_white_space(clean_text(name, LineBreaks::AsBlank)));
}

// The name as the database keeps it: a bare name folded to lower case by PostgreSQL, which
// keeps at most 63 bytes.
std::string stored(const std::string& name, Db db) {
    std::string s = written_name(name);
    if (db == Db::Sqlite) return s;
    if (quote_sql_identifier(s).front() != '"') s = to_lower(s);
    if (s.size() > 63) s.resize(63);  // the fixtures' long names are ASCII
    return s;
}

bool listed(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

Catalogue expected_catalogue(const Model& model, Db db, const SqlFixture& f) {
    auto table_kept = [&](const Element& e) {
        return e.kind == ElementType::Artifact && !listed(f.left_out_tables, e.name);
    };
    auto column_kept = [&](const Element& e, const Column& c) {
        return !listed(f.left_out_columns, e.name + "." + c.name);
    };
    Catalogue out;
    for (const Element& e : model.elements) {
        if (!table_kept(e)) continue;
        TableShape& t = out[stored(e.name, db)];
        for (const Column& c : e.columns) {
            if (!column_kept(e, c)) continue;
            const std::string type(trim_white_space(clean_text(c.data_type, LineBreaks::AsBlank)));
            t.columns.push_back(stored(c.name, db) + " " + type_in(db, type.empty() ? "TEXT" : type, f) +
                                " " + (c.primary_key || c.not_null ? "1" : "0"));
            if (c.primary_key) t.primary_key.push_back(stored(c.name, db));
            if (c.unique && !c.primary_key) t.unique.insert(stored(c.name, db));
            const Element* target = c.references ? model.element(*c.references) : nullptr;
            if (!target || !table_kept(*target) || listed(f.left_out_keys, e.name + "." + c.name)) continue;
            std::vector<const Column*> keys;
            for (const Column& k : target->columns)
                if (k.primary_key && column_kept(*target, k)) keys.push_back(&k);
            if (keys.size() == 1)
                t.foreign_keys.insert(stored(c.name, db) + " -> " + stored(target->name, db) + "." +
                                      stored(keys[0]->name, db));
        }
    }
    return out;
}

// --- SQLite

Catalogue sqlite_catalogue(const Sqlite& db) {
    Catalogue out;
    for (const auto& r : db.query("SELECT name FROM sqlite_schema WHERE type='table'")) out[r.at(0)];
    for (const auto& r :
         db.query("SELECT m.name, p.name, p.type, p.\\\"notnull\\\", p.pk FROM sqlite_schema m, "
                  "pragma_table_info(m.name) p WHERE m.type='table' ORDER BY m.name, p.cid"))
        out[r.at(0)].columns.push_back(r.at(1) + " " + r.at(2) + " " + r.at(3));
    for (const auto& r : db.query("SELECT m.name, p.name FROM sqlite_schema m, pragma_table_info(m.name) p "
                                  "WHERE m.type='table' AND p.pk > 0 ORDER BY m.name, p.pk"))
        out[r.at(0)].primary_key.push_back(r.at(1));
    for (const auto& r :
         db.query("SELECT m.name, ii.name FROM sqlite_schema m, pragma_index_list(m.name) il, "
                  "pragma_index_info(il.name) ii WHERE m.type='table' AND il.origin='u'"))
        out[r.at(0)].unique.insert(r.at(1));
    for (const auto& r :
         db.query("SELECT m.name, f.\\\"from\\\", f.\\\"table\\\", f.\\\"to\\\" FROM sqlite_schema m, "
                  "pragma_foreign_key_list(m.name) f WHERE m.type='table'"))
        out[r.at(0)].foreign_keys.insert(r.at(1) + " -> " + r.at(2) + "." + r.at(3));
    return out;
}

// --- PostgreSQL: each script runs in a schema of its own.

// The query that reads the catalogue of the current schema back, each row led by its kind:
// T table; C table, column, type, not null; K table, constraint kind, columns, referenced
// table and columns; the last field orders the columns. One query, so that only kRecord
// stands between rows.
std::string postgres_catalogue_query() {
    const std::string cols =
        "(SELECT string_agg(a.attname, ',' ORDER BY k.o) FROM unnest(%) WITH ORDINALITY "
        "k(n, o) JOIN pg_attribute a ON a.attrelid = & AND a.attnum = k.n)";
    auto columns_of = [&](const std::string& keys, const std::string& rel) {
        std::string s = cols;
        s.replace(s.find('%'), 1, keys);
        s.replace(s.find('&'), 1, rel);
        return s;
    };
    const std::string in_schema = "n.nspname = current_schema()";
    return "SELECT 'T', c.relname::text, '', '', '', '', 0 FROM pg_class c JOIN pg_namespace n ON "
           "n.oid = c.relnamespace WHERE " +
           in_schema +
           " AND c.relkind = 'r'\n"
           "UNION ALL SELECT 'C', c.relname::text, a.attname::text, format_type(a.atttypid, a.atttypmod), "
           "CASE WHEN a.attnotnull THEN '1' ELSE '0' END, '', a.attnum::int FROM pg_attribute a JOIN "
           "pg_class c ON "
           "c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE " +
           in_schema +
           " AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped\n"
           "UNION ALL SELECT 'K', c.relname::text, con.contype::text, " +
           columns_of("con.conkey", "con.conrelid") + ", coalesce(f.relname::text, ''), coalesce(" +
           columns_of("con.confkey", "con.confrelid") +
           ", ''), 0 FROM pg_constraint con JOIN pg_class c ON c.oid = con.conrelid "
           "JOIN pg_namespace n ON n.oid = c.relnamespace LEFT JOIN pg_class f ON f.oid = con.confrelid "
           "WHERE " +
           in_schema + " AND con.contype IN ('p', 'u', 'f')\nORDER BY 1, 2, 7;\n";
}

Catalogue postgres_catalogue(const std::string& out) {
    Catalogue c;
    for (const auto& r : rows(out)) {
        if (r.at(0) == "T") {
            c[r.at(1)];
        } else if (r.at(0) == "C") {
            c[r.at(1)].columns.push_back(r.at(2) + " " + r.at(3) + " " + r.at(4));
        } else {
            TableShape& t = c[r.at(1)];
            if (r.at(2) == "p") {
                std::stringstream in(r.at(3));
                for (std::string k; std::getline(in, k, ',');) t.primary_key.push_back(k);
            } else if (r.at(2) == "u") {
                t.unique.insert(r.at(3));
            } else {
                t.foreign_keys.insert(r.at(3) + " -> " + r.at(4) + "." + r.at(5));
            }
        }
    }
    return c;
}

[[maybe_unused]] ::testing::Environment* const kPrivateFolder =
    ::testing::AddGlobalTestEnvironment(new PrivateWorkingFolder);

struct Outcome {
    CommandRun run;
    Catalogue catalogue;
};

// Runs `sql` in a fresh SQLite file and in a fresh PostgreSQL schema (after `prelude`) and
// reads both catalogues back (PostgreSQL's only when the script ran to its end).
std::pair<Outcome, Outcome> run_in_both(const std::string& label, const std::string& sql,
                                        const std::string& prelude) {
    const fs::path script = work().path / (label + ".sql");
    write_file(script, sql);
    Outcome lite;
    const Sqlite db{work().path / (label + ".db")};
    lite.run = db.script(script);
    lite.catalogue = sqlite_catalogue(db);

    Outcome pg;
    const fs::path setup = work().path / (label + "-setup.sql");
    write_file(setup, "CREATE SCHEMA " + label + ";\nSET search_path = " + label + ";\n" + prelude);
    const fs::path queries = work().path / "catalogue.sql";
    if (!fs::exists(queries)) write_file(queries, postgres_catalogue_query());
    pg.run = cluster().files({setup, script, queries});
    pg.catalogue = postgres_catalogue(pg.run.out);
    return {lite, pg};
}

TEST(ErdSqlInDatabases, EveryScriptRunsInSqliteAndPostgresAndLeavesTheModelsTables) {
    const PostgresCluster& pg = cluster();
    ASSERT_TRUE(pg.started()) << pg.error();
    ASSERT_FALSE(work().path.empty());
    int n = 0;
    for (const SqlFixture& f : erd_sql_fixtures()) {
        SCOPED_TRACE(f.name);
        ErdBuilder b;
        f.build(b);
        std::string domains;
        for (const std::string& t : f.postgres_types)
            domains += "CREATE DOMAIN " + double_quoted(t) + " AS text;\n";

        const std::string label = "fixture" + std::to_string(n++);
        const std::string sql = write_view_sql(b.model(), b.diagram());
        const auto [lite, postgres] = run_in_both(label, sql, domains);
        EXPECT_EQ(lite.run.status, 0) << lite.run.out << lite.run.err << "\n" << sql;
        EXPECT_EQ(lite.catalogue, expected_catalogue(b.model(), Db::Sqlite, f)) << "SQLite";
        EXPECT_EQ(postgres.run.status, 0) << postgres.run.err << "\n" << sql;
        EXPECT_EQ(postgres.catalogue, expected_catalogue(b.model(), Db::Postgres, f)) << "PostgreSQL";

        // The script of each database shown runs on its own and makes none but the model's tables.
        for (const Id& database : filter_ids_by_kind(b.model(), b.diagram(), ElementType::DataObject)) {
            const std::string db_label = "fixture" + std::to_string(n++);
            const std::string db_sql = write_database_sql(b.model(), database);
            SCOPED_TRACE(db_sql);
            const auto [db_lite, db_postgres] = run_in_both(db_label, db_sql, domains);
            EXPECT_EQ(db_lite.run.status, 0) << db_lite.run.out << db_lite.run.err;
            EXPECT_EQ(db_postgres.run.status, 0) << db_postgres.run.err;
            const Catalogue all_lite = expected_catalogue(b.model(), Db::Sqlite, SqlFixture{});
            const Catalogue all_postgres = expected_catalogue(b.model(), Db::Postgres, SqlFixture{});
            for (const auto& [name, shape] : db_lite.catalogue) EXPECT_TRUE(all_lite.count(name)) << name;
            for (const auto& [name, shape] : db_postgres.catalogue)
                EXPECT_TRUE(all_postgres.count(name)) << name;
        }
    }
}

}  // namespace
}  // namespace morvandel::testing
