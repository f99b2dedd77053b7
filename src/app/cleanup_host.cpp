// The clean-up of elements in no view: opening the list, and the modal "opruimen" with what
// its buttons chose.
#include "app/app_state.hpp"
#include "ui/cleanup/cleanup_dialog.hpp"

namespace morvandel {

void AppState::open_cleanup() {
    std::vector<CleanupCandidate> candidates = collect_cleanup_candidates(edit_document());
    // The dialog shows only while `cleanup_candidates` holds a list, so an empty result leaves
    // just a status message and opens nothing.
    if (candidates.empty()) {
        canvas.status = "Alle elementen staan in minstens één view.";
        return;
    }
    cleanup_candidates = std::move(candidates);
}

void AppState::show_cleanup_dialog() {
    if (!cleanup_candidates) return;
    CleanupChoice choice = CleanupChoice::None;
    if (modals.begin("opruimen")) choice = show_cleanup_dialog_body(*cleanup_candidates, edit_document().model, canvas_fonts);
    // Runs whether or not `begin` returned true, so the choice is handled after the modal's scope
    // has ended.
    modals.end();
    if (choice == CleanupChoice::Cancel) cleanup_candidates.reset();
    // `None` keeps the list, so the dialog is shown again next frame.
    if (choice != CleanupChoice::Apply) return;
    const std::vector<CleanupCandidate> candidates = std::move(*cleanup_candidates);
    cleanup_candidates.reset();
    const std::size_t deleted = delete_marked_candidates(edit_document(), candidates);
    // The selection could still name elements that were just deleted.
    canvas.clear_selection();
    canvas.status = cleanup_status(deleted);
}

}  // namespace morvandel
