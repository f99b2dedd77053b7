#include "core/notations/erd/sql_ddl.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "core/notations/erd/erd_model.hpp"
#include "core/text/clean_text.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {
namespace {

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

// PostgreSQL keeps the first 63 bytes of a name.
constexpr std::size_t kPostgresNameBytes = 63;

// The columns PostgreSQL gives every table itself.
constexpr std::array<std::string_view, 6> kPostgresSystemColumns = {"tableoid", "xmin", "cmin",
                                                                    "xmax",     "cmax", "ctid"};

// Whether PostgreSQL gives every table a column of that name (a bare name in lower case).
bool is_postgres_system_column(std::string_view name) {
    if (name.size() < 4 || name.size() > 8) return false;
    std::array<char, 8> lower{};
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const std::string_view l(lower.data(), name.size());
    return std::find(kPostgresSystemColumns.begin(), kPostgresSystemColumns.end(), l) != kPostgresSystemColumns.end();
}

// Trimmed of Unicode white space; a text that starts and ends with a visible ASCII character
// is taken as it is without decoding it.
std::string_view trimmed(std::string_view t) {
    auto visible_ascii = [](char c) { return c > ' ' && c < 0x7f; };
    if (!t.empty() && visible_ascii(t.front()) && visible_ascii(t.back())) return t;
    return trim_white_space(t);
}

// A name or type as it may stand in SQL: without control characters and noncharacters, line
// breaks and tabs as blanks, trimmed.
std::string sql_text(std::string_view text) {
    if (!needs_cleaning(text, LineBreaks::AsBlank)) return std::string(trimmed(text));
    const std::string clean = clean_text(text, LineBreaks::AsBlank);
    return std::string(trimmed(clean));
}

bool is_plain_identifier(std::string_view t) {
    if (t.empty() || (t.front() >= '0' && t.front() <= '9')) return false;
    return std::all_of(t.begin(), t.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool is_bare(std::string_view name) { return is_plain_identifier(name) && !is_sql_reserved_word(name); }

void append_double_quoted(std::string& out, std::string_view t) {
    out += '"';
    for (char c : t) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// A type made only of letters, digits, blanks, ".", "_", parentheses that pair up and commas
// inside them cannot end a statement or the table, open a literal or a comment, or quote a
// name: it is copied as typed.
bool is_plain_type(std::string_view t) {
    int depth = 0;
    for (char c : t) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '.' ||
            c == '_')
            continue;
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth < 0) return false;
        } else if (c != ',' || depth == 0) {
            return false;
        }
    }
    return depth == 0;
}

// The length of the longest start of `t` of at most `bytes` bytes that ends between two
// characters.
std::size_t clipped_size(std::string_view t, std::size_t bytes) {
    if (t.size() <= bytes) return t.size();
    while (bytes > 0 && (static_cast<unsigned char>(t[bytes]) & 0xC0) == 0x80) --bytes;
    return bytes;
}

