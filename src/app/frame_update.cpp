#include "app/frame_update.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "app/app_state.hpp"
#include "app/dock_area.hpp"
#include "core/by_notation/tool_hints.hpp"
#include "core/file/snapshot.hpp"
#include "core/text/unicode.hpp"
#include "ui/atlas_glyphs.hpp"
#include "ui/keyboard.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

const std::string kUnrecordedStatus = lack_of_memory_status("wijziging vastleggen");

}  // namespace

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
    started_ = true;
    modals.begin_frame(keys_held_open());
    frame_keys_or_text_ = !frame.events.keys.empty() || !frame.events.chars.empty();

    close_popups_on_resize();
    // The text field that had the focus when a menu opened keeps it through the menu.
    if (ImGui::GetCurrentContext()->OpenPopupStack.empty()) menu_text_field_ = ui::focused_text_field();
    route_escape();
    // An export noted in the last frame runs now, while that frame's "Bezig met exporteren…"
    // stands in the window.
    carry_out_pending_export();
    handle_menu_commands(frame);
    if (pending_export) frame.window.request_frame();

    // The dialogs and windows, each while its field is set, in this order: the unsaved-changes
    // question, the question before overwriting another program's change, the import messages,
    // the window "Modelvalidatie", the modal impact analysis (the clean-up, the template
    // dialogs, the RACI matrix and the decision-table window join in their places). Modals are
    // shown through `modals`, so one shown later lies above the earlier ones.
    show_unsaved_dialog(frame.dialogs);
    show_overwrite_dialog(frame.dialogs);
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

    if (menu_bar) {
        const MenuBarOutcome menu = show_menu_bar(*menu_bar, frame.window);
        if (menu.about) about_open = true;
        if (menu.chosen) return_menu_choice_to_text_field(*menu.chosen);
    }

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float top = viewport->WorkPos.y + show_notation_bar();
    const float bottom = viewport->WorkPos.y + viewport->WorkSize.y - show_status_bar();
    show_dock(Rect{{viewport->WorkPos.x, top}, {viewport->WorkPos.x + viewport->WorkSize.x, bottom}});
    carry_out_sql_output(frame);

    check_snapshot(frame.events);
    if (shortcut_) ui::release_shortcut(*std::exchange(shortcut_, std::nullopt));
    modals.end_frame();
}

bool AppState::modal_dialog_open() const {
    return pending_action || overwrite_question || !import_messages.empty() || cleanup_candidates ||
           template_dialog_name || save_template_dialog || impact;
}

bool AppState::keys_held_open() const { return modal_dialog_open() || canvas.chooser.has_value(); }

void AppState::close_popups_on_resize() {
    // A popup stays where it opened; once the window's size changes it may stand cut off or far
    // from what it belongs to.
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    if (display_size_ && (display_size_->x != size.x || display_size_->y != size.y)) {
        ui::close_all_popups();
        canvas.chooser.reset();
    }
    display_size_ = size;
}

void AppState::route_escape() {
    // One press closes one thing, the topmost: an open popup or menu; else, while modal dialogs
    // stand open, the topmost of them when it is the impact analysis (shown last, so above the
    // others; the others keep Escape from everything behind them and change nothing); else the
    // relationship chooser on the canvas (with the connect tool). A focused tool window or "Over Morvandel" takes it
    // where it is drawn; the search bar and the canvas's tool read what is left. (The chooser holds
    // the other keys too, so nothing else reads Escape while it is open.)
    const int escape = ImGui::GetKeyIndex(ImGuiKey_Escape);
    if (!ImGui::IsKeyPressed(escape, false)) return;
    if (ui::close_topmost_popup()) {
        ui::take_key_press(escape);
    } else if (modal_dialog_open()) {
        ui::take_key_press(escape);
        impact.reset();
    } else if (canvas.chooser) {
        // As on the canvas itself, Escape also returns the connect tool to Select.
        ui::take_key_press(escape);
        canvas.chooser.reset();
        canvas.tool = CanvasTool::select();
        canvas.connect_drag = false;
        canvas.status.reset();
    }
}

void AppState::handle_close_request(FrameContext& frame) {
    if (quit_confirmed) {
        frame.window.close();
        frame.window.request_frame();
        return;
    }
    if (!frame.close_requested) return;
    if (!differs_from_saved_text()) return;  // the window closes
    frame.window.cancel_close();
    pending_action = PendingAction::Quit;
}

void AppState::send_window_title(WindowCommands& window) {
    // The comparison of the two texts runs again only when one of them was replaced.
    if (!title_basis_ || !title_basis_->current.shares(history.current) ||
        !title_basis_->saved.shares(saved_snapshot))
        title_basis_ = TitleBasis{history.current, saved_snapshot,
                                  saved_is_delta() || !(history.current == saved_snapshot)};
    std::string title = window_title(file_path, title_basis_->modified || unrecorded_change_);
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
    try {
        record_change();
        if (canvas.status == kUnrecordedStatus) canvas.status.reset();
    } catch (const std::bad_alloc&) {
        // The change stays to be recorded: the next frame tries again, and the title shows it.
        snapshot_countdown = std::max<std::uint8_t>(snapshot_countdown, 1);
        unrecorded_change_ = true;
        canvas.status = kUnrecordedStatus;
    }
}

}  // namespace morvandel
