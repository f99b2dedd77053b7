#pragma once
// Commands the application sends its window during a frame.

#include <string_view>

namespace morvandel {

class WindowCommands {
public:
    virtual ~WindowCommands() = default;
    // Closes the window after this frame.
    virtual void close() = 0;
    // Refuses the close the system asked for in this frame.
    virtual void cancel_close() = 0;
    virtual void set_title(std::string_view title) = 0;
    // Runs another frame soon even when no input arrives.
    virtual void request_frame() = 0;
    // The window menu's standard items.
    virtual void minimize() = 0;
    virtual void toggle_full_screen() = 0;
};

}  // namespace morvandel
