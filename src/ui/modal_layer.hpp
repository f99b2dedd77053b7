#pragma once
// Modal dialogs of our own, so that several can stand at once: each is a dimming blocker over
// the whole window, then the dialog, centred. A dialog shown later in the frame lies above the
// ones shown earlier, and only the topmost responds to the pointer and the keyboard. (ImGui's own
// modal popups close one another when they are opened at the top level.)
//
//   modals.begin_frame(dialogs_open);
//   if (modals.begin("niet-opgeslagen")) { ... }   // always followed by end()
//   modals.end();
//   ...                                            // everything else of the frame
//   modals.end_frame();

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

namespace morvandel::ui {

struct ModalOptions {
    ImVec2 size{0, 0};  // zero: the dialog fits its content
};

class ModalLayer {
public:
    ModalLayer() = default;
    ModalLayer(const ModalLayer&) = default;
    ModalLayer(ModalLayer&&) = default;
    ModalLayer& operator=(const ModalLayer&) = default;
    ModalLayer& operator=(ModalLayer&&) = default;
    ~ModalLayer();

    // `open`: some modal dialog, or something else that holds the keys as one does (the
    // relationship chooser on the canvas), stands open as the frame begins (its owner knows).
    // From here to the next begin_frame this layer answers `keys_held_by_modal`.
    void begin_frame(bool open = false);
    // Shows the blocker and begins the dialog window named `id` at the window's centre, without
    // a title bar; like ImGui::Begin, the content follows only when it answers true, and end()
    // follows either way.
    bool begin(std::string_view id, const ModalOptions& options = {});
    void end();
    // True when the dialog `id` lay on top at the end of the last frame: it alone takes keys.
    bool is_topmost(std::string_view id) const { return !last_topmost_.empty() && last_topmost_ == id; }
    // A modal dialog stood open as the frame began or has been shown in it: the keys of this
    // frame are the dialogs', and nothing behind them may act on one.
    bool holds_keys() const { return open_at_start_ || !shown_.empty(); }
    // Puts this frame's dialogs above every other window, in the order shown, each followed by
    // the popups opened from it; tooltips stay in front. The topmost dialog keeps the keyboard.
    // Call once, after everything else of the frame has been drawn.
    void end_frame();

private:
    struct Shown {
        std::string id;
        ImGuiID blocker = 0;
        ImGuiID dialog = 0;
    };
    std::vector<Shown> shown_;
    std::string last_topmost_;
    bool open_at_start_ = false;
};

// Whether the modal layer that began the current frame holds the keys (see `holds_keys`); false
// when no layer began a frame. The key readers behind the dialogs ask here (ui/keyboard.hpp).
bool keys_held_by_modal();

}  // namespace morvandel::ui
