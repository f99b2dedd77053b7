#include "core/by_notation/removal.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/canvas/move_ops.hpp"
#include "core/model/org_lines.hpp"

namespace morvandel {

void remove_view_ref_at(CanvasState& state, Diagram& view, std::size_t index) {
    if (index < view.view_refs.size())
        view.view_refs.erase(view.view_refs.begin() + static_cast<std::ptrdiff_t>(index));
    state.clear_selection();
}

void remove_note_at(CanvasState& state, Diagram& view, std::size_t index) {
    if (index < view.notes.size()) view.notes.erase(view.notes.begin() + static_cast<std::ptrdiff_t>(index));
    state.clear_selection();
}

void CanvasState::remove_selection_from_view(Model& model, Diagram& view, const std::vector<Id>& kept) {
    // The nodes to go: the subtrees of every listed element. Removing each subtree in turn
    // leaves what removing their union at once leaves.
    std::vector<Id> roots = std::move(extra_selected);
    extra_selected.clear();
    const std::optional<SelectionKind> taken = selection;
    selection.reset();
    if (taken && taken->tag == SelectionKind::Tag::Element) roots.push_back(taken->id);
    if (!roots.empty()) {
        const std::vector<Id> gone_list = collect_unique_subtree_ids(roots, view);
        const std::unordered_set<Id, IdHash> gone(gone_list.begin(), gone_list.end());
        std::erase_if(view.nodes, [&](const Node& n) { return gone.count(n.element) != 0; });
    }

    if (taken) {
        switch (taken->tag) {
            case SelectionKind::Tag::Element:
                break;
            case SelectionKind::Tag::Relationship: {
                // An organigram line takes its relationship along unless another view shows
                // it. It is the selected line itself that goes, never another line of the
                // same function or department.
                const Relationship* r = model.relationship(taken->id);
                const bool line = view.notation == Notation::Organigram && r && is_org_line(model, *r);
                view.remove_connection(taken->id);
                if (line && std::find(kept.begin(), kept.end(), taken->id) == kept.end())
                    model.remove_relationship(taken->id);
                break;
            }
            case SelectionKind::Tag::ViewRef:
                if (taken->index < view.view_refs.size())
                    view.view_refs.erase(view.view_refs.begin() + static_cast<std::ptrdiff_t>(taken->index));
                break;
            case SelectionKind::Tag::Note:
                if (taken->index < view.notes.size())
                    view.notes.erase(view.notes.begin() + static_cast<std::ptrdiff_t>(taken->index));
                break;
        }
    }
    view.prune_connections(model);
}

}  // namespace morvandel
