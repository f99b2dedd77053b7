// The menu commands: each command of the frame in arrival order, then the menu's state.
#include <imgui.h>
#include <imgui_internal.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <utility>

#include "app/app_state.hpp"
#include "app/view_commands.hpp"
#include "core/by_notation/canvas_frame.hpp"
#include "core/paint/view_parts.hpp"
#include "ui/keyboard.hpp"

namespace morvandel {

// ImGui keeps the id of the last edited text field in `InputTextState` after that field loses
// focus, so the id counts only while it is also the active one. The test against 0 keeps "nothing
// active" from matching a state that was never used.
bool text_field_has_focus() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    return g.ActiveId != 0 && g.ActiveId == g.InputTextState.ID;
}

// Shortcuts are posted to the menu bar first, so the loop below takes them in the same frame as
// clicked menu items, and both run through `run_menu_command`.
void AppState::handle_menu_commands(FrameContext& frame) {
    if (!menu_bar) return;
    // The keys of a frame in which a modal dialog or the relationship chooser stands open are
    // theirs.
    if (!modals.holds_keys()) post_accelerators(*menu_bar, frame.events);
    // Emptied as it is read, so a choice remembered for a text field holds for this call only and
    // cannot redirect a later command.
    const std::optional<MenuCommand> for_field = std::exchange(menu_field_command_, std::nullopt);
    for (const MenuCommand& command : take_menu_commands(*menu_bar)) {
        snapshot_countdown = 3;
        // The command still goes on to `run_menu_command`, but with a field in focus the undo,
        // redo and edit branches there do nothing. The field therefore gets the key and the
        // document stays as it is.
        if (for_field && command == *for_field && text_field_has_focus()) give_to_text_field(command);
        run_menu_command(command, frame);
    }
    // Comes after the commands, so that what the menu shows, such as whether undo is possible,
    // already reflects what they changed.
    sync_menu();
}

