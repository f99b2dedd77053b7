// The RACI editor in the canvas pane: a palette choice adds an element at once, the matrix of
// the current RACI view is drawn, and what it reported is carried out in a fixed order (drops,
// a header move, a letter, select, rename, remove, keys).
#include <imgui.h>
#include <imgui_internal.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "core/notations/raci/raci_matrix.hpp"
#include "core/text/unicode.hpp"
#include "ui/drag_payloads.hpp"
#include "ui/keyboard.hpp"
#include "ui/raci/raci_view.hpp"

namespace morvandel {
namespace {

// Shared by the two ways an element type can arrive: a palette choice and a drop.
std::string refusal_of_kind(ElementType kind) {
    return "Een " + std::string(display_name(kind)) + " hoort niet in een RACI-matrix";
}

// Not while a modal dialog holds the keys.
bool key_pressed(int key) { return ui::pane_key_pressed(key); }

// None as well when something other than an element is selected.
std::optional<Id> selected_element(const CanvasState& canvas) {
    if (canvas.selection && canvas.selection->tag == SelectionKind::Tag::Element) return canvas.selection->id;
    return std::nullopt;
}

}  // namespace

// Starts the rename with the element's present name as its text. An id with no element leaves a
// running rename untouched.
void AppState::start_raci_rename(const Id& element) {
    const Element* e = edit_document().model.element(element);
    if (!e) return;
    raci_rename = RaciRename{element, e->name, true};
}

// The element is made in the model first, because placing it needs its id. Only when the view
// accepts it is it selected and its rename started, so the user can type over the default name,
// which is the name of its type.
void AppState::add_raci_element(ElementType kind, std::optional<std::size_t> index) {
    if (current_view >= edit_document().diagrams.size()) return;
    const Id id = edit_document().model.add_element(kind, std::string(display_name(kind)));
    auto added = add_to_raci_view(edit_document().model, edit_document().diagrams[current_view], id, index);
    if (!added) {
        canvas.status = added.error();
        return;
    }
    canvas.select(SelectionKind::element(id));
    start_raci_rename(id);
}

void AppState::remove_raci_selection() {
    const std::optional<Id> selected = selected_element(canvas);
    if (!selected) return;
    if (current_view < edit_document().diagrams.size())
        remove_from_raci_view(edit_document().model, edit_document().diagrams[current_view], *selected);
    canvas.clear_selection();
}

// Indexes diagrams with current_view without a check of its own, so the caller must have made sure
// that a view is shown, as show_canvas_pane does.
void AppState::show_raci_editor() {
    // A palette entry chosen in a RACI view makes its element at once.
    if (canvas.tool.tag == CanvasTool::Tag::PlaceElement) {
        const ElementType kind = canvas.tool.element_type;
        // Back to the select tool before anything is added: a tool left on placing would make
        // another element in each following frame.
        canvas.tool = CanvasTool::select();
        canvas.bulk = false;
        if (is_raci_kind(kind))
            add_raci_element(kind, std::nullopt);
        else
            canvas.status = refusal_of_kind(kind);
    }
    // Taken after the palette choice, so an element just added counts, but before the drops and
    // clicks of this frame. The node test keeps the keys away from an element that is selected but
    // has no place in this view.
    const std::optional<Id> selected_at_start = selected_element(canvas);
    const bool keys_apply =
        selected_at_start && edit_document().diagrams[current_view].node(*selected_at_start) != nullptr;

    const std::optional<ElementType> held_kind = element_kind_payload();
    const std::optional<std::vector<Id>> held_ids = elements_payload();
    RaciViewRequests req;
    Rect visible;
    {
        // These serve the drawing alone. The block ends before the first change below, so no later
        // step can use a matrix that no longer matches the model.
        const RaciAxes axes = raci_view_axes(edit_document().model, edit_document().diagrams[current_view]);
        const RaciCellIndex cells(edit_document().model);
        ImGui::BeginChild("raci-matrix-view", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
        // Between BeginChild and EndChild these describe the child window, so the rectangle is the
        // part seen on screen and not the whole scrolled matrix.
        const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        visible = Rect{{pos.x, pos.y}, {pos.x + size.x, pos.y + size.y}};
        const RaciViewInputs inputs{edit_document().model,           axes,        cells,
                                    selected_element(canvas), raci_rename, held_kind || held_ids};
        req = show_raci_view(inputs, canvas_fonts);
        ImGui::EndChild();
    }
    Model& model = edit_document().model;
    Diagram& view = edit_document().diagrams[current_view];

    // 1. A drop from the Repository pane or the palette.
    bool released = false;
    // The release of any mouse button ends the drag.
    for (bool r : ImGui::GetIO().MouseReleased) released = released || r;
    const Point pointer{ImGui::GetIO().MousePos.x, ImGui::GetIO().MousePos.y};
    if ((held_kind || held_ids) && released && ImGui::IsMousePosValid() && visible.contains(pointer)) {
        if (held_ids) {
            canvas.status.reset();
            std::size_t rows_added = 0, columns_added = 0;
            std::vector<Id> added;
            // Each id is tried by itself, so one refusal does not stop the rest. The status keeps
            // the last refusal only.
            for (const Id& id : *held_ids) {
                const Element* e = model.element(id);
                std::optional<std::size_t> index;
                if (e) {
                    index = raci_drop_index(e->kind, pointer, req.rows_area, req.row_rects, req.columns_area,
                                            req.column_rects);
                    // The rectangles date from before the drop, so the index is moved on by what
                    // this drop has already added to the same axis. Two activities dropped at row
                    // 2 go to 2 and 3 and keep their order; an actor dropped with them is counted
                    // among the columns and is not shifted by those rows.
                    if (index) *index += is_raci_activity_kind(e->kind) ? rows_added : columns_added;
                }
                const bool activity = e && is_raci_activity_kind(e->kind);
                const bool exists = e != nullptr;
                if (auto result = add_to_raci_view(model, view, id, index); result) {
                    if (exists) ++(activity ? rows_added : columns_added);
                    added.push_back(id);
                } else {
                    canvas.status = result.error();
                }
            }
            // One added element becomes the selection, several become the extra selection without
            // a main one, and none leaves the selection as it was.
            if (added.size() == 1) {
                canvas.select(SelectionKind::element(added.front()));
            } else if (added.size() > 1) {
                canvas.selection.reset();
                canvas.extra_selected = added;
            }
        } else if (is_raci_kind(*held_kind)) {
            add_raci_element(*held_kind, raci_drop_index(*held_kind, pointer, req.rows_area, req.row_rects,
                                                         req.columns_area, req.column_rects));
        } else {
            canvas.status = refusal_of_kind(*held_kind);
        }
        // Ends the drag after a refusal too, so the same payload is not taken up again.
        ImGui::ClearDragDrop();
    }

    // 2. A header dropped on another header.
    if (req.move_header && req.move_header->first != req.move_header->second) {
        const auto& [dragged, target] = *req.move_header;
        // Read again, since the drop above may have changed the rows and columns.
        const RaciAxes axes = raci_view_axes(model, view);
        auto position = [](const std::vector<Id>& list, const Id& id) -> std::optional<std::size_t> {
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i] == id) return i;
            return std::nullopt;
        };
        bool same_axis = false;
        for (const std::vector<Id>* list : {&axes.rows, &axes.columns}) {
            // A header moved forward gets the index after its target, one moved back the index of
            // the target itself. In A, B, C, dropping A on C passes 3 and dropping C on A passes
            // 0. A list that lacks either header is skipped, so a move between the axes ends in
            // the status text below.
            const auto d = position(*list, dragged), t = position(*list, target);
            if (!d || !t) continue;
            same_axis = true;
            (void)add_to_raci_view(model, view, dragged, *d < *t ? *t + 1 : *t);
        }
        if (!same_axis)
            canvas.status = "Een activiteit blijft in de linkerkolom, een actor of rol in de bovenste rij";
    }

