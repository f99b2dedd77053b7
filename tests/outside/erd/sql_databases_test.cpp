// The ERD SQL in real databases: every fixture's script runs in SQLite (sqlite3 -bail on a
// fresh file) and in a PostgreSQL 15 cluster this program starts in a temporary folder and
// removes again; then the catalogue (tables, columns, types, NOT NULL, UNIQUE, primary and
// foreign keys) is read back and compared with the model. Fixtures kept on purpose must fail
// where they say, and the tables written before the failure must be there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/notations/erd/sql_ddl.hpp"
#include "core/text/unicode.hpp"
#include "support/erd_sql_fixtures.hpp"

namespace morvandel::testing {
namespace {

namespace fs = std::filesystem;

constexpr char kField = '\x1f';
constexpr char kRecord = '\x1e';

struct CommandRun {
    int status = -1;
    std::string out;
};

CommandRun run(const std::string& command) {
    CommandRun r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::vector<std::vector<std::string>> rows(const std::string& out) {
    std::vector<std::vector<std::string>> result;
    std::size_t from = 0;
    while (from < out.size()) {
        std::size_t end = out.find(kRecord, from);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(from, end - from);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (!line.empty() && line.front() == '\n') line.erase(0, 1);
        if (!line.empty()) {
            std::vector<std::string> fields;
            std::stringstream in(line);
            for (std::string f; std::getline(in, f, kField);) fields.push_back(f);
            if (!line.empty() && line.back() == kField) fields.emplace_back();
            result.push_back(std::move(fields));
        }
        from = end + 1;
    }
    return result;
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
}

// What a table looks like in a catalogue.
struct TableShape {
    std::vector<std::string> columns;  // "name type notnull"
    std::vector<std::string> primary_key;
    std::set<std::string> unique;
    std::set<std::string> foreign_keys;  // "column -> table.column"
    friend bool operator==(const TableShape&, const TableShape&) = default;
};
using Catalogue = std::map<std::string, TableShape>;

std::ostream& operator<<(std::ostream& os, const Catalogue& c) {
    for (const auto& [name, t] : c) {
        os << "\n[" << name << "]";
        for (const auto& s : t.columns) os << " col(" << s << ")";
        for (const auto& s : t.primary_key) os << " pk(" << s << ")";
        for (const auto& s : t.unique) os << " u(" << s << ")";
        for (const auto& s : t.foreign_keys) os << " fk(" << s << ")";
    }
    return os;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// How PostgreSQL names a type written as the column editor offers it.
std::string postgres_type(const std::string& written) {
    const std::string t = upper(written);
    static const std::map<std::string, std::string> plain = {
        {"INTEGER", "integer"}, {"INT", "integer"},   {"BIGINT", "bigint"},
        {"TEXT", "text"},       {"BOOLEAN", "boolean"}, {"DATE", "date"},
        {"UUID", "uuid"},       {"TIMESTAMP", "timestamp without time zone"}};
    if (auto it = plain.find(t); it != plain.end()) return it->second;
    if (t.rfind("VARCHAR", 0) == 0) return "character varying" + t.substr(7);
    if (t.rfind("DECIMAL", 0) == 0) return "numeric" + t.substr(7);
    return "?" + written;
}

enum class Db { Sqlite, Postgres };

// The name as the database keeps it: a bare name folded to lower case by PostgreSQL.
std::string stored(const std::string& name, Db db) {
    const std::string written = quote_sql_identifier(name);
    const std::string trimmed(trim_white_space(name));
    if (db == Db::Postgres && written.front() != '"') return to_lower(trimmed);
    return trimmed;
}

Catalogue expected_catalogue(const Model& model, Db db) {
    Catalogue out;
    for (const Element& e : model.elements) {
        if (e.kind != ElementType::Artifact) continue;
        TableShape& t = out[stored(e.name, db)];
        for (const Column& c : e.columns) {
            const std::string type(trim_white_space(c.data_type));
            const std::string shown = type.empty() ? "TEXT" : type;
            t.columns.push_back(stored(c.name, db) + " " + (db == Db::Postgres ? postgres_type(shown) : shown) + " " +
                                (c.primary_key || c.not_null ? "1" : "0"));
            if (c.primary_key) t.primary_key.push_back(stored(c.name, db));
            if (c.unique && !c.primary_key) t.unique.insert(stored(c.name, db));
            const Element* target = c.references ? model.element(*c.references) : nullptr;
            if (!target) continue;
            std::vector<const Column*> keys;
            for (const Column& k : target->columns)
                if (k.primary_key) keys.push_back(&k);
            if (keys.size() == 1)
                t.foreign_keys.insert(stored(c.name, db) + " -> " + stored(target->name, db) + "." +
                                      stored(keys[0]->name, db));
        }
    }
    return out;
}

// --- SQLite

struct Sqlite {
    fs::path file;
    std::string command(const std::string& args) const {
        return std::string("sqlite3 -bail -separator '") + kField + "' -newline '" + kRecord + "' " + file.string() +
               " " + args;
    }
    CommandRun script(const fs::path& sql) const { return run(command("< " + sql.string() + " 2>&1")); }
    std::vector<std::vector<std::string>> query(const std::string& sql) const {
        return rows(run(command("\"" + sql + "\" 2>/dev/null")).out);
    }
    Catalogue catalogue() const {
        Catalogue out;
        for (const auto& r : query("SELECT name FROM sqlite_schema WHERE type='table'")) out[r.at(0)];
        for (const auto& r : query("SELECT m.name, p.name, p.type, p.\\\"notnull\\\", p.pk FROM sqlite_schema m, "
                                   "pragma_table_info(m.name) p WHERE m.type='table' ORDER BY m.name, p.cid"))
            out[r.at(0)].columns.push_back(r.at(1) + " " + r.at(2) + " " + r.at(3));
        for (const auto& r : query("SELECT m.name, p.name FROM sqlite_schema m, pragma_table_info(m.name) p "
                                   "WHERE m.type='table' AND p.pk > 0 ORDER BY m.name, p.pk"))
            out[r.at(0)].primary_key.push_back(r.at(1));
        for (const auto& r : query("SELECT m.name, ii.name FROM sqlite_schema m, pragma_index_list(m.name) il, "
                                   "pragma_index_info(il.name) ii WHERE m.type='table' AND il.origin='u'"))
            out[r.at(0)].unique.insert(r.at(1));
        for (const auto& r : query("SELECT m.name, f.\\\"from\\\", f.\\\"table\\\", f.\\\"to\\\" FROM sqlite_schema m, "
                                   "pragma_foreign_key_list(m.name) f WHERE m.type='table'"))
            out[r.at(0)].foreign_keys.insert(r.at(1) + " -> " + r.at(2) + "." + r.at(3));
        return out;
    }
};

// --- PostgreSQL: one throwaway cluster for the program, on a socket in a temporary folder.

class PostgresCluster {
public:
    PostgresCluster() {
        std::string bin = "/usr/lib/postgresql/15/bin/";
        if (!fs::exists(bin + "initdb")) bin.clear();  // from the PATH
        char tmpl[] = "/tmp/morvandel-pg-XXXXXX";
        if (!mkdtemp(tmpl)) return;
        dir_ = tmpl;
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        // PostgreSQL refuses to run as root: the cluster belongs to the postgres user then.
        if (geteuid() == 0) {
            as_ = "runuser -u postgres -- ";
            run("chown postgres " + dir_.string());
        }
        const CommandRun init = run(as_ + bin + "initdb -D " + (dir_ / "data").string() +
                             " -A trust -U morvandel -E UTF8 --locale=C --no-sync 2>&1");
        if (init.status != 0) {
            error_ = "initdb: " + init.out;
            return;
        }
        const CommandRun start = run(as_ + bin + "pg_ctl -D " + (dir_ / "data").string() + " -l " + (dir_ / "log").string() +
                              " -o \"-k " + dir_.string() + " -c listen_addresses='' -F\" -w start 2>&1");
        if (start.status != 0) {
            error_ = "pg_ctl start: " + start.out;
            return;
        }
        bin_ = bin;
        started_ = true;
    }
    ~PostgresCluster() {
        if (started_) run(as_ + bin_ + "pg_ctl -D " + (dir_ / "data").string() + " -m immediate -w stop >/dev/null 2>&1");
        if (!dir_.empty()) {
            std::error_code ec;
            fs::remove_all(dir_, ec);
        }
    }
    bool started() const { return started_; }
    const std::string& error() const { return error_; }
    const fs::path& dir() const { return dir_; }

    std::string psql(const std::string& database, const std::string& args) const {
        return as_ + "psql -X -q -h " + dir_.string() + " -U morvandel -d " + database + " -v ON_ERROR_STOP=1 " + args;
    }
    CommandRun query_raw(const std::string& database, const std::string& sql) const {
        return run(psql(database, std::string("-At -F '") + kField + "' -R '" + kRecord + "' -c \"" + sql + "\" 2>&1"));
    }

private:
    fs::path dir_;
    std::string as_;
    std::string bin_;
    std::string error_;
    bool started_ = false;
};

const PostgresCluster& cluster() {
    static PostgresCluster c;
    return c;
}

Catalogue postgres_catalogue(const std::string& database) {
    const PostgresCluster& pg = cluster();
    Catalogue out;
    for (const auto& r : rows(pg.query_raw(database, "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON "
                                                     "n.oid = c.relnamespace WHERE n.nspname = 'public' AND "
                                                     "c.relkind = 'r'")
                                  .out))
        out[r.at(0)];
    for (const auto& r :
         rows(pg.query_raw(database,
                           "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), "
                           "CASE WHEN a.attnotnull THEN 1 ELSE 0 END FROM pg_attribute a JOIN pg_class c ON "
                           "c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = "
                           "'public' AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped ORDER BY "
                           "c.relname, a.attnum")
                  .out))
        out[r.at(0)].columns.push_back(r.at(1) + " " + r.at(2) + " " + r.at(3));
    // Keys: the columns of each constraint in order, and the referenced table and columns.
    const std::string cols = "(SELECT string_agg(a.attname, ',' ORDER BY k.o) FROM unnest(%) WITH ORDINALITY "
                             "k(n, o) JOIN pg_attribute a ON a.attrelid = & AND a.attnum = k.n)";
    auto columns_of = [&](const std::string& keys, const std::string& rel) {
        std::string s = cols;
        s.replace(s.find('%'), 1, keys);
        s.replace(s.find('&'), 1, rel);
        return s;
    };
    for (const auto& r :
         rows(pg.query_raw(database, "SELECT c.relname, con.contype, " + columns_of("con.conkey", "con.conrelid") +
                                         ", coalesce(f.relname, ''), coalesce(" +
                                         columns_of("con.confkey", "con.confrelid") +
                                         ", '') FROM pg_constraint con JOIN pg_class c ON c.oid = con.conrelid "
                                         "JOIN pg_namespace n ON n.oid = c.relnamespace LEFT JOIN pg_class f ON "
                                         "f.oid = con.confrelid WHERE n.nspname = 'public' AND con.contype IN "
                                         "('p', 'u', 'f')")
                  .out)) {
        TableShape& t = out[r.at(0)];
        if (r.at(1) == "p") {
            std::stringstream in(r.at(2));
            for (std::string c; std::getline(in, c, ',');) t.primary_key.push_back(c);
        } else if (r.at(1) == "u") {
            t.unique.insert(r.at(2));
        } else {
            t.foreign_keys.insert(r.at(2) + " -> " + r.at(3) + "." + r.at(4));
        }
    }
    return out;
}

struct Workspace {
    fs::path dir;
    Workspace() {
        char tmpl[] = "/tmp/morvandel-sql-XXXXXX";
        dir = mkdtemp(tmpl) ? fs::path(tmpl) : fs::path();
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST(ErdSqlInDatabases, EveryFixtureRunsInSqliteAndPostgresAndLeavesTheModelsTables) {
    const PostgresCluster& pg = cluster();
    ASSERT_TRUE(pg.started()) << pg.error();
    Workspace ws;
    ASSERT_FALSE(ws.dir.empty());
    int n = 0;
    for (const SqlFixture& f : erd_sql_fixtures()) {
        SCOPED_TRACE(f.name);
        ErdBuilder b;
        f.build(b);
        const std::string sql = write_view_sql(b.model(), b.diagram());
        const fs::path script = ws.dir / ("fixture" + std::to_string(n) + ".sql");
        write_file(script, sql);

        // SQLite on a fresh file.
        const Sqlite lite{ws.dir / ("fixture" + std::to_string(n) + ".db")};
        const CommandRun ran = lite.script(script);
        const Catalogue in_sqlite = lite.catalogue();
        if (f.sqlite) {
            EXPECT_EQ(ran.status, 0) << ran.out;
            EXPECT_EQ(in_sqlite, expected_catalogue(b.model(), Db::Sqlite)) << "SQLite has:" << in_sqlite;
        } else {
            EXPECT_NE(ran.status, 0) << "kept on purpose: " << f.sqlite_why;
        }
        for (const std::string& t : f.survivors) EXPECT_TRUE(in_sqlite.count(t)) << "SQLite lost " << t;

        // PostgreSQL in a database of its own.
        const std::string database = "fixture" + std::to_string(n);
        const CommandRun created = pg.query_raw("postgres", "CREATE DATABASE " + database);
        ASSERT_EQ(created.status, 0) << created.out;
        const CommandRun loaded = run(pg.psql(database, "-f " + script.string() + " 2>&1"));
        const Catalogue in_postgres = postgres_catalogue(database);
        if (f.postgres) {
            EXPECT_EQ(loaded.status, 0) << loaded.out;
            EXPECT_EQ(in_postgres, expected_catalogue(b.model(), Db::Postgres)) << "PostgreSQL has:" << in_postgres;
        } else {
            EXPECT_NE(loaded.status, 0) << "kept on purpose: " << f.postgres_why;
        }
        for (const std::string& t : f.survivors) EXPECT_TRUE(in_postgres.count(t)) << "PostgreSQL lost " << t;
        ++n;
    }
}

}  // namespace
}  // namespace morvandel::testing
