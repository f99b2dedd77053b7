// The document handed to panes that edit it in place while they draw (the canvas, the
// Eigenschappen and Views panes, the find and replace bar): widgets change nothing without
// input, so the hand-out counts as a change only when this frame's input could reach them.
#include <imgui.h>
#include <imgui_internal.h>

#include "app/app_state.hpp"

namespace morvandel {
namespace {

bool inside(const ImVec2& p, const ImVec2& min, const ImVec2& max) {
    return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
}

// The window is `outer` or lies within it (a child window, or a popup opened from it).
bool within(const ImGuiWindow* window, const ImGuiWindow* outer) {
    for (; window; window = window->ParentWindow)
        if (window == outer) return true;
    return false;
}

// A key or typed text; a widget of the current window that is or just was active (a field that
// loses the focus to a click elsewhere writes then); an open popup or a drag and drop with any
// button in use; or a button pressed, held or released with the pointer in the current window
// or pressed there.
bool input_may_reach_current_window(bool keys_or_text) {
    if (keys_or_text) return true;
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiIO& io = g.IO;
    if (!io.InputQueueCharacters.empty()) return true;
    for (bool down : io.KeysDown)
        if (down) return true;
    const ImGuiWindow* current = g.CurrentWindow;
    if (g.ActiveId != 0 && within(g.ActiveIdWindow, current)) return true;
    if (g.ActiveIdPreviousFrame != 0 && within(g.ActiveIdPreviousFrameWindow, current)) return true;
    bool buttons = false;
    for (int b = 0; b < IM_ARRAYSIZE(io.MouseDown); ++b)
        buttons = buttons || io.MouseDown[b] || io.MouseClicked[b] || io.MouseReleased[b];
    if (!buttons) return false;
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)) return true;
    if (ImGui::GetDragDropPayload() != nullptr) return true;
    const ImVec2 min = ImGui::GetWindowPos();
    const ImVec2 max(min.x + ImGui::GetWindowWidth(), min.y + ImGui::GetWindowHeight());
    if (io.MousePos.x > -FLT_MAX && inside(io.MousePos, min, max)) return true;
    for (int b = 0; b < IM_ARRAYSIZE(io.MouseDown); ++b)
        if ((io.MouseDown[b] || io.MouseReleased[b]) && inside(io.MouseClickedPos[b], min, max)) return true;
    return false;
}

}  // namespace

Document& AppState::document_for_widgets() {
    if (input_may_reach_current_window(frame_keys_or_text_)) ++document_revision_;
    return document_;
}

}  // namespace morvandel
