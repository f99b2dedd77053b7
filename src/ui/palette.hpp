#pragma once
// The Gereedschap pane: the tool buttons and the palette of the current notation. Choosing an
// entry sets the canvas tool; element entries can be dragged onto the canvas and
// double-clicked for bulk placing.

#include "core/canvas/canvas_state.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

void show_tool_buttons(CanvasTool& tool);
void show_palette_archimate(CanvasTool& tool, bool& bulk, bool show_type_names, const CanvasFonts& fonts);
void show_palette_dmn(CanvasTool& tool, bool& bulk, bool show_type_names, const CanvasFonts& fonts);

}  // namespace morvandel
