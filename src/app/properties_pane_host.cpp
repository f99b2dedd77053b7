// The Eigenschappen pane in its dock tab: drawn inside a scroll area that fills the pane, then
// what it asked of the shell carried out.
#include <imgui.h>

#include "app/app_state.hpp"
#include "ui/panes/properties_pane.hpp"

namespace morvandel {

void AppState::show_properties_pane() {
    // The revision before the pane may edit: what it keeps is made again after its edits.
    const std::uint64_t revision = document_revision_;
    PropertiesPaneContext context{document_for_widgets(), canvas,         shown_view_index(), cost_edit, linked_row_texts,
                                  canvas_fonts,           &element_facts, revision};
    PropertiesPaneRequests requests;
    if (ImGui::BeginChild("eigenschappen-inhoud", ImVec2(0, 0)))
        morvandel::show_properties_pane(context, requests);
    ImGui::EndChild();

    if (requests.open_view) open_view(*requests.open_view);
    if (requests.delete_view) delete_view(*requests.delete_view);
    if (requests.impact) open_impact_window(impact, *requests.impact);
    if (requests.decision_table)
        open_decision_table_window(edit_document().model, *requests.decision_table, decision_table_window);
    if (requests.clipboard_text) sql_output.clipboard_text = std::move(requests.clipboard_text);
    if (requests.save_database_sql) sql_output.save_database = requests.save_database_sql;
}

}  // namespace morvandel
