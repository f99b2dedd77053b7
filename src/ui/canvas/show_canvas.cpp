// The canvas is one ImGui item over the whole pane. Which node, handle or reference a press
// belongs to is decided by our own hit test, topmost first, since ImGui would give the hover
// to the item submitted first.

#include "ui/canvas/show_canvas.hpp"

#include <algorithm>
#include <cmath>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "core/canvas/canvas_frame.hpp"
#include "core/canvas/canvas_paint.hpp"
#include "core/canvas/removal.hpp"
#include "ui/imdrawlist_painter.hpp"
#include "ui/widgets.hpp"

namespace morvandel {

namespace {

bool key_pressed(int key) { return ImGui::IsKeyPressed(key, false); }

// ImGui has no hand cursors for grabbing: the pan tool shows the pointing hand over the
// canvas and the four-way arrow while it drags.
void show_cursor_and_tooltip(const CanvasState& state, const CanvasFrameReport& report) {
    if (report.panning) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
        return;
    }
    if (!report.hovered) return;
    switch (report.hovered->kind) {
        case CanvasItemKind::Canvas:
            if (state.tool.tag == CanvasTool::Tag::Pan) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            break;
        case CanvasItemKind::Resize:
        case CanvasItemKind::ResizeViewRef:
        case CanvasItemKind::ResizeNote: {
            const std::size_t corner = report.hovered->part;
            ImGui::SetMouseCursor(corner == 0 || corner == 3 ? ImGuiMouseCursor_ResizeNWSE
                                                             : ImGuiMouseCursor_ResizeNESW);
            break;
        }
        case CanvasItemKind::ViewRef:
            ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            ImGui::BeginTooltip();
            ui::text("Dubbelklik om deze view te openen");
            ImGui::EndTooltip();
            break;
        default:
            break;
    }
}

void close_menu(CanvasState& state) {
    state.context_menu.reset();
    ImGui::CloseCurrentPopup();
}

// The body of the open context menu of a node, view reference or note.
void show_context_menu(CanvasState& state, Diagram& view, const std::vector<ViewName>& view_names) {
    const CanvasItem item = *state.context_menu;
    switch (item.kind) {
        case CanvasItemKind::Node:
            if (ui::button("Impactanalyse…")) {
                state.impact_request = item.id;
                close_menu(state);
            }
            return;
        case CanvasItemKind::ViewRef: {
            if (item.index >= view.view_refs.size()) return close_menu(state);
            const Id target = view.view_refs[item.index].view;
            if (ui::button("Openen")) {
                state.open_view_request = target;
                close_menu(state);
            } else if (ui::button("Naam wijzigen (F2)")) {
                for (const ViewName& v : view_names) {
                    if (v.view != target) continue;
                    state.view_rename = ViewNameRename{v.view, v.name, 0};
                    break;
                }
                close_menu(state);
            } else if (ui::button("Uit deze view verwijderen")) {
                remove_view_ref_at(state, view, item.index);
                close_menu(state);
            }
            return;
        }
        case CanvasItemKind::Note:
            if (item.index >= view.notes.size()) return close_menu(state);
            if (ui::button("Uit deze view verwijderen")) {
                remove_note_at(state, view, item.index);
                close_menu(state);
            }
            return;
        default:
            return close_menu(state);
    }
}

}  // namespace

CanvasInput read_canvas_input(const Rect& canvas, bool hovered) {
    const ImGuiIO& io = ImGui::GetIO();
    CanvasInput in;
    in.canvas = canvas;
    if (ImGui::IsMousePosValid()) in.pointer = Point{io.MousePos.x, io.MousePos.y};
    in.delta = {io.MouseDelta.x, io.MouseDelta.y};
    in.hovered = hovered;
    // With ctrl held the wheel zooms instead of scrolling.
    if (io.KeyCtrl)
        in.zoom_factor = std::exp(io.MouseWheel * kWheelStep / 200.0f);
    else
        in.scroll = {io.MouseWheelH * kWheelStep, io.MouseWheel * kWheelStep};
    auto button = [&](int b) {
        return PointerButton{io.MouseClicked[b], io.MouseReleased[b], io.MouseDown[b]};
    };
    in.primary = button(ImGuiMouseButton_Left);
    in.secondary = button(ImGuiMouseButton_Right);
    in.double_press = io.MouseDoubleClicked[ImGuiMouseButton_Left];
    for (int b = 0; b < IM_ARRAYSIZE(io.MouseDown); ++b) {
        in.any_released = in.any_released || io.MouseReleased[b];
        in.any_down = in.any_down || io.MouseDown[b];
    }
    in.drag_threshold = io.MouseDragThreshold;
    in.text_focused = io.WantTextInput;
    in.key_f2 = key_pressed(GLFW_KEY_F2);
    in.key_escape = key_pressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
    in.key_delete = key_pressed(ImGui::GetKeyIndex(ImGuiKey_Delete)) ||
                    key_pressed(ImGui::GetKeyIndex(ImGuiKey_Backspace));
    return in;
}

void show_canvas(CanvasState& state, Document& document, std::size_t view_index, const CanvasFonts& fonts) {
    if (view_index >= document.diagrams.size()) return;
    ImGui::PushID("tekencanvas");
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImVec2 size = ImGui::GetContentRegionAvail();
    size = ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f));
    ImGui::InvisibleButton("canvas", size,
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    const Rect canvas{{origin.x, origin.y}, {origin.x + size.x, origin.y + size.y}};

    const CanvasFrameReport report =
        run_canvas_frame(state, document, view_index, read_canvas_input(canvas, hovered));
    Diagram& view = document.diagrams[view_index];
    show_cursor_and_tooltip(state, report);

    {
        ImDrawListPainter back(*ImGui::GetWindowDrawList(), fonts);
        const Painter painter = back.painter(canvas);
        const PaintStyle style = theme_paint_style(ImGui::GetStyle(), state.zoom);
        const Color grid = to_color(ImGui::GetStyle().Colors[ImGuiCol_Border]);
        paint_canvas_background(painter, canvas, state, style.background, grid);
        paint_view(painter, document.model, view, report.view_names, report.transform, style,
                   paint_selection(state));
        paint_canvas_marks(painter, document.model, view, state, report.transform, style.background);
    }

    if (report.menu) {
        state.context_menu = report.menu;
        ImGui::OpenPopup("canvas-menu");
    }
    if (state.context_menu) {
        if (ImGui::BeginPopup("canvas-menu")) {
            show_context_menu(state, view, report.view_names);
            ImGui::EndPopup();
        } else {
            state.context_menu.reset();
        }
    }
    ImGui::PopID();
}

}  // namespace morvandel
