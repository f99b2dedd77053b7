/*
 * Looks up each open id in the document every frame, draws the matching views as tabs and reports
 * clicks, leaving the document and the list of open views unchanged.
 */
#include "ui/view_tabs.hpp"

#include <imgui.h>

#include "ui/widgets.hpp"

namespace morvandel {

ViewTabsOutcome show_view_tabs(const Document& document, std::size_t current_view,
                               const std::vector<Id>& open_views, Notation notation) {
    ViewTabsOutcome outcome;
    bool first = true;
    for (const Id& id : open_views) {
        const auto position = document.view_position(id);
        if (!position) continue;
        const std::size_t index = *position;
        const Diagram& view = document.diagrams[index];
        if (view.notation != notation) continue;

        // Tied to tabs drawn, not ids visited, so skipped ids leave no gap.
        if (!first) ImGui::SameLine(0.0f, 6.0f);
        first = false;
        // Tabs share the ids "##tekst" and "×"; the view's index keeps them apart.
        ImGui::PushID(static_cast<int>(index));
        const bool current = index == current_view;
        if (ui::selectable_text(view.name, current) && !current) outcome.switch_to = index;
        ImGui::SameLine();
        if (ui::small_button("×")) outcome.close = id;
        if (ImGui::IsItemHovered()) {
            ImGui::BeginTooltip();
            ImGui::TextUnformatted("Sluiten");
            ImGui::EndTooltip();
        }
        ImGui::PopID();
    }
    // An empty strip still takes its row.
    if (first) ImGui::Dummy(ImVec2(0.0f, ImGui::GetFrameHeight()));
    return outcome;
}

}  // namespace morvandel
