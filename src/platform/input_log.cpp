/*
 * Logs each key event for the frame and queues a release that follows its press in that frame
 * until start_frame() returns it.
 */
#include "platform/input_log.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace morvandel {

std::vector<KeyEvent> InputLog::start_frame() {
    events_.clear();
    pressed_.clear();
    std::vector<KeyEvent> out;
    // The swap empties held_, so no release is returned twice.
    out.swap(held_);
    return out;
}

bool InputLog::key(const KeyEvent& event) {
    events_.keys.push_back(event);
    if (event.action == GLFW_PRESS) pressed_.insert(event.key);
    if (event.action == GLFW_RELEASE && pressed_.count(event.key)) {
        held_.push_back(event);
        return false;
    }
    return true;
}

}  // namespace morvandel
