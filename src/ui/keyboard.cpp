#include "ui/keyboard.hpp"

#include <imgui_internal.h>

#include <cfloat>

#include "ui/modal_layer.hpp"

namespace morvandel::ui {
namespace {

// ImGui 1.86 reads a key as pressed in the frame its down time is exactly 0; any time above 0
// but below the repeat delay reads as held, neither pressed nor repeating. The next frame
// counts on from there (or from -1 once the key is up), so a taken press stays taken.
constexpr float kTakenPress = FLT_MIN;

bool valid_key(int key) { return key >= 0 && key < IM_ARRAYSIZE(ImGuiIO::KeysDown); }

}  // namespace

bool pane_key_pressed(int key) {
    return valid_key(key) && !keys_held_by_modal() && ImGui::IsKeyPressed(key, false);
}

bool take_key_press(int key) {
    if (!valid_key(key) || !ImGui::IsKeyPressed(key, false)) return false;
    ImGui::GetIO().KeysDownDuration[key] = kTakenPress;
    return true;
}

bool close_topmost_popup() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.OpenPopupStack.empty()) return false;
    ImGui::ClosePopupToLevel(g.OpenPopupStack.Size - 1, true);
    return true;
}

void close_all_popups() {
    if (!ImGui::GetCurrentContext()->OpenPopupStack.empty()) ImGui::ClosePopupToLevel(0, true);
}

bool escape_closes_focused_window() {
    return ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) &&
           take_key_press(ImGui::GetKeyIndex(ImGuiKey_Escape));
}

std::optional<TextFieldRef> focused_text_field() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.ActiveId == 0 || g.ActiveId != g.InputTextState.ID || !g.ActiveIdWindow) return std::nullopt;
    return TextFieldRef{g.ActiveId, g.ActiveIdWindow->ID};
}

void refocus_text_field(const TextFieldRef& field) {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    // The field's editing state (text, cursor, selection, undo) is kept until another field is
    // edited; taking the field up again continues it.
    if (g.InputTextState.ID != field.id) return;
    ImGuiWindow* window = ImGui::FindWindowByID(field.window);
    if (!window) return;
    ImGui::FocusWindow(window);
    ImGui::SetActiveID(field.id, window);
    ImGui::SetFocusID(field.id, window);
}

ShortcutPress press_shortcut(int key, bool shift) {
    ImGuiIO& io = ImGui::GetIO();
    const ShortcutPress before{key, io.KeyCtrl, io.KeyShift, io.KeyAlt, io.KeySuper, io.KeyMods};
    if (!valid_key(key)) return before;
    io.KeyCtrl = true;
    io.KeyShift = shift;
    io.KeyAlt = false;
    io.KeySuper = false;
    io.KeyMods = ImGuiKeyModFlags_Ctrl | (shift ? ImGuiKeyModFlags_Shift : 0);
    io.KeysDownDuration[key] = 0.0f;
    return before;
}

void release_shortcut(const ShortcutPress& press) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = press.ctrl;
    io.KeyShift = press.shift;
    io.KeyAlt = press.alt;
    io.KeySuper = press.super;
    io.KeyMods = press.mods;
    // Read as held, not pressed, should anything look again before the next frame.
    if (valid_key(press.key) && io.KeysDownDuration[press.key] == 0.0f && !io.KeysDown[press.key])
        io.KeysDownDuration[press.key] = kTakenPress;
}

}  // namespace morvandel::ui
