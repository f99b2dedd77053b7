// The window "Modelvalidatie" in the frame: the findings of this frame, the window's frame, and
// leading the user to the item of a finding.

#include <imgui.h>

#include <cfloat>
#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "ui/analysis/validation_window.hpp"
#include "ui/keyboard.hpp"

namespace morvandel {

void AppState::show_validation() {
    if (!validation_open) return;
    const std::vector<ValidationFinding> findings = validate_model(document());
    std::optional<ShowRequest> request;

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetWorkCenter(), ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(560, 380), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 200), ImVec2(FLT_MAX, FLT_MAX));
    bool open = true;
    if (ImGui::Begin("Modelvalidatie", &open)) show_validation_window(findings, validation_filters, request);
    if (ui::escape_closes_focused_window()) open = false;
    ImGui::End();
    validation_open = open;

    if (request) show_finding(*request);
}

void AppState::show_finding(const ShowRequest& request) {
    const std::optional<ShowPlace> place = find_show_place(edit_document(), request, shown_view_index());
    if (request.target == FindingTarget::View) {
        if (place) open_view(place->view);
        return;
    }
    const SelectionKind item = request.target == FindingTarget::Element
                                   ? SelectionKind::element(request.id)
                                   : SelectionKind::relationship(request.id);
    if (!place) {
        // Selected all the same, with nothing shown on the canvas.
        canvas.select(item);
        canvas.status = std::string(not_shown_message(request.target));
        return;
    }
    open_view(place->view);
    canvas.select(item);
    if (place->centre) canvas.centre_on(*place->centre);
}

}  // namespace morvandel
