#pragma once
// The Gereedschap pane: the tool buttons and the palette of the current notation. Choosing an
// entry sets the canvas tool; element entries can be dragged onto the canvas and
// double-clicked for bulk placing.

#include "core/by_notation/palette.hpp"
#include "core/canvas/canvas_state.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

struct PaletteSection;

// "Selecteren" (with `select_hint` as its hover text) and "Slepen".
void show_tool_buttons(CanvasTool& tool,
                       const char* select_hint = "Klik om te selecteren, sleep over het canvas voor een "
                                                 "selectierechthoek");
// One collapsible section of entries, open by default: a list with names, or an icon grid.
void show_palette_section(const PaletteSection& section, CanvasTool& tool, bool& bulk, bool with_names,
                          const CanvasFonts& fonts);
void show_palette_archimate(CanvasTool& tool, bool& bulk, bool show_type_names, const CanvasFonts& fonts);
void show_palette_dmn(CanvasTool& tool, bool& bulk, bool show_type_names, const CanvasFonts& fonts);
// The RACI palette: a hint and the four kinds a RACI view takes; no tool buttons.
void show_palette_raci(CanvasTool& tool, bool& bulk, bool show_type_names, const CanvasFonts& fonts);
// The relations 1 : N, 1 : 1 and N : M, the database and the table, and a line of advice.
void show_palette_erd(CanvasTool& tool, bool& bulk, bool show_type_names, const CanvasFonts& fonts);

}  // namespace morvandel
