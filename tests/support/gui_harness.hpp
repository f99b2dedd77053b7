#pragma once
// The whole application in a headless ImGui context: the application state made as the runner
// makes it, driven frame by frame through the runner's own session (settings writer, save at
// exit), with fakes for every platform service.
//
//   GuiHarness h({.args = {"morvandel", "model.pelladoc"}});
//   h.frames(2);
//   h.click("Opslaan");
//   EXPECT_TRUE(h.shows_text("openen mislukt: ..."));

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "platform/session.hpp"
#include "support/fakes.hpp"
#include "support/headless_gui.hpp"

namespace morvandel::testing {

struct HarnessOptions {
    std::vector<std::string> args{"morvandel"};
    // Texts in the store before start-up.
    std::map<std::string, std::string, std::less<>> stored{};
    bool with_store = true;  // false: the runner offers no per-user store
    DocumentOpener open = open_document_at;
    bool set_aside_fails = false;  // the store cannot keep a copy of a refused text
    // A store offered instead of the fake one (for example a real store in a temporary folder).
    Store* other_store = nullptr;
};

class GuiHarness {
public:
    explicit GuiHarness(HarnessOptions options = {});
    ~GuiHarness();

    FakeStore store;
    FakeClock clock;
    FakeFileDialogs dialogs;
    FakeClipboard clipboard;
    FakeWindow window;
    HeadlessGui gui;

    AppState& app() { return *app_; }

    // Runs frames of the application. After the window has closed, a frame is a test failure.
    void frame();
    void frames(int n);
    // Moves the pointer to the centre of the widget showing `text` in the last frame, then
    // presses and releases the primary button (three frames). A missing widget fails the test.
    void click(std::string_view text);
    void click_at(ImVec2 pos);
    // Clicks the centre of a widget of the last frame.
    void click(const WidgetRecord& widget);
    // Two presses and releases at `pos`, a frame each (five frames).
    void double_click_at(ImVec2 pos);
    // Presses at `from`, moves in two steps to `to` and releases there, a frame each step;
    // `while_held` runs before the release, and the frame after the release runs too.
    void drag(ImVec2 from, ImVec2 to, const std::function<void()>& while_held = {});
    // A key pressed in one frame and released in the next.
    void press_key(int glfw_key, int mods = 0);
    void type_text(std::string_view utf8);
    void drop_files(std::vector<std::string> paths);
    // The next frame carries the system's request to close the window.
    void request_close();
    // The rest of a run: the 30-second save, then the close with the save at exit. A window
    // that stays open fails the test.
    void save_and_close();
    // Posts the id of the menu item that sends the command, as a menu choice does, and runs
    // two frames, so that a dialog or window the command opened has settled its size (one when
    // the command closed the window). No such item fails the test.
    void choose(MenuAction action, std::uint8_t parameter = 0);

    bool shows_text(std::string_view text) const { return gui.find(text).has_value(); }
    // The window closed after a frame; the save at exit has run.
    bool closed() const { return closed_; }

private:
    std::unique_ptr<AppState> app_;
    std::unique_ptr<Session> session_;
    bool close_request_ = false;
    bool closed_ = false;
};

}  // namespace morvandel::testing
