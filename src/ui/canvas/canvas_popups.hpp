#pragma once
// The canvas's popups, each our own window at a fixed place above the panes: the relationship
// chooser and the inline renames of an element and of a view. A press outside closes them
// only from their second frame, so the press that opened one never closes it.

#include "core/canvas/canvas_state.hpp"
#include "core/model/document.hpp"
#include "core/paint/view_parts.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

// While `chooser` is set: the dashed line between its two nodes, then the popup
// "relatie-kiezen"; a picked kind connects the pair.
void show_chooser_popup(CanvasState& state, Document& document, std::size_t view_index,
                        const ViewTransform& transform, const Painter& canvas_painter,
                        const PaintStyle& style, const CanvasFonts& fonts);

// While `rename` is set: the popup "naam-bewerken" with its merge suggestions.
void show_rename_popup(CanvasState& state, Document& document, std::size_t view_index,
                       const ViewTransform& transform);

// While `view_rename` is set: the popup "viewnaam-bewerken".
void show_view_rename_popup(CanvasState& state, Document& document, std::size_t view_index,
                            const ViewTransform& transform);

}  // namespace morvandel
