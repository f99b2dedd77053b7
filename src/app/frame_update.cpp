#include "app/frame_update.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/app_state.hpp"
#include "app/dock_area.hpp"
#include "core/canvas/tool_hints.hpp"
#include "core/file/snapshot.hpp"
#include "core/text/unicode.hpp"
#include "ui/widgets.hpp"

namespace morvandel {

bool frame_has_edit_input(const FrameEvents& events) {
    return !events.keys.empty() || !events.chars.empty() || !events.buttons.empty() ||
           !events.dropped_files.empty();
}

std::string window_title(const std::optional<std::filesystem::path>& file_path, bool modified) {
    std::string name = "Naamloos";
    if (file_path && file_path->has_filename()) name = to_valid_utf8(file_path->filename().native());
    return name + (modified ? " (gewijzigd)" : "") + " - Morvandel";
}

void AppState::update(FrameContext& frame) {
    modals.begin_frame();
    frame_keys_or_text_ = !frame.events.keys.empty() || !frame.events.chars.empty();

    handle_menu_commands(frame);

    // The dialogs and windows, each while its field is set, in this order: the unsaved-changes
    // question, the import messages, the window "Modelvalidatie", the modal impact analysis (the
    // clean-up, the template dialogs, the RACI matrix and the decision-table window join in
    // their places). Modals are shown through `modals`, so one shown later lies above the
    // earlier ones.
    show_unsaved_dialog(frame.dialogs);
    show_import_messages_dialog();
    show_cleanup_dialog();
    show_template_dialog();
    show_save_template_dialog();
    show_validation();
    show_impact_dialog(frame.dialogs);
    show_decision_table_window();
    show_raci_window(frame.dialogs);
    show_about_window();

    handle_close_request(frame);
    send_window_title(frame.window);

    if (menu_bar && show_menu_bar(*menu_bar, frame.window).about) about_open = true;

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float top = viewport->WorkPos.y + show_notation_bar();
    const float bottom = viewport->WorkPos.y + viewport->WorkSize.y - show_status_bar();
    show_dock(Rect{{viewport->WorkPos.x, top}, {viewport->WorkPos.x + viewport->WorkSize.x, bottom}});
    carry_out_sql_output(frame);

    check_snapshot(frame.events);
    modals.end_frame();
}

void AppState::handle_close_request(FrameContext& frame) {
    if (quit_confirmed) {
        frame.window.close();
        frame.window.request_frame();
        return;
    }
    if (!frame.close_requested) return;
    if (is_saved_text(current_snapshot_text())) return;  // the window closes
    frame.window.cancel_close();
    pending_action = PendingAction::Quit;
}

void AppState::send_window_title(WindowCommands& window) {
    // The comparison of the two texts runs again only when one of them was replaced.
    if (!title_basis_ || !title_basis_->current.shares(history.current) ||
        !title_basis_->saved.shares(saved_snapshot))
        title_basis_ = TitleBasis{history.current, saved_snapshot,
                                  saved_is_delta() || !(history.current == saved_snapshot)};
    std::string title = window_title(file_path, title_basis_->modified);
    if (title == last_title) return;
    window.set_title(title);
    last_title = std::move(title);
}

void AppState::show_dock(const Rect& area) {
    // Pane code that reads `dock` while the dock is drawn sees an empty layout.
    DockLayout layout = std::exchange(dock, DockLayout{});
    show_dock_area(layout, area, *this);
    dock = std::move(layout);
}

void AppState::check_snapshot(const FrameEvents& events) {
    history.settle();
    if (frame_has_edit_input(events)) snapshot_countdown = 3;
    if (ImGui::IsAnyMouseDown()) return;
    if (text_field_has_focus()) return;
    if (snapshot_countdown == 0) return;
    --snapshot_countdown;
    if (history.current.shares(checked_text_) && document_revision_ == checked_revision_) {
#ifndef NDEBUG
        // Nothing asked for the document since its text was taken: the text must be the same,
        // or some change went past `edit_document()`.
        if (!(current_snapshot_text() == history.current)) {
            std::fputs("the document changed without a new revision\n", stderr);
            std::abort();
        }
#endif
        return;
    }
    // Written into the memory of an earlier text when the history has one.
    const SnapshotText old = history.current;
    std::string text = history.take_buffer();
    serialize_document(document_, text);
    if (history.record(std::move(text))) follow_saved_text(old, history.undo);
    mark_current_checked();
}

}  // namespace morvandel
