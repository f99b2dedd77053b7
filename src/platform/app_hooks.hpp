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

// What the per-user store could not do for the settings or ImGui's window memory. The runner
// has no status line, so it hands this to the application, which tells the user.
struct StoreTrouble {
    enum class Kind {
        SettingsNotKept,       // the settings cannot be read nor set aside: not written in this run
        WindowMemoryNotKept,   // the same for the window memory
        WindowMemorySetAside,  // the window memory was beyond the limit: set aside, not loaded
        NotWritten,            // a write failed; the next save tries again
    };
    Kind kind;
    std::string folder;  // the store's location
    std::string detail;  // the system's text, when there is one
};

// The hooks the runner calls. `update` runs between ImGui::NewFrame and ImGui::Render.
class App {
public:
    virtual ~App() = default;
    virtual void update(FrameContext& frame) = 0;
    // The settings writer: every 30 seconds and once at exit.
    virtual void save(Store& store) = 0;
    // The session's troubles with the store, as they happen (the first ones before the first
    // frame).
    virtual void store_trouble(const StoreTrouble&) {}
};

}  // namespace morvandel
