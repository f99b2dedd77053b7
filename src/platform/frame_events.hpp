#pragma once
// The input events of one frame, in arrival order, with GLFW's key, button, action and
// modifier codes. ImGui 1.86 sees only key states, so a key pressed and released within one
// frame is visible here alone.

#include <string>
#include <vector>

namespace morvandel {

struct KeyEvent {
    int key = 0;
    int scancode = 0;
    int action = 0;  // GLFW_PRESS, GLFW_RELEASE or GLFW_REPEAT
    int mods = 0;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

struct ButtonEvent {
    int button = 0;
    int action = 0;
    int mods = 0;
    friend bool operator==(const ButtonEvent&, const ButtonEvent&) = default;
};

struct FrameEvents {
    std::vector<KeyEvent> keys;
    std::vector<unsigned int> chars;  // Unicode code points typed
    std::vector<ButtonEvent> buttons;
    std::vector<std::string> dropped_files;

    bool empty() const { return keys.empty() && chars.empty() && buttons.empty() && dropped_files.empty(); }
    void clear() {
        keys.clear();
        chars.clear();
        buttons.clear();
        dropped_files.clear();
    }
};

}  // namespace morvandel
