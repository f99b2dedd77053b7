#pragma once
// The ERD section of the element properties: a database with its tables and SQL buttons, or a
// table with its database and its column editors.

#include "core/model/id.hpp"
#include "ui/panes/properties_pane.hpp"

namespace morvandel {

// SQL the pane asked to put on the clipboard or into a file, waiting for the end of the frame,
// where the shell holds the clipboard and the file dialogs.
struct PendingSqlOutput {
    std::optional<std::string> clipboard_text;
    std::optional<Id> save_database;
};

// Drawn when the current view is an ERD view and the element is a database or a table.
void show_erd_section(PropertiesPaneContext& context, PropertiesPaneRequests& requests, const Id& element);

// The (id, name) of every Artifact, in element order.
std::vector<std::pair<Id, std::string>> all_tables_with_names(std::span<const Element> elements);

}  // namespace morvandel
