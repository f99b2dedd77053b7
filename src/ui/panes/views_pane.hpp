#pragma once
// The Views pane: the folders (shared by all notations) and the views of the current notation
// as a tree, with header buttons, inline renames, drag and drop and context menus. It draws and
// reports one ViewsPaneAction per frame; the shell carries it out after drawing. The pane
// itself writes only the two rename states, the folders' open states and the names being
// edited.

#include <imgui.h>
#include <imgui_internal.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/document.hpp"
#include "core/model/id.hpp"
#include "core/model/view_tree.hpp"
#include "ui/canvas_fonts.hpp"
#include "ui/panes/move_to_menu.hpp"
#include "ui/panes/view_tree_cache.hpp"

namespace morvandel {

// What the pane reads and writes in one frame; the shell builds it anew every frame.
struct ViewsPaneContext {
    Document& document;  // only the name of the folder or view being renamed is written
    Notation notation;
    const std::vector<Id>& open_views;  // the open view tabs
    std::size_t current_view;           // index into document.diagrams
    const CanvasFonts& fonts;
    std::optional<Id>& renaming_folder;
    std::optional<std::size_t>& renaming_view;
    // The tree kept while the document's revision (as it was before the pane could edit this
    // frame) and the notation stay the same; without a cache it is made every frame.
    ViewTreeCache* tree_cache = nullptr;
    std::uint64_t revision = 0;
    MoveToMenuState* move_menu = nullptr;  // the list of "Verplaats naar" while it is open
};

// What the Views pane asked for in one frame.
struct ViewsPaneAction {
    enum class Tag : std::uint8_t {
        OpenView,
        DeleteView,
        NewView,
        NewFolder,
        DeleteFolder,
        MoveView,
        MoveFolder,
        FromTemplate
    };
    Tag tag = Tag::OpenView;
    std::size_t index = 0;     // OpenView, DeleteView: a view index
    Id id;                     // DeleteFolder, MoveFolder: the folder; MoveView: the view
    std::optional<Id> folder;  // NewView, MoveView: the folder; NewFolder, MoveFolder: the parent

    static ViewsPaneAction open_view(std::size_t i) { return {Tag::OpenView, i, Id{}, std::nullopt}; }
    static ViewsPaneAction delete_view(std::size_t i) { return {Tag::DeleteView, i, Id{}, std::nullopt}; }
    static ViewsPaneAction new_view(std::optional<Id> folder) { return {Tag::NewView, 0, Id{}, folder}; }
    static ViewsPaneAction new_folder(std::optional<Id> parent) { return {Tag::NewFolder, 0, Id{}, parent}; }
    static ViewsPaneAction delete_folder(Id folder) { return {Tag::DeleteFolder, 0, folder, std::nullopt}; }
    static ViewsPaneAction move_view(Id view, std::optional<Id> folder) {
        return {Tag::MoveView, 0, view, folder};
    }
    static ViewsPaneAction move_folder(Id folder, std::optional<Id> parent) {
        return {Tag::MoveFolder, 0, folder, parent};
    }
    static ViewsPaneAction from_template() { return {Tag::FromTemplate, 0, Id{}, std::nullopt}; }

    friend bool operator==(const ViewsPaneAction&, const ViewsPaneAction&) = default;
};

// The key of a folder's open state in the state storage of the window holding the tree: made
// of the pair ("view-map", folder id), the same whatever the id stack.
ImGuiID views_folder_state_id(const Id& folder);
// A folder's open state; open by default.
bool views_folder_open(const ImGuiStorage& storage, const Id& folder);
// Opens the folder and its ancestors (see folder_and_ancestors).
void open_views_folders(ImGuiStorage& storage, const Document& doc, const std::optional<Id>& folder);

// The header buttons, left to right, wrapping when the row is full: "+ Nieuwe view",
// "+ Map" and "Uit sjabloon…" (the last asks for the dialog for a new view from a template).
void show_views_pane_header(std::optional<ViewsPaneAction>& action);
// The top level of the tree, then the free area below it (a drop target for the top level
// with its own context menu). Open states live in the current window's state storage.
void show_views_pane_body(ViewsPaneContext& pane, std::optional<ViewsPaneAction>& action);
// One level: its sub-folders, each with its own level inside when open, then its views.
void show_views_tree(ViewsPaneContext& pane, const ViewTree& tree, const std::optional<Id>& level,
                     std::optional<ViewsPaneAction>& action);

// A drop target for a folder or view drag over `target` (screen rectangle, edges included):
// the move into `folder` (none: the top level) when a pointer button is released over it.
std::optional<ViewsPaneAction> accept_views_drop(const ImRect& target, const std::optional<Id>& folder);

// The context menus' contents, drawn inside an open popup.
void free_area_context_menu(std::optional<ViewsPaneAction>& action);
void folder_context_menu(std::optional<ViewsPaneAction>& action, const Id& folder, ViewsPaneContext& pane);
void view_context_menu(std::optional<ViewsPaneAction>& action, std::size_t index, ViewsPaneContext& pane,
                       const Id& view);
// The submenu "Verplaats naar" for a folder (`moved_folder` set: reports MoveFolder) or a view
// (reports MoveView) at `current` (none: the top level); `moved` is the folder's or view's id.
void show_move_to_menu(ViewsPaneContext& pane, const std::optional<Id>& moved_folder,
                       const std::optional<Id>& current, std::optional<ViewsPaneAction>& action,
                       const Id& moved);

}  // namespace morvandel
