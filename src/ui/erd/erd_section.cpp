/*
 * Draws the ERD part of the element properties for the current view: a Data Object is treated as a
 * database, an Artifact as a table. Edits go straight into the model, whereas clipboard text and
 * the wish to save SQL are left in the requests for the caller. In a table, the column editors run
 * first and collect what was asked; then the move or deletion is applied, then the button row is
 * drawn, and last come the relationships for new references. That order keeps the column list
 * unchanged while it is being walked.
 */
#include "ui/erd/erd_section.hpp"

#include <imgui.h>

#include <string>
#include <utility>
#include <vector>

#include "core/notations/erd/erd_model.hpp"
#include "core/notations/erd/sql_ddl.hpp"
#include "ui/analysis/impact_panel.hpp"
#include "ui/erd/column_editor.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

// A text drawn a second time one unit to the right: the toolkit's font has no bold face.
void strong_text(std::string_view text) {
    ui::text(text);
    // Reads the rectangle of the last item, so nothing may be drawn between the text and this
    // line.
    const ImVec2 at = ImGui::GetItemRectMin();
    ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + 1, at.y), ImGui::GetColorU32(ImGuiCol_Text), text.data(),
                                        text.data() + text.size());
}

void show_database(PropertiesPaneContext& context, PropertiesPaneRequests& requests, const Id& database,
                   const Diagram& view) {
    const Model& model = context.document.model;
    const std::vector<Id> tables = tables_of_database(model, database);
    ImGui::Separator();
    strong_text("Tabellen (" + std::to_string(tables.size()) + ")");
    show_weak_text("ArchiMate: Artifacts die dit Data Object realiseren");
    std::optional<Id> clicked;
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const Element* table = model.element(tables[i]);
        // Skips before PushID, so pushes and pops stay balanced.
        if (!table) continue;
        ImGui::PushID(static_cast<int>(i));
        if (ui::selectable_text(table->name + " (" + std::to_string(table->columns.size()) + " kolommen)", false))
            clicked = tables[i];
        ImGui::PopID();
    }
    ImGui::PopStyleColor();
    // A table without a node in this view cannot be selected on the canvas, so a click on it does
    // nothing.
    if (clicked && view.node(*clicked)) context.canvas.select(SelectionKind::element(*clicked));

    switch (show_database_sql_buttons()) {
        case DatabaseSqlRequest::Copy:
            requests.clipboard_text = write_database_sql(model, database);
            break;
        case DatabaseSqlRequest::Save:
            requests.save_database_sql = database;
            break;
        case DatabaseSqlRequest::None:
            break;
    }
}

void show_table(PropertiesPaneContext& context, PropertiesPaneRequests& requests, const Id& table, Diagram& view) {
    Model& model = context.document.model;
    ImGui::Separator();
    const Node* node = view.node(table);
    // The database is found through the drawing: it is the element whose node holds the table's
    // node in this view. Without a node, a parent or a matching element, the row for linking one
    // is shown instead.
    const Element* database = node && node->parent ? model.element(*node->parent) : nullptr;
    if (database) {
        ui::text("In database " + database->name);
        show_weak_text("ArchiMate: dit Artifact realiseert het Data Object");
    } else {
        show_linked_element_row(context, table, ElementType::DataObject, RelationshipKind::Realization, true,
                                "Hoort bij database (realization)");
    }
    ImGui::Separator();
    strong_text("Kolommen");

    // Includes the table itself, so a column can refer to its own table.
    std::vector<std::pair<Id, std::string>> choices = all_tables_with_names(model.elements);
    sort_by_lowercase_name(choices);
    ColumnEditRequests edits;
    const std::string id_text = table.to_string();
    // Looked up only after the linked row, which may change the model's lists and leave an earlier
    // pointer dangling.
    Element* e = model.element_mut(table);
    if (!e) return;  // the linked row may have changed the lists, never removed the table
    for (std::size_t i = 0; i < e->columns.size(); ++i) {
        ImGui::PushID("kolom");
        // The table's id is part of the widget ids, so a field's state does not carry over to the
        // same column position in another table.
        ImGui::PushID(id_text.c_str());
        ImGui::PushID(static_cast<int>(i));
        show_column_rows(e->columns[i], i, e->columns.size(), choices, edits, context.canvas.status);
        ImGui::PopID();
        ImGui::PopID();
        ImGui::PopID();
    }
    std::vector<Column>& columns = e->columns;
    // Applied after the loop, because erasing or swapping inside it would skip or repeat columns.
    // Moving index 1 of a, b, c down gives a, c, b.
    if (edits.action && edits.action->index < columns.size()) {
        const std::size_t i = edits.action->index;
        switch (edits.action->kind) {
            case ColumnActionKind::MoveUp:
                if (i > 0) std::swap(columns[i], columns[i - 1]);
                break;
            case ColumnActionKind::MoveDown:
                if (i + 1 < columns.size()) std::swap(columns[i], columns[i + 1]);
                break;
            case ColumnActionKind::Delete:
                columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(i));
                break;
        }
    }
    show_table_button_row(columns, edits.copy_table_sql);
    // The SQL is written after this frame's edits, moves and any added column, so it contains
    // them.
    if (edits.copy_table_sql) requests.clipboard_text = write_create_table(model, table);

    for (const Id& referenced : edits.references) {
        // A reference to the table itself stays on the column but gets no relationship.
        if (referenced == table) continue;
        // The referenced table is the "one" side and this table the "many" side, so the argument
        // order matters.
        auto made = create_erd_relationship(model, ErdCardinalityPreset::OneToMany, referenced, table);
        if (!made) {
            // The column keeps its reference even when the relationship is refused; only the
            // message is shown.
            context.canvas.status = made.error();
            continue;
        }
        // The line is drawn only when both tables are in this view and it does not show this
        // relationship yet.
        if (view.node(referenced) && view.node(table) && !view.connection(*made))
            view.connections.push_back(Connection{*made, Routing::Orthogonal, {}});
    }
}

}  // namespace

std::vector<std::pair<Id, std::string>> all_tables_with_names(std::span<const Element> elements) {
    return elements_of_kind_with_names(elements, ElementType::Artifact);
}

void show_erd_section(PropertiesPaneContext& context, PropertiesPaneRequests& requests, const Id& element) {
    auto& views = context.document.diagrams;
    // The index may be past the end, for instance when there are no views at all; then nothing is
    // drawn.
    if (context.current_view >= views.size()) return;
    Diagram& view = views[context.current_view];
    if (view.notation != Notation::Erd) return;
    const Element* e = context.document.model.element(element);
    if (!e) return;
    if (e->kind == ElementType::DataObject) show_database(context, requests, element, view);
    if (e->kind == ElementType::Artifact) show_table(context, requests, element, view);
}

}  // namespace morvandel
