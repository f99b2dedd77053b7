#pragma once
// The Repository pane's list: the elements grouped by layer, one row each with its pictogram,
// selection and "not in this view" marks; rows are clicked, dragged onto the canvas and give
// the impact analysis from their context menu. The list only reports; the shell applies.

#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/canvas/repository_click.hpp"
#include "core/model/model.hpp"
#include "core/model/repository_tree.hpp"
#include "core/model/search.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

// What the list reads and writes in one frame; the shell builds it anew every frame.
struct RepositoryPaneContext {
    const Model& model;
    Notation notation;
    const CanvasState& canvas;
    const SearchState* search;                      // only while the search is active
    const std::unordered_set<Id, IdHash>& in_view;  // elements with a node in the current view
    const std::vector<Id>& selected;                // CanvasState::selected_items' elements
    const CanvasFonts& fonts;
    std::vector<Id>& visible_order;  // every row shown appends its id, in display order
    std::optional<Id>& impact_request;
    std::optional<RepositoryClick>& click;  // the last row clicked in this frame
    // The groups of `repository_groups` for this model, notation and search, when the shell
    // keeps them; none: made here.
    const std::vector<RepositoryGroup>* groups = nullptr;
};

// The groups (a collapsing header "{layer} ({count})" each, open by default) and the footer
// "{} relaties".
void show_repository_tree(RepositoryPaneContext& context);

// The rows of one open group, already sorted. A row outside the visible part of the scroll
// area only appends its id and takes its room.
// The ghost beside the pointer while a row of a list pane (Repository, Views) is dragged: the
// text on the window fill in a rounded frame, above every window.
void show_drag_ghost(std::string_view text, const CanvasFonts& fonts);

void show_repository_rows(std::span<const Element* const> elements, RepositoryPaneContext& context);

}  // namespace morvandel
