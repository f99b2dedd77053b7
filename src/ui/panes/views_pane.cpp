/*
 * Draws the tree of folders and views with ImGui and turns clicks, drops and menu choices into at
 * most one ViewsPaneAction per frame; a later report in the same frame replaces an earlier one.
 * The body reuses or rebuilds the sorted tree, walks it with an explicit stack and hands the rows
 * to begin_folder and show_view. Each row pushes its own id scope, which has to be popped in
 * matching order. Folder rows and the free area below the tree share one drop test. Open states
 * live in the window's ImGui storage, while a rename edits the name in the document directly.
 */
#include "ui/panes/views_pane.hpp"

#include <algorithm>
#include <cfloat>
#include <string>
#include <string_view>

#include "core/paint/color.hpp"
#include "core/paint/pictograms.hpp"
#include "core/text/unicode.hpp"
#include "ui/drag_payloads.hpp"
#include "ui/imdrawlist_painter.hpp"
#include "ui/panes/move_to_menu.hpp"
#include "ui/panes/repository_pane.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr float kGlyphSquare = 16.0f;

constexpr const char* kFolderHover =
    "Klik om open of dicht te klappen, dubbelklik om te hernoemen, sleep om te verplaatsen";
constexpr const char* kViewHover =
    "Klik om te openen, dubbelklik om te hernoemen, sleep naar een map om te verplaatsen of naar het canvas "
    "voor een verwijzing";

// The id scope of one folder or view: its 16 bytes.
void push_id(const Id& id) {
    // ImGui hashes the whole range between the two pointers, so a zero byte inside an id does not
    // cut it short as it would in a C string. Every call needs its own ImGui::PopID().
    const char* bytes = reinterpret_cast<const char*>(id.bytes.data());
    ImGui::PushID(bytes, bytes + id.bytes.size());
}

// The text goes through "%s", so a percent sign in it is not read as a format.
void hover_text(const char* text) { ImGui::SetTooltip("%s", text); }

// A square of kGlyphSquare, vertically centred in a row of `height`, that senses only hover;
// the folder or view glyph is painted into it shrunk by 1 on every side.
void glyph_square(const CanvasFonts& fonts, float height, bool folder, bool open) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float h = std::max(height, kGlyphSquare);
    const ImRect box(at, ImVec2(at.x + kGlyphSquare, at.y + h));
    // The room is taken before the clip test, so a square out of sight still moves the layout on.
    // Id 0 makes it an item without interaction of its own.
    ImGui::ItemSize(box.GetSize());
    if (!ImGui::ItemAdd(box, 0)) return;
    // With a height of 20 at y = 100, the square starts at 102 and the glyph is painted from 103
    // to 117, 14 units high.
    const float top = at.y + (h - kGlyphSquare) / 2;
    const Rect inner{{at.x + 1, top + 1}, {at.x + kGlyphSquare - 1, top + kGlyphSquare - 1}};
    ImDrawListPainter back(*ImGui::GetWindowDrawList(), fonts);
    const Color color = to_color(ImGui::GetStyle().Colors[ImGuiCol_Text]);
    if (folder)
        paint_folder_glyph(back.painter(Painter::unbounded()), inner, color, open);
    else
        paint_view_reference_glyph(back.painter(Painter::unbounded()), inner, color);
}

// A single-line field bound to `name` that asks for the keyboard focus on every frame in
// which it neither has it nor has just lost it; true in the frame it lost the focus.
bool rename_field(std::string& name, ImGuiInputTextFlags flags, const char* id = "##naam") {
    // The field's id is worked out before the field is submitted, so this has to run in the same
    // id scope as the input below. Asking for focus in the frame after a loss would reactivate the
    // field and the rename could never end by clicking elsewhere.
    const ImGuiContext& g = *GImGui;
    const ImGuiID field = ImGui::GetID(id);
    const bool active = g.ActiveId == field;
    const bool just_lost = !active && g.ActiveIdPreviousFrame == field;
    if (!active && !just_lost) ImGui::SetKeyboardFocusHere();
    // A tiny negative width makes ImGui stretch the field to the right edge of the content region.
    ImGui::SetNextItemWidth(-FLT_MIN);
    ui::input_text(id, &name, flags);
    return ImGui::IsItemDeactivated();
}

