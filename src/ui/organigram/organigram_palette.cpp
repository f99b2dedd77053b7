/*
 * Draws the palette pane of an organigram view from the shared tool buttons and palette sections,
 * and hands a press of the arrange button back to the caller instead of arranging anything itself.
 */
#include "ui/organigram/organigram_palette.hpp"

#include <imgui.h>

#include "core/notations/organigram/org_palette.hpp"
#include "ui/palette.hpp"
#include "ui/widgets.hpp"

namespace morvandel {

bool show_palette_organigram(CanvasTool& tool, bool& bulk, bool show_type_names, const CanvasFonts& fonts) {
    show_tool_buttons(tool,
                      "Klik om te selecteren, sleep een afdeling op een andere om hem eronder te hangen");
    const bool arrange = ui::button("Ordenen");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", "Zet het organigram netjes als boom neer");
    ImGui::Dummy(ImVec2(0, 4));
    // Zero size takes the rest of the pane, so the entries scroll while the buttons above stay in
    // place.
    ImGui::BeginChild("##palet", ImVec2(0, 0));
    for (const PaletteSection& s : organigram_palette_sections())
        show_palette_section(s, tool, bulk, show_type_names, fonts);
    ImGui::EndChild();
    return arrange;
}

}  // namespace morvandel
