/*
 * Builds the new element list from the click, then stores it in the form its size calls for:
 * nothing selected, one element through `select`, or several in `extra_selected`. The anchor and
 * the armed tool are updated along the way.
 */
#include "core/canvas/repository_click.hpp"

#include <algorithm>
#include <vector>

namespace morvandel {
namespace {

std::optional<std::size_t> position_in(std::span<const Id> ids, const Id& id) {
    const auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) return std::nullopt;
    return static_cast<std::size_t>(it - ids.begin());
}

}  // namespace

void apply_repository_click(CanvasState& canvas, std::optional<Id>& anchor, std::span<const Id> visible_order,
                            const RepositoryClick& click) {
    const bool toggle = click.ctrl || click.command;
    // Starts from the single selection and the extra ones together, so a Ctrl click on a second
    // row keeps the first.
    std::vector<Id> list = toggle ? canvas.selected_items().elements : std::vector<Id>{};

    const std::optional<std::size_t> from = anchor ? position_in(visible_order, *anchor) : std::nullopt;
    const std::optional<std::size_t> to = position_in(visible_order, click.element);
    // With the anchor at row 5, a click on row 2 gives rows 2 to 5. If the anchor is unset or its
    // row is not shown, the click is handled as one without Shift and sets a new anchor.
    if (click.shift && from && to) {
        // The range between the anchor and the clicked row, both included; the anchor stays.
        for (std::size_t i = std::min(*from, *to); i <= std::max(*from, *to); ++i)
            if (std::find(list.begin(), list.end(), visible_order[i]) == list.end())
                list.push_back(visible_order[i]);
    } else {
        if (!toggle) {
            list = {click.element};
        } else if (auto at = std::find(list.begin(), list.end(), click.element); at != list.end()) {
            list.erase(at);
        } else {
            list.push_back(click.element);
        }
        anchor = click.element;
    }

    canvas.tool = CanvasTool::select();
    if (list.empty()) {
        canvas.clear_selection();
    } else if (list.size() == 1) {
        canvas.select(SelectionKind::element(list.front()));
        // The remaining element may not be the clicked one: toggling B off so that only A is left
        // must not arm placing.
        if (list.front() == click.element && !click.in_view) {
            canvas.tool = CanvasTool::of(CanvasTool::Tag::PlaceExisting);
            canvas.tool.element = click.element;
        }
    } else {
        canvas.selection.reset();
        canvas.extra_selected = std::move(list);
    }
}

}  // namespace morvandel
