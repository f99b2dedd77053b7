#pragma once
// A row click in the Repository pane, and how it changes the canvas selection: a plain click
// selects the element, Ctrl or the command key toggles it, Shift adds the range of shown rows
// from the anchor; one element that has no node in the current view arms the tool that places
// it on the canvas.

#include <optional>
#include <span>

#include "core/canvas/canvas_state.hpp"
#include "core/model/id.hpp"

namespace morvandel {

// What the pane reports of a primary click on a row: the element, whether it has a node in
// the current view, and the modifier keys held (`command` is Command on macOS, Ctrl elsewhere).
struct RepositoryClick {
    bool in_view = false;
    Id element;
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool mac_cmd = false;
    bool command = false;
    friend bool operator==(const RepositoryClick&, const RepositoryClick&) = default;
};

// Applies the click to the selection, the tool and the anchor. `visible_order` holds the ids of
// the rows the pane showed in this frame, in display order; the anchor counts only while its
// row is among them.
void apply_repository_click(CanvasState& canvas, std::optional<Id>& anchor, std::span<const Id> visible_order,
                            const RepositoryClick& click);

}  // namespace morvandel