// An interaction over `rect` under `id` that senses clicks and drags, submitted without
// taking layout room; items submitted before it keep their own area.
struct RowResponse {
    bool clicked = false;
    bool hovered = false;
};

RowResponse row_interaction(const ImRect& rect, ImGuiID id) {
    RowResponse r;
    // ItemAdd without ItemSize registers the rectangle but leaves the layout cursor where it was.
    // A clipped row returns with both flags false.
    if (!ImGui::ItemAdd(rect, id)) return r;
    bool held = false;
    r.clicked = ImGui::ButtonBehavior(rect, id, &r.hovered, &held);
    return r;
}

// Sets the payload of a drag that starts from, or continues on, the last item; true while
// that item is being dragged.
template <typename SetPayload>
bool drag_source(SetPayload set_payload) {
    // ImGui's own preview is switched off because the callers draw a ghost instead.
    // EndDragDropSource may only follow a Begin that returned true.
    if (!ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceNoPreviewTooltip)) return false;
    set_payload();
    ImGui::EndDragDropSource();
    return true;
}

bool secondary_click(bool hovered) { return hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Right); }

// An item of a context menu; disabled items show but do not respond. True when chosen (the
// menu then closes).
bool menu_entry(const char* label, bool enabled = true) {
    ImGui::BeginDisabled(!enabled);
    const bool chosen = ui::selectable(label, false);
    ImGui::EndDisabled();
    return chosen;
}

// The header row of one folder: the collapse arrow (a click toggles `open` and stores it), the
// glyph, then the name, or its field while the folder is being renamed. The label's hover state;
// none while renaming.
std::optional<bool> show_folder_header(ViewsPaneContext& pane, const Id& id, const std::string& name,
                                       bool& open, ImGuiStorage& storage) {
    const float row_height = ImGui::GetFrameHeight();
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 arrow_at = ImGui::GetCursorScreenPos();
    // The button only senses the click; the arrow is drawn after it, so it already shows the new
    // direction in the frame of the toggle.
    if (ui::invisible_button(open ? "▾" : "▸", "##pijl", ImVec2(row_height, row_height))) {
        open = !open;
        storage.SetInt(views_folder_state_id(id), open ? 1 : 0);
    }
    const float font_size = ImGui::GetFontSize();
    // The arrow fills a box of the font's size, centred in the square button: a row of 19 with a
    // font of 13 gives an offset of 3 on both axes.
    ImGui::RenderArrow(
        ImGui::GetWindowDrawList(),
        ImVec2(arrow_at.x + (row_height - font_size) / 2, arrow_at.y + (row_height - font_size) / 2),
        ImGui::GetColorU32(ImGuiCol_Text), open ? ImGuiDir_Down : ImGuiDir_Right, 1.0f);
    ImGui::SameLine(0, style.ItemInnerSpacing.x);
    glyph_square(pane.fonts, row_height, true, open);
    ImGui::SameLine(0, style.ItemInnerSpacing.x);
    if (pane.renaming_folder != id) {
        ImGui::AlignTextToFramePadding();
        ui::text(name);
        return ImGui::IsItemHovered();
    }
    auto at = std::find_if(pane.document.folders.begin(), pane.document.folders.end(),
                           [&](const Folder& f) { return f.id == id; });
    if (at == pane.document.folders.end()) {
        // Ends the line that SameLine kept open, so that the next row does not land beside the
        // arrow and glyph.
        ImGui::NewLine();
        return std::nullopt;
    }
    if (rename_field(at->name, ImGuiInputTextFlags_AutoSelectAll)) {
        // The edits are already in the document by now, since the field writes into the folder's
        // name; losing focus only ends the rename and checks for a blank name.
        pane.renaming_folder.reset();
        // A folder is never left without a visible name.
        if (trim_white_space(at->name).empty()) at->name = pane.document.new_folder_name(at->parent);
    }
    return std::nullopt;
}

