#pragma once
// The Tekencanvas pane's body: the current view drawn every frame, panned and zoomed, and
// edited with the pointer and the keys. The pane dispatch calls it inside the pane's window;
// it fills the rest of the window's content area.

#include <cstddef>

#include <imgui.h>

#include "core/canvas/canvas_input.hpp"
#include "core/canvas/canvas_state.hpp"
#include "core/model/document.hpp"
#include "ui/canvas/kept_view_paint.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

// Draws and edits the view at `view_index`; an index out of range draws nothing and takes no
// room. All effects are on `state`, the document and the screen. Answers whether the document
// may have changed (false only when it surely did not). With `kept`, the view's paint is kept
// from frame to frame while `state.document_revision` and everything else it is painted from
// stay the same.
bool show_canvas(CanvasState& state, Document& document, std::size_t view_index, const CanvasFonts& fonts,
                 KeptViewPaint* kept = nullptr);

// This frame's ImGui input as the canvas sees it, for the canvas at `canvas` (screen) whose
// item hover state is `hovered`.
CanvasInput read_canvas_input(const Rect& canvas, bool hovered);

// Screen points per step of the mouse wheel.
inline constexpr float kWheelStep = 50.0f;

}  // namespace morvandel
