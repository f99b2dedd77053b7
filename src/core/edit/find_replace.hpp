#pragma once
// Replacing text in element names, the labels of the search filter, and what the search bar's
// requests do to the model and the canvas: stepping through the hits of the current view and
// replacing in one hit or in every match.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/model/document.hpp"
#include "core/model/search.hpp"

namespace morvandel {

// "Alle typen", the layer's name, or the element type's label.
std::string search_filter_label(const SearchFilter& filter);

// Replaces, case-insensitively and from left to right, every occurrence of the trimmed query
// in the names of the listed elements that exist and match the search by the replacement text
// as typed; the rest of a name keeps its case. Answers how many names changed.
std::size_t replace_in_names(const SearchState& search, Model& model, const std::vector<Id>& ids);

// What the search bar's rows asked for in one frame.
struct SearchBarOutcome {
    std::optional<int> navigate;  // -1 previous, +1 next, 0 the current hit again
    bool close = false;
    bool replace_one = false;
    bool replace_all = false;
};

// The element ids of the view's nodes in draw order that match the search; empty while the
// search is not active.
std::vector<Id> search_hits(const SearchState& search, const Model& model, const Diagram* view);
// How many elements of the model match; 0 while the search is not active.
std::size_t search_model_count(const SearchState& search, const Model& model);

// Carries out the bar's requests: replace in the shown hit or everywhere (with the status text),
// step through the hits (selecting the element and centring the canvas on its node), and close.
// `view` is the current view's index when it is shown.
void apply_search_bar_outcome(std::optional<SearchState>& search, SearchBarOutcome outcome, Document& document,
                              std::optional<std::size_t> view, CanvasState& canvas, std::vector<Id> hits);

}  // namespace morvandel
