// The canvas is one ImGui item over the whole pane. Which node, handle or reference a press
// belongs to is decided by our own hit test, topmost first, since ImGui would give the hover
// to the item submitted first.

#include "ui/canvas/show_canvas.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui_internal.h>

#include "core/by_notation/canvas_frame.hpp"
#include "core/by_notation/connecting.hpp"
#include "core/by_notation/placing.hpp"
#include "core/by_notation/removal.hpp"
#include "core/by_notation/view_painter.hpp"
#include "core/canvas/canvas_geometry.hpp"
#include "core/canvas/canvas_paint.hpp"
#include "core/canvas/placing.hpp"
#include "core/notations/bpmn/bpmn_lines.hpp"
#include "core/notations/bpmn/bpmn_shapes.hpp"
#include "core/notations/dmn/dmn_placing.hpp"
#include "core/notations/erd/erd_placing.hpp"
#include "core/notations/organigram/org_canvas_ops.hpp"
#include "ui/analysis/impact_window.hpp"
#include "ui/bpmn/bpmn_drag_payload.hpp"
#include "ui/canvas/canvas_popups.hpp"
#include "ui/drag_payloads.hpp"
#include "ui/imdrawlist_painter.hpp"
#include "ui/keyboard.hpp"
#include "ui/widgets.hpp"

