#pragma once
// SQL data-definition text of ERD tables: one CREATE TABLE statement per table, grouped by
// database, for a whole view, one database or one table. Plain UTF-8 with line feeds, no
// dialect named; every script of a view or a database runs to its end in SQLite 3 and
// PostgreSQL 15 alike. Reads the model only.
//
// What keeps a script runnable and free of smuggled statements:
// - no control character or noncharacter reaches the text: they are left out of names and
//   types, line breaks and tabs become blanks (clean_text); names are then trimmed;
// - identifiers are quoted when they are not plain or are reserved words of SQL;
// - a type is copied as typed only when it is made of letters, digits, blanks, "." and "_",
//   with parentheses that pair up and commas inside them; any other type (one holding ";",
//   a quote, "[", "]", a backquote, "--", ...) is written as one quoted name, so nothing in
//   it can end the statement or quote the text that follows;
// - names in comment lines stand on one line;
// - a table is written after the tables it references, also when those belong to a later
//   block (a database shown later, or the tables without database): such a table comes ahead
//   with the comment line "-- Tabel {} ({}) komt hier al, omdat {} ernaar verwijst" naming its
//   own block, and its own block does not repeat it; a database block whose tables all came
//   earlier says so in the one line "-- Alle tabellen van deze database staan al hierboven";
// - every foreign key stands inline in its table; one that cannot (a reference cycle leaves no
//   order, the referenced table is not in the script or is left out, or has not exactly one
//   primary-key column) is left out, with a comment line after the statement naming it;
// - what either database refuses is left out with a comment line naming it: a table without
//   a name, without columns or named "sqlite_…", a table whose name another table of the
//   script already has for one of the databases (also a name PostgreSQL gave a key's index),
//   a column without a name, a column named like another column of its table or like one of
//   PostgreSQL's system columns;
// - each table is written once per script.
// The statement of one table (write_create_table) keeps its keys to other tables: it is meant
// for a database that holds them.

#include <string>
#include <string_view>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// The whole text of an ERD view: one block per database shown (in node order), then the
// tables shown without one of those databases; empty when the view shows neither.
std::string write_view_sql(const Model& model, const Diagram& view);
// "-- Database: {name}" and the statements of the database's tables; keys to tables of other
// databases are left out.
std::string write_database_sql(const Model& model, const Id& database);
// One CREATE TABLE statement ending in a line feed (followed by the comment lines of columns
// and foreign keys left out), or the comment line of a table left out; empty when the table
// does not exist.
std::string write_create_table(const Model& model, const Id& table);
// The column's line, without line end.
std::string write_column_sql(const Column& column);
// The identifier as written into SQL: cleaned (clean_text, line breaks as blanks), trimmed,
// bare when it is plain ASCII and no reserved word, else enclosed in double quotes (inner
// double quotes doubled).
std::string quote_sql_identifier(std::string_view text);
// Whether the word (ASCII letters, any case) is reserved in PostgreSQL or SQLite.
bool is_sql_reserved_word(std::string_view word);
// The text for a comment line: control characters and noncharacters left out, every tab,
// line feed and carriage return a blank.
std::string one_line(std::string_view text);
// Why the column editor refuses a typed column type (";", "[", "]", a backquote, a line
// break, "--" or "/*"), or none.
std::optional<std::string> column_type_refusal(std::string_view type);

// The element ids of the view's nodes whose element is of `kind`, in node order.
std::vector<Id> filter_ids_by_kind(const Model& model, const Diagram& view, ElementType kind);

}  // namespace morvandel
