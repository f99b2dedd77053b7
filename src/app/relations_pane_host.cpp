// The Relaties pane in its dock tab: a vertical scroll area holding the pane, then the
// selection of the relationship whose row was clicked.

#include <imgui.h>

#include "app/app_state.hpp"
#include "ui/panes/relations_pane.hpp"

namespace morvandel {

void AppState::show_relations_pane() {
    ImGui::BeginChild("##relaties-paneel");
    const std::optional<Id> clicked = morvandel::show_relations_pane(document().model, canvas, canvas_fonts);
    ImGui::EndChild();
    if (clicked) canvas.select(SelectionKind::relationship(*clicked));
}

}  // namespace morvandel