namespace morvandel {

namespace {

// Not while a modal dialog holds the keys.
bool key_pressed(int key) { return ui::pane_key_pressed(key); }

// ImGui has no hand cursors for grabbing: the pan tool shows the pointing hand over the
// canvas and the four-way arrow while it drags.
void show_cursor_and_tooltip(const CanvasState& state, const CanvasFrameReport& report) {
    // Panning is tested first and returns, so the arrow stays whatever item the pointer passes and
    // no tooltip opens.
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
            // Corners 0 and 3 lie on one diagonal and the other two on the other, which decides
            // the slant of the arrow.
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

// Clears our record and ImGui's popup together. CloseCurrentPopup acts on the popup being drawn,
// so this may only be called between BeginPopup and EndPopup.
void close_menu(CanvasState& state) {
    state.context_menu.reset();
    ImGui::CloseCurrentPopup();
}

// The body of the open context menu of a node, view reference or note.
void show_context_menu(CanvasState& state, Diagram& view, const std::vector<ViewName>& view_names) {
    // A copy, so the item stays readable after a branch has reset the context menu.
    const CanvasItem item = *state.context_menu;
    switch (item.kind) {
        case CanvasItemKind::Node:
            if (show_impact_menu_item(item.id, state.impact_request)) state.context_menu.reset();
            return;
        case CanvasItemKind::ViewRef: {
            // The menu remembers an index from the frame it was opened in. If the list has become
            // shorter since then, the index may lie past its end and the menu closes.
            if (item.index >= view.view_refs.size()) return close_menu(state);
            const Id target = view.view_refs[item.index].view;
            if (ui::button("Openen")) {
                state.open_view_request = target;
                close_menu(state);
            } else if (ui::button("Naam wijzigen (F2)")) {
                // The field starts with the view's present name; a view missing from the names
                // starts no rename. The rename windows are drawn before this menu, so the field
                // first shows in the next frame.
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

// What a payload dragged over the canvas would create: its size, for the ghost.
struct HeldPayload {
    std::optional<ElementType> kind;
    std::optional<BpmnKind> bpmn;
    std::optional<std::vector<Id>> elements;
    std::optional<Id> view;
    std::optional<DmnKind> dmn;
    std::optional<bool> organigram;  // true: a function
    std::optional<bool> erd_table;   // an ERD table (true) or database (false)
    // Presence is what counts here: a held organigram or ERD payload whose value is false is still
    // held.
    bool any() const { return kind || bpmn || elements || view || dmn || organigram || erd_table; }
    // The size of the node a drop makes.
    Point ghost_size() const {
        // For the two bool payloads, presence picks the line and the value picks the size. A held
        // ERD payload with false gives 420 by 260; a payload not named here gets 140 by 60.
        if (bpmn) return Point{bpmn_kind_info(*bpmn).width, bpmn_kind_info(*bpmn).height};
        if (organigram) return *organigram ? Point{140, 40} : Point{160, 60};
        if (erd_table) return *erd_table ? Point{200, 51} : Point{420, 260};
        return {140, 60};
    }
};

HeldPayload held_payload() {
    // Filled by position, so the calls must keep the order of the fields. The two bool payloads
    // would still compile when swapped.
    return {element_kind_payload(), bpmn_kind_payload(), elements_payload(), view_payload(), dmn_kind_payload(),
            organigram_payload(), erd_shape_payload()};
}

// Drops a payload released over the canvas (the first kind present wins) and clears it.
void drop_payload(CanvasState& state, Document& document, std::size_t view_index, const HeldPayload& held,
                  const CanvasFrameReport& report) {
    Diagram& view = document.diagrams[view_index];
    // The caller must have checked that there is a pointer. It is in the view's coordinates, not
    // the screen's.
    const Point at = *report.pointer;
    if (held.kind) {
        place_archimate_element(state, document.model, view, *held.kind, at);
    } else if (held.bpmn) {
        place_bpmn_element(state, document.model, view, *held.bpmn, state.lists.kept(document), at);
    } else if (held.dmn) {
        place_dmn_element(state, document.model, view, *held.dmn, state.lists.kept(document), at);
    } else if (held.organigram) {
        place_organigram_element(state, document.model, view, *held.organigram, state.lists.kept(document), at);
    } else if (held.erd_table) {
        place_erd_element(state, document.model, view, *held.erd_table, state.lists.kept(document), at);
    } else if (held.elements) {
        drop_elements_on_view(state, document.model, view, *held.elements, state.lists.kept(document), at);
    } else if (held.view) {
        // A view dropped on itself only sets the status line; a reference that is added clears it.
        if (*held.view == view.id) {
            state.status = "Een view kan niet naar zichzelf verwijzen";
        } else {
            // The grid applies to the top left corner of a box of 140 by 60 around the pointer,
            // and half the size is added back afterwards. A pointer at (200, 100) gives the corner
            // (130, 70); if snapping leaves that alone, the point is (200, 100) again.
            const Point t = snap_point({at.x - 70, at.y - 30}, state.snap_to_grid);
            view.add_view_ref(*held.view, {t.x + 70, t.y + 30});
            state.status.reset();
        }
    }
    // The canvas takes the drop by its own test and not through an ImGui drop target, so the drag
    // is ended by hand, also after a refused view.
    ImGui::ClearDragDrop();
}

// The node a held payload would nest into, and the dashed ghost of what it would create.
void paint_drop_hover(const Painter& p, const Diagram& view, const CanvasState& state,
                      const CanvasFrameReport& report, Point size) {
    const Point at = *report.pointer;
    const Stroke blue{1.5f, Color::rgb(0x3080ff)};
    if (auto under = view.topmost_node_at({}, at))
        p.rect_stroke(report.transform.apply(view.node(*under)->rect), CornerRadii{}, blue);
    // Placed and snapped in the view's coordinates and only then transformed, so the ghost scales
    // with the zoom.
    const Rect ghost = report.transform.apply(placement_rect(at, size.x, size.y, state.snap_to_grid));
    // The first corner comes back at the end to close the outline.
    const std::array<Point, 5> outline = {ghost.min, Point{ghost.max.x, ghost.min.y}, ghost.max,
                                          Point{ghost.min.x, ghost.max.y}, ghost.min};
    dashed_polyline(p, outline, 5, 3, blue);
}

}  // namespace

CanvasInput read_canvas_input(const Rect& canvas, bool hovered) {
    const ImGuiIO& io = ImGui::GetIO();
    CanvasInput in;
    in.canvas = canvas;
    // ImGui marks a missing pointer by a position far off the screen; the field then keeps its
    // default instead of taking that for a point.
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
    // Looks at every button ImGui knows, so the middle and extra ones count here although they
    // have no field of their own.
    for (int b = 0; b < IM_ARRAYSIZE(io.MouseDown); ++b) {
        in.any_released = in.any_released || io.MouseReleased[b];
        in.any_down = in.any_down || io.MouseDown[b];
    }
    in.drag_threshold = io.MouseDragThreshold;
    in.text_focused = io.WantTextInput;
    // F2 is asked for by its GLFW code, since the key test takes native key numbers; the keys
    // below are translated to those through ImGui's key map.
    in.key_f2 = key_pressed(GLFW_KEY_F2);
    in.key_escape = key_pressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
    // Backspace does the same as Delete, for keyboards where that is the key at hand.
    in.key_delete = key_pressed(ImGui::GetKeyIndex(ImGuiKey_Delete)) ||
                    key_pressed(ImGui::GetKeyIndex(ImGuiKey_Backspace));
    return in;
}

namespace {

// Some button, key or typed text this frame.
bool any_input() {
    const ImGuiIO& io = ImGui::GetIO();
    // Typed text is looked at separately, since characters can arrive without a key being held in
    // this frame.
    if (!io.InputQueueCharacters.empty()) return true;
    for (bool down : io.KeysDown)
        if (down) return true;
    // A release counts as well: a button commonly acts in the frame of the release, when nothing
    // is down any more.
    for (int b = 0; b < IM_ARRAYSIZE(io.MouseDown); ++b)
        if (io.MouseDown[b] || io.MouseClicked[b] || io.MouseReleased[b]) return true;
    return false;
}

// The canvas's popups that may edit the document: the chooser, the renames and the context menu.
bool edit_popup_open(const CanvasState& state) {
    return state.chooser || state.rename || state.view_rename || state.context_menu;
}

}  // namespace

// Runs one frame of the canvas: input and edits first, then a drop, then painting, and the popups
// and the menu last, so the painting shows what the input has just changed. The result tells
// whether the document may have changed, which can be true when it has not.
bool show_canvas(CanvasState& state, Document& document, std::size_t view_index, const CanvasFonts& fonts,
                 KeptViewPaint* kept) {
    if (view_index >= document.diagrams.size()) return false;
    // Read before anything runs, so that a popup opened or closed during this frame is noticed at
    // the end.
    const bool popup_before = edit_popup_open(state);
    ImGui::PushID("tekencanvas");
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImVec2 size = ImGui::GetContentRegionAvail();
    // ImGui does not accept an invisible button without a size, so a pane squeezed to nothing
    // still gets one pixel.
    size = ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f));
    ImGui::InvisibleButton("canvas", size,
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    // The flag keeps the canvas hovered while another item is active, as when something is being
    // dragged in from a pane.
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    const Rect canvas{{origin.x, origin.y}, {origin.x + size.x, origin.y + size.y}};

    const CanvasFrameReport report =
        run_canvas_frame(state, document, view_index, read_canvas_input(canvas, hovered));
    Diagram& view = document.diagrams[view_index];
    show_cursor_and_tooltip(state, report);

    // Drag and drop from the palette, the Repository and the Views pane.
    const HeldPayload held = held_payload();
    bool changed = report.changed;
    // A plain test against the canvas's rectangle, apart from the `hovered` above. It also makes
    // sure there is a pointer, which the drop and the ghost dereference.
    const bool hovering = held.any() && report.pointer && ImGui::IsMousePosValid() &&
                          canvas.contains(Point{ImGui::GetIO().MousePos.x, ImGui::GetIO().MousePos.y});
    // The release of any button drops the payload.
    bool released = false;
    for (bool r : ImGui::GetIO().MouseReleased) released = released || r;
    // Done before painting, so what was dropped shows in this same frame. A refused view is
    // reported as a change too.
    if (hovering && released) {
        drop_payload(state, document, view_index, held, report);
        changed = true;
    }

    {
        ImDrawListPainter back(*ImGui::GetWindowDrawList(), fonts);
        const Painter painter = back.painter(canvas);
        PaintStyle style = theme_paint_style(ImGui::GetStyle(), state.zoom);
        // Set before the view is painted, because the kept paint compares the line colour with
        // that of the frame before.
        if (view.notation == Notation::Bpmn) style.line_color = kBpmnCanvasLineColor;
        const Color grid = to_color(ImGui::GetStyle().Colors[ImGuiCol_Border]);
        paint_canvas_background(painter, canvas, state, style.background, grid);
        if (kept)
            // A change made this frame is not yet counted in the revision.
            kept->paint(painter, document.model, view, state.lists.view_names, report.transform, style,
                        paint_selection(state), changed ? std::nullopt : state.document_revision);
        else
            paint_view(painter, document.model, view, state.lists.view_names, report.transform, style,
                       paint_selection(state));
        // The marks, the ghost and the preview line are painted anew each frame on top of the
        // view. They are not part of the kept shapes, so moving them does not make the view
        // repaint.
        paint_canvas_marks(painter, document.model, view, state, report.transform, style.background);
        // Left out in the frame of the release, since the dropped item itself has been painted by
        // then.
        if (hovering && !released) paint_drop_hover(painter, view, state, report, held.ghost_size());
        if (state.connect_drag && report.pointer) {
            if (const Node* source = view.node(state.connect_source)) {
                const Rect r = report.transform.apply(source->rect);
                // From the middle of the source node to the pointer. Both are in the view's
                // coordinates, so both go through the transform.
                const std::array<Point, 2> line = {Point{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2},
                                                   report.transform.apply(*report.pointer)};
                const Color c = connect_preview_color(state.tool, document.model, view, state.connect_source,
                                                      report.pointer);
                dashed_polyline(painter, line, 6, 4, Stroke{1.5f, c});
            }
        }
        // Inside this block because the chooser draws its dashed line with the canvas's painter;
        // the renames below need no painter.
        show_chooser_popup(state, document, view_index, report.transform, painter, style, fonts);
    }
    show_rename_popup(state, document, view_index, report.transform);
    show_view_rename_popup(state, document, view_index, report.transform);

    // Opening and beginning the popup must happen under the same id stack, so both stay before
    // PopID.
    if (report.menu) {
        state.context_menu = report.menu;
        ImGui::OpenPopup("canvas-menu");
    }
    if (state.context_menu) {
        if (ImGui::BeginPopup("canvas-menu")) {
            show_context_menu(state, view, state.lists.view_names);
            ImGui::EndPopup();
        } else {
            // ImGui closes the popup by itself on a press elsewhere; our record then follows, or
            // the canvas would go on counting the menu as open.
            state.context_menu.reset();
        }
    }
    ImGui::PopID();
    // A popup edits with input, and may have done so in the frame it closed.
    const bool popup_after = edit_popup_open(state);
    // An open popup reports a change only in frames with input, so one left alone costs nothing.
    // Enter in a rename that then closes gives true before and false after, and that difference
    // alone reports the edit. A press in an open popup counts as well, even if it edits nothing.
    return changed || ((popup_before || popup_after) && (any_input() || popup_before != popup_after));
}

}  // namespace morvandel