// The row of one folder and its context menu, in the folder's id scope. When the folder is
// open that scope stays pushed and the tree indented for its content (true; end_folder()
// closes both), else the scope is closed. A row out of sight only takes its room.
bool begin_folder(ViewsPaneContext& pane, std::size_t position, std::optional<ViewsPaneAction>& action) {
    // The id is copied, as the row uses it in its callbacks and menu long after this lookup.
    const Id id = pane.document.folders[position].id;
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    const ImGuiID state_id = views_folder_state_id(id);
    bool open = storage.GetInt(state_id, 1) != 0;

    push_id(id);
    const ImVec2 row_min = ImGui::GetCursorScreenPos();
    const float row_width = ImGui::GetContentRegionAvail().x;
    const float row_height = ImGui::GetFrameHeight();
    const ImGuiID drag_id = ImGui::GetID("##map-sleep");
    const ImGuiID active = GImGui->ActiveId;
    // ImGui drops an active item that is no longer submitted. A row being renamed, dragged or
    // pressed on its arrow is therefore drawn in full even when scrolled out of sight, or the
    // interaction would break off. Both ids are computed inside the folder's scope, to match the
    // ones the widgets get.
    const bool in_use = pane.renaming_folder == id || active == drag_id || active == ImGui::GetID("##pijl");
    // Deep indents can use up the available width; the floor of 1 keeps the visibility test on a
    // real rectangle.
    if (!in_use && !ImGui::IsRectVisible(ImVec2(std::max(row_width, 1.0f), row_height))) {
        ImGui::Dummy(ImVec2(0, row_height));
    } else {
        const std::string name = pane.document.folders[position].name;
        if (const std::optional<bool> label_hovered = show_folder_header(pane, id, name, open, storage)) {
            const ImRect row(row_min, ImVec2(row_min.x + row_width, row_min.y + row_height));
            // Submitted after the arrow, so the arrow keeps the clicks on its own area although
            // this rectangle covers the full row.
            const RowResponse response = row_interaction(row, drag_id);
            if (drag_source([&] { set_folder_payload(id); })) show_drag_ghost(name, pane.fonts);
            const bool hovered = response.hovered || *label_hovered;
            if (hovered && !ImGui::GetDragDropPayload()) hover_text(kFolderHover);
            // A click counts on release, so the first click of a double click has already toggled
            // the folder. The second press starts the rename, and from the next frame the field
            // replaces this row, so its release does not toggle again.
            if (response.hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
                pane.renaming_folder = id;
            } else if (response.clicked) {
                open = !open;
                storage.SetInt(state_id, open ? 1 : 0);
            }
            if (auto dropped = accept_views_drop(row, id)) action = dropped;
            if (secondary_click(hovered)) ImGui::OpenPopup("##map-menu");
        }
    }
    // Stands outside the visibility branch, so an open menu stays open when its row scrolls out of
    // sight.
    if (ImGui::BeginPopup("##map-menu")) {
        folder_context_menu(action, id, pane);
        ImGui::EndPopup();
    }

    // Reads the local flag that the arrow or row may have just changed, so content appears or
    // disappears in the same frame.
    if (open) {
        ImGui::Indent();
        return true;
    }
    ImGui::PopID();
    return false;
}

// Undoes the indent and id scope that begin_folder leaves behind when it returns true; call it
// once for each such folder, after its content.
void end_folder() {
    ImGui::Unindent();
    ImGui::PopID();
}