std::string ascii_lower(std::string_view t) {
    std::string out(t);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Two names are the same to SQLite or to PostgreSQL when their keys are equal: SQLite compares
// ASCII letters without case, PostgreSQL keeps 63 bytes.
std::string name_key(std::string_view name) {
    return ascii_lower(name.substr(0, clipped_size(name, kPostgresNameBytes)));
}

// Whether name_key of both is the same, without building the keys.
bool same_name(std::string_view a, std::string_view b) {
    a = a.substr(0, clipped_size(a, kPostgresNameBytes));
    b = b.substr(0, clipped_size(b, kPostgresNameBytes));
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A hash of name_key, without building the key (FNV-1a).
std::uint64_t name_key_hash(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : name.substr(0, clipped_size(name, kPostgresNameBytes))) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return h;
}

// The name as PostgreSQL keeps it: a bare name in lower case, at most 63 bytes.
std::string postgres_name(std::string_view name) {
    std::string out = is_bare(name) ? ascii_lower(name) : std::string(name);
    out.resize(clipped_size(out, kPostgresNameBytes));
    return out;
}

// The name PostgreSQL makes for an index of a table's key: "{table}_{column}_{label}", the
// longer of table and column shortened until it fits in 63 bytes.
std::string postgres_index_name(std::string_view table, std::string_view column, std::string_view suffix) {
    const std::size_t overhead = suffix.size() + 1 + (column.empty() ? 0 : 1);
    std::size_t t = table.size();
    std::size_t c = column.size();
    while (t + c > kPostgresNameBytes - overhead) {
        if (t > c)
            --t;
        else
            --c;
    }
    std::string out(table.substr(0, clipped_size(table, t)));
    if (!column.empty()) {
        out += '_';
        out += column.substr(0, clipped_size(column, c));
    }
    out += '_';
    out += suffix;
    return out;
}

std::string label(std::string_view name) { return name.empty() ? std::string("(zonder naam)") : std::string(name); }

// Appends a name already cleaned and trimmed as written into SQL.
void append_name(std::string& out, std::string_view name) {
    if (is_bare(name))
        out += name;
    else
        append_double_quoted(out, name);
}

// Appends the line of a column whose name is already cleaned and trimmed.
void append_column_line(std::string& out, const Column& column, std::string_view name);

struct ColumnText {
    const Column* column;
    std::string name;  // as written, not quoted
    std::uint64_t key_hash;  // of name_key(name)
};

// A table as it can be written, whatever else the script holds: its name and the columns
// either database takes, the comment lines of the columns left out, and why the whole table
// is left out when it is.
struct TableText {
    std::string name;
    std::vector<ColumnText> columns;
    std::string notes;
    std::optional<std::string> refusal;  // the comment line that stands for the table
    std::size_t keys = 0;               // primary-key columns written
    std::optional<std::size_t> key;     // the only one of them, in `columns`
};

TableText table_text(const Element& e) {
    TableText t;
    t.name = sql_text(e.name);
    t.columns.reserve(e.columns.size());
    for (const Column& c : e.columns) {
        std::string name = sql_text(c.name);
        const std::uint64_t hash = name_key_hash(name);
        std::string why;
        if (name.empty())
            why = "-- Kolom zonder naam in " + label(t.name) + " weggelaten\n";
        else if (is_postgres_system_column(name))
            why = "-- Kolom " + name + " in " + label(t.name) + " weggelaten: PostgreSQL gebruikt die naam zelf\n";
        else if (std::any_of(t.columns.begin(), t.columns.end(), [&](const ColumnText& other) {
                     return other.key_hash == hash && same_name(other.name, name);
                 }))
            why = "-- Kolom " + name + " in " + label(t.name) + " weggelaten: een andere kolom van " + label(t.name) +
                  " heeft voor de database dezelfde naam\n";
        if (!why.empty()) {
            t.notes += why;
            continue;
        }
        t.columns.push_back(ColumnText{&c, std::move(name), hash});
    }
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].column->primary_key) {
            ++t.keys;
            t.key = i;
        }
    if (t.keys != 1) t.key.reset();
    if (t.name.empty())
        t.refusal = "-- Tabel zonder naam weggelaten\n";
    else if (name_key(t.name).rfind("sqlite_", 0) == 0)
        t.refusal = "-- Tabel " + t.name + " weggelaten: namen die met sqlite_ beginnen zijn voor SQLite zelf\n";
    else if (e.columns.empty())
        t.refusal = "-- Tabel " + t.name + " weggelaten: geen kolommen\n";
    else if (t.columns.empty())
        t.refusal = "-- Tabel " + t.name + " weggelaten: geen bruikbare kolommen\n";
    return t;
}

// One script: the tables it holds, each written once, every table after the tables it
// references, in SQL that SQLite and PostgreSQL both take.
//
// The blocks are written in order; a block writes its tables in the given order, each after
// the tables it references (depth first, in column order), also those of later blocks, which
// then get a comment line naming their own block. A foreign key that would point at a table
// not written yet (a reference cycle) is left out with a comment line, as is every other key,
// column or table one of the databases would refuse.
class SqlScript {
public:
    enum class Mode : std::uint8_t {
        Script,     // references to tables outside the script are left out
        Statement,  // one table on its own: its references to other tables stay
    };

    SqlScript(const Model& model, Mode mode) : model_(model), mode_(mode) {}

    // Names block `block` in the comment line of a table written ahead of it.
    void name_block(std::string name) { block_names_.push_back(std::move(name)); }

