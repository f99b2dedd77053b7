#pragma once
// The Gereedschap pane of a BPMN view: the tool buttons, the flows and the shapes.

#include "core/canvas/canvas_state.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

void show_palette_bpmn(CanvasTool& tool, bool& bulk, bool show_type_names, const CanvasFonts& fonts);

}  // namespace morvandel
