#pragma once
// The GUI atlas: Ubuntu Light at 13 px, with DejaVu Sans merged in for the glyphs Ubuntu lacks.

struct ImGuiIO;

namespace morvandel {

inline constexpr float kGuiFontSize = 13.0f;

// Adds both faces to the atlas of `io` (before it is built). The font data stays owned by the
// program.
void load_gui_fonts(ImGuiIO& io);

}  // namespace morvandel