    // 3. A letter.
    if (req.set_letter) {
        auto set =
            edit_document().set_raci(req.set_letter->performer, req.set_letter->activity, req.set_letter->role);
        if (!set) canvas.status = "RACI niet gezet: " + set.error().to_string();
    }
    // 4, 5. Select, rename.
    if (req.select) canvas.select(SelectionKind::element(*req.select));
    if (req.rename) {
        canvas.select(SelectionKind::element(*req.rename));
        start_raci_rename(*req.rename);
    }
    // 6. The end of a header rename.
    if (req.rename_cancel) {
        raci_rename.text.reset();
    } else if (req.rename_commit) {
        raci_rename.text.reset();
        // "  Inkoper " is stored as "Inkoper". A name of nothing but white space leaves the old
        // one in place, as does an element that is no longer in the model.
        const std::string_view name = trim_white_space(req.rename_commit->second);
        if (Element* e = model.element_mut(req.rename_commit->first); e && !name.empty())
            e->name = std::string(name);
    }
    // 7. Out of the view.
    if (req.remove) {
        remove_from_raci_view(model, view, *req.remove);
        canvas.clear_selection();
    }
    // 8. Keys, for the header selected when the frame began.
    if (keys_apply && !text_field_has_focus()) {
        if (key_pressed(ImGui::GetKeyIndex(ImGuiKey_Delete)) ||
            key_pressed(ImGui::GetKeyIndex(ImGuiKey_Backspace))) {
            // Read again because the steps above may have changed it: once step 7 has cleared the
            // selection, there is nothing left to remove here.
            if (const std::optional<Id> selected = selected_element(canvas)) {
                remove_from_raci_view(model, view, *selected);
                canvas.clear_selection();
            }
        } else if (key_pressed(GLFW_KEY_F2)) {
            start_raci_rename(*selected_at_start);
        }
    }
}

}  // namespace morvandel
