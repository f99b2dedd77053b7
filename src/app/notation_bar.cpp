// The notation bar at the top of the window and the status bar at the bottom.
#include <imgui.h>

#include <algorithm>
#include <array>

#include "core/by_notation/tool_hints.hpp"
#include "app/app_state.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

// One button of the bar. The label is measured as well as drawn, and the hover text goes into the
// tooltip.
struct NotationButton {
    Notation notation;
    const char* label;
    const char* hover;
};

// The buttons appear from left to right in this order. The count is part of the type: raising it
// without adding an entry would leave a zeroed one whose label and hover are null.
constexpr std::array<NotationButton, 6> kNotationButtons{{
    {Notation::ArchiMate, "ArchiMate", "Alle ArchiMate-elementen en -views"},
    {Notation::Bpmn, "BPMN 2.0",
     "Procesmodellen in BPMN 2.0; elke vorm en verbinding komt als ArchiMate-element of -relatie in de "
     "repository"},
    {Notation::Dmn, "DMN",
     "Beslismodellen in DMN: DRD's en beslistabellen; elke vorm en requirement komt als ArchiMate-element of "
     "-relatie in de repository"},
    {Notation::Erd, "ERD",
     "Gegevensmodellen (ERD): een database is een Data Object, een tabel een Artifact dat hem realiseert"},
    {Notation::Organigram, "Organigram",
     "De organisatie als boom van afdelingen en functies; elke afdeling is een Business Actor in de "
     "repository"},
    {Notation::Raci, "RACI",
     "RACI-matrices: processen onder elkaar, actoren en rollen bovenin; elke letter is een relatie in de "
     "repository"},
}};

constexpr const char* kRaciHint =
    "Sleep processen naar de linkerkolom en actoren en rollen naar de bovenste rij. Klik in een cel wisselt "
    "(R, A, C, I, leeg); rechtsklik kiest. Sleep een kop om de volgorde te wijzigen, dubbelklik (of F2) "
    "hernoemt, ⌫ haalt hem uit de view.";

// The position is set anew in each frame, so saved settings would serve no purpose, and a click on
// a bar must not raise it above windows that overlap it.
constexpr ImGuiWindowFlags kBarFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoBringToFrontOnFocus;

}  // namespace

// Picks the view to show in three steps: the open tab nearest the end of open_views, then the
// first diagram in the document, then a new view. With open tabs BPMN, DMN, BPMN, choosing BPMN
// opens the third.
void AppState::switch_notation(Notation chosen) {
    // Pressing the button of the current notation keeps the tool and the selection as they are.
    if (chosen == notation) return;
    notation = chosen;
    canvas.tool = CanvasTool::select();
    canvas.clear_selection();
    std::optional<std::size_t> shown;
    for (auto it = open_views.rbegin(); it != open_views.rend() && !shown; ++it) {
        // A tab whose id has no position in the document is passed over.
        auto index = document().view_position(*it);
        if (index && document().diagrams[*index].notation == chosen) shown = index;
    }
    for (std::size_t i = 0; i < document().diagrams.size() && !shown; ++i)
        if (document().diagrams[i].notation == chosen) shown = i;
    if (!shown) shown = new_view(chosen, std::nullopt);
    open_view(*shown);
}

// Returns the height it takes from the window: with a frame height of 20 and a vertical padding of
// 8 that is 36.
float AppState::show_notation_bar() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImGuiStyle& style = ImGui::GetStyle();
    const float height = ImGui::GetFrameHeight() + 2 * style.WindowPadding.y;
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x, height));
    if (ImGui::Begin("notatie", nullptr, kBarFlags)) {
        ImGui::AlignTextToFramePadding();
        ui::text("Notatie");
        for (const NotationButton& b : kNotationButtons) {
            ImGui::SameLine();
            const ImVec2 size = ImGui::CalcTextSize(b.label);
            // An ImGui selectable of width 0 fills the rest of the row, so the measured width is
            // passed to let the buttons stand side by side. A click changes the notation in the
            // middle of the loop: buttons further right already compare with the new value in this
            // frame.
            if (ui::selectable(b.label, b.notation == notation, 0, ImVec2(size.x, ImGui::GetFrameHeight())))
                switch_notation(b.notation);
            if (ImGui::IsItemHovered()) {
                ImGui::BeginTooltip();
                ImGui::PushTextWrapPos(420.0f);
                ui::text(b.hover);
                ImGui::PopTextWrapPos();
                ImGui::EndTooltip();
            }
        }
    }
    ImGui::End();
    return height;
}

float AppState::show_status_bar() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImGuiStyle& style = ImGui::GetStyle();
    const float height = ImGui::GetFrameHeight() + 2 * style.WindowPadding.y;
    // The bar ends where the work area ends: with a work area from y 20, 700 high, and a bar of
    // 36, it starts at 684 and ends at 720.
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x, viewport->WorkPos.y + viewport->WorkSize.y - height));
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x, height));
    if (ImGui::Begin("statusbalk", nullptr, kBarFlags)) {
        // The order matters: diagrams is indexed only once current_view_is_shown() holds. A
        // message in canvas.status goes before both hints.
        const bool raci_hint =
            current_view_is_shown() && document().diagrams[current_view].notation == Notation::Raci;
        if (canvas.status) {
            // The style's colour for error messages: the dark style's plot highlight is its red.
            ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_PlotLinesHovered));
            ui::text(*canvas.status);
            ImGui::PopStyleColor();
        } else if (raci_hint) {
            ui::text(kRaciHint);
        } else {
            ui::text(tool_hint_text(canvas));
        }
    }
    // ImGui wants End for each Begin, also when Begin returned false, so it stands outside the if.
    ImGui::End();
    return height;
}

}  // namespace morvandel