namespace {

// The key that does a menu command in a text field (with Ctrl; Redo is Ctrl+Y there).
std::optional<int> text_field_key(const MenuCommand& command) {
    switch (command.action) {
        case MenuAction::Undo:
            return GLFW_KEY_Z;
        case MenuAction::Redo:
            return GLFW_KEY_Y;
        case MenuAction::Edit:
            // A parameter that matches none of the four cases ends in `default`, so its range
            // needs no check here.
            switch (static_cast<EditCommand>(command.parameter)) {
                case EditCommand::Cut:
                    return GLFW_KEY_X;
                case EditCommand::Copy:
                    return GLFW_KEY_C;
                case EditCommand::Paste:
                    return GLFW_KEY_V;
                case EditCommand::SelectAll:
                    return GLFW_KEY_A;
                default:
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

}  // namespace

void AppState::return_menu_choice_to_text_field(const MenuCommand& chosen) {
    // Opening the menu took the keyboard from the field; an edit command chosen there is the
    // field's, as its shortcut would have been. (Duplicate, remove and rename do nothing in a
    // field.)
    const bool edit = chosen.action == MenuAction::Edit || chosen.action == MenuAction::Undo ||
                      chosen.action == MenuAction::Redo;
    // `menu_text_field_` is the field to return to; without one the command is left to act on the
    // canvas.
    if (!edit || !menu_text_field_) return;
    ui::refocus_text_field(*menu_text_field_);
    // Remembered until the next `handle_menu_commands`, which passes the command to the field only
    // if the same command arrives and a text field has the focus by then.
    menu_field_command_ = chosen;
}

// Turns the command into the key press the field would have received. Commands without such a key
// are dropped, and so is a second one while `shortcut_` still holds an earlier press.
void AppState::give_to_text_field(const MenuCommand& command) {
    const std::optional<int> key = text_field_key(command);
    if (!key || shortcut_) return;
    shortcut_ = ui::press_shortcut(*key);
}

// Dereferences `menu_bar` without a check; `handle_menu_commands` returns early when there is
// none.
void AppState::sync_menu() {
    MenuState state;
    // The flags are pushed in this order, which is not that of the enum: `Views` comes second
    // here, while its value in `Pane` is 4. Reordering the list changes which pane each position
    // of `pane_visible` stands for.
    for (Pane pane :
         {Pane::Repository, Pane::Views, Pane::Canvas, Pane::Properties, Pane::Relations, Pane::Tools})
        state.pane_visible.push_back(find_pane(dock, pane).has_value());
    state.can_undo = !history.undo.empty();
    state.can_redo = !history.redo.empty();
    // A text field can take a paste while `clipboard` is empty, so a field that has the focus, or
    // one remembered in `menu_text_field_`, also enables the item.
    state.can_paste = clipboard.has_value() || text_field_has_focus() || menu_text_field_.has_value();
    state.show_type_names = show_type_names;
    state.snap_to_grid = canvas.snap_to_grid;
    state.default_routing = canvas.default_routing;
    menu_bar->sync(state);
}

// What `p` means depends on the action: an edit command, a routing, a pane or an export format. It
// is checked against the enum's range before each cast, and a value outside the range does
// nothing.
void AppState::run_menu_command(const MenuCommand& command, FrameContext& frame) {
    const std::uint8_t p = command.parameter;
    switch (command.action) {
        case MenuAction::New:
            guard_document_action(PendingAction::New, frame.dialogs);
            break;
        case MenuAction::Open:
            guard_document_action(PendingAction::Open, frame.dialogs);
            break;
        case MenuAction::ImportAmeff:
            guard_document_action(PendingAction::ImportAmeff, frame.dialogs);
            break;
        case MenuAction::Quit:
            guard_document_action(PendingAction::Quit, frame.dialogs);
            break;
        case MenuAction::Save:
            save_document(frame.dialogs);
            break;
        case MenuAction::SaveAs:
            save_as(frame.dialogs);
            break;
        case MenuAction::Undo:
            // A focused text field has taken the key itself as its own undo.
            if (!text_field_has_focus()) undo();
            break;
        case MenuAction::Redo:
            if (!text_field_has_focus()) redo();
            break;
        case MenuAction::Edit:
            // `Rename` serves as the upper bound, so an edit command with a higher value would be
            // ignored here until this test is changed.
            if (p <= static_cast<std::uint8_t>(EditCommand::Rename))
                run_edit_command(static_cast<EditCommand>(p), frame.clipboard);
            break;
        case MenuAction::ValidateModel:
            validation_open = true;
            break;
        case MenuAction::Find:
        case MenuAction::FindReplace:
            // A search that is already open keeps its state and only asks for the focus again. The
            // replacement becomes an empty text only if there was none, so choosing replace twice
            // does not wipe what was typed.
            if (!search) search = SearchState{};
            search->focus_request = true;
            if (command.action == MenuAction::FindReplace && !search->replacement) search->replacement = "";
            break;
        case MenuAction::NewViewFromTemplate:
            template_dialog_name = free_view_name(edit_document().diagrams);
            template_dialog_index = 0;
            break;
        case MenuAction::SaveViewAsTemplate:
            // This test also proves that `current_view` is a valid index, which the lines below
            // rely on.
            if (current_view_is_shown())
                save_template_dialog =
                    SaveTemplateDialog{edit_document().diagrams[current_view].name, std::string(), edit_document().diagrams[current_view].id};
            else
                canvas.status = "Open eerst de view die je als sjabloon wilt bewaren.";
            break;
        case MenuAction::ToggleTypeNames:
            show_type_names = !show_type_names;
            break;
        case MenuAction::ToggleSnapToGrid:
            canvas.snap_to_grid = !canvas.snap_to_grid;
            break;
        case MenuAction::SetDefaultRouting:
            if (p < enum_count<Routing>()) canvas.default_routing = static_cast<Routing>(p);
            break;
        case MenuAction::TogglePane:
            if (p < enum_count<Pane>()) {
                const Pane pane = static_cast<Pane>(p);
                // Visibility has no flag of its own: a pane is visible when the layout contains
                // it, so toggling asks the layout and requests the opposite.
                set_pane_visible(dock, pane, !find_pane(dock, pane).has_value());
            }
            break;
        case MenuAction::ResetLayout:
            dock = default_dock_layout();
            break;
        case MenuAction::ExportRepositoryAmeff:
            export_repository_ameff(frame.dialogs);
            break;
        case MenuAction::ImpactAnalysis:
            if (canvas.selection && canvas.selection->tag == SelectionKind::Tag::Element)
                open_impact_window(impact, canvas.selection->id);
            else
                canvas.status = "Selecteer eerst een element voor de impactanalyse.";
            break;
        case MenuAction::ExportView:
            if (p < enum_count<ExportFormat>()) export_view_dialog(frame.dialogs, static_cast<ExportFormat>(p));
            break;
        case MenuAction::QuickExportJpg:
            quick_export_jpg(frame.dialogs);
            break;
        case MenuAction::ExportAllViews:
            if (p < enum_count<ExportFormat>()) export_all_views(frame.dialogs, static_cast<ExportFormat>(p));
            break;
        case MenuAction::CleanUpUnused:
            open_cleanup();
            break;
        case MenuAction::RaciMatrix:
            // An open window keeps its state; choosing the command again does not reset it.
            if (!raci_window) raci_window = RaciWindowState{};
            break;
    }
}

// True only when the index is within range, the view has the notation now in use and its id is
// among the open views. The range test must come first, since `current_view` may lie past the last
// diagram.
bool AppState::current_view_is_shown() const {
    if (current_view >= document().diagrams.size()) return false;
    const Diagram& view = document().diagrams[current_view];
    return view.notation == notation && std::find(open_views.begin(), open_views.end(), view.id) != open_views.end();
}

// The number of diagrams stands for "no view": with three diagrams the valid results are 0 to 2,
// and 3 means that none is shown.
std::size_t AppState::shown_view_index() const {
    return current_view_is_shown() ? current_view : document().diagrams.size();
}

// Checks in order: a focused text field, then whether a view is shown, then the RACI notation,
// which has its own small set of commands. Only after that do the general canvas commands run.
void AppState::run_edit_command(EditCommand command, Clipboard& system_clipboard) {
    // A focused text field has taken the key itself (cut, copy, paste, select all); duplicate,
    // remove and rename do nothing there.
    if (text_field_has_focus()) return;
    if (!current_view_is_shown()) {
        canvas.status = "Open eerst een view";
        return;
    }
    // Read only: a command that changes nothing (select all, copy, rename's start) counts no
    // revision, so the document's text need not be written again.
    const Diagram& view = document().diagrams[current_view];
    if (view.notation == Notation::Raci) {
        // The selected element must also have a node in this view; an element selected without one
        // does not count as a header.
        const bool header = canvas.selection && canvas.selection->tag == SelectionKind::Tag::Element &&
                            view.node(canvas.selection->id) != nullptr;
        const bool rename_or_remove =
            command == EditCommand::Rename || command == EditCommand::RemoveFromView;
        // Rename and remove act on a selected header and ask for one if there is none. The other
        // commands all get the last message, whether or not a header is selected.
        if (header && command == EditCommand::Rename)
            start_raci_rename(canvas.selection->id);
        else if (header && command == EditCommand::RemoveFromView)
            remove_raci_selection();
        else if (!header && rename_or_remove)
            canvas.status = "Selecteer eerst een kop in de matrix";
        else
            canvas.status = "Kopiëren, plakken en dupliceren werken niet in een RACI-view";
        return;
    }
    switch (command) {
        case EditCommand::RemoveFromView:
            canvas.remove_selection_from_view(edit_document().model, edit_document().diagrams[current_view],
                                              collect_relationship_ids_in_other_views(document(), current_view));
            break;
        case EditCommand::SelectAll:
            canvas.select_all(view);
            break;
        case EditCommand::Rename: {
            const std::vector<ViewName> names = collect_view_names(document().diagrams);
            // When renaming cannot start on the canvas, the message depends on the selection: an
            // element or relationship is referred to the properties pane, anything else gets the
            // request to select one element.
            if (canvas.start_rename(document().model, view, names)) break;
            const bool named =
                canvas.selection && (canvas.selection->tag == SelectionKind::Tag::Element ||
                                     canvas.selection->tag == SelectionKind::Tag::Relationship);
            canvas.status = named ? "Wijzig de naam in Eigenschappen" : "Selecteer eerst één element";
            break;
        }
        case EditCommand::Cut:
        case EditCommand::Copy:
            copy_selection_to_clipboard(command == EditCommand::Cut, system_clipboard);
            break;
        case EditCommand::Paste:
            paste_into_current_view();
            break;
        case EditCommand::Duplicate:
            duplicate_selection();
            break;
    }
}

}  // namespace morvandel
