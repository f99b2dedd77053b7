#pragma once
// The ERD widgets of the Eigenschappen pane: the editor of one column, the type menu, the
// buttons under a table's columns and the SQL buttons of a database. They edit the column in
// place and hand back what the caller must carry out.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/records.hpp"

namespace morvandel {

enum class ColumnActionKind : std::uint8_t { MoveUp, MoveDown, Delete };

struct ColumnAction {
    ColumnActionKind kind = ColumnActionKind::Delete;
    std::size_t index = 0;
};

// What the column editors and the table buttons asked for in one frame.
struct ColumnEditRequests {
    std::optional<ColumnAction> action;  // at most one per frame
    std::vector<Id> references;          // tables a column was made to reference, in order
    bool copy_table_sql = false;         // "SQL kopiëren" of the table
};

// The ten types of the type menu, in order.
const std::vector<std::string>& column_type_choices();

// One column in a framed group: name, type with its menu "▾", "PK", "Verplicht", "Uniek",
// "FK naar" over `choices` (id, name), and "↑", "↓", "Verwijderen". A typed type that holds
// ";", a line break, "--" or "/*" is refused: the field keeps the former text and `status`
// says why.
void show_column_rows(Column& column, std::size_t index, std::size_t count,
                      const std::vector<std::pair<Id, std::string>>& choices, ColumnEditRequests& requests,
                      std::optional<std::string>& status);

// One button per column type; a click sets the type and closes the menu.
void show_column_type_menu(std::string& type);

// "+ Kolom" (the key column for an empty table, else "kolom{n}" VARCHAR(100)) and "SQL kopiëren".
void show_table_button_row(std::vector<Column>& columns, bool& copy_requested);

// What a database's SQL row asked for.
enum class DatabaseSqlRequest : std::uint8_t { None, Copy, Save };

// "SQL kopiëren" and "SQL opslaan…" in one row.
DatabaseSqlRequest show_database_sql_buttons();

}  // namespace morvandel
