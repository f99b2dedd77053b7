#pragma once
// The strip of open-view tabs above the canvas: one tab per open view of the chosen notation.

#include <cstddef>
#include <optional>
#include <vector>

#include "core/model/document.hpp"

namespace morvandel {

// What the strip reports for one frame; when several tabs are clicked, the last one drawn wins.
struct ViewTabsOutcome {
    std::optional<std::size_t> switch_to;  // index of a view whose tab was clicked, never the current one
    std::optional<Id> close;               // id of a view whose "×" was clicked
};

// Draws, in one row, a tab and a "×" for each id of `open_views` whose view exists and has the
// notation `notation`, in that order; the current view's tab is shown selected.
ViewTabsOutcome show_view_tabs(const Document& document, std::size_t current_view,
                               const std::vector<Id>& open_views, Notation notation);

}  // namespace morvandel
