// The window "Beslistabel: {}" in the frame: taken out of the application state while it is
// drawn, put back unless it was closed or its table removed.
#include <imgui.h>

#include <string>
#include <utility>
#include <vector>

#include "app/app_state.hpp"
#include "core/notations/dmn/drd.hpp"
#include "ui/dmn/decision_table_panel.hpp"
#include "ui/keyboard.hpp"

namespace morvandel {

void AppState::show_decision_table_window() {
    if (!decision_table_window) return;
    DecisionTableWindowState state = std::move(*decision_table_window);
    decision_table_window.reset();

    const std::vector<std::string> inputs = decision_input_names(edit_document().model, state.element);
    Element* element = edit_document().model.element_mut(state.element);
    if (!element || !element->decision_table) return;  // deleted or undone: the window closes

    // The fixed id keeps the window's place and size when the element is renamed.
    const std::string title = decision_table_window_title(element->name) + "###beslistabel-venster";
    ImGui::SetNextWindowSize(ImVec2(760, 440), ImGuiCond_FirstUseEver);
    bool open = true;
    bool remove = false;
    if (ImGui::Begin(title.c_str(), &open))
        remove = show_decision_table_panel(state.element, *element->decision_table, inputs, state.test_values);
    if (ui::escape_closes_focused_window()) open = false;
    ImGui::End();

    if (remove) {
        element->decision_table.reset();
        return;
    }
    if (open) decision_table_window = std::move(state);
}

}  // namespace morvandel