    // The tables of `block`, in order; a table listed in two blocks belongs to the first.
    void add(const std::vector<Id>& tables, std::size_t block) {
        for (const Id& id : tables) {
            if (tables_.count(id)) continue;
            const Element* e = model_.element(id);
            if (!e) continue;
            tables_.emplace(id, Entry{table_text(*e), State::Waiting, block});
        }
    }

    // Whether any table of `order` is still to be written.
    bool any_waiting(const std::vector<Id>& order) const {
        return std::any_of(order.begin(), order.end(), [&](const Id& id) {
            auto it = tables_.find(id);
            return it != tables_.end() && it->second.state == State::Waiting;
        });
    }

    // Each table of `order` not written yet, after those it references; every statement or
    // comment standing for a table follows an empty line.
    void write_block(const std::vector<Id>& order, std::size_t block, std::string& out) {
        for (const Id& id : order) visit(id, block, out, true);
    }

    // The one table on its own: its statement and its comment lines, or the comment line that
    // stands for it.
    void write_table(const Id& table, std::string& out) { visit(table, 0, out, false); }

private:
    enum class State : std::uint8_t { Waiting, Busy, Written, LeftOut };
    struct Entry {
        TableText text;
        State state;
        std::size_t home;
    };
    struct Frame {
        Id id;
        std::size_t next_column;
    };

    void visit(const Id& root, std::size_t block, std::string& out, bool separate) {
        auto it = tables_.find(root);
        if (it == tables_.end() || it->second.state != State::Waiting) return;
        it->second.state = State::Busy;
        std::vector<Frame> stack{{root, 0}};
        while (!stack.empty()) {
            Frame& f = stack.back();
            Entry& entry = tables_.at(f.id);
            bool deeper = false;
            while (!entry.text.refusal && f.next_column < entry.text.columns.size()) {
                const Column& c = *entry.text.columns[f.next_column++].column;
                if (!c.references || *c.references == f.id) continue;
                auto target = tables_.find(*c.references);
                if (target == tables_.end() || target->second.state != State::Waiting || target->second.text.refusal)
                    continue;
                target->second.state = State::Busy;
                stack.push_back(Frame{*c.references, 0});
                deeper = true;
                break;
            }
            if (deeper) continue;
            if (separate) out += '\n';
            const Id id = f.id;
            const Entry* referrer = stack.size() >= 2 ? &tables_.at(stack[stack.size() - 2].id) : nullptr;
            write(id, block, referrer, out);
            stack.pop_back();
        }
    }

    void write(const Id& id, std::size_t block, const Entry* referrer, std::string& out) {
        Entry& entry = tables_.at(id);
        const TableText& t = entry.text;
        entry.state = State::LeftOut;
        if (t.refusal) {
            out += *t.refusal;
            return;
        }
        const std::string key = name_key(t.name);
        const std::string postgres = postgres_name(t.name);
        if (written_names_.count(key)) {
            out += "-- Tabel " + t.name +
                   " weggelaten: een andere tabel in dit script heeft voor de database dezelfde naam\n";
            return;
        }
        if (postgres_relations_.count(postgres)) {
            out += "-- Tabel " + t.name + " weggelaten: PostgreSQL geeft die naam al aan een index\n";
            return;
        }
        if (referrer && entry.home != block && entry.home < block_names_.size())
            out += "-- Tabel " + t.name + " (" + block_names_[entry.home] + ") komt hier al, omdat " +
                   label(referrer->text.name) + " ernaar verwijst\n";
        statement(id, entry, out);
        entry.state = State::Written;
        written_names_.insert(key);
        postgres_relations_.insert(postgres);
        // The indexes PostgreSQL makes for the keys, the primary key's first.
        if (t.keys > 0) postgres_relations_.insert(index_name(postgres, "", "pkey"));
        for (const ColumnText& c : t.columns)
            if (c.column->unique && !c.column->primary_key)
                postgres_relations_.insert(index_name(postgres, postgres_name(c.name), "key"));
    }

    // The first of "{table}_{column}_{label}", "…_{label}1", "…_{label}2", … that no table or
    // index holds yet.
    std::string index_name(std::string_view table, std::string_view column, std::string_view suffix) const {
        for (std::size_t pass = 0;; ++pass) {
            std::string name = postgres_index_name(
                table, column, pass == 0 ? std::string(suffix) : std::string(suffix) + std::to_string(pass));
            if (!postgres_relations_.count(name)) return name;
        }
    }

