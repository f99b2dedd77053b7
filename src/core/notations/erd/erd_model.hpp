#pragma once
// Relational models drawn on the repository: a table is an Artifact with columns, a database
// a Data Object, a table belongs to a database by a Realization from the table, and a relation
// between two tables is an undirected Association whose cardinality holds the crow's-foot
// ends. In a view the membership shows as nesting. These are the rules the canvas, the
// properties pane and the SQL writer share.

#include <optional>
#include <string>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/line_kinds.hpp"
#include "core/model/model.hpp"
#include "core/result.hpp"

namespace morvandel {

// The ends a preset gives a relation that runs from the first table to the second.
Cardinality preset_cardinality(ErdCardinalityPreset preset);

// Links two tables: reuses the first Association from the first to the second, else the first
// from the second to the first, else adds an undirected one from the first to the second. A
// relationship without cardinality gets the preset's ends, each at its own table. Answers the
// relationship, or why not: "element bestaat niet", "Een relatie in een ERD loopt van tabel
// naar tabel", "Een relatie naar dezelfde tabel leg je vast met een foreign key-kolom", or the
// model's refusal.
Result<Id> create_erd_relationship(Model& model, ErdCardinalityPreset preset, const Id& first, const Id& second);

// After the element's node was dropped onto `target` (none: empty canvas): a table dropped
// onto a database, or onto a table nested in one, goes into that database (a Realization from
// the table, reused or added, shown with `routing`); a table dropped elsewhere leaves its
// database, whose Realization loses its connection here and leaves the model unless `keep`
// holds it. Answers only the model's refusal of a new Realization.
std::optional<std::string> nest_erd_node(Model& model, Diagram& view, const Id& element,
                                         const std::optional<Id>& target, Routing routing,
                                         const std::vector<Id>& keep);

// After an existing element was placed in an ERD view: orthogonal connections of its relations
// between tables and its Realizations from a table to a database, whose other end is shown.
void add_erd_connections(const Model& model, Diagram& view, const Id& element);

// Table nodes get the height of their columns (at least one row) and at least 120 of width,
// and their enclosing nodes grow around them; a database's top rises to 30 above its topmost
// table. An edge that moves left or up goes on to the grid line before it, where a model file
// keeps it, so a model read back fits as it was saved. Writes node rects only.
void fit_table_nodes(const Model& model, Diagram& view);

// The height of a table node of `columns` columns: 32 plus 19 per column, at least one.
float table_node_height(std::size_t columns);

// The tables that realize the database, in the whole model, by lower-cased name (bytes), ties
// by id bytes; each once.
std::vector<Id> tables_of_database(const Model& model, const Id& database);

// The tables shown in the view whose first Realization to an existing Data Object does not
// point at one of `databases` (or that have none), in node order.
std::vector<Id> collect_tables_without_database(const Model& model, const Diagram& view,
                                                const std::vector<Id>& databases);

// "Relatie 1 : 1", "Relatie 1 : N", "Relatie N : M", and the same in lower case for the hint.
std::string_view erd_relation_label(ErdCardinalityPreset preset);
std::string_view erd_relation_hint_name(ErdCardinalityPreset preset);

}  // namespace morvandel
