// Selecting everything, the selection as lists, revealing a selection, and opening and
// committing renames.

#include <algorithm>
#include <cmath>

#include "core/canvas/canvas_state.hpp"
#include "core/model/diagram.hpp"
#include "core/model/model.hpp"
#include "core/paint/view_parts.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {

// An open rename is dropped here without its text being written to the model.
void CanvasState::select_all(const Diagram& view) {
    rename.reset();
    std::vector<Id> ids = view.draw_order();
    // A lone element becomes the single selection, because `start_rename` works from `selection`
    // and ignores `extra_selected`.
    if (ids.size() == 1) {
        select(SelectionKind::element(ids.front()));
    } else {
        selection.reset();
        extra_selected = std::move(ids);
    }
}

// Joins the two places a selection lives in, `selection` and `extra_selected`, into one set of
// lists.
SelectionLists CanvasState::selected_items() const {
    SelectionLists out;
    out.elements = extra_selected;
    if (selection) {
        switch (selection->tag) {
            case SelectionKind::Tag::Element:
                // The single selection may also be among the extra ones; it is listed once.
                if (std::find(out.elements.begin(), out.elements.end(), selection->id) == out.elements.end())
                    out.elements.push_back(selection->id);
                break;
            case SelectionKind::Tag::Note:
                out.notes.push_back(selection->index);
                break;
            case SelectionKind::Tag::ViewRef:
                out.view_refs.push_back(selection->index);
                break;
            // The lists have no place for relationships, so a selected one adds nothing.
            case SelectionKind::Tag::Relationship:
                break;
        }
    }
    return out;
}

// Ids without a node in the view and indices past the end are skipped; when nothing is left the
// result is empty.
std::optional<Rect> selection_bounds(const SelectionLists& items, const Diagram& view) {
    std::optional<Rect> bounds;
    // The first rectangle becomes the bounds as it is, so the origin is not drawn in.
    auto unite = [&](const Rect& r) { bounds = bounds ? bounds->united(r) : r; };
    for (const Id& id : items.elements)
        if (const Node* n = view.node(id)) unite(n->rect);
    for (std::size_t i : items.notes)
        if (i < view.notes.size()) unite(view.notes[i].rect);
    for (std::size_t i : items.view_refs)
        if (i < view.view_refs.size()) unite(view.view_refs[i].rect);
    return bounds;
}

void CanvasState::select_and_reveal(const SelectionLists& items, const Diagram& view) {
    rename.reset();
    tool = CanvasTool::select();
    // Only a sole note or view reference can be selected; in every other combination the elements
    // alone go into `extra_selected`.
    const std::size_t e = items.elements.size(), n = items.notes.size(), v = items.view_refs.size();
    if (e == 1 && n == 0 && v == 0)
        select(SelectionKind::element(items.elements.front()));
    else if (e == 0 && n == 1 && v == 0)
        select(SelectionKind::note(items.notes.front()));
    else if (e == 0 && n == 0 && v == 1)
        select(SelectionKind::view_ref(items.view_refs.front()));
    else
        selection.reset(), extra_selected = items.elements;

    const auto bounds = selection_bounds(items, view);
    if (!bounds) return;
    const float width = canvas_rect.max.x - canvas_rect.min.x;
    const float height = canvas_rect.max.y - canvas_rect.min.y;
    // Inverts screen = view × zoom + pan. With zoom 2, pan.x −100 and a canvas 800 wide, the
    // visible x range is 50 to 450.
    const Point visible_min{-pan.x / zoom, -pan.y / zoom};
    const Point visible_max{(width - pan.x) / zoom, (height - pan.y) / zoom};
    // A selection already wholly in sight leaves the pan alone. One larger than the canvas cannot
    // pass this test and is centred.
    if (bounds->min.x >= visible_min.x && bounds->min.y >= visible_min.y && bounds->max.x <= visible_max.x &&
        bounds->max.y <= visible_max.y)
        return;
    centre_on(bounds->center());
}

void CanvasState::centre_on(Point view_point) {
    const float width = canvas_rect.max.x - canvas_rect.min.x;
    const float height = canvas_rect.max.y - canvas_rect.min.y;
    // Written as a negation so that a NaN size is turned away too, along with a canvas that has no
    // area yet.
    if (!(width > 0 && height > 0)) return;
    // With a width of 800 and zoom 2, view x 300 gives pan.x 400 − 600 = −200, which puts the
    // point at screen x 400.
    const Point p{width / 2 - view_point.x * zoom, height / 2 - view_point.y * zoom};
    // An extreme point or zoom can overflow; the old pan is then kept, as a non-finite one would
    // spoil every later conversion.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    pan = p;
}

// Returns true only when it opened a rename. An open rename of either sort blocks it, and so does
// a selection that lives only in `extra_selected`.
bool CanvasState::start_rename(const Model& model, const Diagram& view,
                               std::span<const ViewName> view_names) {
    if (rename || view_rename || !selection) return false;
    switch (selection->tag) {
        case SelectionKind::Tag::Element: {
            const Element* element = model.element(selection->id);
            // The element may exist in the model without a node in this view, and then there is no
            // place to edit its name.
            if (!element || !view.node(selection->id)) return false;
            rename = InlineRename{element->id, element->name, element->name, std::nullopt, true, 0};
            return true;
        }
        case SelectionKind::Tag::ViewRef: {
            if (selection->index >= view.view_refs.size()) return false;
            const Id& target = view.view_refs[selection->index].view;
            // The reference holds only the id of its target view, so the current name comes from
            // this list; a target not in it cannot be renamed.
            for (const ViewName& v : view_names) {
                if (v.view != target) continue;
                view_rename = ViewNameRename{v.view, v.name, 0};
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

void CanvasState::commit_rename(Model& model) {
    if (!rename) return;
    // Moved out and reset before the checks below, so the rename closes even when the text is
    // empty and the old name stays.
    const InlineRename closed = std::move(*rename);
    rename.reset();
    const std::string_view name = trim_white_space(closed.text);
    if (name.empty()) return;
    // Writes the name without looking for another element that has it; merging happens only
    // through `apply_rename_text`.
    if (Element* element = model.element_mut(closed.element)) element->name = std::string(name);
}

}  // namespace morvandel
