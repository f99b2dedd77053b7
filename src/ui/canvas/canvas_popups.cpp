/*
 * Runs the canvas's three popups, each redrawn every frame for as long as its optional in the
 * canvas state is set. A popup first checks that what it edits still exists, then draws its window
 * and gathers the outcome in locals, and acts only after the window has ended. Closing means
 * resetting the optional, and this comes before the model is changed, so the operation runs with
 * the popup already gone. The helpers at the top place the windows, count their frames and tell
 * when a press or key should close them.
 */
#include "ui/canvas/canvas_popups.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <optional>
#include <string>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "core/by_notation/connecting.hpp"
#include "core/canvas/rename_ops.hpp"
#include "core/paint/relationship_lines.hpp"
#include "core/text/unicode.hpp"
#include "ui/imdrawlist_painter.hpp"
#include "ui/keyboard.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr Color kSelectionBlue = Color::rgb(0x3080ff);

// The size a window that fits its content takes in this frame: the content it held the last
// time it was shown, with the padding around it, as ImGui measures it when the window begins;
// `first_size` for a window never shown (ImGui hides that one in its first frame).
ImVec2 fitted_size(const char* name, ImVec2 first_size) {
    const ImGuiWindow* w = ImGui::FindWindowByName(name);
    if (!w) return first_size;
    // CursorMaxPos is how far the items reached and IdealMaxPos how far they would have liked to
    // reach; the larger counts. Content 200 wide with a padding of 8 gives a window 216 wide.
    const ImVec2 content(std::max(w->DC.CursorMaxPos.x, w->DC.IdealMaxPos.x) - w->DC.CursorStartPos.x,
                         std::max(w->DC.CursorMaxPos.y, w->DC.IdealMaxPos.y) - w->DC.CursorStartPos.y);
    const ImVec2 min = ImGui::GetStyle().WindowMinSize;
    return ImVec2(std::max(content.x + 2 * w->WindowPadding.x, min.x),
                  std::max(content.y + 2 * w->WindowPadding.y, min.y));
}

// A window at a fixed screen position in front of every pane; its rectangle on return. With
// `bounds` (the canvas) it is moved as far as needed to lie wholly inside them, so that it never
// reaches over the panes beside the canvas.
Rect begin_fixed_window(const char* name, ImVec2 pos, std::optional<Rect> bounds = std::nullopt,
                        ImVec2 first_size = ImVec2(0, 0)) {
    // Bounds without an area offer nothing to fit into, so the position then stays as asked.
    if (bounds && bounds->width() > 0 && bounds->height() > 0) {
        const ImVec2 size = fitted_size(name, first_size);
        const auto fit = [](float at, float extent, float lo, float hi) {
            // The low edge wins when the window is too large. With bounds from 100 to 300, a
            // window 80 wide asked at 260 lands at 220, and one 250 wide lands at 100 and sticks
            // out on the far side.
            return std::max(lo, std::min(at, hi - extent));
        };
        pos = ImVec2(fit(pos.x, size.x, bounds->min.x, bounds->max.x),
                     fit(pos.y, size.y, bounds->min.y, bounds->max.y));
        // Only the width is capped; the height stays free so that a list of suggestions can grow.
        // The constraint applies to the next window begun, so it has to come before Begin.
        ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(bounds->width(), FLT_MAX));
    }
    // Set anew every frame, so the window follows its item when the canvas is panned or zoomed.
    ImGui::SetNextWindowPos(pos);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    ImGui::Begin(name, nullptr, flags);
    // Repeated every frame, since a press on a pane brings that pane to the front and would cover
    // the popup.
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    // The window is still open on return: the caller adds the content and must call End. The
    // rectangle is therefore measured before this frame's content is laid out.
    const ImVec2 p = ImGui::GetWindowPos();
    const ImVec2 s = ImGui::GetWindowSize();
    return Rect{{p.x, p.y}, {p.x + s.x, p.y + s.y}};
}

// Whether a pointer button went down this frame with the pointer outside `r`.
bool pressed_outside(const Rect& r) {
    const ImGuiIO& io = ImGui::GetIO();
    bool pressed = false;
    for (bool c : io.MouseClicked) pressed = pressed || c;
    if (!pressed) return false;
    // A press without a valid pointer position counts as outside.
    return !ImGui::IsMousePosValid() || !r.contains(Point{io.MousePos.x, io.MousePos.y});
}

// Not while a modal dialog holds the keys.
bool key_pressed(int key) { return ui::pane_key_pressed(key); }
bool escape_pressed() { return key_pressed(ImGui::GetKeyIndex(ImGuiKey_Escape)); }

Point centre(const Rect& r) { return {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2}; }

// Selects the whole text once. The flag is cleared in the same call, because ImGui calls this
// every frame while the field is active and a repeated selection would make each typed character
// replace the text.
int select_all_callback(ImGuiInputTextCallbackData* data) {
    auto* flag = static_cast<bool*>(data->UserData);
    if (*flag) {
        *flag = false;
        data->SelectionStart = 0;
        data->SelectionEnd = data->BufTextLen;
        data->CursorPos = data->BufTextLen;
    }
    return 0;
}

