#pragma once
// The Gereedschap pane of an organigram view: the tool buttons, "Ordenen", and the department,
// function and line entries.

#include "core/canvas/canvas_state.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

// True in the frame "Ordenen" was clicked: the caller arranges the current view.
bool show_palette_organigram(CanvasTool& tool, bool& bulk, bool show_type_names, const CanvasFonts& fonts);

}  // namespace morvandel
