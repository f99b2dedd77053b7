#pragma once
// Collects one frame's input events for the application and decides when a key event reaches
// ImGui. ImGui 1.86 keeps only whether a key is down, so a key pressed and released within one
// frame would never be seen down: its release is held back to the start of the next frame.

#include <set>
#include <vector>

#include "platform/frame_events.hpp"

namespace morvandel {

class InputLog {
public:
    // Begins the next frame's log: the events of the last frame go, and the key releases held
    // back are returned, to be given to ImGui now.
    std::vector<KeyEvent> start_frame();

    // Logs a key event; true when it is to be given to ImGui at once.
    bool key(const KeyEvent& event);
    void character(unsigned int c) { events_.chars.push_back(c); }
    void button(const ButtonEvent& event) { events_.buttons.push_back(event); }
    void dropped_file(std::string path) { events_.dropped_files.push_back(std::move(path)); }

    const FrameEvents& events() const { return events_; }

private:
    FrameEvents events_;
    std::set<int> pressed_;  // keys pressed in this frame
    std::vector<KeyEvent> held_;
};

}  // namespace morvandel
