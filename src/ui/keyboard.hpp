#pragma once
// Who a key press of this frame belongs to, and key presses given to a text field on behalf of
// the menu.
//
// While a modal dialog stands open (ui/modal_layer.hpp), or the relationship chooser on the
// canvas, the keys are the dialog's or the chooser's: the panes and windows behind read their keys
// through `pane_key_pressed`, which then answers false.
// A press that something has acted on can be taken, so that nothing later in the frame sees it,
// ImGui's own widgets included: one Escape closes one thing.

#include <imgui.h>

#include <optional>

namespace morvandel::ui {

// `key` (a GLFW key code, ImGui's key index) went down in this frame, is not taken, and no modal
// dialog holds the keyboard.
bool pane_key_pressed(int key);

// Takes the press of `key` in this frame: afterwards it reads as not pressed, for every reader.
// False when it was not pressed (or was taken already).
bool take_key_press(int key);

// Closes the topmost open popup (a menu, a combo's list, a context menu); false when none is
// open.
bool close_topmost_popup();
// Closes every open popup.
void close_all_popups();

// Inside a window, right after its Begin: Escape was pressed while this window (or a child of
// it) has the keyboard focus; the press is taken.
bool escape_closes_focused_window();

// A text field that held the keyboard focus.
struct TextFieldRef {
    ImGuiID id = 0;
    ImGuiID window = 0;
    friend bool operator==(const TextFieldRef&, const TextFieldRef&) = default;
};
// The text field that has the keyboard focus now, if any.
std::optional<TextFieldRef> focused_text_field();
// Gives a text field the keyboard focus back, with the text, cursor and selection it had when it
// lost it; nothing when another field has been edited since. It takes keys from the next frame
// on.
void refocus_text_field(const TextFieldRef& field);

// The modifier state a shortcut press replaced, to be put back after the frame's widgets.
struct ShortcutPress {
    int key = 0;
    bool ctrl = false, shift = false, alt = false, super = false;
    ImGuiKeyModFlags mods = 0;
};
// `key` pressed with Ctrl (and Shift when `shift`) in this frame, as if typed, for the text field
// that has the focus: it cuts, copies, pastes, selects all, undoes or redoes as with the keys.
ShortcutPress press_shortcut(int key, bool shift = false);
// Puts the modifier state back; call once after the frame's widgets were drawn.
void release_shortcut(const ShortcutPress& press);

}  // namespace morvandel::ui
