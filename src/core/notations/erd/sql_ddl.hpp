#pragma once
// SQL data-definition text of ERD tables: one CREATE TABLE statement per table, grouped by
// database, for a whole view, one database or one table. Plain UTF-8 with line feeds, no
// dialect named; the scripts run in PostgreSQL and SQLite alike. Reads the model only.
//
// What keeps a script runnable and free of smuggled statements:
// - identifiers are quoted when they are not plain or are reserved words of SQL;
// - a type is copied as typed only when it is made of letters, digits, blanks and "(),._[]";
//   any other type is written as one quoted name, so nothing in it can end the statement;
// - names in comment lines stand on one line;
// - a script writes the tables a table references before it (name order otherwise) and adds
//   the foreign keys of a reference cycle afterwards with ALTER TABLE;
// - a foreign key to a table without exactly one primary-key column is left out, with a
//   comment line after the statement saying so;
// - each table is written once per script.

#include <string>
#include <string_view>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// The whole text of an ERD view: one block per database shown (in node order), then the
// tables shown without one of those databases; empty when the view shows neither.
std::string write_view_sql(const Model& model, const Diagram& view);
// "-- Database: {name}" and the statements of the database's tables.
std::string write_database_sql(const Model& model, const Id& database);
// One CREATE TABLE statement ending in a line feed (followed by the comment lines of foreign
// keys left out); empty when the table does not exist.
std::string write_create_table(const Model& model, const Id& table);
// The column's line, without line end.
std::string write_column_sql(const Column& column);
// The identifier as written into SQL: trimmed, bare when it is plain ASCII and no reserved
// word, else enclosed in double quotes (inner double quotes doubled).
std::string quote_sql_identifier(std::string_view text);
// Whether the word (ASCII letters, any case) is reserved in PostgreSQL or SQLite.
bool is_sql_reserved_word(std::string_view word);
// The text for a comment line: every line feed and carriage return becomes a blank.
std::string one_line(std::string_view text);
// Why the column editor refuses a typed column type (";", a line break, "--" or "/*"), or
// none.
std::optional<std::string> column_type_refusal(std::string_view type);

// The element ids of the view's nodes whose element is of `kind`, in node order.
std::vector<Id> filter_ids_by_kind(const Model& model, const Diagram& view, ElementType kind);
// One database text per id, in the given order, each table written once.
std::vector<std::string> build_database_sql_blocks(const Model& model, const std::vector<Id>& databases);

}  // namespace morvandel
