#include "core/notations/erd/sql_ddl.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/notations/erd/erd_model.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {
namespace {

using IdSet = std::unordered_set<Id, IdHash>;

// Reserved words of PostgreSQL (reserved, also those that may be function or type names) and
// the keywords of SQLite, upper case, sorted.
constexpr std::array<std::string_view, 182> kReserved = {
    "ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ALWAYS", "ANALYSE", "ANALYZE", "AND", "ANY",
    "ARRAY", "AS", "ASC", "ASYMMETRIC", "ATTACH", "AUTHORIZATION", "AUTOINCREMENT", "BEFORE", "BEGIN",
    "BETWEEN", "BINARY", "BOTH", "BY", "CASCADE", "CASE", "CAST", "CHECK", "COLLATE", "COLLATION",
    "COLUMN", "COMMIT", "CONCURRENTLY", "CONFLICT", "CONSTRAINT", "CREATE", "CROSS", "CURRENT",
    "CURRENT_CATALOG", "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_TIME",
    "CURRENT_TIMESTAMP", "CURRENT_USER", "DATABASE", "DEFAULT", "DEFERRABLE", "DEFERRED", "DELETE",
    "DESC", "DETACH", "DISTINCT", "DO", "DROP", "EACH", "ELSE", "END", "ESCAPE", "EXCEPT", "EXCLUDE",
    "EXCLUSIVE", "EXISTS", "EXPLAIN", "FAIL", "FALSE", "FETCH", "FILTER", "FIRST", "FOLLOWING", "FOR",
    "FOREIGN", "FREEZE", "FROM", "FULL", "GENERATED", "GLOB", "GRANT", "GROUP", "GROUPS", "HAVING", "IF",
    "IGNORE", "ILIKE", "IMMEDIATE", "IN", "INDEX", "INDEXED", "INITIALLY", "INNER", "INSERT", "INSTEAD",
    "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "KEY", "LAST", "LATERAL", "LEADING", "LEFT", "LIKE",
    "LIMIT", "LOCALTIME", "LOCALTIMESTAMP", "MATCH", "MATERIALIZED", "NATURAL", "NO", "NOT", "NOTHING",
    "NOTNULL", "NULL", "NULLS", "OF", "OFFSET", "ON", "ONLY", "OR", "ORDER", "OTHERS", "OUTER", "OVER",
    "OVERLAPS", "PARTITION", "PLACING", "PLAN", "PRAGMA", "PRECEDING", "PRIMARY", "QUERY", "RAISE",
    "RANGE", "RECURSIVE", "REFERENCES", "REGEXP", "REINDEX", "RELEASE", "RENAME", "REPLACE", "RESTRICT",
    "RETURNING", "RIGHT", "ROLLBACK", "ROW", "ROWS", "SAVEPOINT", "SELECT", "SESSION_USER", "SET",
    "SIMILAR", "SOME", "SYMMETRIC", "TABLE", "TABLESAMPLE", "TEMP", "TEMPORARY", "THEN", "TIES", "TO",
    "TRAILING", "TRANSACTION", "TRIGGER", "TRUE", "UNBOUNDED", "UNION", "UNIQUE", "UPDATE", "USER",
    "USING", "VACUUM", "VALUES", "VARIADIC", "VERBOSE", "VIEW", "VIRTUAL", "WHEN", "WHERE", "WINDOW",
    "WITH", "WITHOUT",
};

// Trimmed of Unicode white space; a text that starts and ends with a visible ASCII character
// is taken as it is without decoding it.
std::string_view trimmed(std::string_view t) {
    auto visible_ascii = [](char c) { return c > ' ' && c < 0x7f; };
    if (!t.empty() && visible_ascii(t.front()) && visible_ascii(t.back())) return t;
    return trim_white_space(t);
}

bool is_plain_identifier(std::string_view t) {
    if (t.empty() || (t.front() >= '0' && t.front() <= '9')) return false;
    return std::all_of(t.begin(), t.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::string double_quoted(std::string_view t) {
    std::string out = "\"";
    for (char c : t) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// A type made only of letters, digits, blanks and "(),._[]" cannot end a statement, open a
// literal or a comment, or quote a name: it is copied as typed.
bool is_plain_type(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
               c == '(' || c == ')' || c == ',' || c == '.' || c == '_' || c == '[' || c == ']';
    });
}

// One script: the tables it holds, those already written, and the foreign keys that wait for
// a table written later.
class SqlScript {
public:
    SqlScript(const Model& model, IdSet tables) : model_(model), in_script_(std::move(tables)) {}

    // The tables in `order` not written yet, each after the tables of `order` it references
    // (the first in `order` whose references are written goes next; in a cycle the first left
    // goes, and its references to tables not written yet wait for `alter_lines`).
    void statements(const std::vector<Id>& order, std::string& out) {
        std::vector<Id> left;
        std::unordered_map<Id, std::size_t, IdHash> position;
        for (const Id& id : order)
            if (!written_.count(id) && model_.element(id) && position.emplace(id, left.size()).second)
                left.push_back(id);
        // Kahn's order over the references inside this block, the earliest ready table first.
        std::vector<std::size_t> pending(left.size(), 0);
        std::vector<std::vector<std::size_t>> dependents(left.size());
        for (std::size_t i = 0; i < left.size(); ++i)
            for (const Column& c : model_.element(left[i])->columns) {
                if (!c.references || *c.references == left[i]) continue;
                auto it = position.find(*c.references);
                if (it == position.end()) continue;
                ++pending[i];
                dependents[it->second].push_back(i);
            }
        std::set<std::size_t> remaining;
        std::set<std::size_t> ready;
        for (std::size_t i = 0; i < left.size(); ++i) {
            remaining.insert(i);
            if (pending[i] == 0) ready.insert(i);
        }
        while (!remaining.empty()) {
            // In a cycle nothing is ready: the first table left goes, its references wait.
            const std::size_t next = ready.empty() ? *remaining.begin() : *ready.begin();
            ready.erase(next);
            remaining.erase(next);
            out += '\n';
            statement(left[next], out);
            for (std::size_t d : dependents[next])
                if (--pending[d] == 0 && remaining.count(d)) ready.insert(d);
        }
    }

    // Whether any table of `order` is still to be written.
    bool any_left(const std::vector<Id>& order) const {
        return std::any_of(order.begin(), order.end(),
                           [&](const Id& id) { return !written_.count(id) && model_.element(id); });
    }

    // "ALTER TABLE … ADD FOREIGN KEY …;" lines of the foreign keys that waited.
    const std::string& alter_lines() const { return alters_; }

    void statement(const Id& table, std::string& out) {
        const Element* e = model_.element(table);
        if (!e) return;
        written_.insert(table);
        const std::string name = quote_sql_identifier(e->name);
        out += "CREATE TABLE ";
        out += name;
        out += " (\n";
        bool first = true;
        auto line = [&](std::string_view text) {
            if (!first) out += ",\n";
            first = false;
            out += text;
        };
        std::string notes;
        std::string keys;
        for (const Column& c : e->columns) {
            line(write_column_sql(c));
            if (c.primary_key) keys += (keys.empty() ? "" : ", ") + quote_sql_identifier(c.name);
        }
        if (!keys.empty()) line("    PRIMARY KEY (" + keys + ")");
        for (const Column& c : e->columns) {
            if (!c.references) continue;
            const Element* target = model_.element(*c.references);
            if (!target) continue;
            std::size_t count = 0;
            const Column* key = nullptr;
            for (const Column& k : target->columns)
                if (k.primary_key) {
                    ++count;
                    key = &k;
                }
            if (count != 1) {
                notes += "-- Foreign key " + one_line(c.name) + " naar " + one_line(target->name) +
                         " weggelaten: " + one_line(target->name) +
                         (count == 0 ? std::string(" heeft geen primary key")
                                     : " heeft " + std::to_string(count) + " primary-key-kolommen") +
                         "\n";
                continue;
            }
            const std::string reference = "FOREIGN KEY (" + quote_sql_identifier(c.name) + ") REFERENCES " +
                                          quote_sql_identifier(target->name) + " (" +
                                          quote_sql_identifier(key->name) + ")";
            if (target->id != table && in_script_.count(target->id) && !written_.count(target->id))
                alters_ += "ALTER TABLE " + name + " ADD " + reference + ";\n";
            else
                line("    " + reference);
        }
        out += "\n);\n";
        out += notes;
    }

private:
    const Model& model_;
    IdSet in_script_;
    IdSet written_;
    std::string alters_;
};

void database_text(const Model& model, SqlScript& script, const Id& database, const std::vector<Id>& tables,
                   std::string& out) {
    if (const Element* db = model.element(database)) {
        out += "-- Database: ";
        out += one_line(db->name);
        out += '\n';
    }
    script.statements(tables, out);
}

// Room for the text of the tables: a large text grown step by step costs copies and page
// faults.
std::size_t size_estimate(const Model& model, const IdSet& tables) {
    std::size_t n = 256;
    for (const Id& id : tables)
        if (const Element* e = model.element(id)) n += 64 + e->name.size() + 48 * e->columns.size();
    return n;
}

}  // namespace

bool is_sql_reserved_word(std::string_view word) {
    std::string upper(word);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return std::binary_search(kReserved.begin(), kReserved.end(), std::string_view(upper));
}

std::string quote_sql_identifier(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (is_plain_identifier(t) && !is_sql_reserved_word(t)) return std::string(t);
    return double_quoted(t);
}

std::string one_line(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

std::optional<std::string> column_type_refusal(std::string_view type) {
    const bool bad = type.find_first_of(";\n\r") != std::string_view::npos ||
                     type.find("--") != std::string_view::npos || type.find("/*") != std::string_view::npos;
    if (!bad) return std::nullopt;
    return "Een kolomtype mag geen \";\", regeleinde, \"--\" of \"/*\" bevatten";
}

std::string write_column_sql(const Column& column) {
    const std::string_view type = trimmed(column.data_type);
    std::string out = "    " + quote_sql_identifier(column.name) + " ";
    if (type.empty())
        out += "TEXT";
    else if (is_plain_type(type))
        out += type;
    else
        out += double_quoted(type);
    if (column.primary_key || column.not_null) out += " NOT NULL";
    if (column.unique && !column.primary_key) out += " UNIQUE";
    return out;
}

std::string write_create_table(const Model& model, const Id& table) {
    SqlScript script(model, {});
    std::string out;
    script.statement(table, out);
    return out;
}

std::vector<Id> filter_ids_by_kind(const Model& model, const Diagram& view, ElementType kind) {
    std::vector<Id> out;
    for (const Node& n : view.nodes) {
        const Element* e = model.element(n.element);
        if (e && e->kind == kind) out.push_back(n.element);
    }
    return out;
}

std::vector<std::string> build_database_sql_blocks(const Model& model, const std::vector<Id>& databases) {
    std::vector<std::vector<Id>> tables;
    IdSet all;
    for (const Id& db : databases) {
        tables.push_back(tables_of_database(model, db));
        all.insert(tables.back().begin(), tables.back().end());
    }
    SqlScript script(model, std::move(all));
    std::vector<std::string> blocks;
    for (std::size_t i = 0; i < databases.size(); ++i) {
        blocks.emplace_back();
        database_text(model, script, databases[i], tables[i], blocks.back());
    }
    if (!script.alter_lines().empty()) blocks.push_back(script.alter_lines());
    return blocks;
}

std::string write_database_sql(const Model& model, const Id& database) {
    const std::vector<Id> tables = tables_of_database(model, database);
    IdSet all(tables.begin(), tables.end());
    std::string out;
    out.reserve(size_estimate(model, all));
    SqlScript script(model, std::move(all));
    database_text(model, script, database, tables, out);
    if (!script.alter_lines().empty()) out += "\n" + script.alter_lines();
    return out;
}

std::string write_view_sql(const Model& model, const Diagram& view) {
    const std::vector<Id> databases = filter_ids_by_kind(model, view, ElementType::DataObject);
    const std::vector<Id> loose = collect_tables_without_database(model, view, databases);
    std::vector<std::vector<Id>> tables;
    IdSet all(loose.begin(), loose.end());
    for (const Id& db : databases) {
        tables.push_back(tables_of_database(model, db));
        all.insert(tables.back().begin(), tables.back().end());
    }
    std::string out;
    out.reserve(size_estimate(model, all));
    SqlScript script(model, std::move(all));
    // Blocks follow each other after one empty line.
    bool first = true;
    auto next_block = [&] {
        if (!first) out += '\n';
        first = false;
    };
    for (std::size_t i = 0; i < databases.size(); ++i) {
        next_block();
        database_text(model, script, databases[i], tables[i], out);
    }
    if (script.any_left(loose)) {
        next_block();
        out += "-- Tabellen zonder database in deze view\n";
        script.statements(loose, out);
    }
    if (!script.alter_lines().empty()) {
        next_block();
        out += script.alter_lines();
    }
    return out;
}

}  // namespace morvandel
