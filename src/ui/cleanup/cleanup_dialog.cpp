/*
 * Draws one frame of the cleanup dialog's body and reports which closing button was pressed, if
 * either. Rows and bulk buttons write straight into the caller's candidates, so the marks live
 * there between frames and nothing is removed from the model here. The model is read to look up
 * elements and count relationships. The number on the apply button is taken after the marks have
 * been updated, so it matches what the caller finds in the list when Apply is returned.
 */
#include "ui/cleanup/cleanup_dialog.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "core/text/unicode.hpp"
#include "ui/analysis/impact_panel.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr float kWidth = 520.0f;

// Measures the label as shown: CalcTextSize would by default also count an id suffix such as
// "##toepassen" and make the button seem too wide.
float button_width(const char* label) {
    const std::string_view shown = visible_label(label);
    return ImGui::CalcTextSize(shown.data(), shown.data() + shown.size()).x + ImGui::GetStyle().FramePadding.x * 2;
}

}  // namespace

CleanupChoice show_cleanup_dialog_body(std::vector<CleanupCandidate>& candidates, const Model& model,
                                       const CanvasFonts& fonts) {
    CleanupChoice choice = CleanupChoice::None;
    show_heading("Ongebruikte elementen", fonts);
    const std::size_t n = candidates.size();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kWidth);
    ui::text(std::to_string(n) + (n == 1 ? " element staat" : " elementen staan") +
             " in geen enkele view. Kies per element of het blijft of uit de repository verdwijnt.");
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(kWidth, 6));

    const auto counts = count_relationships_of(model, candidates);
    // Uses the same test as the row loop, which skips candidates no longer in the model, so the
    // list gets no empty space for them.
    std::size_t rows = 0;
    for (const CleanupCandidate& c : candidates)
        if (model.element_position(c.element)) ++rows;
    // The 4 covers the vertical cell padding of 2 above and below. With a frame height of 19 a row
    // takes 23, so 3 rows give a list of 77; 16 rows would need 376 and are held at 360, after
    // which the child scrolls.
    const float row_height = std::max(ImGui::GetFrameHeight(), 16.0f) + 4.0f;
    const float list_height = std::min(360.0f, row_height * static_cast<float>(rows) + 8.0f);
    ImGui::BeginChild("opruimen-scroll", ImVec2(kWidth, list_height), false);
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 2));
    if (ImGui::BeginTable("opruimen-lijst", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableSetupColumn("naam", ImGuiTableColumnFlags_WidthStretch);
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            CleanupCandidate& c = candidates[i];
            const Element* e = model.element(c.element);
            if (!e) continue;
            // The radio labels repeat on every row, so the index keeps their ImGui ids apart.
            ImGui::PushID(static_cast<int>(i));
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            show_element_pictogram(e->kind, fonts, ImGui::GetFrameHeight());
            ImGui::SameLine();
            ImGui::AlignTextToFramePadding();
            ui::text(trim_white_space(e->name).empty() ? std::string_view("(zonder naam)") : std::string_view(e->name));
            show_hover_text(display_name(e->kind));
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            // An element missing from the counts is shown with zero relationships.
            const auto count = counts.find(c.element);
            show_weak_text(relationship_count_label(count == counts.end() ? 0 : count->second));
            show_hover_text("Relaties van een verwijderd element verdwijnen mee.");
            ImGui::TableNextColumn();
            if (ui::radio_button("Behouden", !c.remove)) c.remove = false;
            ImGui::SameLine();
            if (ui::radio_button("Verwijderen", c.remove)) c.remove = true;
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    ImGui::EndChild();
    ImGui::Dummy(ImVec2(0, 8));

    // The rows above are already drawn, so their radio buttons show a bulk change in the next
    // frame, while the count below includes it at once.
    if (ui::button("Alles behouden"))
        for (CleanupCandidate& c : candidates) c.remove = false;
    ImGui::SameLine();
    if (ui::button("Alles verwijderen"))
        for (CleanupCandidate& c : candidates) c.remove = true;
    const auto marked = static_cast<std::size_t>(
        std::count_if(candidates.begin(), candidates.end(), [](const CleanupCandidate& c) { return c.remove; }));
    const std::string apply =
        (marked == 0 ? std::string("Toepassen") : "Toepassen (" + std::to_string(marked) + " verwijderen)") +
        "##toepassen";
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float right = ImGui::GetCursorStartPos().x + kWidth;
    // SameLine takes an x within the window. Subtracting both button widths and the gap between
    // them from the right edge makes "Annuleren" end at the content width of 520.
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), right - button_width("Annuleren") - spacing -
                                                      button_width(apply.c_str())));
    if (ui::button(apply.c_str())) choice = CleanupChoice::Apply;
    ImGui::SameLine();
    if (ui::button("Annuleren")) choice = CleanupChoice::Cancel;
    return choice;
}

}  // namespace morvandel