// Counts a popup's frames and stops at 255. Wrapping to 0 would make a popup that is long open
// look new: it would claim the focus again and let a press outside pass.
std::uint8_t raised(std::uint8_t n) { return n == 255 ? n : static_cast<std::uint8_t>(n + 1); }

// The width of an in-place field over an item `item_width` wide: at least 200, at most what the
// canvas holds beside the window's padding.
float field_width(float item_width, const Rect& canvas) {
    // An item 120 wide gets a field of 200; on a canvas 180 wide with a padding of 8 that becomes
    // 164. Without any room the cap is dropped, since a width of zero or less has another meaning
    // to ImGui.
    const float room = canvas.width() - 2 * ImGui::GetStyle().WindowPadding.x;
    const float width = std::max(item_width, 200.0f);
    return room > 0 ? std::min(width, room) : width;
}

// The size of a window holding one field of `width`, before it has been shown.
ImVec2 field_window_size(float width) {
    const ImGuiStyle& style = ImGui::GetStyle();
    return ImVec2(width + 2 * style.WindowPadding.x, ImGui::GetFrameHeight() + 2 * style.WindowPadding.y);
}

}  // namespace

void show_chooser_popup(CanvasState& state, Document& document, std::size_t view_index,
                        const ViewTransform& transform, const Painter& canvas_painter,
                        const PaintStyle& style, const CanvasFonts& fonts) {
    if (!state.chooser || view_index >= document.diagrams.size()) return;
    const Diagram& view = document.diagrams[view_index];
    RelationshipChooser& c = *state.chooser;
    const Element* source = document.model.element(c.source);
    const Element* target = document.model.element(c.target);
    const Node* sn = view.node(c.source);
    const Node* tn = view.node(c.target);
    // All four are read below, so the chooser closes as soon as either end is gone from the model
    // or from this view.
    if (!source || !target || !sn || !tn) {
        state.chooser.reset();
        return;
    }
    const std::array<Point, 2> line = {centre(transform.apply(sn->rect)), centre(transform.apply(tn->rect))};
    dashed_polyline(canvas_painter, line, 6, 4, Stroke{1.5f, kSelectionBlue});
    // The count before raising, so it is still 0 in the first frame when the press outside is
    // judged at the end.
    const std::uint8_t noted = c.frames;
    c.frames = raised(c.frames);

    const std::string heading = source->name + " naar " + target->name;
    std::optional<RelationshipType> picked;
    // No bounds are given, so unlike the rename windows this one may reach past the canvas.
    const Rect area = begin_fixed_window("relatie-kiezen", ImVec2(c.position.x + 8, c.position.y + 8));
    ui::text(heading);
    ImDrawListPainter back(*ImGui::GetWindowDrawList(), fonts);
    const Painter p = back.painter(Painter::unbounded());
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
        const RelationshipType kind = c.kinds[i];
        ImGui::PushID(static_cast<int>(i));
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float h = std::max(20.0f, ImGui::GetFrameHeight());
        const float top = at.y + (h - 20) / 2;
        // A sample of the line, rising from bottom left to top right in a square of 20 that is
        // centred in the row: in a row 24 high it starts 2 below the row's top.
        const std::array<Point, 2> glyph = {Point{at.x, top + 20}, Point{at.x + 20, top}};
        paint_relationship_line(p, kind, glyph, false, 0.55f, style.line_color, style.background);
        // Painting into the draw list does not move ImGui's cursor, so the sample's room is
        // claimed here.
        ImGui::Dummy(ImVec2(20, h));
        ImGui::SameLine();
        const std::string label = std::string(display_name(kind)) + "##soort";
        if (ui::button(label.c_str())) picked = kind;
        // The whole row, sample included, picks on the press itself, without waiting for the
        // button to report a click.
        const ImVec2 row_max(std::max(ImGui::GetItemRectMax().x, at.x + 20), at.y + h);
        if (!picked && ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
            ImGui::IsMouseHoveringRect(at, row_max))
            picked = kind;
        ImGui::PopID();
    }
    ImGui::End();

    if (picked) {
        // `c` refers into the chooser, so the ids are copied out before the reset destroys it.
        const Id s = c.source, t = c.target;
        state.chooser.reset();
        connect_nodes(state, document.model, document.diagrams[view_index], *picked, s, t);
    } else if (escape_pressed() || (noted != 0 && pressed_outside(area))) {
        state.chooser.reset();
    }
}