    void statement(const Id& id, const Entry& entry, std::string& out) {
        const TableText& t = entry.text;
        out += "CREATE TABLE ";
        append_name(out, t.name);
        out += " (\n";
        bool first = true;
        auto next_line = [&] {
            if (!first) out += ",\n";
            first = false;
        };
        for (const ColumnText& c : t.columns) {
            next_line();
            append_column_line(out, *c.column, c.name);
        }
        if (t.keys > 0) {
            next_line();
            out += "    PRIMARY KEY (";
            bool first_key = true;
            for (const ColumnText& c : t.columns) {
                if (!c.column->primary_key) continue;
                if (!first_key) out += ", ";
                first_key = false;
                append_name(out, c.name);
            }
            out += ')';
        }
        std::string notes = t.notes;
        for (const ColumnText& c : t.columns) {
            if (!c.column->references || !model_.element(*c.column->references)) continue;
            const Id& target_id = *c.column->references;
            std::optional<TableText> outside;
            const TableText* target = target_id == id ? &t : nullptr;
            std::string why;
            if (!target) {
                auto it = tables_.find(target_id);
                if (it != tables_.end()) {
                    target = &it->second.text;
                    if (it->second.state == State::LeftOut || it->second.text.refusal)
                        why = "die tabel is weggelaten";
                    else if (it->second.state != State::Written)
                        why = "die tabel volgt later en verwijst terug";
                } else if (mode_ == Mode::Statement) {
                    outside = table_text(*model_.element(target_id));
                    target = &*outside;
                    if (target->refusal) why = "die tabel is weggelaten";
                } else {
                    outside = table_text(*model_.element(target_id));
                    target = &*outside;
                    why = "die tabel staat niet in dit script";
                }
            }
            if (why.empty() && !target->key)
                why = label(target->name) + (target->keys == 0 ? std::string(" heeft geen primary key")
                                                               : " heeft " + std::to_string(target->keys) +
                                                                     " primary-key-kolommen");
            if (!why.empty()) {
                notes += "-- Foreign key " + c.name + " naar " + label(target->name) + " weggelaten: " + why + "\n";
                continue;
            }
            next_line();
            out += "    FOREIGN KEY (";
            append_name(out, c.name);
            out += ") REFERENCES ";
            append_name(out, target->name);
            out += " (";
            append_name(out, target->columns[*target->key].name);
            out += ')';
        }
        out += "\n);\n";
        out += notes;
    }

    const Model& model_;
    Mode mode_;
    std::unordered_map<Id, Entry, IdHash> tables_;
    std::vector<std::string> block_names_;
    std::unordered_set<std::string> written_names_;       // name_key of the tables written
    std::unordered_set<std::string> postgres_relations_;  // the tables and key indexes, as PostgreSQL names them
};

std::string database_block_name(const Model& model, const Id& database) {
    const Element* db = model.element(database);
    return db ? "Database: " + one_line(db->name) : std::string("Database");
}

// The block of a database: its name, then its tables; when an earlier block wrote every one of
// them, one comment line saying so.
void database_text(const Model& model, SqlScript& script, const Id& database, const std::vector<Id>& tables,
                   std::size_t block, std::string& out) {
    if (model.element(database)) {
        out += "-- ";
        out += database_block_name(model, database);
        out += '\n';
    }
    if (!tables.empty() && !script.any_waiting(tables)) {
        out += "-- Alle tabellen van deze database staan al hierboven\n";
        return;
    }
    script.write_block(tables, block, out);
}

// Room for the text of the tables: a large text grown step by step costs copies and page
// faults.
std::size_t size_estimate(const Model& model, const std::vector<std::vector<Id>>& blocks) {
    std::size_t n = 256;
    for (const auto& tables : blocks)
        for (const Id& id : tables)
            if (const Element* e = model.element(id)) n += 64 + e->name.size() + 48 * e->columns.size();
    return n;
}

}  // namespace

