// "Knippen", "Kopiëren", "Plakken" and "Dupliceren" on the canvas of the current view. A copy
// that runs out of memory changes nothing; a cut, paste or duplicate that runs out half-way
// is taken back whole (`run_undoable_edit`).
#include <new>

#include "app/app_state.hpp"
#include "core/by_notation/canvas_frame.hpp"

namespace morvandel {

// Works in two phases: the copy is first built in a local, then published. `clipboard` is replaced
// only at the end, so an empty selection, a lack of memory or a cut that was taken back leaves the
// earlier content available for pasting.
void AppState::copy_selection_to_clipboard(bool cut, Clipboard& system_clipboard) {
    std::optional<ClipboardContent> copy;
    try {
        const SelectionLists items = canvas.selected_items();
        copy = copy_selection(document().model, document().diagrams[current_view], items.elements, items.notes,
                              items.view_refs);
        if (!copy) {
            canvas.status = "Selecteer eerst iets om te kopiëren";
            return;
        }
        // A cut leaves the system clipboard alone here and writes it inside the edit below.
        if (!cut) system_clipboard.set_text(copy->text);
    } catch (const std::bad_alloc&) {
        canvas.status = lack_of_memory_status(cut ? "knippen" : "kopiëren");
        return;
    }
    // For a plain copy `!cut` short-circuits to true, so no undoable edit is started.
    const bool done = !cut || run_undoable_edit("knippen", [&] {
        Diagram& view = edit_document().diagrams[current_view];
        canvas.remove_selection_from_view(edit_document().model, view,
                                          collect_relationship_ids_in_other_views(edit_document(), current_view));
        // Last, so that a cut taken back leaves the system's clipboard as it was.
        system_clipboard.set_text(copy->text);
    });
    if (!done) return;
    // Moved only now, because the edit above still reads `copy->text`.
    clipboard = std::move(*copy);
    canvas.status.reset();
}

void AppState::paste_into_current_view() {
    if (!clipboard) {
        canvas.status = "Er is nog niets gekopieerd";
        return;
    }
    run_undoable_edit("plakken", [&] {
        Diagram& view = edit_document().diagrams[current_view];
        // The offset is worked out inside the edit, against the view as it is at this paste.
        const Point offset = paste_offset(*clipboard, edit_document().model, view);
        apply_paste_result(paste_clipboard(edit_document().model, view, *clipboard, false, canvas.default_routing,
                                           offset.x, offset.y));
    });
}

// Copies and pastes within one undoable edit through a local copy, so `clipboard` keeps what was
// copied before and a later paste still inserts that.
void AppState::duplicate_selection() {
    run_undoable_edit("dupliceren", [&] {
        Diagram& view = edit_document().diagrams[current_view];
        const SelectionLists items = canvas.selected_items();
        const auto copy = copy_selection(edit_document().model, view, items.elements, items.notes, items.view_refs);
        if (!copy) {
            canvas.status = "Selecteer eerst iets om te dupliceren";
            return;
        }
        apply_paste_result(paste_clipboard(edit_document().model, view, *copy, true, canvas.default_routing, 40, 40));
    });
}

// Shared by paste and duplicate. The index is checked before the view is used for selecting; the
// status is set either way.
void AppState::apply_paste_result(const PasteResult& result) {
    if (current_view < edit_document().diagrams.size())
        canvas.select_and_reveal(SelectionLists{result.elements, result.notes, result.view_refs},
                                 edit_document().diagrams[current_view]);
    canvas.status = paste_status(result);
}

}  // namespace morvandel