// Draws one view as a field while it is renamed, else as glyph and label with a second interaction
// over the whole row. Label and row are separate ImGui items, so clicks, hovers and drags are
// gathered from both.
void show_view(ViewsPaneContext& pane, std::size_t index, std::optional<ViewsPaneAction>& action) {
    const Diagram& view = pane.document.diagrams[index];
    const Id id = view.id;
    push_id(id);
    if (pane.renaming_view == index) {
        if (rename_field(pane.document.diagrams[index].name, 0, "##view-naam")) pane.renaming_view.reset();
        ImGui::PopID();
        return;
    }
    const std::string name = view.name;
    const bool open = std::find(pane.open_views.begin(), pane.open_views.end(), id) != pane.open_views.end();
    const ImVec2 row_min = ImGui::GetCursorScreenPos();
    const float row_width = ImGui::GetContentRegionAvail().x;
    const float line = ImGui::GetTextLineHeight();

    glyph_square(pane.fonts, line, false, false);
    ImGui::SameLine(0, ImGui::GetStyle().ItemInnerSpacing.x);
    if (!open) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The highlight also asks for an open tab, so a closed view that current_view still points at
    // is not marked. Closed views get the disabled text colour but stay clickable.
    const bool label_clicked = ui::selectable_text(name, open && pane.current_view == index);
    if (!open) ImGui::PopStyleColor();
    // Hover and rectangle belong to the last submitted item, so they are read before anything else
    // is added.
    const bool label_hovered = ImGui::IsItemHovered();
    const float label_bottom = ImGui::GetItemRectMax().y;
    const auto set_payload = [&] { set_view_payload(id); };
    bool dragged = drag_source(set_payload);
    if (label_hovered && !ImGui::GetDragDropPayload()) hover_text(kViewHover);

    // The row reaches down to the label's bottom but is at least one text line high: from y = 100
    // with a line of 13 it ends at 113, or at 130 when the label does.
    const ImRect row(row_min, ImVec2(row_min.x + row_width, std::max(label_bottom, row_min.y + line)));
    const RowResponse response = row_interaction(row, ImGui::GetID("##view-sleep"));
    // The call comes first in the expression because `||` would skip it when the label is already
    // being dragged. One ghost is drawn whichever of the two items started the drag.
    dragged = drag_source(set_payload) || dragged;
    if (dragged) show_drag_ghost(name, pane.fonts);

    const bool hovered = label_hovered || response.hovered;
    if (label_clicked || response.clicked) action = ViewsPaneAction::open_view(index);
    // Opening is reported again with the rename, so the view whose name is being edited also
    // becomes the requested one.
    if (hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
        action = ViewsPaneAction::open_view(index);
        pane.renaming_view = index;
    }
    if (secondary_click(hovered)) ImGui::OpenPopup("##view-menu");
    if (ImGui::BeginPopup("##view-menu")) {
        view_context_menu(action, index, pane, id);
        ImGui::EndPopup();
    }
    ImGui::PopID();
}

}  // namespace

ImGuiID views_folder_state_id(const Id& folder) {
    // The hash of "view-map" serves as seed for the hash of the id's bytes, so no pushed id scope
    // enters into it.
    return ImHashData(folder.bytes.data(), folder.bytes.size(), ImHashStr("view-map"));
}

bool views_folder_open(const ImGuiStorage& storage, const Id& folder) {
    return storage.GetInt(views_folder_state_id(folder), 1) != 0;
}

void open_views_folders(ImGuiStorage& storage, const Document& doc, const std::optional<Id>& folder) {
    for (const Id& id : folder_and_ancestors(doc, folder)) storage.SetInt(views_folder_state_id(id), 1);
}

void show_views_pane_header(std::optional<ViewsPaneAction>& action) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // Measured before the first button, while the cursor is still at the left edge; later the
    // available width would depend on the button just placed.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    bool first = true;
    // Each button after the first stays on the row while it fits.
    auto place = [&](const char* label) {
        if (first) {
            first = false;
            return;
        }
        const float width = ImGui::CalcTextSize(label).x + style.FramePadding.x * 2;
        ImGui::SameLine();
        // With the edge at 300, a cursor at 240 and a button 68 wide, the end would be 308, so the
        // button moves to the next line. Call place() directly before its button.
        if (ImGui::GetCursorScreenPos().x + width > right) ImGui::NewLine();
    };
    place("+ Nieuwe view");
    if (ui::button("+ Nieuwe view")) action = ViewsPaneAction::new_view(std::nullopt);
    place("+ Map");
    if (ui::button("+ Map")) action = ViewsPaneAction::new_folder(std::nullopt);
    if (ImGui::IsItemHovered()) hover_text("Nieuwe map om views in te ordenen");
    place("Uit sjabloon…");
    if (ui::button("Uit sjabloon…")) action = ViewsPaneAction::from_template();
}