void show_rename_popup(CanvasState& state, Document& document, std::size_t view_index,
                       const ViewTransform& transform) {
    if (!state.rename || view_index >= document.diagrams.size()) return;
    InlineRename& r = *state.rename;
    const Element* edited = document.model.element(r.element);
    const Node* node = document.diagrams[view_index].node(r.element);
    if (!edited || !node) {
        state.rename.reset();
        return;
    }
    // Worked out from the text as it stood before this frame's typing. The highlight, the drawn
    // rows and a click all index this one list, so they agree within the frame.
    const std::vector<Suggestion> suggestions = merge_suggestions(document.model, *edited, r.text);
    const std::size_t n = suggestions.size();
    r.highlighted = step_highlight(r.highlighted, n, key_pressed(ImGui::GetKeyIndex(ImGuiKey_DownArrow)),
                                   key_pressed(ImGui::GetKeyIndex(ImGuiKey_UpArrow)));

    const Rect screen = transform.apply(node->rect);
    const float width = field_width(screen.width(), state.canvas_rect);
    const std::uint8_t noted = r.focus_frames;
    const Rect area = begin_fixed_window("naam-bewerken", ImVec2(screen.min.x, (screen.min.y + screen.max.y) / 2 - 12),
                                         state.canvas_rect, field_window_size(width));
    // ImGui hashes the label with the current window's id, so this is asked after the window has
    // begun and with the same label as the field below.
    const ImGuiID field = ImGui::GetID("##naam-tekst");
    // The focus is asked for at counts 0, 1 and 2 while the field is not active, since a request
    // may need a frame to land. After that the focus is left alone, so the user can move it.
    if (r.focus_frames <= 2 && ImGui::GetActiveID() != field) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(width);
    // The callback clears this copy through its pointer and the result is stored again below. It
    // runs only while the field is active, so the wish to select all survives until the focus has
    // landed.
    bool select_all = r.select_all;
    const bool entered = ui::input_text(
        "##naam-tekst", &r.text, ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackAlways,
        select_all_callback, &select_all);
    r.select_all = select_all;
    r.focus_frames = raised(r.focus_frames);
    std::optional<std::size_t> clicked;
    if (n > 0) {
        ui::text("Bestaand (samenvoegen)");
        for (std::size_t i = 0; i < n; ++i) {
            ImGui::PushID(static_cast<int>(i));
            if (ui::selectable_text(suggestions[i].name, r.highlighted == i, 0, width - 12)) clicked = i;
            ImGui::PopID();
        }
    }
    ImGui::End();

    // A clicked suggestion comes first, then escape, then Enter on a highlighted suggestion, then
    // plain closing. Each branch resets the rename, so one of them at most acts in a frame.
    if (clicked) {
        state.rename.reset();
        return merge_into_existing(state, document, suggestions[*clicked].id, edited->id);
    }
    if (escape_pressed()) {
        state.rename.reset();
        return;
    }
    if (entered && r.highlighted && *r.highlighted < n) {
        const Id existing = suggestions[*r.highlighted].id;
        const Id element = r.element;
        state.rename.reset();
        return merge_into_existing(state, document, existing, element);
    }
    // Enter without a highlighted suggestion and a press outside both apply the typed text; only
    // escape drops it.
    if (entered || (noted != 0 && pressed_outside(area))) {
        // Moved out first, because the reset destroys what `r` refers to.
        const InlineRename closed = std::move(*state.rename);
        state.rename.reset();
        apply_rename_text(state, document, closed);
    }
}

void show_view_rename_popup(CanvasState& state, Document& document, std::size_t view_index,
                            const ViewTransform& transform) {
    if (!state.view_rename || view_index >= document.diagrams.size()) return;
    ViewNameRename& r = *state.view_rename;
    const Diagram& view = document.diagrams[view_index];
    // Found by the view's id and not by an index, so references added or removed meanwhile do no
    // harm. With several references to the same view, the first one places the window.
    const ViewRef* ref = nullptr;
    for (const ViewRef& v : view.view_refs)
        if (v.view == r.view) {
            ref = &v;
            break;
        }
    if (!ref) {
        state.view_rename.reset();
        return;
    }
    const Rect screen = transform.apply(ref->rect);
    const float width = field_width(screen.width(), state.canvas_rect);
    const std::uint8_t noted = r.focus_frames;
    const Rect area =
        begin_fixed_window("viewnaam-bewerken", ImVec2(screen.min.x, (screen.min.y + screen.max.y) / 2 - 12),
                           state.canvas_rect, field_window_size(width));
    const ImGuiID field = ImGui::GetID("##viewnaam-tekst");
    if (r.focus_frames <= 2 && ImGui::GetActiveID() != field) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(width);
    const bool entered = ui::input_text("##viewnaam-tekst", &r.text, ImGuiInputTextFlags_EnterReturnsTrue);
    r.focus_frames = raised(r.focus_frames);
    ImGui::End();

    if (escape_pressed()) {
        state.view_rename.reset();
        return;
    }
    if (entered || (noted != 0 && pressed_outside(area))) {
        const ViewNameRename closed = std::move(*state.view_rename);
        state.view_rename.reset();
        const std::string_view name = trim_white_space(closed.text);
        // A name of nothing but white space keeps the old name.
        if (name.empty()) return;
        // The name belongs to the view referred to, so it is written to that diagram and not to
        // the reference. When no diagram has the id, nothing changes.
        for (Diagram& d : document.diagrams)
            if (d.id == closed.view) d.name = std::string(name);
    }
}

}  // namespace morvandel
