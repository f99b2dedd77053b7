// The Views pane in its dock tab: the header row, a separator, the tree in a scroll area, and
// then the pane's action carried out.

#include <imgui.h>

#include "app/app_state.hpp"
#include "app/view_commands.hpp"
#include "ui/panes/views_pane.hpp"

namespace morvandel {
namespace {

// Carries out what the pane reported; `storage` keeps the tree's folder open states.
void carry_out(AppState& app, const ViewsPaneAction& action, ImGuiStorage& storage) {
    Document& doc = app.edit_document();
    switch (action.tag) {
        case ViewsPaneAction::Tag::OpenView:
            app.open_view(action.index);
            break;
        case ViewsPaneAction::Tag::DeleteView: {
            const std::size_t before = doc.diagrams.size();
            app.delete_view(action.index);
            // The rename state names a view by its position, which the deletion shifts.
            if (doc.diagrams.size() < before && app.renaming_view) {
                if (*app.renaming_view == action.index)
                    app.renaming_view.reset();
                else if (*app.renaming_view > action.index)
                    --*app.renaming_view;
            }
            break;
        }
        case ViewsPaneAction::Tag::NewView: {
            const std::size_t index = app.new_view(app.notation, action.folder);
            open_views_folders(storage, doc, action.folder);
            app.open_view(index);
            break;
        }
        case ViewsPaneAction::Tag::NewFolder: {
            const Id id = doc.add_folder(doc.new_folder_name(action.folder), action.folder);
            open_views_folders(storage, doc, action.folder);
            app.renaming_folder = id;
            break;
        }
        case ViewsPaneAction::Tag::DeleteFolder:
            doc.delete_folder(action.id);
            break;
        case ViewsPaneAction::Tag::MoveView:
            if (auto index = doc.view_position(action.id)) {
                doc.diagrams[*index].folder = action.folder;
                open_views_folders(storage, doc, action.folder);
            }
            break;
        case ViewsPaneAction::Tag::MoveFolder:
            if (doc.move_folder(action.id, action.folder)) open_views_folders(storage, doc, action.folder);
            break;
        case ViewsPaneAction::Tag::FromTemplate:
            app.template_dialog_name = free_view_name(doc.diagrams);
            app.template_dialog_index = 0;
            break;
    }
}

}  // namespace

void AppState::show_views_pane() {
    std::optional<ViewsPaneAction> action;
    show_views_pane_header(action);
    ImGui::Separator();
    ImGui::BeginChild("views-boom", ImVec2(0, 0), false);
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    // The revision before the pane may edit: what it keeps is made again after its edits.
    const std::uint64_t revision = document_revision_;
    ViewsPaneContext pane{document_for_widgets(),     notation,        open_views,   current_view,
                          canvas_fonts, renaming_folder, renaming_view, &view_tree, revision};
    pane.move_menu = &move_to_menu;
    show_views_pane_body(pane, action);
    ImGui::EndChild();
    if (action) carry_out(*this, *action, storage);
}

}  // namespace morvandel