bool is_sql_reserved_word(std::string_view word) {
    constexpr std::size_t kLongest = 17;  // CURRENT_TIMESTAMP
    if (word.size() < 2 || word.size() > kLongest) return false;
    std::array<char, kLongest> upper{};
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        upper[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (upper[0] < 'A' || upper[0] > 'Z') return false;
    // The words of each first letter stand together in the sorted list.
    static const auto starts = [] {
        std::array<std::size_t, 27> out{};
        for (int letter = 0; letter <= 26; ++letter)
            out[static_cast<std::size_t>(letter)] = static_cast<std::size_t>(
                std::lower_bound(kReserved.begin(), kReserved.end(), std::string(1, static_cast<char>('A' + letter))) -
                kReserved.begin());
        return out;
    }();
    const std::string_view w(upper.data(), word.size());
    const auto first = static_cast<std::size_t>(upper[0] - 'A');
    for (std::size_t i = starts[first]; i < starts[first + 1]; ++i)
        if (kReserved[i] == w) return true;
    return false;
}

std::string quote_sql_identifier(std::string_view text) {
    std::string out;
    append_name(out, sql_text(text));
    return out;
}

std::string one_line(std::string_view text) { return clean_text(text, LineBreaks::AsBlank); }

std::optional<std::string> column_type_refusal(std::string_view type) {
    const bool bad = type.find_first_of(";\n\r[]`") != std::string_view::npos ||
                     type.find("--") != std::string_view::npos || type.find("/*") != std::string_view::npos;
    if (!bad) return std::nullopt;
    return "Een kolomtype mag geen \";\", \"[\", \"]\", \"`\", regeleinde, \"--\" of \"/*\" bevatten";
}

std::string write_column_sql(const Column& column) {
    std::string out;
    append_column_line(out, column, sql_text(column.name));
    return out;
}

namespace {

void append_column_line(std::string& out, const Column& column, std::string_view name) {
    const std::string type = sql_text(column.data_type);
    out += "    ";
    append_name(out, name);
    out += ' ';
    // A line break or a tab inside the type makes it a quoted name too.
    const auto plain = [&] {
        if (!needs_cleaning(column.data_type, LineBreaks::Keep))
            return is_plain_type(trimmed(column.data_type));
        const std::string kept = clean_text(column.data_type, LineBreaks::Keep);
        return is_plain_type(trimmed(kept));
    };
    if (type.empty())
        out += "TEXT";
    else if (plain())
        out += type;
    else
        append_double_quoted(out, type);
    if (column.primary_key || column.not_null) out += " NOT NULL";
    if (column.unique && !column.primary_key) out += " UNIQUE";
}

}  // namespace

std::string write_create_table(const Model& model, const Id& table) {
    SqlScript script(model, SqlScript::Mode::Statement);
    script.add({table}, 0);
    std::string out;
    script.write_table(table, out);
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

std::string write_database_sql(const Model& model, const Id& database) {
    const std::vector<Id> tables = tables_of_database(model, database);
    SqlScript script(model, SqlScript::Mode::Script);
    script.add(tables, 0);
    script.name_block(database_block_name(model, database));
    std::string out;
    out.reserve(size_estimate(model, {tables}));
    database_text(model, script, database, tables, 0, out);
    return out;
}

std::string write_view_sql(const Model& model, const Diagram& view) {
    const std::vector<Id> databases = filter_ids_by_kind(model, view, ElementType::DataObject);
    const std::vector<Id> loose = collect_tables_without_database(model, view, databases);
    SqlScript script(model, SqlScript::Mode::Script);
    std::vector<std::vector<Id>> tables;
    for (std::size_t i = 0; i < databases.size(); ++i) {
        tables.push_back(tables_of_database(model, databases[i]));
        script.add(tables.back(), i);
        script.name_block(database_block_name(model, databases[i]));
    }
    script.add(loose, databases.size());
    script.name_block("zonder database in deze view");
    std::string out;
    tables.push_back(loose);
    out.reserve(size_estimate(model, tables));
    // Blocks follow each other after one empty line.
    bool first = true;
    auto next_block = [&] {
        if (!first) out += '\n';
        first = false;
    };
    for (std::size_t i = 0; i < databases.size(); ++i) {
        next_block();
        database_text(model, script, databases[i], tables[i], i, out);
    }
    if (script.any_waiting(loose)) {
        next_block();
        out += "-- Tabellen zonder database in deze view\n";
        script.write_block(loose, databases.size(), out);
    }
    return out;
}

}  // namespace morvandel
