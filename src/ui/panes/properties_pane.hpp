#pragma once
// The Eigenschappen pane: what the canvas selection holds, shown and edited in place (several
// elements, one element, one relationship, one view reference, one note, or nothing), and the
// choosers those sections use. Drawn anew every frame; it keeps no state of its own.

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "core/canvas/canvas_state.hpp"
#include "core/model/document.hpp"
#include "core/model/element_properties.hpp"
#include "ui/canvas_fonts.hpp"
#include "ui/panes/element_facts_cache.hpp"

namespace morvandel {

// What the pane reads and edits: the document and the selection in place, the cost buffer and
// the linked rows' texts across frames.
struct PropertiesPaneContext {
    Document& document;
    CanvasState& canvas;
    std::size_t current_view;
    CostEditBuffer& cost_edit;
    std::map<std::string, std::string, std::less<>>& linked_row_texts;
    const CanvasFonts& fonts;
    // The whole-model facts of the selected element, kept while the document's revision (as it
    // was before the pane could edit this frame) stays the same; without one they are made
    // every frame.
    ElementFactsCache* facts = nullptr;
    std::uint64_t revision = 0;
};

// What the shell carries out after the pane was drawn.
struct PropertiesPaneRequests {
    std::optional<std::size_t> open_view;    // "View openen": that view opened and made current
    std::optional<std::size_t> delete_view;  // "View verwijderen": that view deleted
    std::optional<Id> impact;                // "Impactanalyse…": the impact window for the element
    std::optional<Id> decision_table;        // "Beslistabel maken…" or "…bewerken…": the table's window
    std::optional<std::string> clipboard_text;  // "SQL kopiëren": this text on the clipboard
    std::optional<Id> save_database_sql;        // "SQL opslaan…": that database's SQL to a file
};

void show_properties_pane(PropertiesPaneContext& context, PropertiesPaneRequests& requests);

// One element: type header, name, documentation, criticality, owner and cost, inherited
// criticality, impact analysis, nesting in the current view, the views showing it, delete.
void show_element_properties(PropertiesPaneContext& context, PropertiesPaneRequests& requests,
                             const Id& element);

// --- Choosers and rows.

// Four radio buttons "Access", "Read", "Write", "Read/write" in one row.
void show_access_kind_choice(AccessKind& kind);
// Three radio buttons "Standaard", "Metro", "Handmatig" in one row.
void show_routing_choice(Routing& routing);
// The view-reference pictogram in a 16 × 16 square, then "Verwijzing naar een view".
void show_view_reference_heading(const CanvasFonts& fonts);
// A combo box under the label's id with the label beside it, the long text of the end as its face.
void show_multiplicity_choice(Multiplicity& end, const std::string& label);
// The kind's pictogram in a 16 × 16 square, then "{label} ({layer})".
void show_element_type_header(ElementType kind, const CanvasFonts& fonts);

// The grid "impact-eigenschappen": Kriticiteit, Eigenaar and Kosten.
void show_element_facts_grid(Element& element, const std::vector<std::string>& known_owners,
                             CostEditBuffer& cost_edit);
void show_criticality_field(const Id& element, std::optional<Criticality>& criticality);
void show_owner_field(std::string& owner, const std::vector<std::string>& known_owners);
void show_owner_suggestion_menu(const std::vector<std::string>& offered, std::string& owner);
void show_cost_field(CostEditBuffer& cost_edit, std::optional<double>& cost);

// A row linking the element to one element of `linked_kind` by a relationship of `kind` (the
// element its source when `element_is_source`): the label, a combo box of the candidates with
// "(geen)", and a field with "Toevoegen" that makes a new element and links it. The element
// linked after this frame; none after a refusal.
std::optional<Id> show_linked_element_row(PropertiesPaneContext& context, const Id& element,
                                          ElementType linked_kind, RelationshipKind kind,
                                          bool element_is_source, const std::string& label);

}  // namespace morvandel
