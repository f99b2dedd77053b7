#pragma once
// The status bar's hint for the current canvas tool, shown while no status message is set.

#include <string>
#include <string_view>

#include "core/canvas/canvas_state.hpp"

namespace morvandel {

// What a click or drag does with the current tool and how to leave it.
std::string tool_hint_text(const CanvasState& state);

}  // namespace morvandel
