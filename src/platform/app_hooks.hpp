#pragma once
// What the runner hands the application: once at creation, and in every frame.

#include <string>
#include <vector>

#include "platform/clipboard.hpp"
#include "platform/file_dialogs.hpp"
#include "platform/frame_events.hpp"
#include "platform/store.hpp"
#include "platform/window_commands.hpp"

struct ImFont;

namespace morvandel {

struct CreationContext {
    Store* store = nullptr;         // none when no per-user folder could be determined
    std::vector<std::string> args;  // the command line, the program's own path first
    std::vector<ImFont*> fonts{};   // what RunOptions::add_fonts added to the atlas, in its order
};

struct FrameContext {
    const FrameEvents& events;
    bool close_requested;  // the system asked in this frame to close the window
    FileDialogs& dialogs;
    Clipboard& clipboard;
    WindowCommands& window;
};

// The hooks the runner calls. `update` runs between ImGui::NewFrame and ImGui::Render.
class App {
public:
    virtual ~App() = default;
    virtual void update(FrameContext& frame) = 0;
    // The settings writer: every 30 seconds and once at exit.
    virtual void save(Store& store) = 0;
};

}  // namespace morvandel
