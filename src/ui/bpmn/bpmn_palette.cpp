/*
 * Draws the tool buttons above a child region that takes the remaining room, so the buttons stay
 * in place while the sections of flows and shapes scroll.
 */
#include "ui/bpmn/bpmn_palette.hpp"

#include <imgui.h>

#include "core/by_notation/palette.hpp"
#include "ui/palette.hpp"

namespace morvandel {

void show_palette_bpmn(CanvasTool& tool, bool& bulk, bool show_type_names, const CanvasFonts& fonts) {
    show_tool_buttons(tool);
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::BeginChild("##palet", ImVec2(0, 0));
    for (const PaletteSection& s : bpmn_palette_item_sections())
        show_palette_section(s, tool, bulk, show_type_names, fonts);
    ImGui::EndChild();
}

}  // namespace morvandel
