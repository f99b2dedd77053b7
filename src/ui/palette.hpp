#pragma once
// The Gereedschap pane: the tool buttons and the palette of the current notation. Choosing an
// entry sets the canvas tool; element entries can be dragged onto the canvas and
// double-clicked for bulk placing.

#include "core/canvas/canvas_state.hpp"
#include "core/canvas/palette.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

void show_tool_buttons(CanvasTool& tool);
// One collapsible section of entries, open by default.
void show_palette_section(const PaletteSection& section, CanvasTool& tool, bool& bulk, bool with_names,
                          const CanvasFonts& fonts);
void show_palette_archimate(CanvasTool& tool, bool& bulk, bool show_type_names, const CanvasFonts& fonts);

}  // namespace morvandel