void show_views_pane_body(ViewsPaneContext& pane, std::optional<ViewsPaneAction>& action) {
    ViewTreeCache made;
    ViewTreeCache& cache = pane.tree_cache ? *pane.tree_cache : made;
    // An empty cache, another revision or another notation leads to a rebuild. Without a kept
    // cache, `made` is filled anew and lives until the end of this function, which covers the tree
    // walk below.
    if (!cache.tree || !pane.tree_cache || cache.revision != pane.revision || cache.notation != pane.notation) {
        cache.tree.emplace(pane.document, pane.notation);
        cache.revision = pane.revision;
        cache.notation = pane.notation;
    }
    show_views_tree(pane, *cache.tree, std::nullopt, action);

    const ImVec2 avail = ImGui::GetContentRegionAvail();
    // The free area fills what is left, within limits: 10 left over gives 24, so there is always
    // something to drop on, and 900 gives 400. The width stays above zero because ImGui does not
    // accept an invisible button of size zero.
    const ImVec2 size(std::max(avail.x, 1.0f), std::clamp(avail.y, 24.0f, 400.0f));
    ui::invisible_button("", "##vrij", size,
                         ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    const ImRect area(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    const bool hovered = ImGui::IsItemHovered();
    if (auto dropped = accept_views_drop(area, std::nullopt)) action = dropped;
    if (secondary_click(hovered)) ImGui::OpenPopup("##vrij-menu");
    if (ImGui::BeginPopup("##vrij-menu")) {
        free_area_context_menu(action);
        ImGui::EndPopup();
    }
}

void show_views_tree(ViewsPaneContext& pane, const ViewTree& tree, const std::optional<Id>& level,
                     std::optional<ViewsPaneAction>& action) {
    // The open folders from `level` down to the row being drawn, each with how much of its
    // content is drawn: a list rather than a recursion, since a file decides the depth.
    struct Opened {
        const ViewTreeLevel* content;
        std::size_t folders_drawn = 0;
        std::size_t views_drawn = 0;
    };
    // The starting level has no folder row of its own, which is why end_folder is skipped when the
    // last entry is popped.
    std::vector<Opened> opened{Opened{&tree.level(level)}};
    while (!opened.empty()) {
        Opened& here = opened.back();
        if (here.folders_drawn < here.content->folders.size()) {
            // The tree stores positions in document.folders, so it has to be made from the folder
            // list as it stands now. The counter advances before the row is drawn, so the walk
            // resumes at the next sibling.
            const std::size_t position = here.content->folders[here.folders_drawn++];
            const Id id = pane.document.folders[position].id;
            // push_back may move the entries and leave `here` dangling; nothing may use it after
            // this call.
            if (begin_folder(pane, position, action)) opened.push_back(Opened{&tree.level(id)});
        } else if (here.views_drawn < here.content->views.size()) {
            show_view(pane, here.content->views[here.views_drawn++], action);
        } else {
            opened.pop_back();
            if (!opened.empty()) end_folder();
        }
    }
}

std::optional<ViewsPaneAction> accept_views_drop(const ImRect& target, const std::optional<Id>& folder) {
    const std::optional<Id> dragged_folder = folder_payload();
    const std::optional<Id> dragged_view = dragged_folder ? std::nullopt : view_payload();
    if (!dragged_folder && !dragged_view) return std::nullopt;
    if (!ImGui::IsMousePosValid()) return std::nullopt;
    // The pointer is tested by hand because ImGui reports no ordinary hover on other items while
    // the drag source is active. The window's clip rectangle is tested too, so the hidden part of
    // a half-scrolled row takes no drop.
    const ImVec2 p = ImGui::GetIO().MousePos;
    auto inside = [&](const ImRect& r) {
        return p.x >= r.Min.x && p.x <= r.Max.x && p.y >= r.Min.y && p.y <= r.Max.y;
    };
    if (!inside(target) || !inside(ImGui::GetCurrentWindowRead()->ClipRect)) return std::nullopt;
    // A folder cannot be dropped into itself. For the free area `folder` is empty, which never
    // equals a dragged folder, so a move to the top level passes.
    if (dragged_folder && folder == dragged_folder) return std::nullopt;

    ImGui::GetWindowDrawList()->AddRect(ImVec2(target.Min.x - 1, target.Min.y - 1),
                                        ImVec2(target.Max.x + 1, target.Max.y + 1),
                                        IM_COL32(colors::kSelection.r, colors::kSelection.g,
                                                 colors::kSelection.b, colors::kSelection.a),
                                        3);
    bool released = false;
    for (bool r : ImGui::GetIO().MouseReleased) released = released || r;
    if (!released) return std::nullopt;
    // Ends ImGui's drag as soon as the move is reported.
    ImGui::ClearDragDrop();
    if (dragged_folder) return ViewsPaneAction::move_folder(*dragged_folder, folder);
    return ViewsPaneAction::move_view(*dragged_view, folder);
}

void free_area_context_menu(std::optional<ViewsPaneAction>& action) {
    if (menu_entry("Nieuwe view")) action = ViewsPaneAction::new_view(std::nullopt);
    if (menu_entry("Nieuwe map")) action = ViewsPaneAction::new_folder(std::nullopt);
}

void folder_context_menu(std::optional<ViewsPaneAction>& action, const Id& folder, ViewsPaneContext& pane) {
    if (menu_entry("Nieuwe view in deze map")) action = ViewsPaneAction::new_view(folder);
    if (menu_entry("Nieuwe map hierin")) action = ViewsPaneAction::new_folder(folder);
    // The row was drawn before its menu, so the name field first appears in the next frame.
    if (menu_entry("Hernoemen")) pane.renaming_folder = folder;
    std::optional<Id> parent;
    for (const Folder& f : pane.document.folders)
        if (f.id == folder) {
            parent = f.parent;
            break;
        }
    show_move_to_menu(pane, folder, parent, action, folder);
    if (menu_entry("Map verwijderen")) action = ViewsPaneAction::delete_folder(folder);
    // Asks about the delete entry, so it has to follow it directly.
    if (ImGui::IsItemHovered()) hover_text("De views en mappen erin gaan naar de map erboven");
}

void view_context_menu(std::optional<ViewsPaneAction>& action, std::size_t index, ViewsPaneContext& pane,
                       const Id& view) {
    if (menu_entry("Openen")) action = ViewsPaneAction::open_view(index);
    if (menu_entry("Hernoemen")) pane.renaming_view = index;
    std::optional<Id> folder;
    if (index < pane.document.diagrams.size()) folder = pane.document.diagrams[index].folder;
    show_move_to_menu(pane, std::nullopt, folder, action, view);
    // The last remaining view cannot be deleted. The count takes in all diagrams of the document,
    // not just those of the notation on show.
    if (menu_entry("Verwijderen", pane.document.diagrams.size() >= 2))
        action = ViewsPaneAction::delete_view(index);
}

void show_move_to_menu(ViewsPaneContext& pane, const std::optional<Id>& moved_folder,
                       const std::optional<Id>& current, std::optional<ViewsPaneAction>& action,
                       const Id& moved) {
    if (!ui::begin_menu("Verplaats naar")) return;
    // Declared at function level because `targets` may refer into it until the loop is done.
    MoveToMenuState local;  // a pane without a kept state builds the list in every frame
    const std::vector<MoveTarget>& targets =
        move_to_menu_targets(pane.move_menu ? *pane.move_menu : local, pane.document.folders, pane.revision,
                             moved_folder, moved, ImGui::IsWindowAppearing());
    auto report = [&](const std::optional<Id>& target) {
        // `moved_folder` only decides which kind of move is reported; the id itself comes from
        // `moved`.
        action = moved_folder ? ViewsPaneAction::move_folder(moved, target)
                              : ViewsPaneAction::move_view(moved, target);
    };
    if (menu_entry("(bovenaan)", current.has_value())) report(std::nullopt);
    if (!targets.empty()) ImGui::Separator();
    // A row out of sight only takes its room (a file may hold tens of thousands of folders),
    // except in the menu's first frame, which sizes it.
    const float row_height = ImGui::GetTextLineHeight();
    const bool sized = !ImGui::IsWindowAppearing();
    for (const MoveTarget& target : targets) {
        if (sized && !ImGui::IsRectVisible(ImVec2(1, row_height))) {
            ImGui::Dummy(ImVec2(0, row_height));
            continue;
        }
        push_id(target.folder);
        // Where the item already is cannot be chosen. At the top level `current` is empty and
        // equals no target, and "(bovenaan)" is the greyed entry instead.
        ImGui::BeginDisabled(current == target.folder);
        if (ui::selectable_text(target.path, false)) report(target.folder);
        ImGui::EndDisabled();
        ImGui::PopID();
    }
    ImGui::EndMenu();
}

}  // namespace morvandel
